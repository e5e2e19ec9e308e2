// ALL (the default length and numbered work series and equations, each kind in one shared
// block published as "%X" and "%COEFF") and SCR (numbered scratch series over a range in
// one shared block, optionally viewed as one array).
#pragma once
#include <cstdint>

namespace quob::language {
class MATRIX;
}

namespace quob::transform {

//! ALL: number series of the length (missing-filled) in one block bound to "%X", the default
//! length and SMPL 1..length, and equations with room for maxvar variables each, their lists
//! in two blocks (coefficients bound to "%COEFF"). Errors 1502; warning 1203.
void AllocateWork(std::int64_t number, std::int64_t length, std::int64_t equations, std::int64_t maxvar);

//! SCR: n scratch series over the default range of start..end (error 513) in one block, which
//! the array (when given) views as (end - start + 1) x n; returns the number of the first
//! new series minus 1.
std::int64_t CreateScratchSeries(std::int64_t n, std::int64_t start, std::int64_t end,
                                 language::MATRIX* view = nullptr);

//! The handlers of ALL and SCR.
void InstrALL();
void InstrSCR();

}  // namespace quob::transform
