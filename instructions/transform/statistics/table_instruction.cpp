// TABLE: per-series moments and extremes, the result matrix and the report.
#include "instructions/transform/statistics/table_instruction.h"

#include <cmath>

#include "instructions/transform/default_range.h"
#include "instructions/transform/entry_scope.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/report_output.h"
#include "instructions/transform/series/series_access.h"
#include "instructions/transform/series/series_moments.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/matrix.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/spreadreport.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"
#include "runtime/text/number_picture.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_output.h"

namespace quob::transform {
namespace {


// Options of TABLE, in the order of its option list.
enum TableOption { kPri = 0, kTit = 1, kWin = 2, kSmp = 3, kWei = 4, kMat = 5, kPic = 6 };

// Builds one series' row in stages: fit the range, apply the sample formula, take the moments,
// then scan the entries for the extremes. Each early return hands back a row with its name filled
// in and count still 0, which the callers take as "no statistics".
TableRow RowOf(language::SERIES* series, std::int64_t start, std::int64_t end, const TableOptions& options) {
  TableRow row;
  char name[17];
  language::SeriesNameOf(series, name);
  row.name = name;
  language::ESample s = FitRangeToSeries(start, end, series, RangeRules{true, false, false, false});
  // A series without a usable range is not an error here: its row stays in the table with count 0.
  if (s.start == kEmpty || s.end == kEmpty || s.end < s.start) return row;
  EntryScope scope;
  language::ESample::ApplySmpl(s, options.sample);
  FixDefaultLength(s.end);
  language::SERIES::Reserve(series, {s.start, s.end}, "Using");
  // The array begins at s.start, not at entry 1. With s.start = 5, the weight of entry 7 is
  // weights[2].
  const double* weights = language::ESample::EvaluateSeries(s, options.weights, 2);
  const SampleValues values{series, &s, weights, nullptr};
  const Moments m = SeriesMoments(values, 2, true);
  row.count = m.n;
  if (m.n == 0) return row;
  row.mean = m.mean;
  const double g = m.w2 > 0 ? m.w * m.w / m.w2 : 0.0;
  // The factor g / (g - 1) needs g above 1; g = 5 scales m2 by 1.25 before the root. A smaller g
  // or a negative m2 gives 0 instead of a division by zero or a root of a negative number.
  row.std_error = m.m2 >= 0 && g > 1 ? std::sqrt(m.m2 * g / (g - 1)) : 0.0;
  // The mean is only a placeholder: the first entry accepted below replaces both extremes,
  // whatever its size.
  row.minimum = row.maximum = m.mean;
  bool first = true;
  for (std::int64_t i = s.start; i <= s.end; ++i) {
    if (!s.Included(i)) continue;
    const double x = series->Value(i);
    if (!runtime::IsValidValue(x)) continue;
    // A missing or negative weight drops the entry from the extremes, while a weight of exactly 0
    // keeps it.
    if (weights != nullptr && !(runtime::IsValidValue(weights[i - s.start]) && weights[i - s.start] >= 0)) continue;
    if (first || x < row.minimum) row.minimum = x;
    if (first || x > row.maximum) row.maximum = x;
    first = false;
  }
  return row;
}

// Stores the rows by column, so cell (i, j) is at i + j * n. With 3 rows, the mean of the second
// series (i = 1, j = 1) lands at index 4.
void FillMatrix(language::MATRIX* matrix, const std::vector<TableRow>& rows) {
  const auto n = static_cast<std::int64_t>(rows.size());
  auto* data = static_cast<double*>(language::MATRIX::Dimension(matrix, n, 5));
  const double na = runtime::MissingValue();
  for (std::int64_t i = 0; i < n; ++i) {
    const TableRow& r = rows[static_cast<std::size_t>(i)];
    // A row without observations holds zeros in its fields. The matrix shows its count as 0 and
    // the other four cells as missing, so they can't be mistaken for computed zeros.
    const bool any = r.count > 0;
    const double cells[5] = {static_cast<double>(r.count), any ? r.mean : na, any ? r.std_error : na,
                             any ? r.minimum : na, any ? r.maximum : na};
    for (int j = 0; j < 5; ++j) data[i + j * n] = cells[j];
  }
}


}  // namespace

// Collects the rows while tracking the overall extremes. The matrix and the two scalars are
// written only after the last row is done.
std::vector<TableRow> ComputeTable(std::int64_t start, std::int64_t end, const std::vector<language::SERIES*>& list,
                                   const TableOptions& options) {
  std::vector<TableRow> rows;
  double lowest = 0, highest = 0;
  bool any = false;
  for (language::SERIES* series : list) {
    if (series == nullptr) runtime::ReportError(506);
    rows.push_back(RowOf(series, start, end, options));
    const TableRow& r = rows.back();
    // Without this skip the zeros of an empty row would enter the extremes: a series ranging over
    // 5 to 9 beside an empty one would publish a minimum of 0.
    if (r.count == 0) continue;
    if (!any || r.minimum < lowest) lowest = r.minimum;
    if (!any || r.maximum > highest) highest = r.maximum;
    any = true;
  }
  if (options.matrix != nullptr) FillMatrix(options.matrix, rows);
  language::SetReservedScalar("%MAXIMUM", any ? highest : runtime::MissingValue());
  language::SetReservedScalar("%MINIMUM", any ? lowest : runtime::MissingValue());
  return rows;
}

// Finds the extremes again from the rows, because the default number format depends on them.
language::SPREADREPORT* BuildTableReport(const std::vector<TableRow>& rows, const char* title, const char* picture) {
  language::SPREADREPORT* r = NewTemporaryReport();
  r->SetTitle(title != nullptr ? title : "Table of Statistics");
  constexpr const char* kHeaders[] = {"Series", "Obs", "Mean", "Std Error", "Minimum", "Maximum"};
  constexpr int kWidths[] = {16, 7, 13, 13, 13, 13};
  for (int c = 0; c < 6; ++c) r->SetColumnHeader(c, kWidths[c], 'm', kHeaders[c], 0);
  double lowest = 0, highest = 0;
  bool any = false;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const TableRow& row = rows[k];
    const auto at = static_cast<std::int64_t>(k);
    r->PutText(at, 0, language::kFlagLeft, row.name.c_str());
    r->PutInteger(at, 1, 0, row.count);
    // An empty series shows its name and a count of 0, and its four number cells stay unfilled.
    if (row.count <= 0) continue;
    const double cells[4] = {row.mean, row.std_error, row.minimum, row.maximum};
    for (int c = 0; c < 4; ++c) r->PutReal(at, 2 + c, 0, cells[c]);
    lowest = any && lowest < row.minimum ? lowest : row.minimum;
    highest = any && highest > row.maximum ? highest : row.maximum;
    any = true;
  }
  char format[runtime::kPictureSize] = "";
  int width = 0, decimals = 0;
  const bool simple = picture != nullptr && runtime::PictureFromMask(format, picture, &width, &decimals);
  // One format serves all four number columns, chosen from the smallest minimum and the largest
  // maximum. With no observations and no usable mask, format stays empty and none is set.
  if (!simple && any) runtime::ChoosePictureV(13, format, 2, lowest, highest);
  if (format[0] != '\0') r->SetFormat(0, language::kReportLast, 2, 5, format);
  r->FitColumns(0, 5);
  for (int c = 0; c < 6; ++c) r->SetMinColumnWidth(c, c, kWidths[c]);
  return r;
}

// Computes first and decides about output later, so NOPRINT still sets the matrix and the scalars.
// The two formulas are locals here because options holds only pointers obtained from them.
void InstrTAB() {
  const CompiledFormula sample = OptionFormula(kSmp), weights = OptionFormula(kWei);
  TableOptions options;
  options.sample = sample.OrNull();
  options.weights = weights.OrNull();
  options.matrix = static_cast<language::MATRIX*>(OptionObject(kMat));
  std::vector<language::SERIES*> list;
  // Parameters 1 and 2 are the range, so the series list starts at 3. A null result is skipped and
  // doesn't reach ComputeTable.
  for (std::int64_t k = 3; k <= interp::CurrentParameters().Count(); ++k)
    if (language::SERIES* s = SeriesParameter(static_cast<int>(k))) list.push_back(s);
  if (list.empty()) list = WrittenWorkspaceSeries();
  const std::vector<TableRow> rows = ComputeTable(EntryParameter(1), EntryParameter(2), list, options);
  const char* window = OptionText(kWin);
  const char* title = OptionText(kTit);
  const bool print = OptionSwitch(kPri);
  // A window name alone is enough to produce the report, even with printing off.
  if (!print && window == nullptr) return;
  // The title falls back to the window name, and BuildTableReport supplies its own text when both
  // are null.
  language::SPREADREPORT* report = BuildTableReport(rows, title != nullptr ? title : window, OptionText(kPic));
  if (print && title != nullptr && window == nullptr) {
    runtime::UNIT* unit = runtime::FindUnit(runtime::GetUnitTable(), "OUTPUT", runtime::kFindOrError);
    runtime::FormatToUnit(runtime::ResolveUnitAlias(unit), "%s\n", title);
  }
  OutputReport(report, window);
}

}  // namespace quob::transform
