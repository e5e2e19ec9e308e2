// Dialogs on Qt: modal runs owned by the current dialog window, modeless dialogs made and
// destroyed on the user-interface thread, placed by PlaceDialog.
#pragma once
#include <QWidget>
#include <map>

#include "framework/dialogs/dialog_runner.h"

namespace quob::framework::dialogs::qt {

class QtDialogHost;

class QtDialogRunner : public DialogRunner {
 public:
  void RunModal(EDialog& dialog, const DialogTemplate& layout) override;
  void CreateModeless(EDialog& dialog, const DialogTemplate& layout) override;
  void DestroyModeless(EDialog& dialog) override;

  //! The window that owns the next modal dialog (the frame until a dialog opens).
  static QWidget* CurrentDialogWindow();
  static void SetFrameWindow(QWidget* frame);
  //! Makes a window the current dialog window (another chooser's dialog); the previous one.
  static QWidget* SetCurrentDialogWindow(QWidget* window);
  //! The host of a modeless dialog, or null.
  QtDialogHost* ModelessHost(const EDialog& dialog) const;

 private:
  std::map<const EDialog*, QtDialogHost*> modeless_;
};

//! Installs the Qt runner, the dialog font's metrics and the screen's available area.
void InstallQtDialogs(QWidget* frame);
QtDialogRunner& QtRunner();

}  // namespace quob::framework::dialogs::qt
