// The menu commands of the wizards and the descriptions of their dialogs.
#pragma once

namespace quob::wizards {

//! "QUOBFileDialog" and the data windows' dialogs the wizards run.
void RegisterWizardDescriptions();
//! Runs the wizard of a command through its launcher (10401 calendar, 10402 native data,
//! 10403 other formats, 10503 linear regressions); false for a command without one.
bool RunWizardCommand(int command);
//! Whether a command's wizard is built (RunWizardCommand runs it).
bool WizardBuilt(int command);

}  // namespace quob::wizards
