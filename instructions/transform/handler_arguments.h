// What the handlers read from the current parameter and option blocks.
#pragma once
#include <cstdint>

#include "instructions/transform/compiled_formula.h"
#include "interpreter/reader/option_values.h"

namespace quob::language {
class SERIES;
class MATRIX;
}

namespace quob::transform {

// Parameters (numbered from 1).
//! True when parameter k was given.
bool ParameterGiven(int k);
//! An INTEGER (or REAL, truncated) parameter; kNotGiven when absent.
std::int64_t EntryParameter(int k);
//! A series parameter; null when absent or not a series.
language::SERIES* SeriesParameter(int k);
//! True for the type id of a SERIES of any element type.
bool IsSeriesType(std::int64_t type);
//! Compiled code of a formula parameter; null when absent.
std::int64_t* CodeParameter(int k);
//! A matrix parameter; null when absent.
language::MATRIX* MatrixParameter(int k);
//! The address of an INTEGER variable given as parameter k (its target); null when absent.
std::int64_t* IntegerVariableParameter(int k);

// Options (0-based, in the order of the instruction's option list): the interpreter's
// option reader, given or set by DEFAULT.
using interp::OptionCount;
using interp::OptionGiven;
using interp::OptionSet;
using interp::OptionInteger;
using interp::OptionObject;
using interp::OptionReal;
using interp::OptionSet;
using interp::OptionSwitch;
using interp::OptionText;
//! A formula option (compiled code); not given when absent.
CompiledFormula OptionFormula(int k);
//! A series option; null when not given.
language::SERIES* OptionSeries(int k);

}  // namespace quob::transform
