// The standard estimation report laid out in report cells, with the fit statistics it
// computes and publishes on the way.
#include "estimation/least_squares/estimation_report.h"
#include "estimation/covariance/regvcv.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "estimation/autocorrelations.h"
#include "estimation/ljung_box_q.h"
#include "estimation/optimise/optimizer.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/spreadreport.h"
#include "language/working_calendar.h"
#include "numerics/distributions.h"
#include "numerics/packed_kernels.h"
#include "numerics/special_functions.h"
#include "runtime/text/formatter.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"
#include "runtime/text/number_picture.h"
#include "runtime/numeric_tolerance.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_output.h"

namespace quob::estimation {
namespace {

using language::SPREADREPORT;

constexpr std::uint32_t kLabelFlags = language::kFlagSpan | language::kFlagLeft;  // 0x24
constexpr std::uint32_t kHeadingFlags = language::kFlagBox1 | language::kFlagCentre;
constexpr std::uint32_t kSetOff = language::kFlagBox8;
// Labels span columns 0 and 1, so the values of statistic lines fall in the same column as the
// coefficients in CoefficientTable.
constexpr std::int64_t kValueColumn = 2;
constexpr double kLog2Pi = 1.8378770664093453;
constexpr double kHalfLog2Pi = 0.9189385332046728;
constexpr std::size_t kTextSize = 256;

// Indexed by StatisticPicture, so the order must match that enum. AddStatistic clamps its index to
// 0..3, and a fifth picture would need that bound raised too.
constexpr const char* kClassPictures[] = {"%12.4lg", "%10.7lf", "%10.7lf", "%12.4lg"};

// Heading texts and minimum widths of the coefficient table's six columns.
struct HeadingColumn {
  const char* text;
  std::int64_t min_width;
};
// The order is fixed by CoefficientTable, which writes its cells by column number and uses just
// the first three entries when standard errors are not shown.
constexpr HeadingColumn kHeadings[] = {{"   ", 3}, {"Variable", 28}, {"Coeff", 12},
                                       {"Std Error", 12}, {" T-Stat", 12}, {"Signif", 11}};

// Standard-error note texts by the covariance options kind (-1 user window .. 9 HC1).
constexpr const char* kWindowNames[] = {"User Input", "Flat", "Newey-West/Bartlett", "Newey-West/Bartlett",
                                        "Damped", "Parzen", "Quadratic Spectral", "Flat", "Panel Cluster",
                                        "White", "Flat"};

// The table starts at kind -1, hence the shift by one: kind 5 reads entry 6, "Quadratic Spectral".
// A kind outside -1..9 is reported as "Flat" instead of reading past the array.
const char* WindowName(int kind) { return kind >= -1 && kind <= 9 ? kWindowNames[kind + 1] : "Flat"; }

// A standard error from a covariance diagonal, 0 when it is not positive or is below the
// relative zero of the coefficient, missing when it is missing (a coefficient the data do
// not identify).
double StandardError(double v, double b) {
  if (!runtime::IsValidValue(v)) return runtime::MissingValue();
  // Written as a negation so that a NaN reaching this point also gives 0 rather than going into
  // the square root.
  if (!(v > 0.0)) return 0.0;
  const double se = std::sqrt(v);
  // The threshold scales with the coefficient, so rounding residue beside a large coefficient
  // counts as zero. With b equal to 0 the threshold is 0 and any positive error is kept.
  return se > std::fabs(b) * runtime::NumericTolerance ? se : 0.0;
}

// Two-tailed significance of t: the t distribution with df degrees of freedom in mode 1,
// else the normal.
double Significance(double t, std::int64_t df, int mode) {
  if (!runtime::IsValidValue(t)) return runtime::MissingValue();
  if (mode == 1) {
    // The t distribution needs positive degrees of freedom, and without them there is no
    // significance to report.
    if (df <= 0) return runtime::MissingValue();
    const double d = static_cast<double>(df);
    // Uses the identity P(|T| > |t|) = I_x(d/2, 1/2) with x = d/(d + t*t), which covers both tails
    // at once. At t = 0, x is 1 and the result is 1; with d = 1 and t = 1, x is 0.5 and so is the
    // result.
    return numerics::IncompleteBeta(d / 2.0, 0.5, d / (d + t * t));
  }
  const double x = t * t / 2.0;
  if (!runtime::IsValidValue(x) || x < 0) return runtime::MissingValue();
  // For a normal t the two-tailed probability is the upper incomplete gamma Q(1/2, t*t/2). For t =
  // 1.96 the argument is 1.9208 and the result is about 0.05.
  return numerics::IncompleteGammaQ(0.5, x);
}

bool PanelCalendar() { return language::WorkingCalendar().panel_kind != runtime::kNoPanel; }

// Prints whatever grid it is given, without consulting a print flag; callers decide whether to
// print. The newline afterwards separates the report from later output.
void PrintToOutput(SPREADREPORT& grid) {
  runtime::UNIT* unit = runtime::FindUnit(runtime::GetUnitTable(), "OUTPUT", runtime::kFindOrError);
  unit = runtime::ResolveUnitAlias(unit);
  grid.Print(unit);
  runtime::FormatToUnit(unit, "\n");
}

}  // namespace

// The default is a table without sections. The text buffer is left unwritten, which is fine
// because CoefficientTable reads it only after a true result.
bool REGTABLEOUTPUT::SectionLabel(std::int64_t, char*) const { return false; }

// The grid is held by raw pointer and this class declares no destructor, so its lifetime is
// governed by the temporary level it is created in, not by the REGOUT object.
REGOUT::REGOUT(bool print) : print_(print) {
  grid_ = SPREADREPORT::Create(runtime::CurrentTempLevel(), true);
}

void REGOUT::NextRow() { grid_->SetCurrentRow(grid_->CurrentRow() + 1); }

void REGOUT::AddText(const char* text, std::int64_t start_column) {
  grid_->PutTextSpan(language::kReportCurrentRow, start_column, language::kReportLast, kLabelFlags,
                     text != nullptr ? text : "");
  NextRow();
}

// A text that ends in a newline produces a closing empty row: "a\nb\n" gives the rows "a", "b" and
// "". The messages built in Convergence end this way and so are followed by a blank row.
void REGOUT::AddTextLines(const char* text) {
  const char* piece = text != nullptr ? text : "";
  for (const char* end = std::strchr(piece, '\n'); end != nullptr; end = std::strchr(piece, '\n')) {
    char line[kTextSize];
    // A piece that ends in a newline is cut to 255 characters to leave room for the terminator.
    // The final piece is passed on directly and is not cut here.
    const std::size_t n = std::min(static_cast<std::size_t>(end - piece), kTextSize - 1);
    std::memcpy(line, piece, n);
    line[n] = '\0';
    AddText(line);
    piece = end + 1;
  }
  AddText(piece);
}

// Does not advance the row. The caller must still put its value beside the label and then call
// NextRow.
void REGOUT::LabelRow(const char* label) {
  grid_->PutTextSpan(language::kReportCurrentRow, 0, 1, kLabelFlags, label);
}

void REGOUT::AddCount(const char* label, std::int64_t value) {
  LabelRow(label);
  grid_->PutInteger(language::kReportCurrentRow, kValueColumn, language::kFlagRight, value);
  NextRow();
}

void REGOUT::ValueRow(const char* label, double value, const char* picture) {
  LabelRow(label);
  // The row is read once so that the value and its picture are sure to go to the same cell.
  const std::int64_t row = grid_->CurrentRow();
  grid_->PutReal(row, kValueColumn, language::kFlagRight, value);
  if (picture != nullptr) grid_->SetCellPicture(row, kValueColumn, picture);
  NextRow();
}

void REGOUT::AddStatistic(const char* label, double value, int picture_class) {
  ValueRow(label, value, kClassPictures[std::clamp(picture_class, 0, 3)]);
}

void REGOUT::AddStatisticFormat(const char* label, double value, const char* picture) {
  ValueRow(label, value, picture);
}

void REGOUT::AddDateRange(std::int64_t start, std::int64_t end) {
  const runtime::ECalendar& cal = language::WorkingCalendar();
  const bool dated = cal.calendar_class != runtime::kUndated && cal.calendar_class != runtime::kIrregular;
  // An undated or irregular calendar has no dates to show, but a panel still has a range worth
  // printing, so both conditions must hold before the row is left out.
  if (!dated && cal.panel_kind == runtime::kNoPanel) return;
  char text[kTextSize];
  cal.RangeText(text, sizeof text, start, end, 2);
  AddText(text);
}

// An explicit title wins; otherwise the title is built from the description and method. With
// description "Linear Regression" and method "Least Squares" the title is "Linear Regression -
// Least Squares" and the first row reads "Linear Regression - Estimation by Least Squares".
// Without a description no row is added, even when a title is set.
void REGOUT::Header(RegressionResults& r, const char* title, const char* description, const char* method) {
  char text[kTextSize] = {};
  if (title != nullptr) runtime::FormatString(text, sizeof text, "%s", title);
  else if (description != nullptr && method != nullptr) runtime::FormatString(text, sizeof text, "%s - %s", description, method);
  else if (description != nullptr) runtime::FormatString(text, sizeof text, "%s", description);
  grid_->SetTitle(text);
  if (description != nullptr) {
    if (method != nullptr) runtime::FormatString(text, sizeof text, "%s - Estimation by %s", description, method);
    else runtime::FormatString(text, sizeof text, "%s", description);
    AddText(text);
  }
  // ObservationLines reads this flag from the record, so Header has to run before Statistics for
  // the setting to take effect.
  r.observations_suppressed = !print_;
}

// The tests go from specific to general: clustered and HC kinds are named whatever the lag count,
// then a nonzero lag count means a windowed estimate, and what remains is the plain
// heteroscedasticity correction.
void REGOUT::StdErrorNote(const RegressionResults& r) {
  if (!print_ || !r.robust_note) return;
  const CovarianceOptions& o = r.options;
  char text[kTextSize];
  if (o.kind == kWindowClustered || o.kind == 7) {
    AddText("With Clustered Standard Error Calculations");
  } else if (o.kind == kWindowHC1) {
    AddText("With HC(1) Standard Error Calculations");
  } else if (o.kind == kWindowHC2) {
    AddText("With HC(2) Standard Error Calculations");
  } else if (o.lags != 0) {
    // The quadratic spectral kind is described by its real-valued bandwidth setting, while the
    // other windows are described by a whole number of lags.
    if (o.kind == 5)
      runtime::FormatString(text, sizeof text, "With Quadratic Spectral Standard Errors, Bandwidth %8.3lf", o.lag_setting);
    else
      runtime::FormatString(text, sizeof text, "HAC Standard Errors with %s Window and %ld Lags", WindowName(o.kind),
                            static_cast<long>(o.lags));
    AddText(text);
  } else {
    AddText(r.least_squares ? "With Heteroscedasticity-Consistent (Eicker-White) Standard Errors"
                            : "With Heteroscedasticity/Misspecification Adjusted Standard Errors");
  }
}

// Methods that only evaluate, search a grid or take an initial guess have no convergence to report
// and add no rows. Otherwise status 1 means converged, 2 means stalled, and any other value is
// reported as running out of iterations.
void REGOUT::Convergence(const Optimizer& o) {
  const auto method = static_cast<OptimizerMethod>(o.method);
  if (method == OptimizerMethod::kEvaluateOnly || method == OptimizerMethod::kGridSearch ||
      method == OptimizerMethod::kInitialGuess)
    return;
  const long iterations = static_cast<long>(o.iteration);
  char text[1024];
  if (o.status == 1) {
    runtime::FormatString(text, sizeof text, "Convergence in %5ld Iterations. Final criterion was %10.7lf <= %10.7lf\n",
                          iterations, o.final_criterion, o.settings.criterion);
    const bool bfgs = method == OptimizerMethod::kBfgs || method == OptimizerMethod::kBfgsInequalities;
    // BFGS builds its curvature estimate from one update per iteration, so stopping after very few
    // can leave the standard errors taken from it poor even though the coefficients have
    // converged.
    if (bfgs && o.iteration < o.n)
      std::strncat(text, "LOW ITERATION COUNT ON BFGS MAY LEAD TO POOR ESTIMATES FOR STANDARD ERRORS\n",
                   sizeof text - std::strlen(text) - 1);
  } else if (o.status == 2) {
    runtime::FormatString(text, sizeof text, "NO CONVERGENCE IN %ld ITERATIONS. FINAL NORMED GRADIENT %10.5lf\n",
                          iterations, o.gradient_norm);
    // The last argument of strncat limits the characters appended, not the buffer size, so the
    // current length and one byte for the terminator are subtracted.
    if (o.step.best_step == 0.0) std::strncat(text, "SUBITERATIONS LIMIT EXCEEDED.\n", sizeof text - std::strlen(text) - 1);
    std::strncat(text,
                 "ESTIMATION POSSIBLY HAS STALLED OR MACHINE ROUNDOFF IS MAKING FURTHER PROGRESS DIFFICULT\n"
                 "TRY DIFFERENT SETTING FOR EXACTLINE, DERIVES OR ALPHA ON NLPAR\n"
                 "RESTARTING ESTIMATION FROM LAST ESTIMATES OR DIFFERENT INITIAL GUESSES/PMETHOD OPTION MIGHT ALSO WORK\n",
                 sizeof text - std::strlen(text) - 1);
  } else {
    runtime::FormatString(text, sizeof text,
                          "NO CONVERGENCE IN %ld ITERATIONS\nLAST CRITERION WAS %10.7lf\nTRY INCREASING ITERS OPTION\n",
                          iterations, o.final_criterion);
  }
  AddTextLines(text);
}

namespace {

// Degrees of freedom of the record from a count: count - B - A - regressors.
std::int64_t DegreesFrom(RegressionResults& r, std::int64_t count) {
  // The result can be zero or negative when the regressors use up the observations, so code that
  // divides by it or tests with it has to check first.
  return count - r.AdjustmentB() - r.AdjustmentA() - r.regressor_count;
}

// Residual sums over the sample: weighted residuals and dependent values, counts, df and
// the residual variance.
void ResidualSums(RegressionResults& r, const double* residuals, const double* dependent) {
  const ESample& s = r.sample;
  std::int64_t count = 0;
  double rss = 0, usum = 0, sy = 0, syy = 0, jacobian = 0;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!s.Included(t) || !runtime::IsValidValue(residuals[t])) continue;
    // Two indexings are in play: residuals are read at the entry t, while the spread, weight and
    // dependent arrays are read at the mapped position k.
    const std::int64_t k = s.Mapped(t);
    ++count;
    double f = 1.0;
    if (s.spread != nullptr) {
      // The spread is a variance, so the observation is divided by its square root, and the log of
      // that factor goes into the Jacobian before the weight is applied. With spread 4 and weight
      // 9, f goes from 0.5 to 1.5 and the Jacobian gains log(0.5).
      f = 1.0 / std::sqrt(s.spread[k]);
      jacobian += std::log(f);
    }
    if (s.weight != nullptr) f *= std::sqrt(s.weight[k]);
    const double u = f * residuals[t];
    usum += u;
    rss += u * u;
    if (dependent != nullptr) {
      const double y = f * dependent[k];
      sy += y;
      syy += y * y;
    }
  }
  r.Observations() = count;
  r.rss = rss;
  r.sum_residuals = usum;
  r.log_jacobian = jacobian;
  // Without dependent values the sums already in the record are kept, so an estimator can supply
  // them itself.
  if (dependent != nullptr) {
    r.sum_y = sy;
    r.sum_yy = syy;
  }
  const std::int64_t df = DegreesFrom(r, count);
  r.DegreesOfFreedom() = df;
  r.seesq = df != 0 ? rss / static_cast<double>(df) : 0.0;
}

}  // namespace

// Counts by sample inclusion alone, without looking at the residuals, and replaces any count and
// degrees of freedom that ResidualSums stored just before.
void REGOUT::ObservationLines(RegressionResults& r, int flags) {
  const ESample& s = r.sample;
  std::int64_t count = 0;
  double weights = 0;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!s.Included(t)) continue;
    ++count;
    weights += s.Weight(s.Mapped(t));
  }
  r.Observations() = count;
  r.sum_weights = weights;
  r.DegreesOfFreedom() = DegreesFrom(r, count);
  // The count, weight sum and degrees of freedom are stored before this return because later
  // statistics need them even when no rows are wanted.
  if (r.observations_suppressed) return;
  const std::int64_t length = s.end - s.start + 1;
  // Both ends belong to the sample: entries 5 to 104 make a length of 100, and with 96 included
  // the skipped count is 4.
  r.Skipped() = length - count;
  AddDateRange(s.start, s.end);
  AddCount("Usable Observations", count);
  if ((flags & (kStatGrowFirst | kStatNoDegrees)) == 0) AddCount("Degrees of Freedom", r.DegreesOfFreedom());
  if (r.Skipped() != 0) {
    char label[kTextSize];
    runtime::FormatString(label, sizeof label, "Skipped/Missing (from %ld)", static_cast<long>(length));
    AddCount(label, r.Skipped());
  }
}

void REGOUT::FitStatistics(RegressionResults& r) {
  const double n = static_cast<double>(r.Observations());
  const double df = static_cast<double>(r.DegreesOfFreedom());
  // Degrees of freedom of the total sum of squares, with one taken off for the mean.
  const double e = n - static_cast<double>(r.AdjustmentA()) - 1.0;
  const double mean = n > 0 ? r.sum_y / n : 0.0;
  // The centred sum of squares comes from the stored sums without another pass over the data. For
  // y = 1, 2, 3 the sums are 6 and 14, the mean is 2 and tss is 14 - 12 = 2; e is 2 when
  // AdjustmentA is 0, so h is 1.
  const double tss = r.sum_yy - mean * r.sum_y;
  double h = e != 0 ? tss / e : 0.0;
  r.seesq = df != 0 ? r.rss / df : 0.0;
  // In variance mode 1 the variance already in the record is kept, and the likelihood below is
  // evaluated at that value.
  if (r.variance_mode != 1) r.ml_variance = n > 0 ? r.rss / n : 0.0;
  double rsq = 0, rbar = 0;
  // A dependent variable without variation has no meaningful R^2, so both measures stay 0 and the
  // division by tss is avoided. Continuing the example, rss = 0.5 with df = 1 gives rsq = 0.75 and
  // rbar = 0.5.
  if (h > 0) {
    rsq = 1.0 - r.rss / tss;
    rbar = 1.0 - r.seesq / h;
  } else {
    h = 0;
  }
  if (r.least_squares && r.sum_yy > 0) {
    AddStatistic("Centered R^2", rsq, kPictureRSquared);
    AddStatistic("R-Bar^2", rbar, kPictureRSquared);
    AddStatistic("Uncentered R^2", 1.0 - r.rss / r.sum_yy, kPictureRSquared);
    language::SetReservedScalar("%TRSQ", n * (1.0 - r.rss / r.sum_yy));
    language::SetReservedScalar("%TRSQUARED", n * rsq);
    language::SetReservedScalar("%RBARSQ", rbar);
    language::SetReservedScalar("%RSQUARED", rsq);
  }
  // A likelihood the estimator has already stored is left alone; it is computed here only while it
  // is still missing.
  if (r.least_squares && !runtime::IsValidValue(r.log_likelihood)) {
    // Mode 0 is the Gaussian likelihood with the variance concentrated out as rss/n, mode 2 takes
    // the variance as 1, and otherwise ml_variance is used. With n = 10, rss = 10 and no Jacobian,
    // modes 0 and 2 agree at about -14.19, because rss/n is then 1.
    if (r.variance_mode == 0)
      r.log_likelihood = r.log_jacobian - n / 2.0 * (1.0 + kLog2Pi + std::log(r.rss / n));
    else if (r.variance_mode == 2)
      r.log_likelihood = r.log_jacobian - r.rss / 2.0 - n * kHalfLog2Pi;
    else
      r.log_likelihood = -r.rss / (2.0 * r.ml_variance) - n / 2.0 * (std::log(r.ml_variance) + kLog2Pi);
  }
  language::SetReservedScalar("%MEAN", mean);
  language::SetReservedScalar("%VARIANCE", h);
  const double s = std::sqrt(r.seesq);
  char picture[runtime::kPictureSize];
  if (r.sum_yy > 0) {
    // One picture is chosen from all three values so that the mean and the two standard errors
    // line up with the same decimals.
    runtime::ChoosePictureV(12, picture, 3, mean, s, std::sqrt(h));
    AddStatisticFormat("Mean of Dependent Variable", mean, picture);
    AddStatisticFormat("Std Error of Dependent Variable", std::sqrt(h), picture);
  } else {
    runtime::ChoosePictureV(12, picture, 1, s);
  }
  AddStatisticFormat("Standard Error of Estimate", s, picture);
  runtime::ChoosePictureV(12, picture, 1, r.rss);
  AddStatisticFormat("Sum of Squared Residuals", r.rss, picture);
  // The F test compares the regression with a constant-only model, so it needs residuals that sum
  // to nearly zero, relative to the square root of rss, as they do when the regressors span a
  // constant. The remaining conditions keep its degrees of freedom and denominator from being
  // zero. When the test is left out, %FSTAT and %FSIGNIF are not set here.
  const bool f_line = r.covariance_mode == 1 && h != 0 && df > 0 && r.least_squares &&
                      std::fabs(r.sum_residuals) < 1e-4 * std::sqrt(r.rss) && e != df && rsq < 1.0;
  if (!f_line) return;
  // The numerator degrees of freedom are e - df, the regressors beyond the constant. With rsq =
  // 0.75, e = 2 and df = 1 this gives 1 * 0.75 / (0.25 * 1) = 3.
  const double f = df * rsq / ((1.0 - rsq) * (e - df));
  const double signif = numerics::FTestSignif(f, e - df, df);
  language::SetReservedScalar("%FSTAT", f);
  language::SetReservedScalar("%FSIGNIF", signif);
  char label[kTextSize];
  runtime::FormatString(label, sizeof label, "Regression F(%ld,%ld)", static_cast<long>(e - df), static_cast<long>(df));
  AddStatistic(label, f, kPictureTest);
  AddStatistic("Significance Level of F", signif, kPictureSignificance);
}

void REGOUT::JStatistic(RegressionResults& r) {
  // A local copy, so that switching the test off below does not change the mode in the record.
  // Mode 2 keeps the significance already stored, mode -2 first divides the statistic by the
  // residual variance, and other nonzero modes take the chi-square significance of the statistic
  // as it stands.
  int mode = r.j_mode;
  if (!runtime::IsValidValue(r.j_df) || r.j_df == 0) mode = 0;  // no test without degrees of freedom
  if (mode == 0) {
    // All three are cleared so that the variables published at the end hold zeros rather than
    // values left from an earlier step.
    r.j_stat = r.j_signif = r.j_df = 0.0;
  } else if (mode == -2) {
    // Overwrites the statistic in the record, so a second call in this mode would divide again. It
    // also needs the residual variance in place, which is why Statistics runs FitStatistics first.
    r.j_stat = r.seesq != 0 ? r.j_stat / r.seesq : 0.0;
    r.j_signif = numerics::ChiSquareSignif(r.j_stat, r.j_df);
  } else if (mode != 2) {
    r.j_signif = numerics::ChiSquareSignif(r.j_stat, r.j_df);
  }
  if (mode != 0) {
    char label[kTextSize];
    runtime::FormatString(label, sizeof label, "J-Specification(%ld)", static_cast<long>(r.j_df));
    AddStatistic(label, r.j_stat, kPictureTest);
    if (r.j_df > 0) AddStatistic("Significance Level of J", r.j_signif, kPictureSignificance);
  }
  language::SetReservedScalar("%JSTAT", r.j_stat);
  language::SetReservedScalar("%JSIGNIF", r.j_signif);
  language::SetReservedScalar("%NDFJ", static_cast<std::int64_t>(r.j_df));
}

void REGOUT::DurbinWatson(const RegressionResults& r, const double* residuals) {
  const ESample& s = r.sample;
  double num = 0, den = 0, previous = 0;
  bool have_previous = false;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    const double u = residuals[t];
    if (!s.Included(t) || !runtime::IsValidValue(u)) continue;
    den += u * u;
    // The difference is taken from the last usable residual, so it bridges skipped entries. For
    // residuals 1, -1, 1 the numerator is 4 + 4 = 8 and the denominator 3, which gives 2.67.
    if (have_previous) num += (u - previous) * (u - previous);
    previous = u;
    have_previous = true;
  }
  const double dw = den != 0 ? num / den : 0.0;
  language::SetReservedScalar("%DURBIN", dw);
  // Inverts the approximation DW = 2(1 - rho): a statistic of 2 gives 0, and one of 2.67 gives
  // about -0.33.
  language::SetReservedScalar("%RHO", 1.0 - dw / 2.0);
  AddStatistic("Durbin-Watson Statistic", dw, kPictureTest);
}

// The steps build on one another through the record: sums and counts come first, FitStatistics
// reads them and may fill the log likelihood, and the likelihood and J steps then use its results.
// Reordering them would print stale or missing values.
void REGOUT::Statistics(RegressionResults& r, const double* residuals, const double* dependent, int flags) {
  if ((flags & kStatDependent) != 0 && r.dependent != nullptr) {
    if ((flags & kStatGrowFirst) != 0) grid_->Grow(grid_->RowCount() + 1, grid_->ColumnCount());
    char text[kTextSize];
    runtime::FormatString(text, sizeof text, "Dependent Variable %.16s", r.dependent->Name());
    AddText(text);
  }
  if ((flags & kStatResidualSums) != 0 && residuals != nullptr) ResidualSums(r, residuals, dependent);
  if ((flags & kStatObservations) != 0) ObservationLines(r, flags);
  if ((flags & kStatFunctionValue) != 0) {
    AddStatisticFormat("Function Value", r.function_value, "%15.8lg");
    language::SetReservedScalar("%FUNCVAL", r.function_value);
  }
  if ((flags & kStatFit) != 0) FitStatistics(r);
  if ((flags & kStatLogLikelihood) != 0) {
    if (runtime::IsValidValue(r.log_likelihood)) AddStatistic("Log Likelihood", r.log_likelihood, kPictureLogLikelihood);
    // Published even when it is missing, so the variable does not keep the value of an earlier
    // estimation.
    language::SetReservedScalar("%LOGL", r.log_likelihood);
  }
  if ((flags & kStatJ) != 0) JStatistic(r);
  if ((flags & kStatDurbinWatson) != 0 && residuals != nullptr) DurbinWatson(r, residuals);
}

void REGOUT::QStatistic(const double* residuals, const ESample& sample, std::int64_t arma) {
  if (PanelCalendar()) return;
  const std::int64_t x = sample.end - sample.start + 1;
  if (x < 4) return;
  std::int64_t k = static_cast<std::int64_t>(3.0 * std::sqrt(static_cast<double>(x)));
  // The lag count is the smaller of 3 * sqrt(x) and a quarter of the range, held within 1..36. A
  // range of 100 gives min(30, 25) = 25, and one of 400 gives min(60, 100) = 60, cut to 36.
  k = std::clamp<std::int64_t>(std::min(k, x / 4), 1, 36);
  // One entry more than the lag count, because entry 0 is lag 0; the Q sum below starts at lag 1.
  std::vector<double> r(static_cast<std::size_t>(k + 1));
  std::int64_t usable = 0;
  ComputeAutocorrelations(residuals, sample, k, true, r.data(), nullptr, nullptr, false, &usable);
  // No test is given when fewer than half the entries of the range are usable.
  if (2 * usable < x || usable == 0) return;
  // With 25 lags and 2 ARMA parameters the label reads Q(25-2) and %NDFQ is 23.
  const std::int64_t ndf = k - arma;
  double signif = 0.0;
  const double q = LjungBoxQ(r.data(), 1, k, usable, arma, &signif);
  char label[kTextSize];
  runtime::FormatString(label, sizeof label, "Q(%ld-%ld)", static_cast<long>(k), static_cast<long>(arma));
  AddStatistic(label, q, kPictureTest);
  AddStatistic("Significance Level of Q", signif, kPictureSignificance);
  language::SetReservedScalar("%QSTAT", q);
  language::SetReservedScalar("%QSIGNIF", signif);
  language::SetReservedScalar("%NARMA", arma);
  language::SetReservedScalar("%NDFQ", ndf);
}

void REGOUT::CoefficientTable(REGTABLEOUTPUT& table) {
  const std::int64_t n = std::max<std::int64_t>(table.count, 0);
  if (n == 0) AddText("NO ESTIMATED COEFFICIENTS");
  AddText(nullptr);
  // An empty table keeps all six headings even without a covariance, since the loops below then
  // have no row that would read it.
  const bool show_errors = table.show_errors && (table.covariance != nullptr || n == 0);
  const std::int64_t columns = show_errors ? 6 : 3;
  const std::int64_t heading = grid_->CurrentRow();
  for (std::int64_t c = 0; c < columns; ++c)
    grid_->PutText(heading, c, c == 1 ? language::kFlagBox1 | language::kFlagLeft : kHeadingFlags, kHeadings[c].text);
  for (std::int64_t c = 0; c < columns; ++c) grid_->SetMinColumnWidth(c, c, kHeadings[c].min_width);
  NextRow();
  // Coefficients and labels are indexed by i, whereas the covariance and the printed number use
  // the mapped position. If position_map[0] is 2, the first row reads the diagonal element (2,2)
  // and is numbered "3.".
  const auto position = [&](std::int64_t i) { return table.position_map != nullptr ? table.position_map[i] : i; };
  std::vector<double> errors(static_cast<std::size_t>(n), 0.0);
  if (show_errors)
    for (std::int64_t i = 0; i < n; ++i) {
      // The errors are all computed before any row is written because the picture chosen below
      // depends on them as well as on the coefficients.
      const std::int64_t p = position(i);
      double v = table.covariance[numerics::PackedIndex(p, p)];
      if (table.mode == 1) v *= table.scale;
      errors[static_cast<std::size_t>(i)] = StandardError(v, table.coefficients[i]);
      if (table.standard_errors != nullptr) table.standard_errors[i] = errors[static_cast<std::size_t>(i)];
    }
  char picture[runtime::kPictureSize];
  runtime::ChoosePicture(table.coefficients, show_errors ? errors.data() : nullptr, false, static_cast<int>(n), 12,
                         picture);
  const double eps = runtime::NumericTolerance;
  for (std::int64_t i = 0; i < n; ++i) {
    char text[kTextSize];
    if (table.SectionLabel(i, text)) AddText(text);
    const std::int64_t row = grid_->CurrentRow();
    // Marks only the first trailing row, where the separation begins: with 5 coefficients and 2
    // trailing it is the row with i = 3.
    const bool set_off = table.trailing > 0 && i == n - table.trailing;
    const std::uint32_t left = language::kFlagLeft | (set_off ? kSetOff : 0);
    const std::uint32_t right = language::kFlagRight | (set_off ? kSetOff : 0);
    runtime::FormatString(text, sizeof text, "%ld.", static_cast<long>(position(i) + 1));
    grid_->PutText(row, 0, left, text);
    grid_->PutText(row, 1, left, table.labels != nullptr ? table.labels + i * kLabelSize : "");
    const double b = table.coefficients[i];
    grid_->PutReal(row, 2, right, b);
    grid_->SetCellPicture(row, 2, picture);
    if (show_errors) {
      const double se = errors[static_cast<std::size_t>(i)];
      // These defaults stand when the standard error is zero or too small to test against.
      double t = table.untested_missing ? runtime::MissingValue() : 0.0, signif = t;
      // A missing standard error, or a scaled covariance without residual degrees of
      // freedom (whose scale is not defined), gives no test.
      if (!runtime::IsValidValue(se) || (table.mode == 1 && table.degrees_of_freedom <= 0)) {
        t = signif = runtime::MissingValue();
      } else if (se != 0 && (std::fabs(se) > 1e5 * eps || std::fabs(se) > 1e5 * std::fabs(b) * eps)) {
        // Reached when the error is clearly above rounding noise, either absolutely or relative to
        // the coefficient. Dividing by a smaller one would give a huge t that means nothing.
        t = b / se;
        signif = Significance(t, table.degrees_of_freedom, table.mode);
      }
      grid_->PutReal(row, 3, right, se);
      grid_->PutReal(row, 4, right, t);
      grid_->PutReal(row, 5, right, signif);
      grid_->SetCellPicture(row, 3, picture);
      grid_->SetCellPicture(row, 4, "%12.5lg");
      grid_->SetCellPicture(row, 5, "%9.8lf");
    }
    NextRow();
  }
  // Moves past the rows already in the grid so that lines added next do not overwrite the table.
  grid_->SetCurrentRow(grid_->RowCount());
}

void REGOUT::MatrixTable(const char* labels, const double* packed, std::int64_t n, const double* scale,
                         bool correlation) {
  // The grid's title becomes the first row, so it has to be set before this call.
  AddText(grid_->Title());
  if (n <= 0) {
    AddText(nullptr);
    AddText("NO ESTIMATED COEFFICIENTS");
    return;
  }
  const std::int64_t size = n * (n + 1) / 2;
  // Scaling works on a copy and leaves the caller's matrix unchanged. The packed triangle holds
  // n(n+1)/2 values, 6 for a 3 by 3 matrix.
  std::vector<double> v(packed, packed + size);
  if (scale != nullptr)
    for (double& x : v) x *= *scale;
  char picture[runtime::kPictureSize];
  runtime::ChoosePicture(v.data(), nullptr, false, static_cast<int>(size), 12, picture);
  char correlation_picture[runtime::kPictureSize];
  // The doubled percent sign yields a literal one, so the resulting picture is "%12.8lf".
  runtime::FormatString(correlation_picture, sizeof correlation_picture, "%%%d.%dlf", 12, 8);
  AddText(nullptr);
  const std::int64_t heading = grid_->CurrentRow();
  const auto label = [&](std::int64_t i) { return labels != nullptr ? labels + i * kLabelSize : ""; };
  // Column 0 is kept for the row labels, so matrix column i goes into grid column i + 1.
  for (std::int64_t i = 0; i < n; ++i) grid_->PutText(heading, i + 1, language::kFlagCentre, label(i));
  NextRow();
  for (std::int64_t j = 0; j < n; ++j) {
    const std::int64_t row = grid_->CurrentRow();
    grid_->PutText(row, 0, language::kFlagLeft, label(j));
    for (std::int64_t k = 0; k < n; ++k) {
      const double vjk = numerics::SymmetricAt(v.data(), j, k);
      // The diagonal and the cells below it hold covariances; those above hold correlations, in
      // which any common scale cancels. Variances 4 and 9 with covariance 3 give 3 / 6 = 0.5.
      if (correlation && j < k) {
        const double d = v[static_cast<std::size_t>(numerics::PackedIndex(j, j))] *
                         v[static_cast<std::size_t>(numerics::PackedIndex(k, k))];
        // A coefficient with zero variance has no defined correlation and shows 0 instead of a
        // division by zero.
        grid_->PutReal(row, k + 1, language::kFlagRight, d > 0 ? vjk / std::sqrt(d) : 0.0);
        grid_->SetCellPicture(row, k + 1, correlation_picture);
      } else {
        grid_->PutReal(row, k + 1, language::kFlagRight, vjk);
        grid_->SetCellPicture(row, k + 1, picture);
      }
    }
    NextRow();
  }
}

void REGOUT::Output() {
  // The other methods fill the grid and publish their variables even with the flag off, so the
  // results stay available when nothing is printed.
  if (print_) PrintToOutput(*grid_);
}

namespace {

// A titled matrix table (times *scale when given), columns fitted, on the output unit.
void ShowMatrix(const char* title, const char* labels, const double* packed, std::int64_t n, const double* scale,
                bool correlation) {
  REGOUT report(REGVCV::Create(), true);
  report.Grid().SetTitle(title);
  report.MatrixTable(labels, packed, n, scale, correlation);
  // Widths are fitted after the table is filled because they depend on the contents of the cells.
  report.Grid().FitColumnWidth(language::kReportAllColumns);
  PrintToOutput(report.Grid());
}

}  // namespace

void ShowCovarianceReport(const char* title, const char* labels, const double* packed, std::int64_t n,
                          bool correlation) {
  // No scale is passed, so the matrix is shown exactly as supplied.
  ShowMatrix(title, labels, packed, n, nullptr, correlation);
}

// The table points into the record's arrays rather than copying them, so they must outlive it, and
// CoefficientTable writes its standard errors back through it. The scale and degrees of freedom
// are taken at the time of the call, so the statistics should be computed beforehand.
REGTABLEOUTPUT REGTABLEOUTPUT::Of(const RegressionResults& r) {
  REGTABLEOUTPUT table;
  table.coefficients = r.coefficients;
  table.covariance = r.covariance;
  table.standard_errors = r.standard_errors;
  table.scale = r.seesq;
  table.labels = r.labels;
  table.dependent = r.dependent;
  table.count = r.regressor_count;
  table.degrees_of_freedom = r.DegreesOfFreedom();
  table.mode = r.covariance_mode;
  table.observations_suppressed = r.observations_suppressed;
  return table;
}

void ShowRegressionCovariance(const RegressionResults& r) {
  if (r.covariance_switch == 0) return;
  // A local copy gives the scale an address that stays valid throughout the call below; other
  // covariance modes pass null and leave the matrix unscaled.
  const double scale = r.seesq;
  ShowMatrix("Covariance\\Correlation Matrix of Coefficients", r.labels, r.covariance, r.regressor_count,
             r.covariance_mode == 1 ? &scale : nullptr, true);
}

}  // namespace quob::estimation
