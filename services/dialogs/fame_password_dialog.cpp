// The FAME server password question.
#include "services/dialogs/fame_password_dialog.h"

#include <algorithm>

#include "framework/dialogs/description_item.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "runtime/settings/settings_table.h"
#include "services/dialogs/fame_connection.h"

namespace quob::services::dialogs {

namespace {
namespace fd = framework::dialogs;
using fd::DescriptionItem;
// Asks for the server password when the connection names a user and the store has no password for
// it. The answer goes straight to the current store and not into the setting. A true result means
// the caller can go on, even when there is no user or the answer was empty.
constexpr int kPrompt = 3, kPassword = 4;
constexpr std::size_t kPasswordLength = 255;
}  // namespace

void RegisterFamePasswordDescription() {
  fd::DialogTemplate layout;
  layout.title = "FAME Server Password";
  layout.width = 220;
  layout.height = 70;
  layout.items = {
      DescriptionItem(fd::kPushButton, 1, fd::kStyleTabStop | fd::kStyleDefault, 100, 50, 50, 14, "OK"),
      DescriptionItem(fd::kPushButton, 2, fd::kStyleTabStop, 160, 50, 50, 14, "Cancel"),
      DescriptionItem(fd::kStaticText, 1003, 0, 10, 8, 200, 10, ""),
      DescriptionItem(fd::kEditBox, 1004, fd::kStyleTabStop | fd::kStyleBorder | fd::kStyleAutoScroll | fd::kStyleMasked,
                      10, 24, 200, 12, ""),
  };
  fd::RegisterDialogTemplate("FamePasswordDialog", layout);
}

FamePasswordDialog::FamePasswordDialog(std::string user, std::string host)
    : EDialog(std::string("FamePasswordDialog"), 4), user_(std::move(user)), host_(std::move(host)) {}

// Overwrites the characters before the string gives up its memory.
FamePasswordDialog::~FamePasswordDialog() { std::fill(password_.begin(), password_.end(), '\0'); }

void FamePasswordDialog::OnInit() {
  SetItemText(kPrompt, "Password for " + user_ + " on " + host_);
  SetItemFocus(kPassword);
}

void FamePasswordDialog::OnAccept() { password_ = GetItemString(kPassword, kPasswordLength); }

bool AskMissingFamePassword() {
  const auto parts = SplitFameConnection(runtime::Settings().fame_server);
  if (parts[2].empty()) return true;  // no user: nothing to ask
  const auto stored = CurrentFamePasswordStore().Load();
  // An empty stored password counts as none, so after an empty answer the question comes again
  // next time.
  if (stored.has_value() && !stored->empty()) return true;
  // The parts are service, host, user and password, so "s|h|u|" asks "Password for u on h".
  FamePasswordDialog dialog(parts[2], parts[1]);
  // On Cancel the store is left as it was.
  if (dialog.RunModal() != 1) return false;
  CurrentFamePasswordStore().Save(dialog.Password());
  return true;
}

}  // namespace quob::services::dialogs
