// Reads the entry range and the series list from the parameter block.
#include "instructions/data/series_arguments.h"

#include "instructions/transform/handler_arguments.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/series.h"
#include "language/series_tables.h"

namespace quob::datainstr {

// Gathers the range and the series of the current instruction; an instruction without series gives
// an empty list.
SeriesArguments ReadSeriesArguments() {
  SeriesArguments a;
  a.start = transform::EntryParameter(1);
  a.end = transform::EntryParameter(2);
  const interp::ParameterBlock& block = interp::CurrentParameters();
  std::vector<language::SERIES*> records;
  // Series begin at parameter 3, and one that yields no series is skipped, so records holds no
  // null.
  for (std::int64_t k = 3; k <= block.Count(); ++k)
    if (language::SERIES* s = transform::SeriesParameter(static_cast<int>(k))) records.push_back(s);
  // Expansion runs once over the whole list, since a TO range spans several entries.
  if (!records.empty())
    a.series = language::ExpandSeriesList(records.data(), static_cast<std::int64_t>(records.size()));
  return a;
}

}  // namespace quob::datainstr
