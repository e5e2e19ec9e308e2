// The bases of the wizards of a dependent variable and a regressor list, and of the GARCH
// wizards: the regressor fields (read, written, picked in "Select Regressors") and the start
// from the last regression.
#pragma once
#include "wizards/regress_item_list.h"
#include "wizards/wizard_dialog.h"

namespace quob::wizards {

//! The dependent-variable combo box of every regression-type wizard.
inline constexpr int kDependentVariableItem = 5;

class RegressionWizardDialogClass : public WizardDialogClass {
 public:
  using WizardDialogClass::WizardDialogClass;

  //! The field's text parsed into the list; on a fault the caret goes to its position.
  bool ReadRegressorField(int item, RegressItemList& list);
  //! The group texts, each followed by one blank, into the field.
  void WriteRegressorField(int item, const RegressItemList& list);
  //! The "..." button: the field read, "Select Regressors" run on the list and, after OK,
  //! the list written back; answers whether the field changed.
  bool PickRegressorsForField(int item, RegressItemList& list);
  //! The last regression's regressors into the list and its dependent variable chosen in
  //! item 5, when a last regression can make an equation.
  void LoadLastRegression(RegressItemList& list);
};

class GARCHDialogClass : public RegressionWizardDialogClass {
 public:
  using RegressionWizardDialogClass::RegressionWizardDialogClass;
};

}  // namespace quob::wizards
