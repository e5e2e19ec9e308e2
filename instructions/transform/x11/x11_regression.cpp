// Holiday shares, trading-day columns and the least-squares fit with its outlier search.
#include "instructions/transform/x11/x11_regression.h"

#include <algorithm>
#include <cmath>

#include "estimation/least_squares/cross_products.h"
#include "estimation/outlier_statistics.h"
#include "instructions/transform/x11/x11_tables.h"
#include "interpreter/builtins/expression_bodies.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/calendar/day_number.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"
#include "runtime/progress_hooks.h"

namespace quob::transform::x11 {
namespace {

// Estimates holiday and trading-day effects in the irregular by least squares and returns them as
// factors in run.td. Prepare builds the fixed columns and sizes the buffers once; Fit then runs
// per iteration, turning the irregular into a dependent variable, solving, and converting the
// fitted values back. With holidays present, outliers are added and dropped one at a time around
// repeated calls of Solve; with trading days alone, ExcludeExtremes masks entries beforehand.
// Solve leaves the inverse cross products in xx_, and both the outlier search and the standard
// errors read them there. Factors of one trading-day fit are kept to judge extremes in the next.
constexpr int kMaxOutliers = 50;
// Below this the entry is fitted exactly by the regressors, and dividing by the root of its
// leverage term would blow up rounding noise.
constexpr double kLeverageFloor = 0x1p-51;

// Long-run February, March and April shares of Easter windows of 1 .. 25 days.
constexpr double kEasterShares[25][3] = {
    {0, 0.235, 0.765},       {0, 0.2538, 0.7462},     {0, 0.2717, 0.7283}, {0, 0.2869, 0.7131},
    {0, 0.3015, 0.6985},     {0, 0.3183, 0.6817},     {0, 0.3364, 0.6636}, {0, 0.3534, 0.6466},
    {0, 0.37, 0.63},         {0, 0.3855, 0.6145},     {0, 0.4018, 0.5982}, {0, 0.419, 0.581},
    {0, 0.436, 0.564},       {0, 0.4527, 0.5473},     {0, 0.4695, 0.5305}, {0, 0.4861, 0.5139},
    {0, 0.5032, 0.4968},     {0, 0.5206, 0.4794},     {0, 0.5379, 0.4621}, {0, 0.555, 0.445},
    {0, 0.5717, 0.4283},     {0, 0.5884, 0.4116},     {0.0004, 0.6046, 0.395}, {0.0014, 0.6192, 0.3794},
    {0.0026, 0.6328, 0.3646},
};

constexpr const char* kWeekdayNames[] = {"TD(Mon)", "TD(Tue)", "TD(Wed)", "TD(Thu)", "TD(Fri)", "TD(Sat)", "TD(Length)"};

// Weekday of a date, 1 Monday .. 7 Sunday.
int Weekday(int year, int month, int day) { return runtime::WeekdayOfDay(runtime::DayNumber(year, month, day)) + 1; }

// Mean share over the 28 years from 2008, to four decimals (halves up).
double LongRunShare(double (*share)(int, int), int d) {
  double total = 0.0;
  // Weekdays and leap years repeat together every 28 years as long as no century year skips its
  // leap day, so this span weighs each calendar pattern equally.
  for (int year = 2008; year < 2036; ++year) total += share(year, d);
  return std::floor(total / 28.0 * 10000.0 + 0.5) / 10000.0;
}

double Getter(std::int64_t entry, std::int64_t i, const void* element_data, const void* extra);

}  // namespace

// Counts the w days that end the day before Easter, on one scale where April 1 is day 32 and the
// last day of February is day 0. Easter on April 5 is day 36; with w = 8 the window runs from 28
// to 35, giving 4 days in March and 4 in April. The three counts add up to w.
EasterDays EasterWindowDays(int year, int w) {
  const int easter = 22 + interp::EasterOffset(year);  // day of March
  const int b = easter - 1, s = easter - w;
  EasterDays d{};
  d.february = s <= 0 ? 1 - s : 0;
  d.march = s > 31 ? 0 : std::min(b, 31) - std::max(s, 1) + 1;
  d.april = b <= 31 ? 0 : b - std::max(s, 32) + 1;
  return d;
}

double ThanksgivingShare(int year, int d) {
  // Finds the fourth Thursday from the weekday of November 1. A Friday start (w = 5) gives 33 - 5
  // = 28, a Thursday start (w = 4) gives 22.
  const int w = Weekday(year, 11, 1);
  const int day = w <= 4 ? 26 - w : 33 - w;
  const double ws = static_cast<double>(runtime::DayNumber(year, 11, day) - d);
  const double e = static_cast<double>(runtime::DayNumber(year, 12, 24));
  // November's part of the days from ws through December 24. Thanksgiving on the 28th with d = 1
  // starts the window on November 27: 4 of 28 days, about 0.143.
  if (e >= ws) return (static_cast<double>(runtime::DayNumber(year, 12, 1)) - ws) / (e - ws + 1.0);
  return (ws - static_cast<double>(runtime::DayNumber(year, 11, 1)) + 1.0) / (ws - e + 1.0);
}

double LaborDayShare(int year, int d) {
  const int w = Weekday(year, 9, 1);
  // First Monday of September: a Tuesday start (w = 2) gives the 7th.
  const int day = w == 1 ? 1 : 9 - w;
  const std::int64_t labor = runtime::DayNumber(year, 9, day), first = runtime::DayNumber(year, 9, 1);
  const std::int64_t ws = labor - d, r = labor - 1;
  // September's part of the d days before the holiday. For September 2 and d = 8 the window is
  // August 25 to September 1, so the share is 1/8. A holiday on the 1st gives 0, as the window
  // then lies wholly in August.
  if (r >= ws) return static_cast<double>(r - std::max(ws, first) + 1) / static_cast<double>(r - ws + 1);
  return static_cast<double>(ws - first + 1) / static_cast<double>(ws - r + 1);
}

// The table has 25 rows, so w must lie in 1 to 25.
const double* EasterLongRunShares(int w) { return kEasterShares[w - 1]; }

// Must run before Fit, which relies on the columns, the day counts and the buffer sizes set here.
// Columns are indexed by series entry and filled through the extension, so that factors can be
// computed there too.
void Regression::Prepare(const Run& run) {
  columns_.clear(), names_.clear();
  const auto n = static_cast<std::size_t>(run.top + 1);
  const std::int64_t a = run.start, z = run.extended_end;
  const auto year_of = [&](std::int64_t k) { return static_cast<int>(run.Year(k)); };
  // Callers fill a column through the returned pointer before adding the next one, because growing
  // columns_ may move its elements.
  const auto add = [&](std::string name) {
    columns_.emplace_back(n, 0.0);
    names_.push_back(std::move(name));
    return &columns_.back();
  };
  if (run.thanksgiving != 0) {
    auto* c = add("Thanksgiving[" + std::to_string(run.thanksgiving) + "]");
    const double mean = LongRunShare(&ThanksgivingShare, run.thanksgiving);
    for (std::int64_t k = a; k <= z; ++k) {
      const int p = run.Period(k) + 1;
      if (run.s != 12 || (p != 11 && p != 12)) continue;
      // The two months share one window, so December's deviation is November's with the sign
      // turned. The pair sums to zero and the column only moves activity between the months.
      const double share = ThanksgivingShare(year_of(k), run.thanksgiving);
      (*c)[static_cast<std::size_t>(k)] = p == 11 ? share - mean : mean - share;
    }
  }
  if (run.labor_day != 0) {
    auto* c = add("Labor Day[" + std::to_string(run.labor_day) + "]");
    const double mean = LongRunShare(&LaborDayShare, run.labor_day);
    for (std::int64_t k = a; k <= z; ++k) {
      const int p = run.Period(k) + 1;
      if (run.s != 12 || (p != 8 && p != 9)) continue;
      const double share = LaborDayShare(year_of(k), run.labor_day);
      (*c)[static_cast<std::size_t>(k)] = p == 9 ? share - mean : mean - share;
    }
  }
  if (run.easter != 0) {
    auto* c = add("Easter[" + std::to_string(run.easter) + "]");
    const double w = run.easter;
    // Subtracting the long-run share leaves only the departure from an average year. For w = 8 and
    // 4 days in March, the March value is 0.5 - 0.3534 = 0.1466 and the April value is -0.1466.
    const double* shares = EasterLongRunShares(run.easter);
    for (std::int64_t k = a; k <= z; ++k) {
      const int p = run.Period(k) + 1;
      const EasterDays d = EasterWindowDays(year_of(k), run.easter);
      double value = 0.0;
      if (run.s == 12) {
        if (p == 2) value = d.february / w - shares[0];
        else if (p == 3) value = d.march / w - shares[1];
        else if (p == 4) value = d.april / w - shares[2];
      } else if (p == 1) {
        // February and March fall in the same quarter, so their days and their long-run shares are
        // added.
        value = (d.february + d.march) / w - shares[0] - shares[1];
      } else if (p == 2) {
        value = d.april / w - shares[2];
      }
      (*c)[static_cast<std::size_t>(k)] = value;
    }
  }
  days_.assign(n, 0.0);
  for (std::int64_t k = a; k <= z; ++k) days_[static_cast<std::size_t>(k)] = static_cast<double>(run.calendar.DaysInEntry(k));
  if (run.trading_day) {
    // Only the additive mode needs a column for month length; the other modes put the length into
    // the dependent variable in Fit.
    const int count = run.mode == kAdditive ? 7 : 6;
    for (int j = 0; j < count; ++j) add(kWeekdayNames[j]);
    for (std::int64_t k = a; k <= z; ++k) {
      const auto i = static_cast<std::size_t>(k);
      // Each weekday count is taken against Sundays, so a 28-day month gives six zeros. A 31-day
      // month that starts on Monday gives 1, 1, 1, 0, 0, 0.
      const double sundays = static_cast<double>(run.calendar.CountWeekdays(k, 7));
      for (int j = 0; j < 6; ++j)
        columns_[columns_.size() - count + j][i] = static_cast<double>(run.calendar.CountWeekdays(k, j + 1)) - sundays;
      // Departure from the mean February length: -0.25 for 28 days and 0.75 for 29.
      if (count == 7) columns_.back()[i] = days_[i] >= 30 ? 0.0 : days_[i] - 28.25;
    }
  }
  base_ = static_cast<std::int64_t>(columns_.size());
  const bool holidays = run.easter != 0 || run.labor_day != 0 || run.thanksgiving != 0;
  // Decides how Fit deals with extremes: 1 searches for outliers on the full sample, 3 leaves out
  // the entries masked by ExcludeExtremes.
  kind_ = holidays ? 1 : 3;
  // Buffers are sized for the largest model the search can reach, so Solve never has to grow them.
  // The symmetric matrix is packed: 56 regressors take 56 * 57 / 2 = 1596 values.
  const auto most = static_cast<std::size_t>(base_ + kMaxOutliers);
  xx_.assign(most * (most + 1) / 2, 0.0), xy_.assign(most, 0.0), b_.assign(most, 0.0), row_.assign(most, 0.0);
  y_.assign(n, 0.0), fitted_.assign(n, 0.0), mask_.assign(n, 1);
  previous_td_.assign(n, run.Neutral());
}

// Value of one regressor at entry k: a stored column, a single pulse, a step, or a decaying pulse.
// The decay is 0.7 per month, so with s = 4 one entry later gives 0.7 cubed, 0.343.
double Regression::RowValue(const Run& run, const Regressor& r, std::int64_t k) const {
  switch (r.kind) {
    case 0: return columns_[static_cast<std::size_t>(r.entry)][static_cast<std::size_t>(k)];
    case 1: return k == r.entry ? 1.0 : 0.0;
    case 2: return k >= r.entry ? 1.0 : 0.0;
    default: return k >= r.entry ? std::pow(0.7, static_cast<double>(k - r.entry) * 12.0 / run.s) : 0.0;
  }
}

namespace {

// Carries the model through the untyped pointer of the row source. The function pointer is set
// inside Solve, because a lambda written in a member function has access to the class's members.
struct RowContext {
  const Regression* self;
  const Run* run;
  double (*value)(const Regression*, const Run*, std::int64_t i, std::int64_t k);
};

// Swaps the index order: the row source asks by entry and then regressor, the stored function
// takes the regressor first.
double Getter(std::int64_t entry, std::int64_t i, const void* element_data, const void*) {
  const auto* c = static_cast<const RowContext*>(element_data);
  return c->value(c->self, c->run, i, entry);
}

}  // namespace

// Refits all regressors in list_ from scratch and leaves b_, sigma2_, used_ and the inverse in xx_
// in step with it. Call it after each change to list_, or later reads of xx_ and b_ would belong
// to the old model.
void Regression::Solve(const Run& run) {
  const auto m = static_cast<std::int64_t>(list_.size());
  RowContext context{this, &run, [](const Regression* self, const Run* r, std::int64_t i, std::int64_t k) {
                       return self->RowValue(*r, self->list_[static_cast<std::size_t>(i)], k);
                     }};
  estimation::RowSource source;
  source.n = m;
  source.element_data = &context;
  source.getter = &Getter;
  estimation::ESample sample;
  sample.start = run.start, sample.end = run.end;
  // Masked entries drop out of the cross products, of the right-hand side and, through Included,
  // of the sum of squares below; all three must cover the same entries.
  if (kind_ == 3) sample.mask = mask_.data(), sample.mask_origin = 0;
  used_ = estimation::AccumulateCrossProducts(xx_.data(), nullptr, source, m, row_.data(), sample, 0);
  std::fill(xy_.begin(), xy_.begin() + m, 0.0);
  estimation::AccumulateXTv(xy_.data(), source, m, row_.data(), sample, y_.data());
  // Replaces the cross products in xx_ by their inverse, so the coefficients follow from one
  // matrix-vector product.
  numerics::CholeskyFactor(xx_.data(), m, numerics::kCholeskyInverse);
  numerics::MultiplySymVector(xx_.data(), xy_.data(), b_.data(), m);
  double squares = 0.0, explained = 0.0;
  for (std::int64_t k = run.start; k <= run.end; ++k)
    if (sample.Included(k)) squares += y_[static_cast<std::size_t>(k)] * y_[static_cast<std::size_t>(k)];
  // Residual squares come out as the total squares minus b_ times xy_, without a second walk over
  // the rows. The divisor is the number of entries used, with nothing taken off for the
  // regressors.
  for (std::int64_t j = 0; j < m; ++j) explained += b_[static_cast<std::size_t>(j)] * xy_[static_cast<std::size_t>(j)];
  sigma2_ = used_ > 0 ? (squares - explained) / static_cast<double>(used_) : runtime::MissingValue();
}

// Marks extreme irregulars by storing them in run.replacement, where missing means not extreme,
// and then turns that into the mask for Solve. The first iteration has no trading-day factors yet
// and compares entries with others of the same calendar shape; the later one compares them with
// the previous fit.
void Regression::ExcludeExtremes(Run& run, int iteration) {
  std::vector<double>& r = run.replacement;
  const double na = runtime::MissingValue(), c = run.Neutral();
  const std::vector<double>& irr = run.irregular;
  for (std::int64_t k = run.start; k <= run.end; ++k) r[static_cast<std::size_t>(k)] = na;
  const auto at = [](const std::vector<double>& v, std::int64_t k) { return v[static_cast<std::size_t>(k)]; };
  if (iteration == 1) {
    std::vector<int> day_class(static_cast<std::size_t>(run.top + 1), 0);
    for (std::int64_t k = run.start; k <= run.end; ++k) {
      const runtime::EDate date = run.calendar.EntryToDate(run.calendar.InnerEntry(k));
      const runtime::DaySpan span = run.calendar.DateSpan(date);
      const int w1 = runtime::WeekdayOfDay(static_cast<std::int64_t>(span.first));
      const auto days = static_cast<int>(at(days_, k));
      int cls;
      // Months of equal length and starting weekday share a class, w1 counting from 0: 30 days
      // give 0 to 6, 31 days 7 to 13, 28 days 14, 29 days 15 to 21. A 31-day month with w1 = 2 is
      // class 9.
      if (run.s == 12) cls = days == 29 ? 15 + w1 : days == 28 ? 14 : days == 30 ? w1 : 7 + w1;
      else cls = (days <= 90 ? 0 : 7) + w1;
      day_class[static_cast<std::size_t>(k)] = cls;
    }
    for (int pass = 0; pass < 2; ++pass) {
      double sums[22] = {}, counts[22] = {};
      for (std::int64_t k = run.start; k <= run.end; ++k) {
        const int cls = day_class[static_cast<std::size_t>(k)];
        if (cls < 15) sums[cls] += at(irr, k), counts[cls] += 1.0;
      }
      double means[22];
      // Leap-year Februaries are kept out of the class averages and judged against the neutral
      // value, as are classes with no entries.
      for (int j = 0; j < 22; ++j) means[j] = j < 15 && counts[j] > 0 ? sums[j] / counts[j] : c;
      double squares = 0.0, n = 0.0;
      for (std::int64_t k = run.start; k <= run.end; ++k) {
        const int cls = day_class[static_cast<std::size_t>(k)];
        if (cls < 15) squares += (at(irr, k) - means[cls]) * (at(irr, k) - means[cls]), n += 1.0;
      }
      const double sigma = std::sqrt(squares / n);
      for (std::int64_t k = run.start; k <= run.end; ++k) {
        int& cls = day_class[static_cast<std::size_t>(k)];
        // A marked entry has had 22 added to its class, so it stays marked and no longer enters
        // the sums: class 9 becomes 31. The second pass therefore works with means and a sigma
        // free of the first pass's extremes.
        if (cls >= 22) continue;
        if (std::fabs(at(irr, k) - means[cls]) > run.tds * sigma) cls += 22, r[static_cast<std::size_t>(k)] = at(irr, k);
      }
    }
  } else {
    const auto sigma_over = [&](bool skip_marked) {
      double squares = 0.0, n = 0.0;
      for (std::int64_t k = run.start; k <= run.end; ++k) {
        if (skip_marked && runtime::IsValidValue(at(r, k))) continue;
        const double d = at(irr, k) - at(previous_td_, k);
        squares += d * d, n += 1.0;
      }
      return std::sqrt(squares / n);
    };
    const auto mark = [&](double sigma) {
      for (std::int64_t k = run.start; k <= run.end; ++k)
        r[static_cast<std::size_t>(k)] = std::fabs(at(irr, k) - at(previous_td_, k)) >= run.tds * sigma ? at(irr, k) : na;
    };
    // The second call measures sigma without the entries marked by the first, then judges all
    // entries afresh, so a mark can also be withdrawn.
    mark(sigma_over(false));
    mark(sigma_over(true));
  }
  for (std::int64_t k = run.start; k <= run.end; ++k) mask_[static_cast<std::size_t>(k)] = runtime::IsValidValue(at(r, k)) ? 0 : 1;
  runtime::ProgressStep(14);
  PrintTable(run, iteration, 14, r, run.start, run.end);
}

bool Regression::Fit(Run& run, int iteration) {
  const double c = run.Neutral();
  const std::int64_t a = run.start, z = run.extended_end;
  // Neutral factors come first, so that the caller can use run.td even when there is nothing to
  // fit.
  for (std::int64_t k = a; k <= z; ++k) run.td[static_cast<std::size_t>(k)] = c;
  if (base_ == 0) return false;
  for (std::int64_t k = a; k <= z; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // February is measured against its mean length of 28.25 days, longer periods against their
    // own. Each formula below is undone by its counterpart at the end: in the multiplicative mode
    // a 28-day month with irregular 1 gives y = 0.25.
    const double irr = run.irregular[i], d = days_[i], h = d >= 30 ? d : 28.25;
    double y;
    if (!run.trading_day) y = irr - c;
    else if (run.mode == kMultiplicative) y = h * irr - d;
    else if (run.mode == kAdditive) y = irr;
    else if (run.mode == kLogAdditive) y = h * irr + (h - d);
    else y = (irr - 1.0) * 30.4375 - (d - h);
    y_[i] = y;
  }
  list_.clear();
  // The fixed regressors take the first base_ places and outliers go behind them; the deletion
  // step relies on this order.
  for (std::int64_t j = 0; j < base_; ++j) list_.push_back({0, j});
  const std::int64_t n = run.end - run.start + 1;
  if (kind_ == 3) {
    ExcludeExtremes(run, iteration);
  } else if (!runtime::IsValidValue(run.critical)) {
    // The value is stored in the run, so the next iteration reuses it.
    run.critical = estimation::OutlierCriticalValue(n);
  }
  Solve(run);
  if (kind_ == 1) {
    // Search: add the additive outlier of the largest robust z while it exceeds the critical value.
    std::vector<double> residuals(static_cast<std::size_t>(run.top + 1), 0.0), absolute(residuals.size(), 0.0), work;
    language::ESample span;
    span.start = run.start, span.end = run.end;
    while (static_cast<std::int64_t>(list_.size()) < base_ + kMaxOutliers) {
      const auto m = static_cast<std::int64_t>(list_.size());
      for (std::int64_t k = run.start; k <= run.end; ++k) {
        double fit = 0.0;
        for (std::int64_t j = 0; j < m; ++j) fit += b_[static_cast<std::size_t>(j)] * RowValue(run, list_[static_cast<std::size_t>(j)], k);
        residuals[static_cast<std::size_t>(k)] = y_[static_cast<std::size_t>(k)] - fit;
      }
      // Measures the spread by a median, since sigma2_ would be inflated by the very outliers
      // being looked for. The call also fills absolute, which the loop below reads.
      const double median = estimation::SampleMedian(residuals.data(), span, absolute.data(), &work);
      double best = 0.0;
      std::int64_t best_entry = -1;
      for (std::int64_t u = run.start; u <= run.end; ++u) {
        for (std::int64_t j = 0; j < m; ++j) row_[static_cast<std::size_t>(j)] = RowValue(run, list_[static_cast<std::size_t>(j)], u);
        // One minus the weight of the entry in its own fit. It is practically zero where an
        // outlier already sits, so the same entry is not picked twice.
        const double leverage = 1.0 - numerics::QuadraticForm(xx_.data(), row_.data(), m);
        if (!(leverage > kLeverageFloor)) continue;
        const double zu = absolute[static_cast<std::size_t>(u)] / std::sqrt(leverage) / median;
        if (zu > best) best = zu, best_entry = u;
      }
      // Only the single largest value enters per round, because one outlier can distort the
      // residuals of its neighbours.
      if (best_entry < 0 || !(best > run.critical)) break;
      list_.push_back({1, best_entry});
      Solve(run);
    }
    Solve(run);
    // Deletion: drop the weakest outlier while its |t| is below the critical value.
    for (;;) {
      std::int64_t weakest = -1;
      // Starting at the critical value means only an outlier below it can be chosen; one exactly
      // at it stays.
      double smallest = run.critical;
      // Starts behind the fixed regressors, so holiday and trading-day columns are kept however
      // small their t values.
      for (std::size_t j = static_cast<std::size_t>(base_); j < list_.size(); ++j) {
        const auto jj = static_cast<std::int64_t>(j);
        const double t = std::fabs(b_[j]) / std::sqrt(sigma2_ * xx_[static_cast<std::size_t>(numerics::PackedIndex(jj, jj))]);
        if (t < smallest) smallest = t, weakest = jj;
      }
      if (weakest < 0) break;
      list_.erase(list_.begin() + weakest);
      // Removing one outlier changes the t values of the others, so the model is solved again
      // before the next is judged.
      Solve(run);
    }
  }
  if (run.print_level >= 3) {
    for (std::size_t j = 0; j < list_.size(); ++j) {
      const Regressor& r = list_[j];
      std::string name;
      if (r.kind == 0) {
        name = names_[static_cast<std::size_t>(r.entry)];
      } else {
        // Separates the fixed regressors from the outliers; printed once, ahead of the first
        // outlier.
        if (j == static_cast<std::size_t>(base_)) runtime::FormatOutput("******************************************\n");
        char label[runtime::kCalendarLabelSize];
        const char* text = run.calendar.EntryLabel(r.entry, label, true);
        char buffer[64];
        runtime::FormatString(buffer, sizeof buffer, "%s[%s]", r.kind == 1 ? "AO" : r.kind == 2 ? "LS" : "TC", text);
        name = buffer;
      }
      const auto jj = static_cast<std::int64_t>(j);
      // The diagonal of the inverse times sigma2_ is the variance of the coefficient.
      const double se = std::sqrt(sigma2_ * xx_[static_cast<std::size_t>(numerics::PackedIndex(jj, jj))]);
      runtime::FormatOutput("%s%20t%10.6lf%35t%10.6lf\n", name.c_str(), b_[j], se);
    }
  }
  const auto m = static_cast<std::int64_t>(list_.size());
  for (std::int64_t k = a; k <= z; ++k) {
    double f = 0.0;
    for (std::int64_t j = 0; j < m; ++j) f += b_[static_cast<std::size_t>(j)] * RowValue(run, list_[static_cast<std::size_t>(j)], k);
    const auto i = static_cast<std::size_t>(k);
    // Inverts the transformation of the dependent variable with the same h as above. In the
    // multiplicative mode a 31-day month with f = 0.31 gives 31.31 / 31 = 1.01.
    const double d = days_[i], h = d >= 30 ? d : 28.25;
    double td;
    if (!run.trading_day) td = c + f;
    else if (run.mode == kMultiplicative) td = (d + f) / h;
    else if (run.mode == kLogAdditive) td = (d - h + f) / h;
    else if (run.mode == kPseudoAdditive) td = (d - h + f) * (1.0 / 30.4375) + 1.0;
    else td = f;
    run.td[i] = td;
    // Kept for ExcludeExtremes in the next iteration, which measures irregulars against these
    // factors.
    if (run.trading_day) previous_td_[i] = td;
  }
  return true;
}

}  // namespace quob::transform::x11
