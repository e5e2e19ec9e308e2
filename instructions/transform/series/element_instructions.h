// ACC, LOG, EXP, SQR and MOV (one source) and ADD, SUB, MUL and DIV (two sources): a
// target series written entry by entry over the included entries of a range.
#pragma once
#include <cstdint>

#include "instructions/transform/series/series_arithmetic.h"

namespace quob::language {
class SERIES;
}

namespace quob::transform {

//! Runs the operation over start..end (fitted to the sources) into target entries shifted
//! to begin at new_start (kNotGiven: no shift). A null target is the first source.
//! Errors 506, 510, 511, 513, 514, 505.
void ElementWise(RealOperation op, language::SERIES* first, language::SERIES* second, std::int64_t start,
                 std::int64_t end, language::SERIES* target, std::int64_t new_start, bool standardize = false);

//! The handler of ACC, LOG, EXP, SQR and MOV.
void InstrACC();
//! The handler of ADD, SUB, MUL and DIV.
void InstrADD();

}  // namespace quob::transform
