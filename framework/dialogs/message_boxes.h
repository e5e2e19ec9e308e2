// The four message boxes, assembled by a DialogBuilder and run as an EDialog.
#pragma once
#include <string>
#include <string_view>

#include "framework/dialogs/dialog_builder.h"
#include "framework/dialogs/edialog.h"

namespace quob::framework::dialogs {

//! A message box being assembled: message lines and buttons.
class MessageBoxDialogClass {
 public:
  void AddMessage(std::string_view text);
  void AddButton(std::string_view text);
  //! Runs the box: 1 for the first button, 2 for identifier 2 (Esc, the close box), 3 for
  //! the middle of three.
  int RunMessageBox(int button_count, int default_button);
  DialogBuilder& Builder() { return builder_; }
  //! The template RunMessageBox shows.
  DialogTemplate Build(int button_count);

 private:
  int line_width_ = 60;
  DialogBuilder builder_;
};

//! The dialog of a message box.
class MDialog : public EDialog {
 public:
  MDialog(DialogTemplate layout, int items, int buttons, int default_button)
      : EDialog(std::move(layout), items), buttons_(buttons), default_button_(default_button) {}
  void OnInit() override;
  bool ItemChanged(int item, int message, int code) override;
  void OnAccept() override;
  void OnCancel() override;
  int CancelId() override { return 2; }
  int BoxResult() const { return box_result_; }

 private:
  int buttons_;
  int default_button_;
  int box_result_ = 0;
};

void AlertBox(const std::string& message);
bool AskOKCancel(const std::string& message);
bool AskYesNo(const std::string& message, bool yes_is_default);
//! 1 Yes, 0 No, -1 Cancel.
int AskYesNoCancel(const std::string& message);

}  // namespace quob::framework::dialogs
