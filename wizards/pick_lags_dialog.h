// "Set Lags": the lags to add for the series chosen in "Select Regressors".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/dialogs/edialog.h"

namespace quob::wizards {

//! Registers the description "PickLagsDialog".
void RegisterPickLagsDescription();

//! Reads a lag field with the lag grammar into values (kLagTo for each TO); on a fault the
//! message is shown, the caret put at the faulty token and the field focused.
bool ReadLagItem(framework::dialogs::EDialog& dialog, int item, std::vector<std::int64_t>& values);

class PickLagsDialogClass : public framework::dialogs::EDialog {
 public:
  //! label: the series name or "Selected Series"; lags gets the parsed list after OK.
  PickLagsDialogClass(std::string label, std::vector<std::int64_t>& lags);
  void OnInit() override;
  bool Validate() override;

 private:
  std::string label_;
  std::vector<std::int64_t>& lags_;
};

}  // namespace quob::wizards
