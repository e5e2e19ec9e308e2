// The dialog that chooses the FAME database a browser lists: a local file, or a database
// on a FAME server with its connection text.
#pragma once
#include "framework/dialogs/edialog.h"

namespace quob::services::dialogs {

//! Items: 1 OK, 2 Cancel, 3 "Local File", 4 "Server File", 5 "Browse", 6 the local file,
//! 7 the database on the server, 8 "on", 9 the connection text (its password masked).
class FameDocDialog : public framework::dialogs::EDialog {
 public:
  FameDocDialog();
  void OnInit() override;
  bool ItemChanged(int item, int message, int code) override;
  //! Refuses a connection text the setting cannot hold (error 5110).
  bool Validate() override;
  void OnAccept() override;
  int SourceMode() const { return mode_; }

 private:
  void EnableItems();
  void ChooseLocalFile();
  int mode_ = 0;
};

//! Registers the description "FameDocDialog".
void RegisterFameDocDescription();

//! The source mode of the last accepted dialog: 0 local, 1 server.
int LastFameSourceMode();
//! Runs the dialog; on OK the FAME database name in use (FAMEDBSERVER in server mode,
//! FAMEDBLOCAL in local mode) is in name. False when cancelled.
bool RunFameSetupDialog(std::string& name);

}  // namespace quob::services::dialogs
