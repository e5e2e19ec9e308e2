// ALL (the default length and numbered work series and equations) and SCR (numbered
// scratch series over a range).
#pragma once
#include <cstdint>

namespace quob::transform {

//! ALL: number series of the length (missing-filled), the default length and SMPL 1..length,
//! and equations with room for maxvar variables each. Errors 1502; warning 1203.
void AllocateWork(std::int64_t number, std::int64_t length, std::int64_t equations, std::int64_t maxvar);

//! SCR: n scratch series over the default range of start..end (error 513); returns the
//! number of the first new series minus 1.
std::int64_t CreateScratchSeries(std::int64_t n, std::int64_t start, std::int64_t end);

//! The handlers of ALL and SCR.
void InstrALL();
void InstrSCR();

}  // namespace quob::transform
