// The headless dialog runner: each modal run plays the next script against a host in
// memory; a run without a script, or a script that leaves the dialog open, cancels.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "framework/dialogs/dialog_runner.h"
#include "framework/dialogs/memory_dialog_host.h"

namespace quob::framework::dialogs {

class ScriptedDialogRunner : public DialogRunner {
 public:
  using Script = std::function<void(EDialog&, MemoryDialogHost&)>;
  void RunModal(EDialog& dialog, const DialogTemplate& layout) override;
  void CreateModeless(EDialog& dialog, const DialogTemplate& layout) override;
  void DestroyModeless(EDialog& dialog) override;

  //! A script that presses item (1 OK, 2 Cancel, ...) as the user would.
  static Script Press(int item);
  //! A script that types texts into items, then presses OK.
  static Script TypeAndAccept(std::vector<std::pair<int, std::string>> texts);

  std::deque<Script> scripts;       //!< one per modal run, in order
  std::vector<std::string> titles;  //!< titles of the dialogs run
  std::vector<std::string> texts;   //!< every item text of each dialog run, joined by '\n'

 private:
  struct Modeless {
    EDialog* dialog;
    MemoryDialogHost host;
  };
  std::vector<Modeless> modeless_;
};

//! Presses an item of a running dialog: OK, Cancel or a notification.
bool PressItem(EDialog& dialog, int item);

}  // namespace quob::framework::dialogs
