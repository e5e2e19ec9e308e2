// The layout dialog of the series editor.
#include "datawindows/editors/data_edit_dialog.h"

#include <string>

#include "datawindows/editors/ts_edit_document.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "framework/dialogs/number_text.h"

namespace quob::datawindows {
namespace {

namespace fd = framework::dialogs;
// Items are numbered by the description's ids less 1000, so the edit box 1004 is item 4 and its
// up-down control 1005 is item 5. A new id in the description needs the matching number here.
constexpr int kPerRow = 4, kPerRowStep = 5, kWidth = 7, kWidthStep = 8, kDecimals = 10, kDecimalsStep = 11;
constexpr std::int64_t kLeastWidth = 4;

fd::DialogItemTemplate Item(int kind, int id, std::uint32_t style, int x, int y, int w, int h, const char* text) {
  fd::DialogItemTemplate item;
  item.kind = kind;
  item.id = id;
  item.window_class = fd::KindWindowClass(kind);
  item.style = style;
  // The rectangle runs top, left, bottom, right, so y comes before x.
  item.rect = fd::DialogRect{y, x, y + h, x + w};
  item.text = text;
  return item;
}

// The box's number; false when it is empty or not a number.
bool ReadBox(const std::string& text, std::int64_t& value) {
  double v = 0;
  if (fd::ParseNumberText(text, v, -999, -999, false) != 0) return false;
  // The cast drops a fraction, so 7.9 steps as 7.
  value = static_cast<std::int64_t>(v);
  return true;
}

// Zero and negative numbers become an empty box.
std::string Text(std::int64_t value) { return value <= 0 ? std::string() : std::to_string(value); }

}  // namespace

void RegisterDataEditDescription() {
  fd::DialogTemplate layout;
  layout.title = "Data Editor Layout";
  layout.width = 170;
  layout.height = 90;
  const std::uint32_t edit = fd::kStyleTabStop | fd::kStyleBorder | fd::kStyleAutoScroll;
  layout.items = {
      Item(fd::kPushButton, 1, fd::kStyleTabStop | fd::kStyleDefault, 115, 10, 45, 14, "OK"),
      Item(fd::kPushButton, 2, fd::kStyleTabStop, 115, 30, 45, 14, "Cancel"),
      Item(fd::kStaticText, 1003, 0, 10, 12, 55, 10, "Numbers Per Row"),
      Item(fd::kEditBox, 1004, edit, 68, 10, 28, 12, ""),
      Item(fd::kUpDown, 1005, 0, 96, 10, 10, 12, ""),
      Item(fd::kStaticText, 1006, 0, 10, 32, 55, 10, "Number Width"),
      Item(fd::kEditBox, 1007, edit, 68, 30, 28, 12, ""),
      Item(fd::kUpDown, 1008, 0, 96, 30, 10, 12, ""),
      Item(fd::kStaticText, 1009, 0, 10, 52, 55, 10, "Decimal Width"),
      Item(fd::kEditBox, 1010, edit, 68, 50, 28, 12, ""),
      Item(fd::kUpDown, 1011, 0, 96, 50, 10, 12, ""),
  };
  fd::RegisterDialogTemplate("DataEditDialog", layout);
}

DataEditDialogClass::DataEditDialogClass(TSEditDocument& editor)
    : EDialog(std::string("DataEditDialog"), 11), editor_(editor) {}

void DataEditDialogClass::OnInit() {
  // The box shows the numbers per row only when a row length is set; otherwise it starts empty.
  SetItemText(kPerRow, editor_.RowLengthSetting() > 0 ? std::to_string(editor_.NumbersPerRow()) : "");
  SetItemText(kWidth, Text(editor_.NumberWidth()));
  SetItemText(kDecimals, Text(editor_.Decimals()));
  SetItemFocus(kPerRow);
}

// Steps by one below the setting s and by multiples of s from there on. With s = 4, up goes 3, 4,
// 8 and 6 goes to 8; down goes 8, 4, 3 and 6 goes to 4. With no setting every step is one.
std::string DataEditDialogClass::StepPerRow(const std::string& text, int step, std::int64_t s) {
  std::int64_t v = 0;
  const bool has = ReadBox(text, v) && v > 0;
  // An empty, unreadable or zero box steps up to 1 and stays or becomes empty on a step down.
  if (!has) return step > 0 ? "1" : "";
  if (step < 0 && v == 1) return "";
  std::int64_t next = v;
  if (step > 0) next = (s <= 0 || v < s) ? v + 1 : (v / s + 1) * s;
  else next = (s <= 0 || v - 1 < s) ? v - 1 : ((v - 1) / s) * s;
  return Text(next);
}

// The empty box lies just below the minimum: with minimum 4, up from empty gives 4, and down from
// 4 gives empty again.
std::string DataEditDialogClass::StepBounded(const std::string& text, int step, std::int64_t minimum) {
  std::int64_t v = 0;
  if (!ReadBox(text, v)) return step > 0 ? std::to_string(minimum) : "";
  if (step < 0 && v <= minimum) return "";
  return std::to_string(v + (step > 0 ? 1 : -1));
}

bool DataEditDialogClass::ItemChanged(int item, int, int code) {
  // The sign of the code alone gives the direction; its size does not matter.
  const int step = code > 0 ? 1 : -1;
  if (item == kPerRowStep) SetItemText(kPerRow, StepPerRow(GetItemString(kPerRow, 32), step, editor_.RowLengthSetting()));
  else if (item == kWidthStep) SetItemText(kWidth, StepBounded(GetItemString(kWidth, 32), step, kLeastWidth));
  else if (item == kDecimalsStep) SetItemText(kDecimals, StepBounded(GetItemString(kDecimals, 32), step, 0));
  return true;
}

bool DataEditDialogClass::Validate() {
  double per_row = 0, width = 0, decimals = 0;
  // Empty boxes end the check before any number is read.
  for (int item : {kPerRow, kWidth, kDecimals})
    if (IsItemEmpty(item)) return false;
  if (GetItemNumber(kPerRow, per_row, 0, fd::kNoNumberBound, true) != 0) return false;
  if (GetItemNumber(kWidth, width, kLeastWidth, fd::kNoNumberBound, true) != 0) return false;
  if (GetItemNumber(kDecimals, decimals, 0, fd::kNoNumberBound, true) != 0) return false;
  // The members change only after all three numbers have passed, so a refused OK leaves the
  // earlier ones in place.
  per_row_ = static_cast<std::int64_t>(per_row);
  width_ = static_cast<std::int64_t>(width);
  decimals_ = static_cast<std::int64_t>(decimals);
  return true;
}

// Uses the numbers Validate stored, so it must run after a Validate that returned true.
void DataEditDialogClass::OnAccept() { editor_.SetLayout(per_row_, width_, decimals_); }

bool ChangeSeriesEditorLayout(TSEditDocument& editor) {
  RegisterDataEditDescription();
  DataEditDialogClass dialog(editor);
  // True means the dialog ended with 1, even if the numbers were left as they were.
  return dialog.RunModal() == 1;
}

}  // namespace quob::datawindows
