/*
 * Ties each menu command number to the function that runs its wizard. One table serves both
 * lookups, so a row added there makes a command runnable and reported as built at once; the dialog
 * descriptions are registered by a separate call.
 */
#include "wizards/wizard_commands.h"

#include <iterator>

#include "datawindows/dialogs/import_dialog.h"
#include "datawindows/dialogs/series_name_dialog.h"
#include "datawindows/dialogs/start_date_dialog.h"
#include "wizards/calendar_wizard.h"
#include "wizards/data_wizard.h"
#include "wizards/depvar_dialog.h"
#include "wizards/native_data_wizard.h"
#include "wizards/pick_lags_dialog.h"
#include "wizards/regression_dialog.h"
#include "wizards/regressors_dialog.h"

namespace quob::wizards {
namespace {

struct Launcher {
  int command;
  // A plain function pointer: the captureless lambdas in the table convert to it and fix the
  // argument a wizard is started with.
  void (*run)();
};

// The built wizards by menu command; each later wizard adds its row.
constexpr Launcher kLaunchers[] = {
    {10401, [] { RunCalendarWizard(); }},
    {10402, [] { RunQUOBDataWizard(false); }},
    {10403, [] { RunDataImportWizard(false); }},
    {10503, RunRegressionDialog},
};

}  // namespace

void RegisterWizardDescriptions() {
  RegisterQUOBFileDescription();
  RegisterDepvarDescription();
  RegisterRegressorsDescription();
  RegisterPickLagsDescription();
  RegisterRegressionDescription();
  datawindows::RegisterStartDateDescription();
  datawindows::RegisterGetNameDescription();
  datawindows::RegisterImportDescription();
}

bool RunWizardCommand(int command) {
  for (const Launcher& launcher : kLaunchers) {
    if (launcher.command != command) continue;
    // The launcher returns nothing, so the true below says that a row was found, not how the
    // wizard ended.
    launcher.run();
    return true;
  }
  return false;
}

bool WizardBuilt(int command) {
  for (const Launcher& launcher : kLaunchers)
    if (launcher.command == command) return true;
  return false;
}

}  // namespace quob::wizards
