// A formula option's values over an estimation sample, indexed by entry.
#pragma once
#include <vector>

#include "estimation/least_squares/estimation_sample.h"

namespace quob::language {
class EntryFormula;
}

namespace quob::regression {

//! The formula's values at the sample's entries (entry-indexed up to the sample's end, the
//! rest missing), excluding entries by the mode; empty without a formula.
std::vector<double> EntryValues(estimation::ESample& s, const language::EntryFormula* formula, int mode);

}  // namespace quob::regression
