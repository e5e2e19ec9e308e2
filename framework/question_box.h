// The Yes/No/Cancel question the desktop asks, behind an interface so that a run without
// a display answers from a script.
#pragma once
#include <string>

namespace quob::framework {

enum class Answer { kYes, kNo, kCancel };

//! Asks the user a question with the buttons Yes, No and Cancel.
class QuestionBox {
 public:
  virtual ~QuestionBox() = default;
  //! Shows the text and waits for a button.
  virtual Answer AskYesNoCancel(const std::string& text) = 0;
};

//! Installs the box the questions go to (null: none, every question answers Cancel).
void SetQuestionBox(QuestionBox* box);
//! Asks through the installed box; Cancel when none is installed, so that nothing is lost.
Answer AskYesNoCancel(const std::string& text);

}  // namespace quob::framework
