// The wizards in the program: the input window they write into, the "Paste AND Execute"
// setting, their menu commands and the data wizards of the new-program wizard.
#pragma once

namespace quob::app {


//! Installs the wizards' input window (the program window used for input), the setting of
//! the application, the dialog descriptions and the project window's wizard answers.
void InstallWizardServices();
//! The wizard commands (10401 to 10403): run when an input window exists and no run is
//! pending; true when the command is one of them.
bool DoWizardCommand(int command);

}  // namespace quob::app
