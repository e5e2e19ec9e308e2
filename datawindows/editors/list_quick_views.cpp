/*
 * Gathers name, count, calendar and values of the selected list items, then hands them to the
 * graph or statistics routine chosen by the command. The list's loaded values are released only
 * after that routine returns.
 */
#include "datawindows/editors/list_quick_views.h"

#include <vector>

#include "datawindows/data_document.h"
#include "datawindows/quickviews/quick_graphs.h"
#include "datawindows/quickviews/quick_statistics.h"

namespace quob::datawindows {

bool ListQuickView(EDataDocument& list, int command) {
  // This range check lets the default case below stand for 10066 alone.
  if (command < 10062 || command > 10066) return false;
  const std::vector<std::int64_t> keys = list.SelectedKeys();
  if (keys.empty()) return false;
  const bool one = command == 10063 || command == 10065;
  std::vector<QuickSeries> series;
  for (std::int64_t key : keys) {
    QuickSeries s;
    s.name = list.Item(key).name;
    s.count = list.Item(key).count;
    list.GetCalendar(key, s.calendar);
    s.values = list.LoadValues(key);
    series.push_back(std::move(s));
    // Stopping here spares loading the values of series the view would not use.
    if (one) break;
  }
  switch (command) {
    case 10062: TimeGraphOfSelection(series); break;
    case 10063: QuickHistogram(series.front()); break;
    case 10064: QuickBoxPlot(series); break;
    case 10065: QuickAutocorrelations(series.front()); break;
    default: StatisticsTable(series); break;
  }
  list.ReleaseLoaded();
  return true;
}

}  // namespace quob::datawindows
