// The linear regression wizard (command 10503 "Linear &Regressions"): least squares, 2SLS,
// GMM, AR(1) with or without instruments, robust and stepwise regression, written as the
// LINREG, AR1, RREG or STWISE line with its regressor card (and INSTRUMENTS line).
#pragma once
#include <string>

#include "wizards/regress_item_list.h"
#include "wizards/regression_wizard_dialog.h"

namespace quob::wizards {

//! Registers the description "RegressionDialog".
void RegisterRegressionDescription();

class RegressionDialogClass : public RegressionWizardDialogClass {
 public:
  RegressionDialogClass();
  void OnInit() override;
  bool ItemChanged(int item, int message, int code) override;
  void UpdateItems() override;
  bool Validate() override;
  void OnAccept() override;
  bool HelpTopic(int& id, std::string& name) override {
    id = 2470;
    name = "dialoglinearregressionswizard";
    return true;
  }

 private:
  void ClearSettings();
  RegressItemList regressors_;
  RegressItemList instruments_;
};

//! Command 10503: runs the wizard.
void RunRegressionDialog();

}  // namespace quob::wizards
