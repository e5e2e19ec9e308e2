// The dialog that starts the OECD MEI download: the output folder (OECDDIRECTORY), a
// folder chooser, and the note on how long it takes.
#pragma once
#include <string>

#include "framework/dialogs/edialog.h"

namespace quob::services::dialogs {

//! Items: 1 OK, 2 Cancel, 3 label, 4 the folder, 5 "Browse", 6 the note.
class OECDDialog : public framework::dialogs::EDialog {
 public:
  OECDDialog();
  void OnInit() override;
  bool ItemChanged(int item, int message, int code) override;
  bool Validate() override;
  void OnAccept() override;
  bool HelpTopic(int& id, std::string& name) override;
};

//! Registers the description "OECDDialog".
void RegisterOECDDialogDescription();

//! Runs the dialog and, when accepted, starts the download thread; false when nothing
//! started (a download still running, the dialog cancelled, no thread).
bool RunOECDDialog();

}  // namespace quob::services::dialogs
