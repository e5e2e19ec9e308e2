// Message boxes: buttons first, then one static line per row, run as an MDialog.
#include "framework/dialogs/message_boxes.h"

#include <vector>

#include "runtime/text/string_utils.h"

namespace quob::framework::dialogs {

void MessageBoxDialogClass::AddMessage(std::string_view text) {
  const std::string source(text);
  std::vector<char> broken(source.size() * 2 + 16);
  runtime::BreakMessageLines(source.c_str(), broken.data(), line_width_, broken.size());
  std::string_view lines(broken.data());
  for (;;) {
    const std::size_t end = lines.find('\n');
    builder_.AddItem(kStaticText, 0, 0, lines.substr(0, end));
    if (end == std::string_view::npos) break;
    lines.remove_prefix(end + 1);
  }
}

void MessageBoxDialogClass::AddButton(std::string_view text) { builder_.AddItem(kPushButton, kPlaceButton, 0, text); }

DialogTemplate MessageBoxDialogClass::Build(int button_count) {
  builder_.ArrangeButtons();
  DialogRect size;
  return builder_.BuildTemplate(size, "Alert", button_count);
}

int MessageBoxDialogClass::RunMessageBox(int button_count, int default_button) {
  DialogTemplate layout = Build(button_count);
  const int items = static_cast<int>(layout.items.size());
  MDialog dialog(std::move(layout), items, button_count, default_button);
  dialog.RunModal();
  return dialog.BoxResult();
}

void MDialog::OnInit() {
  box_result_ = 0;
  if (Host() != nullptr) Host()->SetDefaultButton(default_button_);
}

bool MDialog::ItemChanged(int item, int, int) {
  if (item >= 1 && item <= buttons_) {
    box_result_ = item;
    return false;
  }
  return true;
}

void MDialog::OnAccept() {
  if (box_result_ == 0) box_result_ = 1;
}

void MDialog::OnCancel() {
  if (box_result_ == 0) box_result_ = 2;
}

void AlertBox(const std::string& message) {
  MessageBoxDialogClass box;
  box.AddButton("OK");
  box.AddMessage(message);
  box.RunMessageBox(1, 1);
}

bool AskOKCancel(const std::string& message) {
  MessageBoxDialogClass box;
  box.AddButton("OK");
  box.AddButton("Cancel");
  box.AddMessage(message);
  return box.RunMessageBox(2, 1) == 1;
}

bool AskYesNo(const std::string& message, bool yes_is_default) {
  MessageBoxDialogClass box;
  box.AddButton("Yes");
  box.AddButton("No");
  box.AddMessage(message);
  return box.RunMessageBox(2, yes_is_default ? 1 : 2) == 1;
}

int AskYesNoCancel(const std::string& message) {
  MessageBoxDialogClass box;
  box.AddButton("Yes");
  box.AddButton("No");
  box.AddButton("Cancel");
  box.AddMessage(message);
  const int result = box.RunMessageBox(3, 1);
  return result == 1 ? 1 : result == 3 ? 0 : -1;
}

}  // namespace quob::framework::dialogs
