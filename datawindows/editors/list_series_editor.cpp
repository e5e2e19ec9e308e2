#include "datawindows/editors/list_series_editor.h"

#include "datawindows/data_document.h"
#include "datawindows/series_editor_glue.h"
#include "framework/document.h"

namespace quob::datawindows {

ListSeriesEditor::ListSeriesEditor(EDataDocument& list, std::int64_t key, bool read_only) : list_(list), key_(key) {
  SetReadOnly(read_only);
  // The list's window closes its editors before it goes.
  if (auto* window = dynamic_cast<framework::EDocument*>(&list)) owner = window;
}

void ListSeriesEditor::Load() {
  runtime::ECalendar calendar;
  std::int64_t count = 0;
  std::string name;
  if (key_ > 0 && key_ <= list_.ItemCount()) {
    const SeriesListItem& item = list_.Item(key_);
    name = item.name;
    count = item.count;
    list_.GetCalendar(key_, calendar);
  }
  SetSeriesInfo(name.c_str(), calendar, count);
  InitValues();
}

void ListSeriesEditor::FetchValues(double* values, std::int64_t count) {
  if (key_ > 0 && count > 0) list_.FetchValues(key_, count, values);
}

bool ListSeriesEditor::Save() {
  // The block holds entries First()..Last(): the series starts at the first of them.
  runtime::ECalendar moved = Calendar();
  moved.StartAtEntry(First() + 1);
  if (!SaveEditedSeries(list_, key_, moved, 0, Count() - 1, Values())) return false;
  SetModified(false);
  return true;
}

}  // namespace quob::datawindows
