// The question for the FAME server password when none is stored: a masked edit field.
#pragma once
#include <string>

#include "framework/dialogs/edialog.h"

namespace quob::services::dialogs {

//! Items: 1 OK, 2 Cancel, 3 "Password for USER on HOST", 4 the password (masked).
class FamePasswordDialog : public framework::dialogs::EDialog {
 public:
  FamePasswordDialog(std::string user, std::string host);
  ~FamePasswordDialog() override;
  void OnInit() override;
  void OnAccept() override;
  const std::string& Password() const { return password_; }

 private:
  std::string user_, host_, password_;
};

//! Registers the description "FamePasswordDialog".
void RegisterFamePasswordDescription();

//! Before a server connection: when FAMESERVER names a user and no password is stored, asks
//! for it and keeps the answer in the password store (memory only when the store has no
//! service). False when the user cancelled.
bool AskMissingFamePassword();

}  // namespace quob::services::dialogs
