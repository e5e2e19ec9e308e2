// The series of a graph: their ranges fitted and their storage reserved, the graph range
// with its sample, and formulas evaluated over it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/builders/graph_family.h"
#include "instructions/transform/compiled_formula.h"
#include "language/sample.h"

namespace quob::language {
class SERIES;
}

namespace quob::graphinstr {

//! Fills omitted ends (kNotGiven) from the series' defined range and reserves storage over
//! them: errors 506 (no series), 514 (empty range), 505 (start below 1), 511 (start after end).
void FitGraphSeries(language::SERIES* series, std::int64_t* start, std::int64_t* end);

//! The builders' view of a series over first..last (storage already reserved).
graphics::GraphSeriesItem SeriesItem(const language::SERIES* series, std::int64_t first, std::int64_t last);

//! Grows first..last (kNotGiven while empty) to cover start..end.
void Unite(std::int64_t* first, std::int64_t* last, std::int64_t start, std::int64_t end);

//! The graph range from the union of the series' ranges: omitted ends from the default
//! range, the SMP mask; errors 513, 510, 511.
language::ESample CompleteGraphRange(std::int64_t first, std::int64_t last, const transform::CompiledFormula& sample);

//! The formula's values over the range (missing counts as 0); empty when not given.
std::vector<double> FormulaValues(const language::ESample& range, const transform::CompiledFormula& formula);

//! A value that a logarithmic scale cannot show: the index of its series item (-1 when
//! every value is positive), its entry and the value.
struct NonPositiveValue {
  std::int64_t item = -1, entry = 0;
  double value = 0;
};

//! The first value at or below 0 of the count items at the entries the family keeps.
NonPositiveValue FirstNonPositive(const graphics::GraphFamily& family, const graphics::GraphSeriesItem* items,
                                  std::int64_t count);

//! Error 4822: a logarithmic scale (the option's name) with a value at or below 0 of what
//! the text names.
void ReportNonPositiveForLog(const char* option, const char* what, const NonPositiveValue& found);

//! The series' name, at most 32 characters.
std::string SeriesLabel(const language::SERIES* series);

}  // namespace quob::graphinstr
