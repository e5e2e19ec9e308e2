// LAB, CLA, EQV and CEQV: labels of series, and names that refer to series.
#pragma once
#include <string>
#include <vector>

namespace quob::language {
class SERIES;
}

namespace quob::runtime {
class TextSource;
}

namespace quob::transform {

//! Gives each series its name (trailing blanks removed, at most 16 characters) as label;
//! with equivalence the name also becomes a global symbol referring to the series
//! (error 101 when the name is something else). element_type: REAL or COMPLEX.
void NameSeries(const std::vector<language::SERIES*>& list, const std::vector<std::string>& names, bool equivalence,
                std::int64_t element_type);

//! Reads count names from the source, across lines: letters, digits, "$", "_" and "%",
//! upper-cased, 16 characters kept; one separator after each name. Parse error 103 for an
//! empty name.
std::vector<std::string> ReadEquivalenceNames(runtime::TextSource& source, std::size_t count);

//! The handler of LAB, CLA, EQV and CEQ.
void InstrLAB();

}  // namespace quob::transform
