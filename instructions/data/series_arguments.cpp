// Reads leading entries and a series list from the parameter block.
#include "instructions/data/series_arguments.h"

#include "instructions/transform/handler_arguments.h"
#include "interpreter/interpreter_state.h"
#include "interpreter/parameter_reader.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/series_tables.h"

namespace quob::datainstr {

SeriesArguments ReadSeriesArguments() {
  SeriesArguments a;
  const interp::ParameterBlock& block = interp::CurrentParameters();
  std::vector<language::SERIES*> records;
  int entries = 0;
  for (std::int64_t k = 1; k <= block.Count(); ++k) {
    const std::int64_t type = block.Record(k).type;
    if (records.empty() && entries < 2 && (type == language::kTypeInteger || type == language::kTypeReal)) {
      (entries == 0 ? a.start : a.end) = transform::EntryParameter(static_cast<int>(k));
      ++entries;
      continue;
    }
    if (language::SERIES* s = transform::SeriesParameter(static_cast<int>(k))) records.push_back(s);
  }
  if (!records.empty())
    a.series = language::ExpandSeriesList(records.data(), static_cast<std::int64_t>(records.size()));
  return a;
}

}  // namespace quob::datainstr
