// "Select Regressors": the regressor groups of a wizard field edited against every series
// (CONSTANT included), with lags from "Set Lags".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "wizards/depvar_dialog.h"
#include "wizards/regress_item_list.h"
#include "wizards/wizard_dialog.h"

namespace quob::wizards {

//! Registers the description "RegressorsDialog".
void RegisterRegressorsDescription();

class RegressorsDialogClass : public WizardDialogClass {
 public:
  //! Edits the list in place.
  explicit RegressorsDialogClass(RegressItemList& list);
  void OnInit() override;
  bool ItemChanged(int item, int message, int code) override;
  bool HelpTopic(int& id, std::string& name) override {
    id = 2710;
    name = "dialogselectvariables";
    return true;
  }
  RegressItemSelect& Groups() { return groups_; }
  SeriesSelectList& Available() { return available_; }

 private:
  //! The selected available series, in list order.
  SeriesList SelectedSeries();
  std::vector<std::int64_t> lags_;
  RegressItemList& list_;
  RegressItemSelect groups_;
  SeriesSelectList available_;
};

}  // namespace quob::wizards
