/*
 * Cuts texts to the limits of the fixed-size fields of a series record and resets undo records to
 * a known state.
 */
#include "datawindows/series_list_item.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace quob::datawindows {

void SeriesListItem::SetName(const char* text) {
  // Clearing the whole field ends the name with a zero and leaves nothing of a longer one; null
  // gives an empty name.
  std::memset(name, 0, sizeof name);
  for (int i = 0; i < 16 && text != nullptr && text[i] != '\0'; ++i)
    name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
}

void SeriesListItem::SetComments(const char* line1, const char* line2) {
  std::snprintf(comments[0], sizeof comments[0], "%.80s", line1 != nullptr ? line1 : "");
  std::snprintf(comments[1], sizeof comments[1], "%.80s", line2 != nullptr ? line2 : "");
  comment_count = comments[1][0] != '\0' ? 2 : comments[0][0] != '\0' ? 1 : 0;
}

void InitSeriesEditRecord(SeriesEditRecord& record) {
  record = SeriesEditRecord{};
  for (SeriesListItem* half : {&record.before, &record.after}) {
    half->calendar = runtime::ECalendar{};
    half->calendar.start_number = 1;
  }
}

}  // namespace quob::datawindows
