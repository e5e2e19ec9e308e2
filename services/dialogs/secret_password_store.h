// The FAME server password in the desktop's Secret Service, under a schema of the program's
// own; where no Secret Service answers (no session bus, no service on it) nothing is stored
// and the password is kept in memory until the program ends.
#pragma once
#include <optional>
#include <string>

#include "services/dialogs/fame_connection.h"

namespace quob::services::dialogs {

class SecretServicePasswordStore : public FamePasswordStore {
 public:
  SecretServicePasswordStore() = default;
  ~SecretServicePasswordStore() override;
  SecretServicePasswordStore(const SecretServicePasswordStore&) = delete;
  SecretServicePasswordStore& operator=(const SecretServicePasswordStore&) = delete;

  std::optional<std::string> Load() override;
  //! An empty password removes the stored one.
  void Save(const std::string& password) override;
  //! Whether the Secret Service answered the last request (true before the first).
  bool UsesService() const { return service_; }

 private:
  void Forget();
  bool service_ = true;
  std::optional<std::string> memory_;  // only while the service does not answer
};

//! Installs the process's store for the FAME dialog and browser.
void InstallSecretPasswordStore();

}  // namespace quob::services::dialogs
