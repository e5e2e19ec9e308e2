// The FAME source dialog.
#include "services/dialogs/fame_doc_dialog.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "framework/choosers/file_choosers.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/errors/message_file.h"
#include "runtime/settings/settings_table.h"
#include "framework/dialogs/description_item.h"
#include "services/dialogs/fame_connection.h"

namespace quob::services::dialogs {
namespace {

namespace fd = framework::dialogs;
using fd::DescriptionItem;
// Lets the user choose a local database file or a server database and keeps the choice in the
// settings. The items are filled from the settings, and a change of mode enables the items of that
// mode alone. Validate measures the connection text by the same limit OnAccept needs to store it,
// and what the user enters reaches the settings only in OnAccept. The mode outlives the dialog in
// a global, from which the next dialog starts.
constexpr int kLocal = 3, kBrowse = 5, kFile = 6, kServerName = 7, kConnection = 9;
constexpr std::size_t kSettingLength = 511;
constexpr int kFameFileType = 103;
constexpr int kTooLong = 5110;

int g_last_mode = 0;

// Cuts a longer text to 511 characters and adds the closing zero, so the setting needs room for
// 512.
void CopySetting(char* setting, const std::string& text) {
  const std::size_t n = text.size() < kSettingLength ? text.size() : kSettingLength;
  std::memcpy(setting, text.data(), n);
  setting[n] = '\0';
}

}  // namespace

void RegisterFameDocDescription() {
  fd::DialogTemplate layout;
  layout.title = "Fame Browser Source";
  layout.width = 260;
  layout.height = 115;
  const std::uint32_t edit = fd::kStyleTabStop | fd::kStyleBorder | fd::kStyleAutoScroll;
  // From the third item on, the id is the item number used in the code plus 1000: "Browse" is 1005
  // here and kBrowse is 5. Keep the two in step when items change.
  layout.items = {
      DescriptionItem(fd::kPushButton, 1, fd::kStyleTabStop | fd::kStyleDefault, 140, 94, 50, 14, "OK"),
      DescriptionItem(fd::kPushButton, 2, fd::kStyleTabStop, 200, 94, 50, 14, "Cancel"),
      DescriptionItem(fd::kRadioButton, 1003, fd::kStyleTabStop, 10, 10, 80, 10, "Local File"),
      DescriptionItem(fd::kRadioButton, 1004, fd::kStyleTabStop, 10, 46, 80, 10, "Server File"),
      DescriptionItem(fd::kPushButton, 1005, fd::kStyleTabStop, 200, 8, 50, 14, "Browse"),
      DescriptionItem(fd::kStaticText, 1006, fd::kStyleBorder, 20, 26, 230, 12, ""),
      DescriptionItem(fd::kEditBox, 1007, edit, 20, 62, 100, 12, ""),
      DescriptionItem(fd::kStaticText, 1008, fd::kStyleCentred, 122, 64, 16, 8, "on"),
      DescriptionItem(fd::kEditBox, 1009, edit, 140, 62, 110, 12, ""),
  };
  fd::RegisterDialogTemplate("FameDocDialog", layout);
}

FameDocDialog::FameDocDialog() : EDialog(std::string("FameDocDialog"), 9) {}

void FameDocDialog::OnInit() {
  mode_ = g_last_mode;
  SetRadioGroup(kLocal, 2, mode_);
  SetItemText(kFile, runtime::Settings().fame_db_local);
  // The mask shown here comes back through StoreFameServer in OnAccept, where it means that the
  // stored password is kept.
  SetItemText(kConnection, DisplayedFameServer());
  SetItemText(kServerName, runtime::Settings().fame_db_server);
  EnableItems();
}

void FameDocDialog::EnableItems() {
  const bool local = mode_ == 0;
  EnableItem(kBrowse, local);
  EnableItem(kFile, local);
  EnableItem(kServerName, !local);
  EnableItem(kConnection, !local);
}

void FameDocDialog::ChooseLocalFile() {
  std::FILE* file = nullptr;
  const std::array<int, 1> types{kFameFileType};
  if (framework::choosers::ChooseFileShell(file, "FAME Database", types, kFameFileType, 0) < 0) return;
  // Only the path is wanted, so a file the chooser has opened is closed at once.
  if (file != nullptr) std::fclose(file);
  SetItemText(kFile, framework::choosers::CurrentFilePath());
}

bool FameDocDialog::ItemChanged(int item, int message, int /*code*/) {
  if (message != fd::kItemCommand) return true;
  if (item == kLocal || item == kLocal + 1) {
    // Item 3 gives mode 0 (local) and item 4 mode 1 (server).
    mode_ = item - kLocal;
    SetRadioGroup(kLocal, 2, mode_);
  } else if (item == kBrowse) {
    ChooseLocalFile();
  }
  EnableItems();
  return true;
}

bool FameDocDialog::Validate() {
  // The connection text is not stored in local mode, so its length must not keep the dialog open.
  if (mode_ == 0) return true;
  // Read without a length limit, so that a text that is too long is measured whole and not cut to
  // fit.
  auto parts = SplitFameConnection(GetItemString(kConnection, std::string::npos));
  // The password does not go into the setting and so does not count: 520 characters with a
  // password of 20 leave 500, which fits.
  parts[3].clear();
  if (JoinFameConnection(parts).size() <= kSettingLength) return true;
  char format[runtime::kMessageTextLength + 1];
  char text[runtime::kMessageTextLength + 32];
  runtime::GetMessageText(kTooLong, format, sizeof format);
  std::snprintf(text, sizeof text, format, static_cast<int>(kSettingLength));
  SetItemSelection(kConnection, 0, -1);
  SetItemFocus(kConnection);
  runtime::AlertBox(text);
  return false;
}

void FameDocDialog::OnAccept() {
  g_last_mode = mode_;
  // Only the settings of the chosen mode are written; changes made to the other mode's items are
  // dropped.
  if (mode_ == 0) {
    CopySetting(runtime::Settings().fame_db_local, GetItemString(kFile, kSettingLength));
    return;
  }
  StoreFameServer(GetItemString(kConnection, std::string::npos));
  CopySetting(runtime::Settings().fame_db_server, GetItemString(kServerName, kSettingLength));
}

int LastFameSourceMode() { return g_last_mode; }

bool RunFameSetupDialog(std::string& name) {
  FameDocDialog dialog;
  if (dialog.RunModal() != 1) return false;
  // Read back from the settings that OnAccept has just written, so the name is the one kept there,
  // at most 511 characters.
  name = dialog.SourceMode() == 1 ? runtime::Settings().fame_db_server : runtime::Settings().fame_db_local;
  return true;
}

}  // namespace quob::services::dialogs
