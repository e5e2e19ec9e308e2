// The OECD MEI download's dialog.
#include "services/dialogs/oecd_dialog.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "framework/choosers/file_choosers.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "runtime/application_hooks.h"
#include "runtime/settings/settings_table.h"
#include "framework/dialogs/description_item.h"
#include "services/oecd_download.h"
#include "services/oecd_download_hooks.h"

namespace quob::services::dialogs {
namespace {

namespace fd = framework::dialogs;
using fd::DescriptionItem;
// Asks for the output folder and starts the download. RunOECDDialog turns the request down while a
// download is still running, then runs the dialog modally. OnInit fills the folder field from the
// oecd_directory setting, Validate checks what the field holds on OK, and OnAccept writes it back
// to the setting before StartOECDDownload is called. The template must be registered under the
// name that the constructor passes.
constexpr int kFolder = 4, kBrowse = 5;
// Leaves one byte of the 512-byte setting for the terminating zero.
constexpr std::size_t kSettingLength = 511;

// A folder that the setting can hold whole and that exists.
bool IsFolder(const std::string& path) {
  // With an error code, is_directory answers false on a file system error instead of throwing.
  std::error_code error;
  return !path.empty() && path.size() <= kSettingLength && std::filesystem::is_directory(path, error);
}

}  // namespace

void RegisterOECDDialogDescription() {
  fd::DialogTemplate layout;
  layout.title = "OECD MEI Download";
  layout.width = 320;
  layout.height = 95;
  layout.items = {
      DescriptionItem(fd::kPushButton, 1, fd::kStyleTabStop | fd::kStyleDefault, 200, 72, 50, 14, "OK"),
      DescriptionItem(fd::kPushButton, 2, fd::kStyleTabStop, 260, 72, 50, 14, "Cancel"),
      DescriptionItem(fd::kStaticText, 1003, 0, 10, 12, 60, 8, "To Directory"),
      DescriptionItem(fd::kEditBox, 1004, fd::kStyleTabStop | fd::kStyleBorder | fd::kStyleAutoScroll, 72, 10, 178,
                      12, ""),
      DescriptionItem(fd::kPushButton, 1005, fd::kStyleTabStop, 260, 9, 50, 14, "Browse"),
      DescriptionItem(fd::kStaticText, 1006, 0, 10, 36, 300, 20,
                      "Note that this can take 20-40 minutes depending upon your Internet connection"),
  };
  fd::RegisterDialogTemplate("OECDDialog", layout);
}

OECDDialog::OECDDialog() : EDialog(std::string("OECDDialog"), 6) {}

void OECDDialog::OnInit() {
  SetItemText(kFolder, runtime::Settings().oecd_directory);
  SetItemFocus(kFolder);
}

bool OECDDialog::ItemChanged(int item, int message, int /*code*/) {
  if (item == kBrowse && message == fd::kItemCommand) {
    std::string folder = GetItemString(kFolder, kSettingLength);
    // The folder variable takes the field's text in and brings the choice out; a cancelled chooser
    // leaves the field as it was.
    if (framework::choosers::ChooseFolder(folder)) SetItemText(kFolder, folder);
  }
  return true;
}

bool OECDDialog::Validate() {
  // Reads the text at full length, so that a path of 600 characters is refused rather than cut to
  // 511 and checked as a different folder.
  if (IsFolder(GetItemString(kFolder, std::string::npos))) return true;
  SetItemSelection(kFolder, 0, -1);
  SetItemFocus(kFolder);
  runtime::AlertBox("Please provide a valid directory/folder");
  return false;
}

void OECDDialog::OnAccept() {
  // Validate refused a folder longer than the setting holds.
  const std::string folder = GetItemString(kFolder, kSettingLength);
  char* setting = runtime::Settings().oecd_directory;
  // The copy brings no terminator, so the next line writes it, at index 511 for the longest
  // folder.
  std::memcpy(setting, folder.data(), folder.size());
  setting[folder.size()] = '\0';
}

bool OECDDialog::HelpTopic(int& id, std::string& name) {
  id = 13080;
  name = "oecddownload";
  return true;
}

bool RunOECDDialog() {
  if (OECDDownloadRunning().load()) {
    GetOECDDownloadHooks().alert("Cancelled Download Isn't Cleared Yet. Please Wait");
    return false;
  }
  OECDDialog dialog;
  if (dialog.RunModal() != 1) return false;
  return StartOECDDownload() != nullptr;
}

}  // namespace quob::services::dialogs
