// Alerts and questions through the message boxes.
#include "framework/dialogs/message_box_callbacks.h"

#include "framework/dialogs/message_boxes.h"
#include "runtime/application_hooks.h"

namespace quob::framework::dialogs {

Answer DialogQuestionBox::AskYesNoCancel(const std::string& text) {
  switch (dialogs::AskYesNoCancel(text)) {
    case 1:
      return Answer::kYes;
    case 0:
      return Answer::kNo;
    default:
      return Answer::kCancel;
  }
}

Answer DialogQuestionBox::AskYesNo(const std::string& text, bool yes_is_default) {
  return dialogs::AskYesNo(text, yes_is_default) ? Answer::kYes : Answer::kNo;
}

void InstallMessageBoxCallbacks() {
  static DialogQuestionBox box;
  SetQuestionBox(&box);
  runtime::GetApplicationHooks().alert_box = [](const char* text) { AlertBox(text != nullptr ? text : ""); };
}

}  // namespace quob::framework::dialogs
