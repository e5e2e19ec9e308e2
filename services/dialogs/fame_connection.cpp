// The FAME server connection text and its password store.
#include "services/dialogs/fame_connection.h"

#include <cstring>

#include "runtime/settings/settings_table.h"

namespace quob::services::dialogs {
namespace {

// Splits and joins the connection text and keeps its password apart from the setting. The two
// functions that read the setting first move out a password still found there, then fill the
// fourth part with the mask or the stored password. This class is the store used while no other is
// installed.
class SessionPasswordStore : public FamePasswordStore {
 public:
  std::optional<std::string> Load() override { return password_; }
  void Save(const std::string& password) override { password_ = password; }

 private:
  std::optional<std::string> password_;
};

// Not owned and never deleted here: an installed store must live until it is replaced.
FamePasswordStore* g_store = nullptr;

}  // namespace

// A password left in the setting by an earlier version moves to the store.
static void MovePasswordOutOfSetting() {
  const std::string stored = runtime::Settings().fame_server;
  if (!SplitFameConnection(stored)[3].empty()) StoreFameServer(stored);
}

std::array<std::string, 4> SplitFameConnection(const std::string& text) {
  std::array<std::string, 4> parts;
  std::size_t start = 0;
  // Only three bars separate: "s|h|u|p|q" has the password "p|q", and "s|h" leaves the last two
  // parts empty.
  for (std::size_t k = 0; k < 3; ++k) {
    const std::size_t bar = text.find('|', start);
    if (bar == std::string::npos) {
      parts[k] = text.substr(start);
      return parts;
    }
    parts[k] = text.substr(start, bar - start);
    start = bar + 1;
  }
  parts[3] = text.substr(start);
  return parts;
}

// The three bars are written even for empty parts, so "s|h" split and joined again becomes
// "s|h||".
std::string JoinFameConnection(const std::array<std::string, 4>& parts) {
  return parts[0] + "|" + parts[1] + "|" + parts[2] + "|" + parts[3];
}

void SetFamePasswordStore(FamePasswordStore* store) { g_store = store; }

FamePasswordStore& CurrentFamePasswordStore() {
  static SessionPasswordStore session;
  return g_store != nullptr ? *g_store : session;
}

std::string DisplayedFameServer() {
  MovePasswordOutOfSetting();
  const std::string stored = runtime::Settings().fame_server;
  if (stored.empty()) return stored;
  auto parts = SplitFameConnection(stored);
  const auto password = CurrentFamePasswordStore().Load();
  parts[3] = password.has_value() && !password->empty() ? kMaskedPassword : "";
  return JoinFameConnection(parts);
}

bool StoreFameServer(const std::string& text) {
  auto parts = SplitFameConnection(text);
  const std::string password = parts[3];
  parts[3].clear();
  // Joining would turn an empty text into "|||", which the readers would no longer take for an
  // empty setting.
  const std::string kept = text.empty() ? std::string() : JoinFameConnection(parts);
  char* setting = runtime::Settings().fame_server;
  // Tested before both writes, so a refused text changes neither the setting nor the store.
  if (kept.size() > 511) return false;
  std::memcpy(setting, kept.data(), kept.size());
  setting[kept.size()] = '\0';
  // An emptied password field is saved and so replaces the stored password; only the mask is
  // passed over.
  if (password != kMaskedPassword) CurrentFamePasswordStore().Save(password);
  return true;
}

std::string FameConnectionText() {
  MovePasswordOutOfSetting();
  const std::string stored = runtime::Settings().fame_server;
  if (stored.empty()) return stored;
  auto parts = SplitFameConnection(stored);
  parts[3] = CurrentFamePasswordStore().Load().value_or("");
  return JoinFameConnection(parts);
}

}  // namespace quob::services::dialogs
