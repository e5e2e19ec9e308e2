// "Edit Series" ("EditSeriesDialog"): the name of a series of the DEDIT file to edit,
// typed or picked from the list of its series.
#pragma once
#include <string>

#include "datafiles/dedit/dedit_edit_document.h"
#include "framework/dialogs/edialog.h"
#include "framework/lists/dialog_select_list.h"

namespace quob::datawindows {

inline constexpr const char* kEditSeriesDialog = "EditSeriesDialog";

//! Registers the description "EditSeriesDialog".
void RegisterEditSeriesDescription();

//! The DEDIT file's series that are not deleted, as the list's lines; item k has key k + 1.
class DeditNameSelectList : public framework::lists::DialogSelectList {
 public:
  explicit DeditNameSelectList(const datafiles::Dedit& dedit);
  void GetLineText(std::uint64_t key, char* buffer) override;
  //! The name of a key; "" for none.
  std::string NameOf(std::uint64_t key) const;

 private:
  datafiles::DeditSeriesList names_;
};

//! Items: 1 OK, 2 Cancel, 3 the caption, 4 the name, 5 the list. A pick in the list
//! becomes the name; a double click accepts it.
class EditSeriesDialogClass : public framework::dialogs::EDialog {
 public:
  explicit EditSeriesDialogClass(const datafiles::Dedit& dedit);
  void OnInit() override;
  bool ItemChanged(int item, int message, int code) override;
  bool Validate() override;
  //! After OK: the name, upper-cased.
  const std::string& Name() const { return name_; }
  DeditNameSelectList& List() { return list_; }

 private:
  DeditNameSelectList list_;
  std::string name_;
};

//! Runs the dialog over the DEDIT file; true with the chosen name after OK.
bool RunEditSeriesDialog(const datafiles::Dedit& dedit, std::string& name);

}  // namespace quob::datawindows
