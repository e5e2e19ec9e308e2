// Builds and prints the "Equation Listing" report of an equation.
#include "language/equation_listing.h"

#include "language/equation.h"
#include "language/series_tables.h"
#include "language/spreadreport.h"
#include "runtime/text/formatter.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_output.h"

namespace quob::language {
namespace {

// Lays out an equation as a three-column report of number, label and coefficient, and prints it.
// PutHeading fills the top two rows and advances the current row, from which BuildEquationListing
// adds one row per term before it sets formats and widths. PrintEquationListing builds that
// report, sends it to the output unit and deletes it.
constexpr std::uint32_t kHeaderLeft = kFlagLeft | kFlagBox1;
constexpr std::uint32_t kHeaderCentre = kFlagCentre | kFlagBox1;
constexpr std::uint32_t kSpanLeft = kFlagLeft | kFlagSpan;
constexpr int kCoefficientWidth = 12;
constexpr std::int64_t kNumberColumnWidth = 4;
constexpr std::int64_t kLabelColumnWidth = 16;

void PutHeading(SPREADREPORT* report, const EQUATION& equation) {
  if (equation.dependent != nullptr) {
    char name[17];
    SeriesNameOf(equation.dependent, name);
    report->PutFormattedText(0, 0, kReportNoSpan, kSpanLeft, "Dependent Variable %s", name);
    char title[kReportTextSize];
    runtime::FormatString(title, sizeof title, "Equation: %s", name);
    report->SetTitle(title);
  } else {
    report->PutTextSpan(0, 0, kReportLast, kSpanLeft, "No dependent variable");
    report->SetTitle("Equation Listing");
  }
  // PrintEquationListing writes the title line above the report only while this switch is on.
  report->SetPrintTitle(false);
  report->PutText(1, 0, kHeaderLeft, "");
  report->PutText(1, 1, kHeaderLeft, "Variable");
  report->PutText(1, 2, kHeaderCentre, "Coeff");
  // Steps over the dependent variable row and the column heads, so that the first term lands below
  // them.
  report->SetCurrentRow(report->CurrentRow() + 2);
}

}  // namespace

void EquationTermLabel(const EquationTerm& term, char* label, std::size_t size) {
  if (term.series == nullptr) {
    label[0] = '\0';
    return;
  }
  char name[17];
  SeriesNameOf(term.series, name);
  // Lag 2 of a series X gives "X{2}", a lead of one gives "X{-1}", and lag 0 gives plain "X".
  if (term.lag == 0) runtime::FormatString(label, size, "%s", name);
  else runtime::FormatString(label, size, "%s{%ld}", name, static_cast<long>(term.lag));
}

SPREADREPORT* BuildEquationListing(const EQUATION& equation) {
  SPREADREPORT* report = SPREADREPORT::Create(runtime::CurrentTempLevel(), true);
  PutHeading(report, equation);
  const double* coefficients = equation.Coefficients();
  for (std::int64_t i = 0; i < equation.size; ++i) {
    const std::int64_t row = report->CurrentRow();
    char number[33];
    runtime::FormatString(number, sizeof number, "%ld.", static_cast<long>(i + 1));
    report->PutText(row, 0, kFlagLeft, number);
    char label[33];
    EquationTermLabel(equation.terms[i], label, sizeof label);
    report->PutText(row, 1, kFlagLeft, label);
    // An equation without a coefficient array still lists its terms, each with 0.0.
    report->PutReal(row, 2, kFlagRight, coefficients != nullptr ? coefficients[i] : 0.0);
    report->SetCurrentRow(row + 1);
  }
  // Runs after the loop so that the coefficients are already in column 2 when its format is
  // chosen.
  report->AutoFormatRange(-1, kReportLast, 2, 2, kCoefficientWidth);
  report->SetMinColumnWidth(0, 0, kNumberColumnWidth);
  report->SetMinColumnWidth(1, 1, kLabelColumnWidth);
  report->FitColumnWidth(kReportAllColumns);
  return report;
}

void PrintEquationListing(const EQUATION& equation) {
  SPREADREPORT* report = BuildEquationListing(equation);
  runtime::UNIT* unit = runtime::ResolveUnitAlias(runtime::FindUnit(runtime::GetUnitTable(), "OUTPUT", runtime::kFindOrError));
  if (report->PrintTitle()) {
    // The extra room takes the two line breaks put around a title of full length.
    char line[kReportTextSize + 4];
    runtime::FormatString(line, sizeof line, "\n%s\n", report->Title());
    runtime::WriteUnitText(unit, 0, line);
  }
  report->Print(unit);
  // The report is done with once printed, so it is deleted here and does not wait for its
  // temporary level to end.
  DeleteObject(report);
}

}  // namespace quob::language
