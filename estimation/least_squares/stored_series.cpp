// Reading a series' storage in place where SERIES::Value would give the same values.
#include "estimation/least_squares/stored_series.h"

#include "language/equation.h"
#include "language/language_hooks.h"
#include "language/working_calendar.h"

namespace quob::estimation {

bool StoredSeries::Of(const language::SERIES* series, StoredSeries* view) {
  *view = StoredSeries{};
  if (series == nullptr || language::IsConstantSeries(series)) return false;
  if (series->ElementSize() != static_cast<std::int64_t>(sizeof(double))) return false;
  // While a formula is evaluated on a panel, SERIES::Value hides the other individuals' entries.
  std::int64_t formula_entry = 0;
  if (language::PanelPeriods() > 0 && language::FormulaEntry(&formula_entry)) return false;
  if (!series->HasStorage()) return true;
  const std::int64_t first = series->StorageFirst(), last = series->StorageLast();
  const auto* base = static_cast<const double*>(language::SERIES::EntryAddress(series, first));
  const auto* top = static_cast<const double*>(language::SERIES::EntryAddress(series, last));
  if (base == nullptr || top != base + (last - first)) return false;
  view->values = base;
  view->first = first;
  view->last = last;
  return true;
}

}  // namespace quob::estimation
