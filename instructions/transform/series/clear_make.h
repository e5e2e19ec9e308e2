// CLEAR (series emptied or zeroed over a range) and MAKE (a data matrix from lagged series
// over the entries where all have data).
#pragma once
#include <cstdint>
#include <vector>

#include "instructions/transform/series/smpl_instruction.h"

namespace quob::language {
class SERIES;
class MATRIX;
}

namespace quob::transform {

//! CLEAR: with length > 0 the range is 1..length, else the series' storage, else the
//! default range (error 513). zero sets the range to 0; otherwise every entry is missing
//! and nothing is defined.
void ClearSeries(language::SERIES* series, bool zero, std::int64_t length);

//! The options of MAKE.
struct MakeOptions {
  const language::EntryFormula* sample = nullptr;      //!< SMPL
  const language::EntryFormula* spread = nullptr;      //!< SPR: weight 1/sqrt(value)
  const language::EntryFormula* multiplier = nullptr;  //!< MUL: weight value
  double scale = 1.0;                                  //!< SCA
  bool transpose = false;                              //!< TRA
  bool panel = false;                                  //!< PAN
};

//! MAKE's counts: included entries and variables.
struct MakeCounts {
  std::int64_t observations = 0;
  std::int64_t variables = 0;
};

//! Fills the matrix (error 403 when null) and publishes %NOBS and %NVAR. Errors 506, 510, 511, 513.
MakeCounts MakeMatrix(language::MATRIX* matrix, std::int64_t start, std::int64_t end,
                      const std::vector<LaggedSeries>& variables, const MakeOptions& options);

//! The handlers of CLEAR and MAKE.
void InstrCLE();
void InstrMAK();

}  // namespace quob::transform
