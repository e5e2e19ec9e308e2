// Date texts: "year:period[:day]" or an entry number, with a panel part after or before "//".
#include "framework/dialogs/date_text.h"

#include <cstdio>
#include <string>

namespace quob::framework::dialogs {
namespace {

bool ReadWhole(const std::string& text) {
  long value = 0;
  char extra = 0;
  return std::sscanf(text.c_str(), "%ld %c", &value, &extra) == 1;
}

}  // namespace

bool ReadDateText(std::string_view text, const runtime::ECalendar& calendar, std::int64_t& entry,
                  bool& plain_entry) {
  std::string date(text);
  const std::size_t split = date.find("//");
  if (split != std::string::npos) {
    const std::string before = date.substr(0, split), after = date.substr(split + 2);
    if (calendar.panel_kind == runtime::kPanel) {
      if (!ReadWhole(before)) return false;
      date = after;
    } else if (calendar.panel_kind == runtime::kIntraday) {
      if (!ReadWhole(after)) return false;
      date = before;
    } else {
      return false;
    }
  }
  long first = 0, second = 0, third = 1;
  char s1 = 0, s2 = 0, trailing = 0;
  const int fields = std::sscanf(date.c_str(), "%ld%c%ld%c%ld%c", &first, &s1, &second, &s2, &third, &trailing);
  if (fields != 1 && fields != 3 && fields != 5 && fields != 6) return false;
  if (fields < 5) third = 1;
  plain_entry = second == 0;
  if (plain_entry) {
    entry = first;
    return true;
  }
  runtime::EDate value;
  value.year = static_cast<std::int16_t>(first);
  value.period = static_cast<std::int16_t>(second);
  value.day = static_cast<std::uint16_t>(third);
  entry = calendar.DateToEntry(value);
  return true;
}

}  // namespace quob::framework::dialogs
