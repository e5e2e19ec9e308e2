// The question box and the cursor hook on Qt.
#include "framework/qt/message_question_box.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>

#include "framework/cursor_hook.h"
#include "framework/dialogs/qt/dialog_title_bar.h"
#include "framework/qt/qt_text.h"

namespace quob::framework::qt {

// Blocks in the box's own event loop until the user answers. The box lives on the stack, so it is
// gone when the answer is returned.
Answer MessageQuestionBox::AskYesNoCancel(const std::string& text) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Alert"), ToQString(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
  dialogs::qt::UseDialogTitleBar(box);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return Answer::kYes;
    case QMessageBox::No:
      return Answer::kNo;
    // Cancel, Esc and the close box all arrive here, so anything but an explicit Yes or No counts
    // as Cancel.
    default:
      return Answer::kCancel;
  }
}

Answer MessageQuestionBox::AskYesNo(const std::string& text, bool yes_is_default) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Alert"), ToQString(text), QMessageBox::Yes | QMessageBox::No,
                  parent_);
  dialogs::qt::UseDialogTitleBar(box);
  // The flag moves only the button that Enter presses; Esc stays on No, so dismissing the box
  // never counts as consent.
  box.setDefaultButton(yes_is_default ? QMessageBox::Yes : QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes ? Answer::kYes : Answer::kNo;
}

void InstallOverrideCursorHook() {
  SetCursorHook([](CursorShape shape) {
    // The hook pushes one override at most and removes only its own.
    static bool waiting = false;
    // A repeated kWait pushes nothing while waiting is true, so a single kArrow is enough to bring
    // the normal cursor back.
    if (shape == CursorShape::kWait && !waiting) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    if (shape == CursorShape::kArrow && waiting) QApplication::restoreOverrideCursor();
    waiting = shape == CursorShape::kWait;
  });
}

}  // namespace quob::framework::qt
