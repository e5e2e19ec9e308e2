// The Yes/No/Cancel question as a Qt message box, and the cursor shapes as Qt's override
// cursor.
#pragma once
#include <QWidget>

#include "framework/question_box.h"

namespace quob::framework::qt {

//! A modal box captioned "Alert" with Yes (the default), No and Cancel (also Esc and the
//! close box).
class MessageQuestionBox : public QuestionBox {
 public:
  explicit MessageQuestionBox(QWidget* parent = nullptr) : parent_(parent) {}
  Answer AskYesNoCancel(const std::string& text) override;
  //! Yes and No; Esc and the close box answer No.
  Answer AskYesNo(const std::string& text, bool yes_is_default) override;

 private:
  QWidget* parent_;
};

//! Fills the cursor hook: the wait cursor becomes the application's override cursor, the
//! arrow removes it.
void InstallOverrideCursorHook();

}  // namespace quob::framework::qt
