// X11 engine: the iterations checked by invariants (exact decompositions, prior factors,
// recovery of known factors in every mode) and the trading-day and holiday regressors
// against Python's calendar, datetime and dateutil (fixtures/make_x11_calendar.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "instructions/transform/x11/x11_extremes.h"
#include "instructions/transform/x11/x11_iterations.h"
#include "instructions/transform/x11/x11_regression.h"
#include "instructions/transform/x11/x11_run.h"
#include "runtime/missing_value.h"

namespace quob::transform::x11 {
namespace {

// A run over entries 1 .. n of a calendar with s periods a year from January 1990.
Run MakeRun(const std::vector<double>& values, int s, int mode) {
  Run run;
  run.mode = mode;
  run.s = s;
  const auto n = static_cast<std::int64_t>(values.size());
  run.start = 1, run.end = n, run.extended_end = n, run.top = n + s;
  run.calendar.calendar_class = runtime::kPerYear;
  run.calendar.frequency = s;
  run.calendar.start_year = 1990;
  run.calendar.start_period = 1;
  run.start_period_index = 1990 * s;
  run.critical = runtime::MissingValue();
  std::strcpy(run.cell_picture, "%8.2lf");
  std::strcpy(run.total_picture, "%14.2lf");
  run.Allocate();
  for (std::int64_t k = 1; k <= n; ++k) run.a1[static_cast<std::size_t>(k)] = values[static_cast<std::size_t>(k - 1)];
  return run;
}

void Adjust(Run& run) {
  Regression regression;
  regression.Prepare(run);
  if (run.mode == kLogAdditive)
    for (std::int64_t k = run.start; k <= run.extended_end; ++k) {
      run.a1[static_cast<std::size_t>(k)] = std::log(run.a1[static_cast<std::size_t>(k)]);
      if (run.has_prior) run.prior[static_cast<std::size_t>(k)] = std::log(run.prior[static_cast<std::size_t>(k)]);
    }
  RunIterations(run, regression);
}

// Normal deviates from a fixed generator (Box-Muller on mt19937 words).
std::vector<double> Deviates(std::size_t n, unsigned seed) {
  std::mt19937 g(seed);
  std::vector<double> z(n);
  for (std::size_t i = 0; i < n; i += 2) {
    const double u1 = (g() + 0.5) / 4294967296.0, u2 = (g() + 0.5) / 4294967296.0;
    const double r = std::sqrt(-2.0 * std::log(u1));
    z[i] = r * std::cos(2.0 * M_PI * u2);
    if (i + 1 < n) z[i + 1] = r * std::sin(2.0 * M_PI * u2);
  }
  return z;
}

constexpr double kPattern[12] = {3.0, -2.0, 5.0, 1.5, -4.0, 0.5, 2.0, -3.5, -1.0, 4.0, -2.5, -3.0};

TEST(X11Engine, AdditiveDecompositionOfTrendPlusStableSeasonalIsExactInside) {
  const std::int64_t n = 360;
  std::vector<double> x(n);
  for (std::int64_t k = 1; k <= n; ++k) x[static_cast<std::size_t>(k - 1)] = 50.0 + 0.5 * k + kPattern[(k - 1) % 12];
  x11::Run run = MakeRun(x, 12, kAdditive);
  Adjust(run);
  // The Musgrave end weights do not keep a line, and the end errors travel inward through
  // the extreme-value weights and the seasonal filters of each iteration: nine years.
  for (std::int64_t k = 109; k <= n - 108; ++k) {
    EXPECT_NEAR(run.seasonal[static_cast<std::size_t>(k)], kPattern[(k - 1) % 12], 1e-10) << k;
    EXPECT_NEAR(run.trend[static_cast<std::size_t>(k)], 50.0 + 0.5 * k, 1e-10) << k;
    EXPECT_NEAR(run.sa[static_cast<std::size_t>(k)], 50.0 + 0.5 * k, 1e-10) << k;
  }
}

// Trend x factors x irregular (standard deviation 0.2%) over 20 years.
std::vector<double> SeededSeries(std::vector<double>* truth) {
  const std::int64_t n = 240;
  const std::vector<double> z = Deviates(n, 46);
  std::vector<double> x(n);
  truth->assign(n, 0.0);
  for (std::int64_t k = 0; k < n; ++k) {
    const double factor = 1.0 + 0.1 * std::sin(2.0 * M_PI * (k % 12) / 12.0) + 0.03 * std::cos(4.0 * M_PI * (k % 12) / 12.0);
    const double trend = 100.0 * std::exp(0.004 * k) + 3.0 * std::sin(k / 20.0);
    (*truth)[static_cast<std::size_t>(k)] = factor;
    x[static_cast<std::size_t>(k)] = trend * factor * (1.0 + 0.002 * z[static_cast<std::size_t>(k)]);
  }
  return x;
}

TEST(X11Engine, EveryMultiplicativeTypeModeRecoversKnownFactors) {
  std::vector<double> truth;
  const std::vector<double> x = SeededSeries(&truth);
  for (const int mode : {kMultiplicative, kPseudoAdditive, kLogAdditive}) {
    x11::Run run = MakeRun(x, 12, mode);
    Adjust(run);
    EXPECT_EQ(run.mode, mode == kLogAdditive ? kMultiplicative : mode);
    // Log-additive factors are centred on a geometric mean of 1.
    double level = 0.0;
    for (int m = 0; m < 12; ++m) level += std::log(truth[static_cast<std::size_t>(m)]) / 12.0;
    const double centre = mode == kLogAdditive ? std::exp(level) : 1.0;
    double worst = 0.0;
    for (std::int64_t k = 37; k <= 240 - 36; ++k)
      worst = std::max(worst, std::fabs(run.seasonal[static_cast<std::size_t>(k)] * centre / truth[static_cast<std::size_t>(k - 1)] - 1.0));
    EXPECT_LT(worst, 0.005) << mode;
    // The combined factors are the seasonal factors (no trading-day or prior factors).
    for (std::int64_t k = 1; k <= 240 && mode == kMultiplicative; ++k)
      EXPECT_NEAR(run.factors[static_cast<std::size_t>(k)], run.seasonal[static_cast<std::size_t>(k)], 1e-12);
    // One year of factors beyond the end, extrapolated from the last two (in logarithms
    // for the log-additive run, and returned from them with the others).
    for (std::int64_t k = 241; k <= 252; ++k)
      EXPECT_NEAR(run.seasonal[static_cast<std::size_t>(k)] / run.seasonal[static_cast<std::size_t>(k - 12)], 1.0, 0.01);
    for (std::int64_t k = 241; k <= 252 && mode != kLogAdditive; ++k)
      EXPECT_NEAR(run.seasonal[static_cast<std::size_t>(k)],
                  1.5 * run.seasonal[static_cast<std::size_t>(k - 12)] - 0.5 * run.seasonal[static_cast<std::size_t>(k - 24)], 1e-14);
  }
}

TEST(X11Engine, PriorFactorsAreDividedOutAndCarriedByTheTrend) {
  std::vector<double> truth;
  const std::vector<double> x = SeededSeries(&truth);
  std::vector<double> prior(x.size()), divided(x.size());
  for (std::size_t k = 0; k < x.size(); ++k) {
    prior[k] = 1.0 + 0.05 * static_cast<double>(k % 7 == 3) - 0.02 * static_cast<double>(k % 5 == 1);
    divided[k] = x[k] / prior[k];
  }
  x11::Run with = MakeRun(x, 12, kMultiplicative);
  with.has_prior = true;
  for (std::size_t k = 0; k < x.size(); ++k) with.prior[k + 1] = prior[k];
  Adjust(with);
  x11::Run without = MakeRun(divided, 12, kMultiplicative);
  Adjust(without);
  for (std::size_t k = 1; k <= x.size(); ++k) {
    EXPECT_NEAR(with.factors[k], with.seasonal[k], 1e-12) << k;           // D16 = D10
    EXPECT_NEAR(with.seasonal[k], without.seasonal[k], 1e-12) << k;
    EXPECT_NEAR(with.trend[k], without.trend[k] * prior[k - 1], 1e-9) << k;  // D12 carries the priors
    EXPECT_NEAR(with.sa[k], x[k - 1] / with.seasonal[k], 1e-9) << k;        // D11 still holds them
  }
}

TEST(X11Engine, QuarterlyAdditiveRunKeepsTheSeasonalPattern) {
  const double pattern[4] = {-3.0, 1.0, 4.0, -2.0};
  const std::int64_t n = 80;
  std::vector<double> x(n);
  for (std::int64_t k = 1; k <= n; ++k) x[static_cast<std::size_t>(k - 1)] = 20.0 + 0.25 * k + pattern[(k - 1) % 4];
  x11::Run run = MakeRun(x, 4, kAdditive);
  Adjust(run);
  for (std::int64_t k = 25; k <= n - 24; ++k)
    EXPECT_NEAR(run.seasonal[static_cast<std::size_t>(k)], pattern[(k - 1) % 4], 1e-10) << k;
}

TEST(X11Engine, GraduationOffGivesFullWeightsAndNeutralAdjustmentFactors) {
  std::vector<double> truth;
  const std::vector<double> x = SeededSeries(&truth);
  x11::Run run = MakeRun(x, 12, kMultiplicative);
  run.graduate = false;
  Adjust(run);
  // The weights array ends holding the C iteration's extreme value factors: neutral.
  for (std::int64_t k = 1; k <= 240; ++k) EXPECT_NEAR(run.weights[static_cast<std::size_t>(k)], 1.0, 1e-12) << k;
}

// Trend x seasonal x a trading-day factor made from daily weights 1 + a(d) (a summing to 0).
std::vector<double> TradingDaySeries(const x11::Run& run, const double* a, std::vector<double>* td) {
  std::vector<double> x(static_cast<std::size_t>(run.end), 0.0);
  td->assign(x.size(), 0.0);
  for (std::int64_t k = 1; k <= run.end; ++k) {
    const double days = static_cast<double>(run.calendar.DaysInEntry(k)), h = days >= 30 ? days : 28.25;
    double weighted = 0.0;
    for (int d = 1; d <= 7; ++d) weighted += static_cast<double>(run.calendar.CountWeekdays(k, d)) * (1.0 + a[d - 1]);
    const auto i = static_cast<std::size_t>(k - 1);
    (*td)[i] = weighted / h;
    x[i] = (100.0 + 0.3 * k) * (1.0 + 0.1 * std::sin(2.0 * M_PI * (k % 12) / 12.0)) * (*td)[i];
  }
  return x;
}

TEST(X11Engine, TradingDayRegressionRecoversDailyWeights) {
  const double a[7] = {0.05, 0.02, 0.0, 0.03, 0.1, -0.08, -0.12};
  std::vector<double> td, dummy(240, 1.0);
  const x11::Run shape = MakeRun(dummy, 12, kMultiplicative);
  const std::vector<double> x = TradingDaySeries(shape, a, &td);
  x11::Run run = MakeRun(x, 12, kMultiplicative);
  run.trading_day = true;
  Regression regression;
  regression.Prepare(run);
  RunIterations(run, regression);
  for (int d = 0; d < 6; ++d) EXPECT_NEAR(regression.Coefficients()[d], a[d], 0.01) << d;
  // The C iteration's factors follow the true ones.
  for (std::int64_t k = 25; k <= 216; ++k) EXPECT_NEAR(run.td[static_cast<std::size_t>(k)] / td[static_cast<std::size_t>(k - 1)], 1.0, 0.004) << k;
}

TEST(X11Engine, PseudoAdditiveTradingDayRunDividesTheFactorsOutOnce) {
  const double a[7] = {0.05, 0.02, 0.0, 0.03, 0.1, -0.08, -0.12};
  std::vector<double> td, dummy(240, 1.0);
  const x11::Run shape = MakeRun(dummy, 12, kPseudoAdditive);
  const std::vector<double> x = TradingDaySeries(shape, a, &td);
  x11::Run run = MakeRun(x, 12, kPseudoAdditive);
  run.trading_day = true;
  Regression regression;
  regression.Prepare(run);
  RunIterations(run, regression);
  for (std::int64_t k = 1; k <= 240; ++k) {
    const auto i = static_cast<std::size_t>(k);
    ASSERT_TRUE(std::isfinite(run.factors[i]) && std::isfinite(run.sa[i]) && std::isfinite(run.trend[i])) << k;
    // Combined factors: (A1 - SA) / T, the trend of the final seasonally adjusted series.
    EXPECT_NEAR(run.factors[i], (run.a1[i] - run.sa[i]) / run.trend[i], 1e-12) << k;
    // The trading-day adjusted series keeps the trend: no factor divides it twice.
    EXPECT_NEAR(run.x[i] / (x[i - 1] / td[i - 1]), 1.0, 0.02) << k;
  }
  for (int d = 0; d < 6; ++d) EXPECT_NEAR(regression.Coefficients()[d], a[d], 0.02) << d;
}

TEST(X11Engine, ModifiedSeriesKeepsTheWeightedShareOfTheIrregular) {
  struct Case {
    int mode;
    double x, irregular, weight, seasonal, trend, expected;
  };
  const Case cases[] = {
      {kMultiplicative, 110.0, 1.1, 0.0, 1.0, 100.0, 100.0},  {kMultiplicative, 110.0, 1.1, 1.0, 1.0, 100.0, 110.0},
      {kAdditive, 12.0, 2.0, 0.0, 0.0, 10.0, 10.0},           {kAdditive, 12.0, 2.0, 0.5, 0.0, 10.0, 11.0},
      {kLogAdditive, 5.0, 0.25, 0.0, 0.0, 4.75, 4.75},
      // Pseudo-additive: T (S + w (I - 1)); no weight leaves T S, full weight T (S + I - 1).
      {kPseudoAdditive, 0.0, 1.2, 0.0, 0.9, 100.0, 90.0},     {kPseudoAdditive, 0.0, 1.2, 1.0, 0.9, 100.0, 110.0},
      {kPseudoAdditive, 0.0, 1.2, 0.5, 0.9, 100.0, 100.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ModifiedValue(c.mode, c.x, c.irregular, c.weight, c.seasonal, c.trend), c.expected, 1e-12)
        << c.mode << " " << c.weight;
}

// Reference lines of the calendar fixture by kind.
std::multimap<std::string, std::vector<double>> CalendarReference() {
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/instructions/transform/tests/fixtures/x11_calendar.txt");
  std::multimap<std::string, std::vector<double>> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    std::vector<double> values;
    for (double v; fields >> v;) values.push_back(v);
    rows.emplace(kind, values);
  }
  return rows;
}

TEST(X11Regressors, EasterWindowDaysFollowTheGregorianEaster) {
  const auto rows = CalendarReference();
  const auto range = rows.equal_range("easter");
  ASSERT_EQ(std::distance(range.first, range.second), 2868);
  for (auto it = range.first; it != range.second; ++it) {
    const auto& v = it->second;
    const EasterDays d = EasterWindowDays(static_cast<int>(v[0]), static_cast<int>(v[1]));
    EXPECT_EQ(std::make_tuple(d.february, d.march, d.april), std::make_tuple(int(v[2]), int(v[3]), int(v[4])))
        << v[0] << " w " << v[1];
  }
}

TEST(X11Regressors, HolidaySharesFollowPythonDates) {
  const auto rows = CalendarReference();
  int count = 0;
  for (const auto& [kind, v] : rows) {
    if (kind == "thanksgiving") {
      EXPECT_NEAR(ThanksgivingShare(int(v[0]), int(v[1])), v[2], 1e-15) << v[0] << " " << v[1];
      ++count;
    } else if (kind == "laborday") {
      EXPECT_NEAR(LaborDayShare(int(v[0]), int(v[1])), v[2], 1e-15) << v[0] << " " << v[1];
      ++count;
    }
  }
  EXPECT_EQ(count, 328);
}

TEST(X11Regressors, ColumnsOfAMonthlyMultiplicativeRun) {
  const auto rows = CalendarReference();
  std::vector<double> x(492, 100.0);
  x11::Run run = MakeRun(x, 12, kMultiplicative);
  run.trading_day = true;
  run.easter = 21, run.thanksgiving = -1, run.labor_day = 8;
  Regression regression;
  regression.Prepare(run);
  ASSERT_EQ(regression.ColumnCount(), 9u);
  EXPECT_EQ(regression.Name(0), "Thanksgiving[-1]");
  EXPECT_EQ(regression.Name(1), "Labor Day[8]");
  EXPECT_EQ(regression.Name(2), "Easter[21]");
  EXPECT_EQ(regression.Name(3), "TD(Mon)");
  EXPECT_EQ(regression.Name(8), "TD(Sat)");
  int months = 0;
  const auto range = rows.equal_range("td");
  for (auto it = range.first; it != range.second; ++it, ++months) {
    const auto& v = it->second;
    const auto k = static_cast<std::size_t>((v[0] - 1990) * 12 + v[1]);
    for (int j = 0; j < 6; ++j) EXPECT_EQ(regression.Column(3 + j)[k], v[2 + j] - v[8]) << v[0] << "-" << v[1];
  }
  EXPECT_EQ(months, 492);
  // Easter 2016 fell on 27 March: the 21-day window lies wholly in March.
  const std::size_t march2016 = (2016 - 1990) * 12 + 3;
  EXPECT_NEAR(regression.Column(2)[march2016], 1.0 - 0.5717, 1e-15);
  EXPECT_NEAR(regression.Column(2)[march2016 + 1], -0.4283, 1e-15);
  EXPECT_EQ(regression.Column(2)[march2016 + 2], 0.0);
  // Thanksgiving 2005 was 24 November: 6 of the 30 days from the 25th to 24 December in November.
  const std::size_t nov2005 = (2005 - 1990) * 12 + 11;
  const double share = regression.Column(0)[nov2005] + [] {
    double total = 0.0;
    for (int y = 2008; y < 2036; ++y) total += ThanksgivingShare(y, -1);
    return std::floor(total / 28.0 * 10000.0 + 0.5) / 10000.0;
  }();
  EXPECT_NEAR(share, 0.2, 1e-15);
  EXPECT_NEAR(regression.Column(0)[nov2005 + 1], -regression.Column(0)[nov2005], 1e-15);
}

TEST(X11Regressors, QuarterlyRunHasNoAutumnHolidaysAndEasterInTheFirstHalf) {
  std::vector<double> x(40, 100.0);
  x11::Run run = MakeRun(x, 4, kAdditive);
  run.trading_day = true;
  run.easter = 8, run.thanksgiving = 3, run.labor_day = 3;
  Regression regression;
  regression.Prepare(run);
  ASSERT_EQ(regression.ColumnCount(), 10u);  // 3 holidays, 7 trading-day columns
  EXPECT_EQ(regression.Name(9), "TD(Length)");
  for (std::size_t k = 1; k <= 40; ++k) {
    EXPECT_EQ(regression.Column(0)[k], 0.0);
    EXPECT_EQ(regression.Column(1)[k], 0.0);
    if ((k - 1) % 4 >= 2) {
      EXPECT_EQ(regression.Column(2)[k], 0.0);
    }
    EXPECT_EQ(regression.Column(9)[k], 0.0);  // no quarter is shorter than 30 days
  }
  // The first two quarters' Easter values cancel: the window lies in March and April.
  for (std::size_t k = 1; k <= 40; k += 4) EXPECT_NEAR(regression.Column(2)[k] + regression.Column(2)[k + 1], 0.0, 1e-15);
}

}  // namespace
}  // namespace quob::transform::x11
