// The closing, save prompt, busy state and cursor of the document base.
#include "framework/document.h"

#include "framework/application.h"
#include "framework/cursor_hook.h"
#include "framework/question_box.h"

namespace quob::framework {

bool EDocument::CloseRequest() {
  BeforeClose();
  BeforeDestroy();
  return true;
}

bool EDocument::CloseWithPrompt(bool ask) {
  if (ask) {
    // The title is cut so that the question stays within 256 bytes.
    const std::string question = title.substr(0, 200) + "\nSave Changes Before Close?";
    switch (AskYesNoCancel(question)) {
      case Answer::kCancel:
        return false;
      case Answer::kYes:
        if (!Save()) return false;
        break;
      case Answer::kNo:
        DiscardChanges();
        break;
    }
  } else {
    DiscardChanges();
  }
  BeforeClose();
  BeforeDestroy();
  return true;
}

bool EDocument::IsBusy() const {
  const EApplication* app = EApplication::Current();
  return app && app->running.load() && !app->modal_while_running.load();
}

void EDocument::UpdateCursor() {
  if (IsBusy())
    WaitCursor();
  else
    ArrowCursor();
}

void EDocument::ArrowCursor() {
  if (EApplication* app = EApplication::Current()) app->busy_cursor = false;
  ShowCursorShape(CursorShape::kArrow);
}

void EDocument::WaitCursor() {
  if (EApplication* app = EApplication::Current()) app->busy_cursor = true;
  ShowCursorShape(CursorShape::kWait);
}

}  // namespace quob::framework
