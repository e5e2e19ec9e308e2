// The tables of response and decomposition runs.
#include "instructions/timeseries/systems/response_report.h"

#include <cstdint>

#include "instructions/timeseries/forecast/forecast_work.h"
#include "language/matrix.h"
#include "language/spreadreport.h"
#include "runtime/errors/error_report.h"

namespace quob::timeseries {

// Stores the labels of response tables, looks them up and lays out the tables. The two Apply
// functions write user labels into the equations of the ForecastWork, and VariableLabel and
// ShockLabel read them back, falling back on the dependent variable's name, so labels must be
// applied before they are looked up. PutStepBlock writes one block and hands back the row for the
// next, which lets a caller stack blocks.
void ApplyShockLabels(ForecastWork& w, language::MATRIX* labels) {
  if (labels == nullptr) return;
  if (labels->RawData() == nullptr) runtime::ReportError(601, labels->Name());
  const std::int64_t count = labels->ElementCount();
  if (count != w.shock_columns)
    runtime::ReportError(605, static_cast<long>(w.shock_columns), 1L, static_cast<long>(labels->Rows()),
                         static_cast<long>(labels->Cols()));
  // The number of shock columns may differ from the number of behavioural equations, so both
  // bounds are needed.
  for (std::int64_t k = 0; k < w.behavioural && k < count; ++k) {
    const auto* text = static_cast<const char*>(language::MATRIX::VectorElementAddress(labels, k + 1));
    std::string label = text != nullptr ? text : "";
    w.Eq(k).shock_label = label.substr(0, 16);
  }
}

void ApplyVariableLabels(ForecastWork& w, language::MATRIX* labels) {
  if (labels == nullptr) return;
  if (labels->RawData() == nullptr) runtime::ReportError(601, labels->Name());
  const std::int64_t count = labels->ElementCount();
  // The length is not checked as it is for shocks: surplus entries are ignored, and equations
  // beyond the last entry keep the label they had.
  for (std::int64_t k = 0; k < w.count && k < count; ++k) {
    const auto* text = static_cast<const char*>(language::MATRIX::VectorElementAddress(labels, k + 1));
    w.Eq(k).var_label = std::string(text != nullptr ? text : "").substr(0, 16);
  }
}

std::string VariableLabel(ForecastWork& w, std::int64_t k) {
  ForecastEquation& e = w.Eq(k);
  if (!e.var_label.empty()) return e.var_label;
  return e.dependent != nullptr ? e.dependent->Name() : "";
}

std::string ShockLabel(ForecastWork& w, std::int64_t s) {
  if (s < 0 || s >= w.count) return "";
  ForecastEquation& e = w.Eq(s);
  if (!e.shock_label.empty()) return e.shock_label;
  return e.dependent != nullptr ? e.dependent->Name() : "";
}

std::int64_t PutStepBlock(language::SPREADREPORT& r, std::int64_t row, const char* title,
                          const std::vector<std::string>& heads, const std::vector<std::vector<double>>& columns) {
  if (title != nullptr) {
    r.PutTextSpan(row, 0, static_cast<std::int64_t>(heads.size()) - 1, language::kFlagSpan | language::kFlagLeft, title);
    ++row;
  }
  // The heads include one for the step column, so heads[c] stands over columns[c - 1].
  for (std::size_t c = 0; c < heads.size(); ++c)
    r.PutText(row, static_cast<std::int64_t>(c), language::kFlagRight, heads[c].c_str());
  ++row;
  // The first column sets the number of steps; the others must be at least as long.
  const std::size_t steps = columns.empty() ? 0 : columns[0].size();
  for (std::size_t t = 0; t < steps; ++t, ++row) {
    r.PutInteger(row, 0, language::kFlagRight, static_cast<std::int64_t>(t + 1));
    for (std::size_t c = 0; c < columns.size(); ++c)
      r.PutReal(row, static_cast<std::int64_t>(c + 1), language::kFlagDecimal, columns[c][t]);
  }
  // One row is left blank between blocks. A titled block at row 0 with 12 steps fills rows 0 to 13
  // and returns 15.
  return row + 1;
}

}  // namespace quob::timeseries
