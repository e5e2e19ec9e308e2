/*
 * Describes and runs a small modal dialog that asks for two optional whole numbers, with -1
 * standing for an empty field. The layout has to be registered before the dialog runs, because the
 * dialog names it by its text key. OnInit fills the edits from the referenced integers, the spin
 * controls change only the edits, and Validate alone writes back to the integers.
 * RunReportFormatDialog lends the dialog local copies, so the caller's numbers change only when it
 * ends with 1, the OK button.
 */
#include "app/reports/report_format_dialog.h"

#include <limits>

#include "framework/dialogs/description_item.h"
#include "framework/dialogs/dialog_descriptions.h"

namespace quob::reports {
namespace {

namespace fd = framework::dialogs;

// Items: 3 "Number Width", 4 its edit, 5 its spin; 6 "Decimal Width", 7 its edit, 8 its spin.
constexpr int kWidthEdit = 4, kWidthSpin = 5, kDecimalsEdit = 7, kDecimalsSpin = 8;
constexpr int kMinimumWidth = 4;
constexpr double kNoUpperBound = std::numeric_limits<double>::max();

constexpr auto Item = fd::DescriptionItem;

// An edit's number: -1 empty, the number read, or false after the message.
bool ReadField(fd::EDialog& dialog, int item, double low, int& out) {
  double value = 0;
  // Status -1 means refused and 1 an empty edit; otherwise value holds the number, whose fraction
  // the cast drops: 10.7 becomes 10.
  const int status = dialog.GetItemNumber(item, value, low, kNoUpperBound, false);
  if (status == -1) return false;
  out = status == 1 ? -1 : static_cast<int>(value);
  return true;
}

}  // namespace

void RegisterReportFormatDialog() {
  constexpr std::uint32_t kEdit = fd::kStyleTabStop | fd::kStyleBorder | fd::kStyleAutoScroll;
  fd::DialogTemplate layout;
  layout.title = "Report Formatting";
  layout.width = 170;
  layout.height = 80;
  layout.point_size = 10;
  layout.items = {Item(fd::kPushButton, 1, fd::kStyleTabStop | fd::kStyleDefault, 55, 58, 50, 14, "OK"),
                  Item(fd::kPushButton, 2, fd::kStyleTabStop, 112, 58, 50, 14, "Cancel"),
                  Item(fd::kStaticText, 1003, 0, 10, 10, 70, 10, "Number Width"),
                  Item(fd::kEditBox, 1004, kEdit, 90, 8, 50, 12, ""),
                  Item(fd::kUpDown, 1005, 0, 140, 8, 10, 12, ""),
                  Item(fd::kStaticText, 1006, 0, 10, 30, 70, 10, "Decimal Width"),
                  Item(fd::kEditBox, 1007, kEdit, 90, 28, 50, 12, ""),
                  Item(fd::kUpDown, 1008, 0, 140, 28, 10, 12, "")};
  fd::RegisterDialogTemplate("ReportFormatDialog", layout);
}

ReportFormatDialogClass::ReportFormatDialogClass(int& width, int& decimals)
    : EDialog(std::string("ReportFormatDialog"), 10), width_(width), decimals_(decimals) {}

void ReportFormatDialogClass::OnInit() {
  // An edit stays empty for -1. Decimals of 0 are shown because 0 is a valid answer, while a width
  // of 0 is not.
  if (width_ > 0) SetItemInteger(kWidthEdit, width_);
  if (decimals_ >= 0) SetItemInteger(kDecimalsEdit, decimals_);
  SetItemFocus(kWidthEdit);
}

bool ReportFormatDialogClass::Validate() {
  int width = -1, decimals = -1;
  // Both fields are read before either is stored, so a refused second field leaves the pair
  // unchanged.
  if (!ReadField(*this, kWidthEdit, kMinimumWidth, width) || !ReadField(*this, kDecimalsEdit, 0, decimals)) return false;
  width_ = width;
  decimals_ = decimals;
  return true;
}

bool ReportFormatDialogClass::ItemChanged(int item, int message, int code) {
  if (message == fd::kItemNotify && (item == kWidthSpin || item == kDecimalsSpin)) {
    if (item == kWidthSpin) Step(kWidthEdit, code, kMinimumWidth);
    else Step(kDecimalsEdit, code, 0);
  }
  return true;
}

void ReportFormatDialogClass::Step(int edit, int step, int minimum) {
  double value = 0;
  // Read without bounds, so that a number below the minimum can still be stepped.
  const int status = GetItemNumber(edit, value, fd::kNoNumberBound, fd::kNoNumberBound, false);
  if (status == -1) return;
  if (status == 1) {
    SetItemInteger(edit, step < 0 ? minimum : step);
    return;
  }
  const long current = static_cast<long>(value);
  // With the minimum 4, stepping down from 5 gives 4, then empty, then 4 again through the branch
  // above.
  if (step < 0 && current <= minimum) SetItemEmpty(edit);
  else SetItemInteger(edit, current + (step < 0 ? -1 : 1));
}

bool RunReportFormatDialog(int& width, int& decimals) {
  int w = width, d = decimals;
  ReportFormatDialogClass dialog(w, d);
  if (dialog.RunModal() != 1) return false;
  width = w;
  decimals = d;
  return true;
}

}  // namespace quob::reports
