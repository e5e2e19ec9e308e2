// The hooks keep their series' cells in one small table (the interpreter thread only).
#include "instructions/timeseries/dsge/dsge_element_hooks.h"

#include <vector>

#include "language/series.h"

namespace quob::timeseries {
namespace {

// A table pairs each hooked series with its cells, and the entry functions installed on the series
// look their cells up there at every read. Installing fills the table and sets the entry function;
// removal clears both, so a series must stay alive until RemoveDsgeHooks has run.
struct Hooked {
  language::SERIES* series;
  double* cells;
};

std::vector<Hooked>& Table() {
  static std::vector<Hooked> table;
  return table;
}

double* CellsOf(const language::SERIES* series) {
  for (const Hooked& h : Table())
    if (h.series == series) return h.cells;
  return nullptr;
}

void* SteadyStateElement(const language::SERIES* series, std::int64_t) { return CellsOf(series); }

void* LinearisationElement(const language::SERIES* series, std::int64_t entry) {
  double* base = CellsOf(series);
  return base != nullptr ? base + entry : nullptr;
}

void Install(language::SERIES* series, double* cells, language::SERIES::EntryFunction hook) {
  // A series already in the table gets its cells and hook replaced, so it has one row at most and
  // the lookup cannot meet stale cells.
  for (Hooked& h : Table())
    if (h.series == series) {
      h.cells = cells;
      series->SetEntryFunction(hook);
      return;
    }
  Table().push_back({series, cells});
  series->SetEntryFunction(hook);
}

}  // namespace

void HookSteadyStateCell(language::SERIES* series, double* cell) { Install(series, cell, &SteadyStateElement); }

void HookLinearisationCells(language::SERIES* series, double* base) { Install(series, base, &LinearisationElement); }

void RemoveDsgeHooks() {
  for (Hooked& h : Table()) h.series->SetEntryFunction(nullptr);
  Table().clear();
}

}  // namespace quob::timeseries
