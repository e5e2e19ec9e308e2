// The backend that runs dialogs on the user-interface thread: a QDialog in the desktop,
// scripted answers headless.
#pragma once
#include "framework/dialogs/dialog_template.h"

namespace quob::framework::dialogs {

class EDialog;

class DialogRunner {
 public:
  virtual ~DialogRunner() = default;
  //! Shows the dialog and returns when it ended (user-interface thread).
  virtual void RunModal(EDialog& dialog, const DialogTemplate& layout) = 0;
  //! Creates the dialog's window and returns (user-interface thread).
  virtual void CreateModeless(EDialog& dialog, const DialogTemplate& layout) = 0;
  //! Destroys a modeless dialog's window (user-interface thread).
  virtual void DestroyModeless(EDialog& dialog) = 0;
};

//! Installs the runner (null: the headless scripted one).
void SetDialogRunner(DialogRunner* runner);
DialogRunner& CurrentDialogRunner();

}  // namespace quob::framework::dialogs
