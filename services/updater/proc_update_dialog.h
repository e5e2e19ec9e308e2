// "Update Procedures...": the list of offered procedure files, the dialog that picks them
// and the target folder, and their download.
#pragma once
#include <string>
#include <vector>

#include "framework/dialogs/edialog.h"
#include "framework/selection/item_list.h"
#include "services/updater/update_list.h"

namespace quob::services::updater {

//! The offered files as the dialog's list: one line per record, in the list's order.
class ProcedureSelectList : public framework::selection::EList {
 public:
  explicit ProcedureSelectList(std::vector<ProcedureRecord> records);
  static const char* HeaderText() { return "Name\tDescription"; }
  //! "short\tdescription" and the line's selected state; false past the last line.
  bool GetLine(std::int64_t i, std::string& text, bool& selected) const;
  //! Downloads the selected lines' files into the folder, in list order; nothing when no
  //! line is selected. Answers the number of files written.
  int DownloadSelected(const std::string& folder);
  const std::vector<ProcedureRecord>& Records() const { return records_; }

 private:
  std::vector<ProcedureRecord> records_;
};

//! Items: 1 "Update", 2 "Exit", 4 the list, 6 the target folder (the procedure folders).
class ProcUpdaterClass : public framework::dialogs::EDialog {
 public:
  explicit ProcUpdaterClass(ProcedureSelectList& list);
  void OnInit() override;
  void OnAccept() override;  //!< "Update": downloads into the chosen folder
  bool HelpTopic(int& id, std::string& name) override;
  ProcedureSelectList& List() { return list_; }

 private:
  ProcedureSelectList& list_;
};

//! Registers the description "ProcUpdateDialog".
void RegisterProcUpdateDescription();

//! What the updater opens of the windows above the services.
struct UpdaterHooks {
  void (*run_preferences)() = nullptr;  //!< the preferences dialog
};
UpdaterHooks& GetUpdaterHooks();

//! The whole exchange: the list from the maker's server, the dialog, the downloads.
void RunProcUpdaterDialog();

}  // namespace quob::services::updater
