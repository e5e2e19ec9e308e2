/*
 * Passes control between a series list and whatever editor function is installed in one
 * process-wide pointer. A key, a read-only flag and an observation go out through that pointer,
 * and the edited series comes back as one undo step. Until an opener is installed, OpenItem and
 * NewSeries answer false, while the value find still selects its line and answers true.
 */
#include "datawindows/series_editor_glue.h"

#include "datawindows/data_document.h"
#include "datawindows/dialogs/rename_dialog.h"
#include "datawindows/series_list_commands.h"
#include "framework/documents/table_document.h"

namespace quob::datawindows {
namespace {

SeriesEditorOpener g_opener = nullptr;

}  // namespace

void SetSeriesEditorOpener(SeriesEditorOpener opener) { g_opener = opener; }

bool OpenItem(EDataDocument& list, std::int64_t line) {
  if (g_opener == nullptr || line < 0 || line >= list.ShownCount()) return false;
  return g_opener(list, list.KeyAt(line), list.IsReadOnly(), 0);
}

bool NewSeries(EDataDocument& list) {
  if (g_opener == nullptr || list.IsReadOnly()) return false;
  return g_opener(list, -1, false, 0);
}

bool FindValueCommand(EDataDocument& list) {
  double value = 0;
  if (!framework::documents::RunValueFindDialog(value)) return false;
  std::int64_t observation = 0;
  const std::int64_t key = FindValue(list, value, observation);
  if (key < 0) return false;
  if (g_opener != nullptr) g_opener(list, key, true, observation);
  return true;
}

bool SaveEditedSeries(EDataDocument& list, std::int64_t key, const runtime::ECalendar& calendar,
                      std::int64_t first_entry, std::int64_t last_entry, const double* values) {
  if (list.IsReadOnly()) return false;
  SeriesListItem record;
  if (key < 0) {
    // The dialog fills the record in place and runs before BeginStep, so Cancel leaves no empty
    // step behind.
    RenameDialogClass dialog(record, &list);
    if (dialog.RunModal() != 1) return false;
  } else {
    record = list.Item(key);
  }
  // Entries count from 0 but the calendar copy counts from 1. Entries 2 to 5 give entry 3 here, a
  // count of 4 and values from values + 2; a last entry before the first gives count 0.
  calendar.CopyFromEntry(first_entry + 1, record.calendar);
  record.count = last_entry >= first_entry ? last_entry - first_entry + 1 : 0;
  record.loaded_values = values != nullptr ? values + first_entry : nullptr;
  list.BeginStep("Series Edit");
  list.StoreSeries(record);
  list.EndStep();
  list.MarkRefreshPending();
  return true;
}

}  // namespace quob::datawindows
