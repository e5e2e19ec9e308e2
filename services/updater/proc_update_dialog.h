// "Update Procedures...": the list of offered procedure files, the dialog that picks them
// and the target folder, and their download.
#pragma once
#include <string>
#include <vector>

#include "framework/dialogs/edialog.h"
#include "framework/lists/dialog_select_list.h"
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

//! The dialog's scrolling list over the offered files: the name and the description in
//! columns of 18 and 80 characters under a header band, several lines selectable.
class ProcedureListControl : public framework::lists::DialogSelectList {
 public:
  explicit ProcedureListControl(ProcedureSelectList& list);
  void GetLineText(std::uint64_t key, char* buffer) override;
  void GetHeaderText(char* buffer) const override;
  int HeaderHeight() const override { return line_height; }

 private:
  ProcedureSelectList& list_;
};

//! Items: 1 "Update", 2 "Exit", 4 the list, 6 the target folder (the procedure folders).
class ProcUpdaterClass : public framework::dialogs::EDialog {
 public:
  explicit ProcUpdaterClass(ProcedureSelectList& list);
  void OnInit() override;  //!< the list in item 4, the folders in item 6 (the first chosen)
  void OnAccept() override;  //!< "Update": downloads into the chosen folder
  bool HelpTopic(int& id, std::string& name) override;
  ProcedureSelectList& List() { return list_; }
  ProcedureListControl& Control() { return control_; }

 private:
  ProcedureSelectList& list_;
  ProcedureListControl control_;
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
