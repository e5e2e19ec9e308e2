// The FAME server connection text ("service|host|user|password"): the settings file keeps
// it without its password, which goes to a password store; shown, the password is
// "********".
#pragma once
#include <array>
#include <optional>
#include <string>

namespace quob::services::dialogs {

//! What the dialog shows for a password.
inline constexpr const char* kMaskedPassword = "********";

//! The four parts; missing ones empty, a fifth "|" and what follows belong to the password.
std::array<std::string, 4> SplitFameConnection(const std::string& text);
std::string JoinFameConnection(const std::array<std::string, 4>& parts);

//! Where the server password is kept.
class FamePasswordStore {
 public:
  virtual ~FamePasswordStore() = default;
  virtual std::optional<std::string> Load() = 0;
  virtual void Save(const std::string& password) = 0;
};
//! Installs the store (null: one that keeps the password in memory until the program ends).
void SetFamePasswordStore(FamePasswordStore* store);
FamePasswordStore& CurrentFamePasswordStore();

//! FAMESERVER as the dialog shows it: the stored password masked.
std::string DisplayedFameServer();
//! Stores a connection text typed in the dialog: the password part goes to the store
//! (left as the mask, the stored one holds), FAMESERVER gets the rest. False when the text
//! without its password does not fit the setting (nothing changed).
bool StoreFameServer(const std::string& text);
//! The whole connection text for the reader, the stored password in it; never shown or
//! logged.
std::string FameConnectionText();

}  // namespace quob::services::dialogs
