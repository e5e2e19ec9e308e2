// Moments through the estimation kernel, the tests of the statistics report, and the
// report tables handed to the report windows.
#include "datawindows/quickviews/quick_statistics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "estimation/least_squares/series_moments.h"
#include "instructions/transform/report_output.h"
#include "language/spreadreport.h"
#include "numerics/distributions.h"
#include "numerics/normal_distribution.h"
#include "runtime/missing_value.h"

namespace quob::datawindows {
namespace {

// The end is inclusive, so 200 entries give 0..199. An empty series would give an end of -1, which
// is why both callers test count before they use the sample.
estimation::ESample WholeSample(const QuickSeries& s) {
  estimation::ESample sample;
  sample.start = 0;
  sample.end = s.count - 1;
  return sample;
}

// Both stay at the missing code when no entry is valid. Since seen starts false, the first valid
// value replaces that code instead of being compared with it.
void Extremes(const QuickSeries& s, double& low, double& high) {
  low = high = runtime::MissingValue();
  bool seen = false;
  WidenToValues(s, low, high, seen);
}

double TwoTailNormal(double z) { return 2.0 * (1.0 - numerics::NormalCDF(std::fabs(z))); }

}  // namespace

// The moments come back in m by order: m[1] the mean, m[2] to m[4] central moments divided by N,
// which the formulas below correct for small samples. Figures that cannot be computed are set to
// missing, and the has_ flags tell the report which rows to write.
SeriesStatistics ComputeSeriesStatistics(const QuickSeries& series) {
  SeriesStatistics st;
  double m[5] = {};
  const estimation::ESample sample = WholeSample(series);
  const std::int64_t n = series.count > 0 ? estimation::SeriesMoments(series.values, sample, 4, true, m) : 0;
  const double missing = runtime::MissingValue();
  st.observations = n;
  st.missing = series.count - n;
  st.mean = n > 0 ? m[1] : missing;
  const double N = static_cast<double>(n);
  // The factor N / (N - 1) turns the divisor N into N - 1: for 1, 2, 3 the moment 2/3 becomes 1. A
  // single observation has variance 0, since the factor would divide by zero, and no observation
  // gives missing.
  st.variance = n > 1 ? m[2] * N / (N - 1) : (n == 1 ? 0.0 : missing);
  st.std_error = runtime::IsValidValue(st.variance) ? std::sqrt(std::max(st.variance, 0.0)) : missing;
  st.se_mean = n > 0 ? st.std_error / std::sqrt(N) : missing;
  const double s = st.std_error, s2 = st.variance;
  // A flat series has s = 0, and every ratio below divides by s, so this flag also gates skewness
  // and kurtosis.
  st.has_t = n > 0 && runtime::IsValidValue(s) && s != 0;
  st.t = st.t_signif = missing;
  if (st.has_t) {
    st.t = std::sqrt(N) * st.mean / s;
    st.t_signif = numerics::TTestSignif(st.t, N - 1);
  }
  st.has_skewness = st.has_t && n >= 3;
  st.has_kurtosis = st.has_t && n >= 4;
  st.skewness = st.skew_signif = st.kurtosis = st.kurt_signif = st.jarque_bera = st.jb_signif = missing;
  if (st.has_skewness) {
    // N - 2 is a divisor, hence the minimum of 3 observations; at N = 3 the factor is 9 / (1 * 2)
    // = 4.5.
    const double q3 = N * N / ((N - 2) * (N - 1));
    st.skewness = m[3] * q3 / (s2 * s);
    // The statistic is scaled to a standard normal; for large N, q3 nears 1 and the scale nears
    // the square root of N / 6.
    st.skew_signif = TwoTailNormal(st.skewness * std::sqrt(N / (6 * q3)));
  }
  if (st.has_kurtosis) {
    // N - 3 is a divisor here, so 4 observations are the least; at N = 4 the factor is 16 / (1 * 2
    // * 3), about 2.67.
    const double q4 = N * N / ((N - 3) * (N - 2) * (N - 1));
    // The subtracted term makes this excess kurtosis, about 0 for normal data: for large N the
    // whole tends to m[4] / s^4 - 3.
    st.kurtosis = ((N + 1) * m[4] - 3 * (N - 1) * m[2] * m[2]) * q4 / (s2 * s2);
    st.kurt_signif = TwoTailNormal(st.kurtosis * std::sqrt(N / (24 * (N + 1) * q4)));
    // With N = 200, skewness 0.3 and excess kurtosis 0.6 this is 200 * (0.015 + 0.015) = 6, tested
    // as chi-square with 2 degrees of freedom. It needs the skewness, which is set by now because
    // has_kurtosis implies has_skewness.
    st.jarque_bera = N * (st.skewness * st.skewness / 6 + st.kurtosis * st.kurtosis / 24);
    st.jb_signif = numerics::ChiSquareSignif(st.jarque_bera, 2);
  }
  Extremes(series, st.minimum, st.maximum);
  return st;
}

std::vector<DescriptiveRow> DescriptiveStatistics(const std::vector<QuickSeries>& series) {
  std::vector<DescriptiveRow> rows;
  for (const QuickSeries& s : series) {
    if (s.count <= 0) continue;
    double m[3] = {};
    const std::int64_t n = estimation::SeriesMoments(s.values, WholeSample(s), 2, true, m);
    // Entries that are all missing pass the count test above but leave nothing to describe, so
    // such a series gets no row.
    if (n == 0) continue;
    DescriptiveRow row;
    row.name = s.name;
    row.observations = n;
    row.mean = m[1];
    const double N = static_cast<double>(n);
    // One observation gives 0 because N - 1 would be a zero divisor, and a negative moment gives 0
    // to keep it out of the square root.
    row.std_deviation = (m[2] < 0 || n == 1) ? 0.0 : std::sqrt(N * m[2] / (N - 1));
    Extremes(s, row.minimum, row.maximum);
    rows.push_back(row);
  }
  return rows;
}

void SeriesStatisticsReport(const QuickSeries& series) {
  const SeriesStatistics st = ComputeSeriesStatistics(series);
  language::SPREADREPORT* report = transform::NewTemporaryReport();
  const std::string title = "Statistics: " + series.name;
  report->PutText(0, 0, 0, title.c_str());
  // A label goes in the given column and its value in the next, so pairs at 0 and 3 fill columns
  // 0, 1, 3 and 4 and leave column 2 as a gap.
  auto pair = [&](std::int64_t row, std::int64_t column, const char* label, double value) {
    report->PutText(row, column, 0, label);
    report->PutReal(row, column + 1, 0, value);
  };
  auto count = [&](std::int64_t row, std::int64_t column, const char* label, std::int64_t value) {
    report->PutText(row, column, 0, label);
    report->PutInteger(row, column + 1, 0, value);
  };
  count(1, 0, "Observations", st.observations);
  count(1, 3, "Missing", st.missing);
  pair(2, 0, "Sample Mean", st.mean);
  pair(2, 3, "Variance", st.variance);
  pair(3, 0, "Standard Error", st.std_error);
  pair(3, 3, "SE of Sample Mean", st.se_mean);
  pair(4, 0, "t-Statistic (Mean=0)", st.t);
  pair(4, 3, "Signif Level (Mean=0)", st.t_signif);
  // Tracks the last row written, so the extremes land on row 6 for a flat series, row 7 with
  // skewness alone and row 9 with the full set.
  std::int64_t last = 4;
  if (st.has_skewness) {
    pair(5, 0, "Skewness", st.skewness);
    pair(5, 3, "Signif Level (Sk=0)", st.skew_signif);
    last = 5;
  }
  if (st.has_kurtosis) {
    pair(6, 0, "Kurtosis (excess)", st.kurtosis);
    pair(6, 3, "Signif Level (Ku=0)", st.kurt_signif);
    pair(7, 0, "Jarque-Bera", st.jarque_bera);
    pair(7, 3, "Signif Level (JB=0)", st.jb_signif);
    last = 7;
  }
  // The extremes follow one blank row after the last statistic written.
  pair(last + 2, 0, "Minimum", st.minimum);
  pair(last + 2, 3, "Maximum", st.maximum);
  report->FitColumns(0, 4);
  report->SetMinColumnWidth(2, 2, 2);
  transform::OutputReport(report, title.c_str());
}

void StatisticsTable(const std::vector<QuickSeries>& series) {
  const std::vector<DescriptiveRow> rows = DescriptiveStatistics(series);
  language::SPREADREPORT* report = transform::NewTemporaryReport();
  struct Column {
    const char* header;
    std::int64_t width;
  };
  // The order must match the Put calls of the row loop below, and the loop limit of 6 must match
  // the number of entries. The fourth column is filled with the N - 1 standard deviation.
  constexpr Column kColumns[] = {{"Series", 16}, {"Obs", 7},      {"Mean", 13},
                                 {"Std Error", 13}, {"Minimum", 13}, {"Maximum", 13}};
  for (std::int64_t c = 0; c < 6; ++c) {
    report->PutText(0, c, 0, kColumns[c].header);
    report->SetMinColumnWidth(c, c, kColumns[c].width);
  }
  std::int64_t r = 1;
  for (const DescriptiveRow& row : rows) {
    report->PutText(r, 0, 0, row.name.c_str());
    report->PutInteger(r, 1, 0, row.observations);
    report->PutReal(r, 2, 0, row.mean);
    report->PutReal(r, 3, 0, row.std_deviation);
    report->PutReal(r, 4, 0, row.minimum);
    report->PutReal(r, 5, 0, row.maximum);
    ++r;
  }
  transform::OutputReport(report, "Descriptive Statistics");
}

}  // namespace quob::datawindows
