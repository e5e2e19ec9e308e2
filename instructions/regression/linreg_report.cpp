// The printed LINREG report: header, standard-error note, statistics and coefficient table.
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "instructions/regression/linreg_instruction.h"
#include "language/series.h"
#include "language/working_calendar.h"
#include "numerics/distributions.h"
#include "runtime/missing_value.h"
#include "runtime/standard_units.h"
#include "runtime/unit.h"
#include "runtime/unit_output.h"

namespace quob::regression {
namespace {

// Formats one report line into a fixed buffer and appends it with a newline. vsnprintf stops at
// 511 characters, so a longer title or note is cut but the line still ends properly. Free text
// goes in through "%s", so a percent sign in it is not read as a format.
void Line(std::string& out, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  out += text;
  out += '\n';
}

// The number is formatted first with the caller's picture, then set after a label padded to 40
// columns. The picture must consume exactly one double.
void Statistic(std::string& out, const char* label, double value, const char* picture) {
  char number[64];
  std::snprintf(number, sizeof number, picture, value);
  Line(out, "%-40s%s", label, number);
}

double Significance(double t, std::int64_t df, int mode) {
  if (mode == 1) return df > 0 ? numerics::TTestSignif(t, static_cast<double>(df)) : 0.0;
  return numerics::ChiSquareSignif(t * t, 1.0);
}

}  // namespace

std::string LinregReportText(LinregResult& r, const char* title) {
  estimation::RegressionResults& rec = r.record;
  const FitStatistics& f = r.fit;
  std::string out;
  if (title != nullptr) Line(out, "%s", title);
  Line(out, "Linear Regression - Estimation by %s", r.method.c_str());
  if (!r.note.empty()) Line(out, "%s", r.note.c_str());
  if (rec.dependent != nullptr) Line(out, "Dependent Variable %.16s", rec.dependent->Name());
  const runtime::ECalendar& cal = language::WorkingCalendar();
  // The range line is left out when the calendar is undated and has no panel.
  if (!cal.IsUndatedKind() || cal.panel_kind != runtime::kNoPanel) {
    char range[256];
    cal.RangeText(range, sizeof range, rec.sample.start, rec.sample.end, 2);
    Line(out, "%s", range);
  }
  Line(out, "%-40s%12ld", "Usable Observations", static_cast<long>(rec.Observations()));
  Line(out, "%-40s%12ld", "Degrees of Freedom", static_cast<long>(rec.DegreesOfFreedom()));
  if (rec.Skipped() != 0) {
    char label[64];
    // The total counts both ends of the range: entries 5 to 104 give 100.
    std::snprintf(label, sizeof label, "Skipped/Missing (from %ld)", static_cast<long>(rec.sample.end - rec.sample.start + 1));
    Line(out, "%-40s%12ld", label, static_cast<long>(rec.Skipped()));
  }
  if (f.has_rsquared) {
    Statistic(out, "Centered R^2", f.rsquared, "%12.7f");
    Statistic(out, "R-Bar^2", f.rbarsq, "%12.7f");
    Statistic(out, "Uncentered R^2", f.uncentered, "%12.7f");
    Statistic(out, "Mean of Dependent Variable", f.mean_y, "%12.6g");
    Statistic(out, "Std Error of Dependent Variable", f.sd_y, "%12.6g");
  }
  Statistic(out, "Standard Error of Estimate", f.see, "%12.6g");
  Statistic(out, "Sum of Squared Residuals", rec.rss, "%12.6g");
  if (f.has_f) {
    char label[64];
    // The numerator degrees of freedom come from the record's counts: 100 observations, a zero
    // adjustment and 96 degrees of freedom print F(3,96).
    std::snprintf(label, sizeof label, "Regression F(%ld,%ld)",
                  static_cast<long>(rec.Observations() - rec.AdjustmentA() - 1 - rec.DegreesOfFreedom()), static_cast<long>(rec.DegreesOfFreedom()));
    Statistic(out, label, f.fstat, "%12.4g");
    Statistic(out, "Significance Level of F", f.fsignif, "%12.7f");
  }
  if (runtime::IsValidValue(rec.log_likelihood)) Statistic(out, "Log Likelihood", rec.log_likelihood, "%12.4f");
  Statistic(out, "Durbin-Watson Statistic", f.durbin, "%12.4f");
  Line(out, "");
  // The column headings still follow; only the coefficient loop has nothing to write.
  if (rec.regressor_count == 0) Line(out, "NO ESTIMATED COEFFICIENTS");
  Line(out, "    %-20s %16s %16s %12s %12s", "Variable", "Coeff", "Std Error", "T-Stat", "Signif");
  Line(out, "%s", std::string(82, '*').c_str());
  for (std::int64_t i = 0; i < rec.regressor_count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const double se = rec.standard_errors[k], t = rec.t_statistics[k];
    // A zero standard error skips the test and prints a significance of 0.
    const double p = se != 0 ? Significance(t, rec.DegreesOfFreedom(), rec.covariance_mode) : 0.0;
    char number[24];
    std::snprintf(number, sizeof number, "%ld.", static_cast<long>(i + 1));
    // Labels sit in one character array, kLabelSize apart. A label is cut at 32 characters, and
    // one longer than 20 pushes its row's numbers to the right.
    Line(out, "%-4s%-20.32s %16.9g %16.9g %12.5g %12.8f", number, rec.labels + k * estimation::kLabelSize,
         rec.coefficients[k], se, t, p);
  }
  return out;
}

void PrintReportText(const std::string& text) {
  runtime::UNIT* unit = runtime::FindUnit(runtime::GetUnitTable(), "OUTPUT", runtime::kFindOrError);
  runtime::WriteUnitText(runtime::ResolveUnitAlias(unit), 5, text.c_str());
}

}  // namespace quob::regression
