#include "wizards/wizard_commands.h"

#include "datawindows/dialogs/import_dialog.h"
#include "datawindows/dialogs/series_name_dialog.h"
#include "datawindows/dialogs/start_date_dialog.h"
#include "wizards/calendar_wizard.h"
#include "wizards/data_wizard.h"
#include "wizards/depvar_dialog.h"
#include "wizards/native_data_wizard.h"

namespace quob::wizards {

void RegisterWizardDescriptions() {
  RegisterQUOBFileDescription();
  RegisterDepvarDescription();
  datawindows::RegisterStartDateDescription();
  datawindows::RegisterGetNameDescription();
  datawindows::RegisterImportDescription();
}

bool RunWizardCommand(int command) {
  switch (command) {
    case 10401: RunCalendarWizard(); return true;
    case 10402: RunQUOBDataWizard(false); return true;
    case 10403: RunDataImportWizard(false); return true;
    default: return false;
  }
}

}  // namespace quob::wizards
