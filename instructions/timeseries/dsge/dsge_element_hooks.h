// Element hooks of the DSGE instruction: while a phase runs, the listed series read their
// values from the instruction's cells instead of their own storage.
#pragma once
#include <cstdint>

namespace quob::language {
class SERIES;
}

namespace quob::timeseries {

//! Every lag and lead of the series reads the one cell.
void HookSteadyStateCell(language::SERIES* series, double* cell);
//! Entry t of the series reads base[t].
void HookLinearisationCells(language::SERIES* series, double* base);
//! Removes every hook this file installed (also on an error, through a clean-up handler).
void RemoveDsgeHooks();

}  // namespace quob::timeseries
