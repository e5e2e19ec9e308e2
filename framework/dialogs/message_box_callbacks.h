// The message boxes as the application's alert and question callbacks.
#pragma once
#include <string>

#include "framework/question_box.h"

namespace quob::framework::dialogs {

//! The Yes/No/Cancel question as AskYesNoCancel's box.
class DialogQuestionBox : public QuestionBox {
 public:
  Answer AskYesNoCancel(const std::string& text) override;
  //! The Yes/No box of AskYesNo with the default button given.
  Answer AskYesNo(const std::string& text, bool yes_is_default) override;
};

//! The runtime's alerts go to AlertBox and the framework's questions to AskYesNoCancel
//! (the desktop installs these; a batch run keeps its own).
void InstallMessageBoxCallbacks();

}  // namespace quob::framework::dialogs
