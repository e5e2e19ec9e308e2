// The progress box's description and its dialog.
#include "framework/progress/progress_dialog.h"

#include "framework/dialogs/dialog_descriptions.h"
#include "framework/progress/progress_state.h"

namespace quob::framework::progress {
namespace {

using dialogs::DialogItemTemplate;
using dialogs::DialogRect;

// Describes the progress box as a dialog template and drives its controls from the view calls.
// These item numbers map to control ids by adding 1000, so the template's ids and ItemToId must
// change together. The description has to be registered before a dialog is shown.
// MakeProgressDialog then shows it modeless, and destroying the view closes the window.
constexpr int kMessage = 3, kPercent = 4, kBar = 5, kTime = 6;

DialogItemTemplate Item(int kind, int id, std::uint32_t style, int x, int y, int w, int h, const char* text) {
  DialogItemTemplate item;
  item.kind = kind;
  item.id = id;
  item.window_class = dialogs::KindWindowClass(kind);
  item.style = style;
  // The rectangle takes top, left, bottom, right: the bar at x 10, y 40, 220 wide and 16 high
  // becomes {40, 10, 56, 230}.
  item.rect = DialogRect{y, x, y + h, x + w};
  item.text = text;
  return item;
}

}  // namespace

void RegisterProgressBoxDescription() {
  using namespace dialogs;
  DialogTemplate layout;
  layout.title = "Progress Box";
  layout.width = 240;
  layout.height = 110;
  layout.items = {
      Item(kPushButton, 1, kStyleTabStop | kStyleDefault, 95, 85, 50, 14, "Cancel"),
      Item(kStaticText, 1002, kStyleCentred, 10, 5, 220, 8, ""),
      Item(kStaticText, 1003, kStyleCentred, 10, 15, 220, 8, ""),
      Item(kStaticText, 1004, kStyleRight, 190, 30, 40, 8, ""),
      Item(kProgressBar, 1005, kStyleSmooth, 10, 40, 220, 16, ""),
      Item(kStaticText, 1006, kStyleCentred, 10, 65, 220, 8, ""),
  };
  RegisterDialogTemplate("ProgressBox", layout);
}

ProgressDialog::ProgressDialog(ProgressState& state, std::string text)
    : EDialog(std::string("ProgressBox"), 6), state_(state), text_(std::move(text)) {}

ProgressDialog::~ProgressDialog() { CloseModeless(); }

void ProgressDialog::OnInit() {
  // The message was stored by the constructor, because the controls can be filled only now. Bar
  // and percentage stay hidden until ShowBar, as a task may never give a range.
  SetItemText(kMessage, text_);
  ShowItem(kPercent, false);
  ShowItem(kBar, false);
}

void ProgressDialog::OnCancel() {
  // Inside this dialog's own Cancel: the box goes at the next dispatch, not now.
  CancelProgressBoxLater(state_, this);
}

void ProgressDialog::SetText(const std::string& text) {
  text_ = text;
  SetItemText(kMessage, text);
}

void ProgressDialog::ShowBar() {
  ShowItem(kPercent, true);
  ShowItem(kBar, true);
  // Sets the full range again, since an endless bar leaves it at 0 to 0.
  SetItemRange(kBar, 0, kBarRange);
  SetItemValue(kBar, 0);
}

void ProgressDialog::SetBar(int position) { SetItemValue(kBar, position); }
void ProgressDialog::SetPercent(const std::string& text) { SetItemText(kPercent, text); }
void ProgressDialog::SetTime(const std::string& text) { SetItemText(kTime, text); }

// An endless bar is one with the range 0 to 0, and it has no percentage to show. Switching it off
// restores the range and changes no item's visibility.
void ProgressDialog::Marquee(bool on) {
  if (on) {
    ShowItem(kPercent, false);
    ShowItem(kBar, true);
    SetItemRange(kBar, 0, 0);
  } else {
    SetItemRange(kBar, 0, kBarRange);
  }
}

std::unique_ptr<ProgressBoxView> MakeProgressDialog(ProgressState& state, const std::string& text) {
  auto dialog = std::make_unique<ProgressDialog>(state, text);
  // Modeless, because the owner thread waits in Open for this call to return before it can go on
  // working.
  dialog->ShowModeless();
  return dialog;
}

}  // namespace quob::framework::progress
