// The validating readers of dialog items: numbers, names, integers stepped, dates.
#include <cstdio>

#include "framework/dialogs/date_text.h"
#include "framework/dialogs/edialog.h"
#include "framework/dialogs/number_text.h"

namespace quob::framework::dialogs {
namespace {

// Reads, checks and steps what the user typed into a dialog's items. The readers take the text
// through GetItemString, have it parsed and, for a bad value, call Fail, which shows the message
// and selects the item, before they report the failure. The step methods read the item, add the
// increment, hold the result to the bounds and write it back. An empty field is a case of its own,
// and an error only where a value is required.
bool AllBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

int EDialog::GetItemNumber(int item, double& value, double low, double high, bool required) {
  const std::string text = GetItemString(item, 60);
  switch (ParseNumberText(text, value, low, high, false)) {
    case 0:
      return 0;
    case 1:
      if (!required) return 1;
      Fail(item, "Value must be provided");
      return -1;
    case -2:
      Fail(item, "Value is too Large");
      return -1;
    case -3:
      Fail(item, "Value is too Small");
      return -1;
    default:
      Fail(item, "Ill-Formatted Number");
      return -1;
  }
}

int EDialog::GetItemName(int item, std::string& name, bool required) {
  // Just the first 16 characters are checked and can reach the name.
  const int code = CheckNameText(GetItemString(item, 16), name);
  if (code == 0) return 0;
  if (code == 1) {
    if (!required) return 1;
    Fail(item, "Name must be provided");
    return -1;
  }
  Fail(item, NameMessage(code));
  return -1;
}

int EDialog::StepIntegerItem(int item, int increment, int low, int high, int empty_value) {
  double value = 0;
  // Read without bounds, so a typed number outside low to high is pulled back below and not
  // refused with a message.
  const int code = GetItemNumber(item, value, kNoNumberBound, kNoNumberBound, false);
  if (code == -1) return 0;  // the message was shown, the item is unchanged
  if (code == 1) {
    // The replacement is written as given, with neither the increment nor the bounds applied.
    SetItemInteger(item, empty_value);
    return 0;
  }
  // The cast drops the fraction: 7.9 stepped by 1 gives 8. With a high of 10, stepping 10 by 1
  // gives 11, which is set back to 10 and answered with 1.
  long next = static_cast<long>(value) + increment;
  int answer = 0;
  if (low != kNoBound && next < low) {
    next = low;
    answer = -1;
  } else if (high != kNoBound && next > high) {
    next = high;
    answer = 1;
  }
  SetItemInteger(item, next);
  return answer;
}

void EDialog::SetItemDate(int item, const runtime::ECalendar& calendar, std::int64_t entry, std::int64_t low,
                          std::int64_t high, bool with_panel) {
  if (low != kNoBound && entry < low)
    entry = low;
  else if (high != kNoBound && entry > high)
    entry = high;
  char buffer[runtime::kCalendarLabelSize + 64] = {};
  const char* label = with_panel ? calendar.EntryLabel(entry, buffer, true) : calendar.DateLabel(entry, buffer, true);
  std::string text = label != nullptr ? label : "";
  const std::size_t first = text.find_first_not_of(' ');
  // Leading blanks go first, then at most 29 characters stay, as many as GetItemDate reads back.
  text = first == std::string::npos ? std::string() : text.substr(first, 29);
  SetItemText(item, text);
}

int EDialog::GetItemDate(int item, const runtime::ECalendar& calendar, std::int64_t low, std::int64_t high,
                         std::int64_t& entry, bool required) {
  const std::string text = GetItemString(item, 29);
  if (AllBlank(text)) {
    if (!required) {
      // Marks "no date" for the caller, who must not take it for a real entry.
      entry = kNoBound;
      return 1;
    }
    Fail(item, "Illegal Date");
    return -1;
  }
  std::int64_t read = 0;
  bool plain = false;
  if (!ReadDateText(text, calendar, read, plain)) {
    Fail(item, "Illegal Date");
    return -1;
  }
  if (low != kNoBound && read < low) {
    Fail(item, "Date Too Small");
    return -1;
  }
  if (high != kNoBound && read > high) {
    Fail(item, "Date Too Large");
    return -1;
  }
  // Assigned after all the checks, so a refused date leaves the caller's entry as it was.
  entry = read;
  return 0;
}

bool EDialog::StepDateItem(int item, int increment, const runtime::ECalendar& calendar, std::int64_t low,
                           std::int64_t high, std::int64_t empty_entry) {
  const std::string text = GetItemString(item, 79);
  std::int64_t entry = empty_entry;
  bool plain = false;
  if (text.empty()) {
    // Unlike in StepIntegerItem, the increment is still added: an empty entry of 100 stepped by 1
    // shows 101.
    entry = empty_entry;
  } else if (AllBlank(text)) {
    runtime::EDate first;
    // A field of blanks alone starts from a default-constructed date, not from empty_entry.
    entry = calendar.DateToEntry(first);
  } else if (!ReadDateText(text, calendar, entry, plain)) {
    Fail(item, "Bad Date Field");
    return false;
  }
  // SetItemDate holds the sum to the bounds, so a step past one stays on it. A date read as plain
  // is written back with DateLabel, anything else with EntryLabel.
  SetItemDate(item, calendar, entry + increment, low, high, !plain);
  return true;
}

}  // namespace quob::framework::dialogs
