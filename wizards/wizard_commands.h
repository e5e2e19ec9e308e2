// The menu commands of the wizards and the descriptions of their dialogs.
#pragma once

namespace quob::wizards {

//! "QUOBFileDialog" and the data windows' dialogs the wizards run.
void RegisterWizardDescriptions();
//! Runs the wizard of a command (10401 calendar, 10402 native data, 10403 other formats);
//! false for other commands.
bool RunWizardCommand(int command);

}  // namespace quob::wizards
