#include "wizards/depvar_list.h"

#include <algorithm>

#include "language/series.h"
#include "language/series_tables.h"
#include "wizards/series_choices.h"
#include "wizards/wizard_memory.h"

namespace quob::wizards {

void DepvarList::AddNames(const SeriesList& list, TextList& names) {
  for (const language::SERIES* series : list) names.push_back(SeriesName(series));
}

void DepvarList::SaveRemembered(const SeriesList& list) {
  std::vector<std::int64_t>& numbers = Remembered().variable_list;
  numbers.clear();
  for (const language::SERIES* series : list) numbers.push_back(series != nullptr ? series->Number() : kMissingSeries);
}

bool DepvarList::LoadRemembered(SeriesList& list) {
  const std::vector<std::int64_t>& numbers = Remembered().variable_list;
  for (std::int64_t number : numbers) {
    // A series deleted or freed since it was stored (the table may be shorter now) is
    // skipped: the list holds live series only.
    if (number <= 0 || number >= language::RealSeriesCount()) continue;
    language::SERIES* series = language::GetSeriesByNumber(number);
    if (series == nullptr || series->IsLocal() || std::find(list.begin(), list.end(), series) != list.end()) continue;
    list.push_back(series);
  }
  return !numbers.empty();
}

}  // namespace quob::wizards
