// The bases of the wizards of a dependent variable and a regressor list, and of the GARCH
// wizards: they add no operations of their own to the shared wizard dialog.
#pragma once
#include "wizards/wizard_dialog.h"

namespace quob::wizards {

class RegressionWizardDialogClass : public WizardDialogClass {
 public:
  using WizardDialogClass::WizardDialogClass;
};

class GARCHDialogClass : public RegressionWizardDialogClass {
 public:
  using RegressionWizardDialogClass::RegressionWizardDialogClass;
};

}  // namespace quob::wizards
