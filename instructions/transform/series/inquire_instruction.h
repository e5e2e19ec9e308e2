// INQUIRE: ranges and sizes answered into two integers, with an optional 0/1 series of the
// usable entries.
#pragma once
#include <cstdint>
#include <vector>

#include "instructions/transform/series/smpl_instruction.h"

namespace quob::language {
class SERIES;
class MATRIX;
class EQUATION;
class MODEL;
}

namespace quob::transform {

//! An answer; kEmpty (stored as 0) for an empty range.
struct InquireAnswer {
  std::int64_t first = -32766;
  std::int64_t last = -32766;
};

//! The defined range of a series; with valid, 1 at its SMPL-included entries.
InquireAnswer InquireSeries(const language::SERIES* series, language::SERIES* valid);
//! Rows and columns (0 and 0 when not dimensioned).
InquireAnswer InquireMatrix(const language::MATRIX* matrix);
//! The SMPL in force (both kNotGiven when none); with valid, its exclusions.
InquireAnswer InquireSmpl(language::SERIES* valid);
//! The working calendar's frequency, and 0.
InquireAnswer InquireSeasonal();
//! The common range of the lagged series; with valid, 0 where SMPL excludes or one is missing.
InquireAnswer InquireRegressors(const std::vector<LaggedSeries>& list, const language::SERIES* dependent,
                                language::SERIES* valid);
//! The range of the last regression (0 and 0 when there is none); with valid, its exclusions.
InquireAnswer InquireLastRegression(language::SERIES* valid);
//! The common range over every equation of the model; with valid, 0 where a dependent
//! variable or a regressor is missing.
InquireAnswer InquireModel(const language::MODEL* model, language::SERIES* valid);

//! The range of a series of the data file being edited, in the working calendar's entries
//! (installed by the data instructions; without it error 1829).
using EditedSeriesRange = InquireAnswer (*)(const char* name);
void SetEditedSeriesRange(EditedSeriesRange query);

//! The handler of INQUIRE.
void InstrINQ();

}  // namespace quob::transform
