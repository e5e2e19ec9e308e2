/*
 * Lets the user choose which series a list shows and in what order. The template is registered
 * under a name that the dialog's constructor then refers to, so registration has to come first.
 * OnInit fills the controls from a copy of the list's settings and from values remembered across
 * lists; OnAccept writes both back. ChangeLayout runs the dialog and marks the list for refresh,
 * leaving the rebuild itself to the list.
 */
#include "datawindows/dialogs/contents_dialog.h"

#include <cstdio>

#include "datawindows/data_document.h"
#include "datawindows/dialogs/description_item.h"
#include "framework/dialogs/dialog_descriptions.h"

namespace quob::datawindows {
namespace {

namespace fd = framework::dialogs;
// The template numbers its items 1000 higher, so 1004 there is 4 here. Each check box comes
// directly before its field, which ItemChanged relies on.
constexpr int kNameOn = 4, kPattern = 5, kCommentOn = 6, kWords = 7, kFrequency = 9;
constexpr int kStartOn = 10, kStartYear = 11, kEndOn = 12, kEndYear = 13, kSort = 15;

// What the dialog remembers for every list during the run.
struct Memory {
  int frequency = 0;
  bool start_on = false, end_on = false;
  long start_year = 0, end_year = 0;
  int sort = 0;
};
// The object is created on the first call and shared by all lists, so a year accepted for one list
// appears when the dialog opens for another.
Memory& Remembered() {
  static Memory memory;
  return memory;
}

// The class and frequency a choice of the combo requires ("All" none).
struct Choice {
  std::int16_t klass;
  std::int32_t frequency;
};
constexpr Choice kChoices[6] = {{0, 0}, {2, 12}, {2, 4}, {2, 1}, {3, 5}, {3, 1}};

}  // namespace

void RegisterContentsDescription() {
  fd::DialogTemplate layout;
  layout.title = "List Which Series";
  layout.width = 260;
  layout.height = 150;
  const std::uint32_t edit = fd::kStyleTabStop | fd::kStyleBorder | fd::kStyleAutoScroll;
  layout.items = {
      DescriptionItem(fd::kPushButton, 1, fd::kStyleTabStop | fd::kStyleDefault, 140, 130, 50, 14, "OK"),
      DescriptionItem(fd::kPushButton, 2, fd::kStyleTabStop, 200, 130, 50, 14, "Cancel"),
      DescriptionItem(fd::kStaticText, 1003, 0, 10, 6, 120, 10, "Filters to Show Only"),
      DescriptionItem(fd::kCheckBox, 1004, fd::kStyleTabStop, 10, 20, 100, 10, "Names which match"),
      DescriptionItem(fd::kEditBox, 1005, edit, 120, 18, 80, 12, ""),
      DescriptionItem(fd::kCheckBox, 1006, fd::kStyleTabStop, 10, 36, 100, 10, "Comments which include"),
      DescriptionItem(fd::kEditBox, 1007, edit, 120, 34, 130, 12, ""),
      DescriptionItem(fd::kStaticText, 1008, 0, 10, 54, 60, 10, "Frequency"),
      DescriptionItem(fd::kDropDownList, 1009, fd::kStyleTabStop | fd::kStyleDropDownList, 120, 52, 80, 60, ""),
      DescriptionItem(fd::kCheckBox, 1010, fd::kStyleTabStop, 10, 72, 100, 10, "Start Year <= "),
      DescriptionItem(fd::kEditBox, 1011, edit, 120, 70, 40, 12, ""),
      DescriptionItem(fd::kCheckBox, 1012, fd::kStyleTabStop, 10, 88, 100, 10, "End Year >= "),
      DescriptionItem(fd::kEditBox, 1013, edit, 120, 86, 40, 12, ""),
      DescriptionItem(fd::kStaticText, 1014, 0, 10, 106, 60, 10, "Sort Order"),
      DescriptionItem(fd::kDropDownList, 1015, fd::kStyleTabStop | fd::kStyleDropDownList, 120, 104, 80, 60, ""),
  };
  fd::RegisterDialogTemplate("ContentsDialog", layout);
}

// working_ is a copy used to fill the controls; the list's own settings stay unchanged until
// OnAccept.
DataDocDialogClass::DataDocDialogClass(EDataDocument& list)
    : EDialog(std::string("ContentsDialog"), 15), list_(list), working_(list.Contents()) {}

void DataDocDialogClass::OnInit() {
  const Memory& m = Remembered();
  SetCheck(kNameOn, working_.name_filter != 0);
  SetItemText(kPattern, working_.name_pattern);
  SetCheck(kCommentOn, working_.comment_filter != 0);
  SetItemText(kWords, working_.comment_words);
  AddComboLines(kFrequency, "All\nMonthly\nQuarterly\nAnnual\nDaily\nWeekly");
  // The line number is stored directly as the sort key, so the order here must agree with the
  // kSort constants that Reindex compares.
  AddComboLines(kSort, "None\nName\nFrequency\nComments");
  SetComboSelection(kFrequency, m.frequency);
  SetCheck(kStartOn, m.start_on);
  // A year is shown only if its filter was on; otherwise the field stays empty.
  if (m.start_on) SetItemInteger(kStartYear, m.start_year);
  SetCheck(kEndOn, m.end_on);
  if (m.end_on) SetItemInteger(kEndYear, m.end_year);
  SetComboSelection(kSort, m.sort);
}

// Emptying a field does not clear its box again.
bool DataDocDialogClass::ItemChanged(int item, int, int) {
  // Typing into a field checks the box before it.
  if ((item == kPattern || item == kWords || item == kStartYear || item == kEndYear) && !IsItemEmpty(item))
    SetCheck(item - 1, 1);
  return true;
}

bool DataDocDialogClass::Validate() {
  double v = 0;
  // A year is checked only while its box is on, so text beside a cleared box cannot block OK. A
  // result other than 0 means no acceptable number of at least 1.
  if (GetCheck(kStartOn) != 0 && GetItemNumber(kStartYear, v, 1, fd::kNoNumberBound, true) != 0) return false;
  if (GetCheck(kEndOn) != 0 && GetItemNumber(kEndYear, v, 1, fd::kNoNumberBound, true) != 0) return false;
  return true;
}

void DataDocDialogClass::OnAccept() {
  DataContents& c = list_.Contents();
  c.name_filter = static_cast<std::int16_t>(GetCheck(kNameOn) != 0);
  std::snprintf(c.name_pattern, sizeof c.name_pattern, "%s", GetItemString(kPattern, 16).c_str());
  c.comment_filter = static_cast<std::int16_t>(GetCheck(kCommentOn) != 0);
  std::snprintf(c.comment_words, sizeof c.comment_words, "%s", GetItemString(kWords, 255).c_str());
  Memory& m = Remembered();
  double v = 0;
  m.start_on = GetCheck(kStartOn) != 0;
  // If the box is off or the number cannot be read, the year remembered earlier is kept.
  if (m.start_on && GetItemNumber(kStartYear, v, 1, fd::kNoNumberBound, true) == 0) m.start_year = static_cast<long>(v);
  m.end_on = GetCheck(kEndOn) != 0;
  if (m.end_on && GetItemNumber(kEndYear, v, 1, fd::kNoNumberBound, true) == 0) m.end_year = static_cast<long>(v);
  // A combo without a selection answers a negative number; taking it as 0, "All", keeps the index
  // into kChoices within range.
  m.frequency = GetComboSelection(kFrequency) < 0 ? 0 : GetComboSelection(kFrequency);
  m.sort = GetComboSelection(kSort) < 0 ? 0 : GetComboSelection(kSort);
  c.start_year_filter = static_cast<std::int16_t>(m.start_on);
  c.start_year = static_cast<std::int16_t>(m.start_year);
  c.end_year_filter = static_cast<std::int16_t>(m.end_on);
  c.end_year = static_cast<std::int16_t>(m.end_year);
  c.frequency_filter = static_cast<std::int16_t>(m.frequency != 0);
  c.frequency.calendar_class = kChoices[m.frequency].klass;
  c.frequency.frequency = kChoices[m.frequency].frequency;
  c.sort_key = m.sort;
}

bool ChangeLayout(EDataDocument& list) {
  DataDocDialogClass dialog(list);
  const bool accepted = dialog.RunModal() == 1;
  // Done after Cancel as well, so the filter flag always follows from the settings the list now
  // holds.
  list.SetFilterActive(list.Contents().AnyFilter());
  // Only marks the list; the lines change when StateRefresh next runs.
  if (accepted) list.MarkRefreshPending();
  return accepted;
}

}  // namespace quob::datawindows
