// The procedure updater's list, dialog and command.
#include "services/updater/proc_update_dialog.h"

#include <cstdio>

#include "framework/dialogs/dialog_descriptions.h"
#include "runtime/application_hooks.h"
#include "runtime/progress_hooks.h"
#include "runtime/search_folders.h"
#include "runtime/settings/settings_table.h"
#include "runtime/units/web_address.h"
#include "runtime/units/web_page.h"
#include "framework/dialogs/description_item.h"
#include "services/updater/procedure_download.h"

namespace quob::services::updater {

namespace {

namespace fd = framework::dialogs;
using framework::dialogs::DescriptionItem;
constexpr int kList = 4;
constexpr int kFolders = 6;
// Several lines selectable; Escape is left to the dialog.
constexpr int kListMode = framework::lists::kClicksSelect | framework::lists::kEscapeToOwner;
constexpr int kVersion = 1110;

bool FolderLine(int index, void*, char* text) {
  if (index < 0 || static_cast<std::size_t>(index) >= runtime::SearchFolderCount()) return false;
  std::snprintf(text, runtime::kSearchFolderSize, "%s", runtime::SearchFolder(static_cast<std::size_t>(index)));
  return true;
}

}  // namespace

UpdaterHooks& GetUpdaterHooks() {
  static UpdaterHooks hooks;
  return hooks;
}

ProcedureSelectList::ProcedureSelectList(std::vector<ProcedureRecord> records) : records_(std::move(records)) {
  Reserve(static_cast<std::int64_t>(records_.size()), false);
  for (std::size_t i = 0; i < records_.size(); ++i) AddItem(i, true);
}

bool ProcedureSelectList::GetLine(std::int64_t i, std::string& text, bool& selected) const {
  if (i < 0 || i >= Count()) return false;
  const ProcedureRecord& record = records_[KeyAt(i)];
  text = record.short_name + "\t" + record.description;
  selected = IsSelected(i);
  return true;
}

int ProcedureSelectList::DownloadSelected(const std::string& folder) {
  if (SelectedCount() == 0) return 0;
  const std::string server = runtime::ServiceEndpoint(runtime::Settings().maker_server, "MAKERSERVER");
  runtime::ProgressBegin("Updating Procedures");
  int written = 0;
  for (std::int64_t i = 0; i < Count(); ++i) {
    if (!IsSelected(i)) continue;
    const ProcedureRecord& record = records_[KeyAt(i)];
    runtime::ProgressText(record.short_name.c_str());
    runtime::WebPage page;
    if (DownloadProcedure(page, folder, record.short_name, record.long_address, server)) ++written;
  }
  runtime::ProgressEnd();
  return written;
}

void RegisterProcUpdateDescription() {
  fd::DialogTemplate layout;
  layout.title = "Procedure Updates";
  layout.width = 330;
  layout.height = 200;
  const std::uint32_t tab = fd::kStyleTabStop;
  layout.items = {
      DescriptionItem(fd::kPushButton, 1, tab | fd::kStyleDefault, 210, 180, 50, 14, "Update"),
      DescriptionItem(fd::kPushButton, 2, tab, 270, 180, 50, 14, "Exit"),
      DescriptionItem(fd::kStaticText, 1003, 0, 10, 8, 120, 10, "Select Procedures"),
      DescriptionItem(fd::kListItem, 1004, tab | fd::kStyleBorder | fd::kStyleVScroll, 10, 20, 310, 120, ""),
      DescriptionItem(fd::kStaticText, 1005, 0, 10, 148, 120, 10, "Target Directory"),
      DescriptionItem(fd::kDropDownList, 1006, tab | fd::kStyleDropDownList | fd::kStyleVScroll, 10, 160, 310, 80,
                      ""),
  };
  fd::RegisterDialogTemplate("ProcUpdateDialog", layout);
}

ProcedureListControl::ProcedureListControl(ProcedureSelectList& list)
    : DialogSelectList(kListMode, list), list_(list) {
  tab_stops.AddTabStop('0', 18, 0);
  tab_stops.AddTabStop('0', 80, 0);
}

void ProcedureListControl::GetLineText(std::uint64_t key, char* buffer) {
  buffer[0] = '\0';
  if (key >= list_.Records().size()) return;
  const ProcedureRecord& record = list_.Records()[key];
  std::snprintf(buffer, framework::lists::kLineBufferSize, "%s\t%s", record.short_name.c_str(),
                record.description.c_str());
}

void ProcedureListControl::GetHeaderText(char* buffer) const {
  std::snprintf(buffer, framework::lists::kLineBufferSize, "%s", ProcedureSelectList::HeaderText());
}

ProcUpdaterClass::ProcUpdaterClass(ProcedureSelectList& list)
    : EDialog(std::string("ProcUpdateDialog"), 6), list_(list), control_(list) {}

void ProcUpdaterClass::OnInit() {
  AttachSelectList(kList, &control_);
  control_.Refresh();
  ResetCombo(kFolders);
  FillComboBox(kFolders, &FolderLine, nullptr);
  SetComboSelection(kFolders, 0);
}

void ProcUpdaterClass::OnAccept() {
  const int chosen = GetComboSelection(kFolders);
  if (chosen < 0 || static_cast<std::size_t>(chosen) >= runtime::SearchFolderCount()) return;
  list_.DownloadSelected(runtime::SearchFolder(static_cast<std::size_t>(chosen)));
}

bool ProcUpdaterClass::HelpTopic(int& id, std::string& name) {
  id = 11690;
  name = "dialogupdateprocedures";
  return true;
}

void RunProcUpdaterDialog() {
  if (runtime::SearchFolderCount() == 0) {
    runtime::AlertBox("No Target Procedure Directory Available\nFix This in the Directory Tab of the Preferences");
    if (GetUpdaterHooks().run_preferences != nullptr) GetUpdaterHooks().run_preferences();
    return;
  }
  const std::string server = runtime::ServiceEndpoint(runtime::Settings().maker_server, "MAKERSERVER");
  const std::string address = server + "/cgi-bin/procupdater.cgi?Version=" + std::to_string(kVersion);
  std::vector<ProcedureRecord> records;
  runtime::ProgressBegin("Checking for updates");
  {
    runtime::WebPage page;
    page.RestrictToHttps(server.rfind("https://", 0) == 0);
    if (!page.Get(address.c_str(), false)) {
      runtime::ProgressEnd();
      return;
    }
    const auto result = ParseUpdateList(reinterpret_cast<const char*>(page.Data()),
                                        static_cast<std::size_t>(page.data_length), records);
    if (result != UpdateListResult::kRead) {
      runtime::ProgressEnd();
      runtime::AlertBox("Error processing update page");
      return;
    }
  }
  runtime::ProgressEnd();
  ProcedureSelectList list(std::move(records));
  ProcUpdaterClass dialog(list);
  dialog.RunModal();
}

}  // namespace quob::services::updater
