// "Procedure Search Directories" ("SearchPathDialog"): the procedure folders as a list
// that the user adds to, removes from, edits and reorders; OK hands back the folders in
// the list's order, Cancel nothing.
#pragma once
#include <string>
#include <vector>

#include "framework/dialogs/edialog.h"
#include "framework/lists/dialog_select_list.h"
#include "framework/selection/item_list.h"

namespace quob::app {

inline constexpr const char* kSearchPathDialog = "SearchPathDialog";

//! The folders as the list's lines: each item's key is the index of its folder.
class SearchPathSelectList : public framework::lists::DialogSelectList {
 public:
  explicit SearchPathSelectList(std::vector<std::string> folders);
  void GetLineText(std::uint64_t key, char* buffer) override;
  void Append(const std::string& folder);
  //! The folder of a key (the list's items keep their keys when they move).
  std::string& FolderOf(std::uint64_t key) { return folders_[key]; }
  //! The folders in the list's order.
  std::vector<std::string> InOrder() const;

 private:
  std::vector<std::string> folders_;
};

//! Items: 1 OK, 2 Cancel, 3 the caption, 4 the list, 5 "Add", 6 "Remove", 7 "Edit",
//! 8 "Move Up", 9 "Move Down".
class SearchPathClass : public framework::dialogs::EDialog {
 public:
  explicit SearchPathClass(std::vector<std::string> folders);
  void OnInit() override;
  bool ItemChanged(int item, int message, int code) override;
  void OnAccept() override;
  //! After OK: the folders in the list's order.
  const std::vector<std::string>& Folders() const { return folders_; }
  SearchPathSelectList& List() { return list_; }

 private:
  void Changed();
  SearchPathSelectList list_;
  std::vector<std::string> folders_;
};

//! Registers the description "SearchPathDialog".
void RegisterSearchPathDescription();

}  // namespace quob::app
