// The standard estimation report: fit statistics, Q and significance levels against numpy
// and scipy (fixtures/make_estimation_report.py), and the rows the report lays out.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "estimation/least_squares/estimation_report.h"
#include "estimation/covariance/regvcv.h"
#include "estimation/optimise/optimizer.h"
#include "language/spreadreport.h"
#include "language/working_calendar.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

// The fixture: y and residuals by entry (entry 0 unused) and the statistics by name.
struct ReferenceFit {
  // Both vectors start with a filler for entry 0, so the first "data" line pushed back lands at
  // index 1 and the index equals the entry number.
  std::vector<double> y{0.0}, u{0.0};
  std::map<std::string, double> stat;
};

// The file is parsed once, on the first call, and shared read-only by the tests. If it cannot be
// opened the loop reads nothing: stat stays empty and the later stat.at() calls throw.
const ReferenceFit& Reference() {
  static const ReferenceFit fit = [] {
    ReferenceFit f;
    std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/estimation/tests/fixtures/estimation_report.txt");
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string kind;
      words >> kind;
      if (kind == "data") {
        // x1 and x2 are read only to get past them to the residual; the report needs y and u
        // alone.
        double y, x1, x2, u;
        words >> y >> x1 >> x2 >> u;
        f.y.push_back(y);
        f.u.push_back(u);
      } else if (kind == "stat") {
        std::string name;
        double v;
        words >> name >> v;
        f.stat[name] = v;
      }
    }
    return f;
  }();
  return fit;
}

// The display text of a cell ("" when absent).
std::string Text(const language::SPREADREPORT& g, std::int64_t row, std::int64_t column) {
  language::CellDisplay d;
  // An absent cell and a blank one both give "", so a comparison with "" does not tell them apart.
  if (!g.CellText(row, column, d)) return "";
  return d.text;
}

// The row whose first cell holds the text, -1 when none.
std::int64_t RowOf(const language::SPREADREPORT& g, const std::string& text) {
  // The match is on the whole display text, padding included, and the first matching row wins.
  for (std::int64_t r = 0; r < g.RowCount(); ++r)
    if (Text(g, r, 0) == text) return r;
  return -1;
}

// Integer cells are widened to double so that counts and real statistics can be compared alike; an
// absent cell gives -999.
double Number(const language::SPREADREPORT& g, std::int64_t row, std::int64_t column) {
  language::CellRecord cell;
  if (!g.GetCell(row, column, cell)) return -999.0;
  return cell.Type() == language::kCellInteger ? static_cast<double>(cell.value.integer) : cell.value.real;
}

// The value beside a statistic's label; NaN when the label is absent.
double Statistic(const language::SPREADREPORT& g, const std::string& label) {
  // Labels sit in column 0 and values in column 2. The NaN for a missing label fails both
  // EXPECT_EQ and EXPECT_NEAR, so a lost row cannot pass unnoticed.
  const std::int64_t r = RowOf(g, label);
  return r < 0 ? std::nan("") : Number(g, r, 2);
}

// The tolerance is a fraction of the expected value: 1e-10 on an expected 17 allows 1.7e-9. An
// expected 0 would demand an exact match.
void ExpectRelative(double value, double expected, double tolerance, const char* what) {
  EXPECT_NEAR(value, expected, tolerance * std::fabs(expected)) << what;
}

// A least-squares record over entries 1..20 with three regressors (the fixture's fit).
class ReportTest : public ::testing::Test {
 protected:
  // Rebuilds the record and both data vectors from the shared reference. It is also called
  // directly by a test that needs a fresh start for each of its cases.
  void SetUp() override {
    RegressionResults::Init(r);
    r.sample.start = 1;
    // The vector holds one element more than there are entries, because of the filler at index 0:
    // 21 elements give end = 20.
    r.sample.end = static_cast<std::int64_t>(Reference().u.size()) - 1;
    r.sample.pending = false;
    r.regressor_count = 3;
    r.least_squares = true;
    r.covariance_mode = 1;
    r.variance_mode = 0;
    // Starting from a missing value shows that Statistics itself fills in the log likelihood.
    r.log_likelihood = runtime::MissingValue();
    // These are copies, so a test may shift or blank residuals without touching the shared
    // reference.
    u = Reference().u;
    y = Reference().y;
  }
  RegressionResults r;
  std::vector<double> u, y;
  static constexpr int kLinreg = 0x15E;  // as LINREG asks, without the dependent-variable line
};

TEST_F(ReportTest, FitStatisticsMatchNumpy) {
  const auto& s = Reference().stat;
  REGOUT report(true);
  report.Statistics(r, u.data(), y.data(), kLinreg);
  const language::SPREADREPORT& g = report.Grid();
  EXPECT_EQ(Statistic(g, "Usable Observations"), 20);
  // 20 entries less 3 regressors leave 17, which is also the second figure in the "Regression
  // F(2,17)" label.
  EXPECT_EQ(Statistic(g, "Degrees of Freedom"), 17);
  EXPECT_EQ(RowOf(g, "Skipped/Missing (from 20)"), -1);
  const struct {
    const char* label;
    const char* key;
  } rows[] = {{"Centered R^2", "rsquared"},
              {"R-Bar^2", "rbarsq"},
              {"Uncentered R^2", "uncentered"},
              {"Mean of Dependent Variable", "mean"},
              {"Std Error of Dependent Variable", "sdy"},
              {"Standard Error of Estimate", "see"},
              {"Sum of Squared Residuals", "rss"},
              {"Regression F(2,17)", "fstat"},
              {"Significance Level of F", "fsignif"},
              {"Log Likelihood", "logl"},
              {"Durbin-Watson Statistic", "durbin"}};
  for (const auto& row : rows) ExpectRelative(Statistic(g, row.label), s.at(row.key), 1e-10, row.label);
  // Statistics writes results back into the record as well as into the grid, so the record is
  // checked separately: the log likelihood here, and the residual variance as the square of the
  // standard error of estimate.
  ExpectRelative(r.log_likelihood, s.at("logl"), 1e-12, "record log likelihood");
  ExpectRelative(r.seesq, s.at("see") * s.at("see"), 1e-12, "residual variance");
  EXPECT_EQ(Text(g, RowOf(g, "Centered R^2"), 2), " 0.4926380");  // class 2 picture "%10.7lf"
  EXPECT_EQ(RowOf(g, "J-Specification(0)"), -1);
}

TEST_F(ReportTest, FLineAbsentWhenRobustWithoutInterceptOrPerfect) {
  struct Case {
    const char* what;
    int covariance_mode;
    double residual_shift;  // added to every residual: their sum is no longer 0
    bool perfect;
  } cases[] = {{"robust", 2, 0.0, false}, {"no intercept", 1, 0.5, false}, {"R^2 = 1", 1, 0.0, true}};
  for (const Case& c : cases) {
    // Statistics changes the record and the loop changes the residuals, so each case starts again
    // from the reference values.
    SetUp();
    r.covariance_mode = c.covariance_mode;
    // Adding 0.5 to 20 residuals that sum to 0 makes the sum 10, which is how a fit without
    // intercept shows itself here. All-zero residuals give the perfect fit.
    for (std::size_t t = 1; t < u.size(); ++t) u[t] = c.perfect ? 0.0 : u[t] + c.residual_shift;
    REGOUT report(true);
    report.Statistics(r, u.data(), y.data(), kLinreg);
    // Just the F line drops out; the R^2 line has to stay in all three cases.
    EXPECT_EQ(RowOf(report.Grid(), "Regression F(2,17)"), -1) << c.what;
    EXPECT_NE(RowOf(report.Grid(), "Centered R^2"), -1) << c.what;
  }
}

TEST_F(ReportTest, MissingResidualsAndPrintOff) {
  u[3] = runtime::MissingValue();
  std::int16_t mask[20];
  std::fill(mask, mask + 20, std::int16_t{1});
  // The mask is indexed from mask_origin 1, so entry 5 is element 4. Entry 3, with the missing
  // residual, stays included in the mask.
  mask[4] = 0;  // entry 5 excluded
  r.sample.mask = mask;
  r.sample.mask_origin = 1;
  {
    REGOUT report(true);
    report.Header(r, nullptr, "Linear Regression", "Least Squares");
    report.Statistics(r, u.data(), y.data(), kLinreg);
    const language::SPREADREPORT& g = report.Grid();
    // Without a title of the caller's own, the heading row and the grid title are both composed
    // from the two names, with different wording between them.
    EXPECT_EQ(Text(g, 0, 0), "Linear Regression - Estimation by Least Squares");
    EXPECT_STREQ(g.Title(), "Linear Regression - Least Squares");
    EXPECT_EQ(Statistic(g, "Usable Observations"), 19);  // the mask counts; the missing residual does not
    EXPECT_EQ(Statistic(g, "Skipped/Missing (from 20)"), 1);
    EXPECT_EQ(r.Skipped(), 1);
  }
  // Skipped() returns a reference into the record. The 77 is a marker: if the quiet run worked out
  // the count, it would be overwritten with 1.
  r.Skipped() = 77;
  // With printing off the grid is still filled, but the observation lines are left out and the
  // record is flagged to say so.
  REGOUT quiet(false);
  quiet.Header(r, "My title", "Linear Regression", "Least Squares");
  quiet.Statistics(r, u.data(), y.data(), kLinreg);
  EXPECT_TRUE(r.observations_suppressed);
  EXPECT_STREQ(quiet.Grid().Title(), "My title");
  EXPECT_EQ(RowOf(quiet.Grid(), "Usable Observations"), -1);
  EXPECT_EQ(r.Skipped(), 77);  // not worked out when the lines are not laid out
  EXPECT_NE(RowOf(quiet.Grid(), "Centered R^2"), -1);
}

TEST_F(ReportTest, LjungBoxQMatchesNumpyAndIsAbsentForShortOrSparseRanges) {
  const auto& s = Reference().stat;
  REGOUT report(true);
  // The last argument is taken off the degrees of freedom and shows in the label: 5 lags less 1
  // gives "Q(5-1)".
  report.QStatistic(u.data(), r.sample, 1);
  ExpectRelative(Statistic(report.Grid(), "Q(5-1)"), s.at("qstat"), 1e-10, "Q");
  ExpectRelative(Statistic(report.Grid(), "Significance Level of Q"), s.at("qsignif"), 1e-9, "Q significance");

  ESample short_range = r.sample;
  short_range.end = 3;
  // One report receives all three calls below, so a single row count of 0 shows that none of them
  // added a line.
  REGOUT none(true);
  none.QStatistic(u.data(), short_range, 0);
  std::vector<double> sparse = u;
  for (std::size_t t = 1; t <= 11; ++t) sparse[t] = runtime::MissingValue();  // 9 of 20 usable
  none.QStatistic(sparse.data(), r.sample, 0);
  // The working calendar is shared state. A panel calendar suppresses Q even for the full range
  // that gave a value above, and the reset keeps the setting from reaching later tests.
  language::WorkingCalendar().panel_kind = runtime::kPanel;
  none.QStatistic(u.data(), r.sample, 0);
  language::ResetWorkingCalendar();
  EXPECT_EQ(none.Grid().RowCount(), 0);
}

// Every case starts from J = 6 and a given significance of 0.125. Modes 1 and -1 work out
// exp(-6/2); mode -2 first divides J by seesq, 6/2 = 3, and gives exp(-1.5); mode 2 keeps the
// 0.125. Mode 0, or 0 degrees of freedom, lays out no rows and sets both figures to 0.
TEST(ReportRows, JStatisticByItsMode) {
  // Chi-squared with 2 degrees of freedom: P(X > x) = exp(-x/2).
  struct Case {
    int mode;
    double df;
    double j, signif;  // expected
    bool rows;
  } cases[] = {{1, 2, 6.0, std::exp(-3.0), true},   {-1, 2, 6.0, std::exp(-3.0), true},
               {-2, 2, 3.0, std::exp(-1.5), true},  {2, 2, 6.0, 0.125, true},
               {0, 2, 0.0, 0.0, false},             {1, 0, 0.0, 0.0, false}};
  for (const Case& c : cases) {
    RegressionResults r;
    RegressionResults::Init(r);
    r.j_mode = c.mode;
    r.j_stat = 6.0;
    r.j_df = c.df;
    r.j_signif = 0.125;
    r.seesq = 2.0;
    REGOUT report(true);
    // Just the J lines are requested, and they need neither residuals nor the dependent variable,
    // so both are passed as null.
    report.Statistics(r, nullptr, nullptr, kStatJ);
    SCOPED_TRACE(c.mode);
    EXPECT_DOUBLE_EQ(r.j_stat, c.j);
    EXPECT_NEAR(r.j_signif, c.signif, 1e-12);
    EXPECT_EQ(RowOf(report.Grid(), "J-Specification(2)") >= 0, c.rows);
    EXPECT_EQ(RowOf(report.Grid(), "Significance Level of J") >= 0, c.rows);
  }
}

TEST(CoefficientTable, ErrorsTStatisticsAndSignificance) {
  const double b[] = {2.1, 5.0, -4.2};
  // The lower triangle is stored row by row, so the diagonal sits at elements 0, 2 and 5: the
  // variances are 1, 0 and 0.25.
  const double cov[] = {1.0, 0.0, 0.0, 0.0, 0.0, 0.25};  // packed: standard errors 1, 0 and 0.5
  // Labels lie in one block of fixed-width slots, label i starting at i * kLabelSize. Zero filling
  // keeps unused bytes as terminators.
  char labels[3 * kLabelSize] = {};
  std::snprintf(labels, kLabelSize, "Constant");
  std::snprintf(labels + kLabelSize, kLabelSize, "X{1}");
  std::snprintf(labels + 2 * kLabelSize, kLabelSize, "Z");
  // The -1 values show that the table writes all three standard errors back, including the 0 in
  // the middle.
  double se[3] = {-1, -1, -1};
  REGTABLEOUTPUT table;
  table.coefficients = b;
  table.covariance = cov;
  table.standard_errors = se;
  table.labels = labels;
  table.count = 3;
  table.degrees_of_freedom = 7;
  const auto& s = Reference().stat;
  for (int mode : {1, 2}) {
    table.mode = mode;
    // A scale of 99 in mode 2 must leave the standard errors at 1 and 0.5.
    table.scale = mode == 1 ? 1.0 : 99.0;  // the scale is used in mode 1 only
    REGOUT report(true);
    report.CoefficientTable(table);
    const language::SPREADREPORT& g = report.Grid();
    // Row 0 is blank and row 1 holds the headings, so coefficient i, counted from 0, is in row i +
    // 2. Its t-statistic is in column 4 and its significance in column 5.
    EXPECT_EQ(Text(g, 0, 0), "");
    EXPECT_EQ(Text(g, 1, 1), "Variable");
    EXPECT_EQ(Text(g, 1, 4), " T-Stat");
    EXPECT_EQ(Text(g, 2, 0), "1.");
    EXPECT_EQ(Text(g, 3, 1), "X{1}");
    EXPECT_DOUBLE_EQ(se[0], 1.0);
    EXPECT_DOUBLE_EQ(se[2], 0.5);
    EXPECT_DOUBLE_EQ(Number(g, 2, 4), 2.1);
    // -4.2 / 0.5 = -8.4.
    EXPECT_DOUBLE_EQ(Number(g, 4, 4), -8.4);
    // t with 7 degrees of freedom in mode 1, the normal otherwise.
    ExpectRelative(Number(g, 2, 5), s.at(mode == 1 ? "t_signif_df7" : "normal_signif"), 1e-10, "significance");
    // A zero standard error prints 0 for se, t and significance.
    EXPECT_EQ(se[1], 0.0);
    EXPECT_EQ(Number(g, 3, 3), 0.0);
    EXPECT_EQ(Number(g, 3, 4), 0.0);
    EXPECT_EQ(Number(g, 3, 5), 0.0);
    EXPECT_EQ(Text(g, 3, 5), "0.00000000");
  }
}

TEST(CoefficientTable, NoCoefficientsAndNoErrorColumns) {
  REGTABLEOUTPUT table;
  REGOUT report(true);
  report.CoefficientTable(table);
  const language::SPREADREPORT& g = report.Grid();
  EXPECT_EQ(Text(g, 0, 0), "NO ESTIMATED COEFFICIENTS");
  // The message moves the headings down to row 2; with coefficients present they are in row 1.
  EXPECT_EQ(Text(g, 2, 1), "Variable");
  EXPECT_EQ(Text(g, 2, 5), "Signif");
  const double b[] = {1.0};
  table.coefficients = b;
  table.count = 1;
  // Turning errors off removes the last three columns, leaving number, label and coefficient, and
  // no covariance has to be supplied.
  table.show_errors = false;
  REGOUT bare(true);
  bare.CoefficientTable(table);
  EXPECT_EQ(Text(bare.Grid(), 1, 2), "Coeff");
  EXPECT_EQ(Text(bare.Grid(), 1, 3), "");
  EXPECT_EQ(bare.Grid().ColumnCount(), 3);
}

TEST(ReportRows, TextLinesKeepTheEmptyPieceAfterALastNewline) {
  REGOUT report(true);
  report.AddTextLines("first\nsecond\n");
  // Two newlines split the text into three pieces, the last one empty, and each piece takes a row.
  EXPECT_EQ(report.Grid().CurrentRow(), 3);
  EXPECT_EQ(Text(report.Grid(), 1, 0), "second");
  EXPECT_EQ(Text(report.Grid(), 2, 0), "");
}

TEST(ReportRows, StandardErrorNotes) {
  struct Case {
    int kind;
    std::int64_t lags;
    double lag_setting;
    bool least_squares;
    const char* text;
  } cases[] = {
      {-2, 0, 0, true, "With Clustered Standard Error Calculations"},
      {7, 3, 3, true, "With Clustered Standard Error Calculations"},
      {9, 0, 0, true, "With HC(1) Standard Error Calculations"},
      {10, 0, 0, true, "With HC(2) Standard Error Calculations"},
      {5, 19, 2.5, true, "With Quadratic Spectral Standard Errors, Bandwidth    2.500"},
      {1, 4, 4, true, "HAC Standard Errors with Newey-West/Bartlett Window and 4 Lags"},
      {-1, 2, 2, true, "HAC Standard Errors with User Input Window and 2 Lags"},
      {0, 0, 0, true, "With Heteroscedasticity-Consistent (Eicker-White) Standard Errors"},
      {0, 0, 0, false, "With Heteroscedasticity/Misspecification Adjusted Standard Errors"},
  };
  for (const Case& c : cases) {
    RegressionResults r;
    RegressionResults::Init(r);
    r.robust_note = true;
    r.least_squares = c.least_squares;
    r.options.kind = c.kind;
    r.options.lags = c.lags;
    r.options.lag_setting = c.lag_setting;
    REGOUT report(true);
    report.StdErrorNote(r);
    EXPECT_EQ(Text(report.Grid(), 0, 0), c.text);
    REGOUT quiet(false);
    quiet.StdErrorNote(r);
    EXPECT_EQ(quiet.Grid().RowCount(), 0);
  }
}

TEST(ReportRows, ConvergenceMessages) {
  Optimizer o;
  o.n = 4;
  // Three iterations under BFGS with n = 4 bring out the low-count warning after the convergence
  // line.
  o.iteration = 3;
  o.final_criterion = 1e-6;
  o.settings.criterion = 1e-5;
  o.method = static_cast<std::int32_t>(OptimizerMethod::kBfgs);
  o.status = 1;
  REGOUT converged(true);
  converged.Convergence(o);
  const language::SPREADREPORT& g = converged.Grid();
  EXPECT_EQ(Text(g, 0, 0), "Convergence in     3 Iterations. Final criterion was  0.0000010 <=  0.0000100");
  EXPECT_EQ(Text(g, 1, 0), "LOW ITERATION COUNT ON BFGS MAY LEAD TO POOR ESTIMATES FOR STANDARD ERRORS");
  EXPECT_EQ(g.CurrentRow(), 3);  // the closing newline leaves an empty row
  // The same object is reused and only its status changes: 1 is convergence, 0 reports the last
  // criterion, 2 the exceeded subiterations limit.
  o.status = 0;
  REGOUT limit(true);
  limit.Convergence(o);
  EXPECT_EQ(Text(limit.Grid(), 1, 0), "LAST CRITERION WAS  0.0000010");
  o.status = 2;
  REGOUT stalled(true);
  stalled.Convergence(o);
  EXPECT_EQ(Text(stalled.Grid(), 1, 0), "SUBITERATIONS LIMIT EXCEEDED.");
  EXPECT_EQ(stalled.Grid().CurrentRow(), 6);
  // The method is checked before the status: with status 2 still set, an evaluate-only run adds no
  // rows at all.
  o.method = static_cast<std::int32_t>(OptimizerMethod::kEvaluateOnly);
  REGOUT none(true);
  none.Convergence(o);
  EXPECT_EQ(none.Grid().RowCount(), 0);
}

TEST(ReportRows, CovarianceTableWithCorrelationsAboveTheDiagonal) {
  char labels[2 * kLabelSize] = {};
  std::snprintf(labels, kLabelSize, "A");
  std::snprintf(labels + kLabelSize, kLabelSize, "B");
  // Packed lower triangle: variances 4 and 9, covariance 1. With scale 2 the table shows 8, 2 and
  // 18 on and below the diagonal.
  const double v[] = {4.0, 1.0, 9.0};
  const double scale = 2.0;
  REGOUT report(true);
  // The title is set first because MatrixTable lays out the grid's title as row 0.
  report.Grid().SetTitle("Covariance");
  report.MatrixTable(labels, v, 2, &scale, true);
  const language::SPREADREPORT& g = report.Grid();
  EXPECT_EQ(Text(g, 0, 0), "Covariance");
  EXPECT_EQ(Text(g, 2, 2), "B");
  EXPECT_EQ(Text(g, 3, 0), "A");
  EXPECT_DOUBLE_EQ(Number(g, 3, 1), 8.0);
  EXPECT_EQ(Text(g, 3, 2), "  0.16666667");  // 1/sqrt(4*9), unchanged by the scale
  EXPECT_DOUBLE_EQ(Number(g, 4, 1), 2.0);
  EXPECT_DOUBLE_EQ(Number(g, 4, 2), 18.0);
  EXPECT_EQ(v[0], 4.0);  // the caller's matrix is left as it was
  REGOUT empty(true);
  // A count of 0 keeps the title rows and puts the message in row 2, where the headings would be.
  empty.MatrixTable(labels, v, 0, nullptr, true);
  EXPECT_EQ(Text(empty.Grid(), 2, 0), "NO ESTIMATED COEFFICIENTS");
}

TEST(CovarianceReportObject, IsACompactReportBuiltInItsBlock) {
  // The report is built inside this block, so the block must be large and aligned enough for it
  // and outlive each use of the pointer.
  alignas(16) unsigned char block[REGVCV::kBlockSize] = {};
  language::SPREADREPORT* report = REGVCV::Construct(block);
  EXPECT_EQ(static_cast<void*>(report), static_cast<void*>(block));
  EXPECT_TRUE(report->IsPlaced());
  char labels[kLabelSize] = "A";
  const double v[] = {4.0};
  // Given an existing report, REGOUT writes into that one, so the rows are read back through the
  // same pointer.
  REGOUT table(report, true);
  report->SetTitle("Covariance\\Correlation Matrix of Coefficients");
  table.MatrixTable(labels, v, 1, nullptr, true);
  EXPECT_EQ(Text(*report, 0, 0), "Covariance\\Correlation Matrix of Coefficients");
  // A null scale leaves the variance as it is.
  EXPECT_DOUBLE_EQ(Number(*report, 3, 1), 4.0);
}

}  // namespace
}  // namespace quob::estimation
