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
  //! The question with Yes and No only (Esc and the close box answer No), the default
  //! button as given; by default asked as the three-button question.
  virtual Answer AskYesNo(const std::string& text, bool /*yes_is_default*/) { return AskYesNoCancel(text); }
};

//! Installs the box the questions go to (null: none, every question answers Cancel).
void SetQuestionBox(QuestionBox* box);
//! Asks through the installed box; Cancel when none is installed, so that nothing is lost.
Answer AskYesNoCancel(const std::string& text);
//! Asks Yes or No through the installed box; No when none is installed.
Answer AskYesOrNo(const std::string& text, bool yes_is_default);

}  // namespace quob::framework
