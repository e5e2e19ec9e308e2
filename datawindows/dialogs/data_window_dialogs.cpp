/*
 * Registers seven dialog descriptions by calling each dialog's own function. Edit Series is not
 * among them, as its run function registers it, and some run functions register theirs again, so a
 * name can be registered more than once.
 */
#include "datawindows/dialogs/data_window_dialogs.h"

#include "datawindows/dialogs/contents_dialog.h"
#include "datawindows/dialogs/data_import_dialog.h"
#include "datawindows/dialogs/import_dialog.h"
#include "datawindows/dialogs/import_yes_no.h"
#include "datawindows/dialogs/rename_dialog.h"
#include "datawindows/dialogs/series_name_dialog.h"
#include "datawindows/dialogs/start_date_dialog.h"

namespace quob::datawindows {

void RegisterDataWindowDialogs() {
  RegisterStartDateDescription();
  RegisterRenameDescription();
  RegisterContentsDescription();
  RegisterGetNameDescription();
  RegisterImportDescription();
  RegisterImportYesNoDescription();
  RegisterDataImportDescription();
}

}  // namespace quob::datawindows
