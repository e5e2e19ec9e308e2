// "Select Variables": the ordered list of series of a wizard's field edited against the
// workspace's series (add, remove, move up and down).
#pragma once
#include <cstdint>
#include <string>

#include "framework/dialogs/edialog.h"
#include "framework/lists/dialog_select_list.h"
#include "wizards/wizard_dialog.h"

namespace quob::wizards {

//! Registers the description "DepvarDialog".
void RegisterDepvarDescription();

//! Series as the lines of a dialog list (the keys are the series); several rows selectable.
class SeriesSelectList : public framework::lists::DialogSelectList {
 public:
  SeriesSelectList();
  void GetLineText(std::uint64_t key, char* buffer) override;
  void Fill(const SeriesList& series);
  SeriesList Series() const;
};

class DepvarDialogClass : public framework::dialogs::EDialog {
 public:
  //! Edits the list in place.
  explicit DepvarDialogClass(SeriesList& list);
  void OnInit() override;
  bool ItemChanged(int item, int message, int code) override;
  bool HelpTopic(int& id, std::string& name) override {
    id = 2710;
    name = "dialogselectvariables";
    return true;
  }
  SeriesSelectList& Variables() { return variables_; }
  SeriesSelectList& Available() { return available_; }

 private:
  void Changed();
  SeriesList& list_;
  SeriesSelectList variables_;
  SeriesSelectList available_;
};

}  // namespace quob::wizards
