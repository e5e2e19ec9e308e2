/*
 * Runs the commands of a list on its selected keys or on a whole file. The edits share one shape:
 * turn away a read-only list or an empty selection, take the selected keys once, open a named
 * step, store each item with an undo record and close the step. Import and export find a reader or
 * writer by format code, open a unit on the path and let that object drive the list; an exception
 * closes the unit and is thrown on. The chooser versions add a remembered format and end in
 * ImportFile or ExportFile.
 */
#include "datawindows/series_list_commands.h"

#include <memory>
#include <string>

#include "datafiles/format_codes.h"
#include "datafiles/reader_factory.h"
#include "datafiles/table_reader.h"
#include "datafiles/writer_factory.h"
#include "datawindows/data_document.h"
#include "datawindows/dialogs/import_dialog.h"
#include "datawindows/dialogs/rename_dialog.h"
#include "datawindows/dialogs/start_date_dialog.h"
#include "datawindows/value_match.h"
#include "datawindows/workspace_series_list.h"
#include "framework/choosers/file_choosers.h"
#include "framework/clipboard/clipboard.h"
#include "framework/clipboard/clipboard_operations.h"
#include "language/working_calendar.h"
#include "runtime/application_hooks.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_device.h"

namespace quob::datawindows {

void DeleteSelected(EDataDocument& list) {
  if (list.IsReadOnly()) return;
  const auto keys = list.SelectedKeys();
  if (keys.empty()) return;
  list.BeginStep("Deletion");
  for (std::int64_t key : keys) {
    // The record takes the flags as they are before StoreItem overwrites them, so undo brings back
    // the exact value, such as 1 for a changed header, and not just 0.
    FlagRecord r{key, list.Item(key).flags, kDeletedItem};
    list.AddRecord(kUndoFlags, &r, sizeof r);
    SeriesListItem item = list.Item(key);
    item.flags = kDeletedItem;
    list.StoreItem(key, kDeletedItem, item);
  }
  list.EndStep();
  list.MarkRefreshPending();
  list.SetModified(true);
}

bool CopyNamesOnly(EDataDocument& list) {
  const auto keys = list.SelectedKeys();
  if (keys.empty()) return false;
  std::string text;
  for (std::int64_t key : keys) text += std::string(list.Item(key).name) + "\n";
  auto& clipboard = framework::clipboard::InstalledClipboard();
  // The text is complete before the clipboard is opened, so the clipboard is held for the one Put
  // only.
  if (!clipboard.Open(true)) {
    runtime::AlertBox(framework::clipboard::kClipboardHeldAlert);
    return false;
  }
  clipboard.Put("text/plain", text);
  clipboard.Close();
  return true;
}

void RenameSelected(EDataDocument& list) {
  if (list.IsReadOnly()) return;
  const auto keys = list.SelectedKeys();
  if (keys.empty()) return;
  list.BeginStep("Series Rename");
  for (std::int64_t key : keys) {
    SeriesEditRecord r;
    r.key = key;
    r.before = r.after = list.Item(key);
    RenameDialogClass dialog(r.after, &list);
    // Cancel ends the loop but not the step: with three items selected and the second cancelled,
    // the first stays renamed and can be undone, and the third is not asked about.
    if (dialog.RunModal() != 1) break;
    list.StoreItem(key, kHeaderChanged, r.after);
    // Read back after the store, so the after half of the record holds the item as the list now
    // keeps it, flags included.
    r.after = list.Item(key);
    list.RefreshItem(key);
    list.AddRecord(kUndoItemRepaint, &r, sizeof r);
  }
  list.EndStep();
  list.MarkRefreshPending();
}

void Y2KUpdate(EDataDocument& list) {
  if (list.IsReadOnly()) return;
  const auto keys = list.SelectedKeys();
  if (keys.empty()) return;
  list.BeginStep("Y2K Update");
  for (std::int64_t key : keys) {
    const runtime::ECalendar& c = list.Item(key).calendar;
    // Undated and irregular calendars are passed over, and so is a mapped one whose table pointer
    // is null.
    if (c.calendar_class == runtime::kUndated || c.calendar_class == runtime::kIrregular) continue;
    if (c.calendar_class == runtime::kMapped && c.mapping_table == nullptr) continue;
    // Small years count from 1900: 85 becomes 1985 and 100 becomes 2000. A year such as 1985 is
    // over 200 and stays, so a second run does not move it again.
    if (c.start_year > 200) continue;
    SeriesEditRecord r;
    r.key = key;
    r.before = r.after = list.Item(key);
    r.after.calendar.start_year = static_cast<std::int16_t>(r.after.calendar.start_year + 1900);
    list.StoreItem(key, kHeaderChanged, r.after);
    r.after = list.Item(key);
    list.RefreshItem(key);
    list.AddRecord(kUndoItemRepaint, &r, sizeof r);
  }
  list.EndStep();
}

void RedateSeries(EDataDocument& list) {
  if (list.IsReadOnly()) return;
  const auto keys = list.SelectedKeys();
  if (keys.empty()) return;
  runtime::ECalendar calendar;
  list.GetCalendar(keys.front(), calendar);
  // Asked before BeginStep, so Cancel leaves no step. Each item then receives this calendar whole,
  // its class and frequency as well as its start.
  if (!RunStartDateDialog(list.Item(keys.front()).name, calendar, true)) return;
  list.BeginStep("Series Redate");
  for (std::int64_t key : keys) {
    SeriesEditRecord r;
    r.key = key;
    r.before = r.after = list.Item(key);
    r.after.calendar = calendar;
    list.StoreItem(key, kHeaderChanged, r.after);
    r.after = list.Item(key);
    list.RefreshItem(key);
    list.AddRecord(kUndoItemRepaint, &r, sizeof r);
  }
  list.EndStep();
}

// Searches in shown order, so the first match wins and items filtered out of view are not
// searched. obs counts from 1: the value 9 in a series 3, 6, 9 gives 3. Without a match obs is
// left as the caller set it, and a series with count 0 never has its values pointer read.
std::int64_t FindValue(EDataDocument& list, double value, std::int64_t& obs) {
  for (std::int64_t line = 0; line < list.ShownCount(); ++line) {
    const std::int64_t key = list.KeyAt(line);
    const double* values = list.LoadValues(key);
    const std::int64_t n = list.Item(key).count;
    for (std::int64_t i = 0; i < n; ++i) {
      if (!ValueMatches(values[i], value)) continue;
      // Both ways out release the loaded values; here only after the comparison has finished with
      // them.
      list.ReleaseLoaded();
      list.SelectOnly(line);
      obs = i + 1;
      return key;
    }
  }
  list.ReleaseLoaded();
  runtime::AlertBox("Not Found");
  return -1;
}

namespace {
// The target dates the import dialog starts from: the workspace calendar for the list of
// series, none for a file's list (each series brings its own).
ImportTargetDates TargetDatesOf(const EDataDocument& list) {
  ImportTargetDates dates;
  if (dynamic_cast<const QUOBSeriesList*>(&list) != nullptr) {
    dates.calendar = language::WorkingCalendar();
    dates.has_dates = !dates.calendar.IsUndatedKind();
    dates.can_reset = true;
  }
  return dates;
}

// The import dialog on a table reader's cells; true when there is nothing to ask or the
// user accepted it.
bool AskHowToImport(EDataDocument& list, datafiles::EBaseRead& reader) {
  auto* table = dynamic_cast<datafiles::ETableRead*>(&reader);
  if (table == nullptr) return true;
  // The cells are loaded and their dates detected before the dialog shows them. A failed load
  // counts as a refusal, on which ImportFile closes the unit and imports nothing.
  if (!table->Reload()) return false;
  table->DetectDates();
  return RunImportDialog(*table, TargetDatesOf(list));
}
}  // namespace

bool ImportFile(EDataDocument& list, const char* path, int code, bool ask) {
  if (list.IsReadOnly() || datafiles::FindFormatDescriptor(code) == nullptr) return false;
  runtime::UNIT unit("Data Import");
  const int mode = datafiles::FormatOpensUnitBinary(code) ? runtime::kModeBinary : 0;
  if (!unit.OpenDevice(nullptr, path, mode | runtime::kModeNoRetry, code)) return false;
  std::unique_ptr<datafiles::EBaseRead> reader(datafiles::CreateDataReader(code));
  if (reader == nullptr) {
    unit.Close();
    return false;
  }
  // The question comes before BeginStep, so a cancelled dialog leaves the list and its undo steps
  // alone.
  if (ask) {
    reader->SetUnit(&unit);
    bool go = false;
    try {
      go = AskHowToImport(list, *reader);
    } catch (...) {
      unit.Close();
      throw;
    }
    if (!go) {
      unit.Close();
      return false;
    }
  }
  list.BeginStep("Data import");
  reader->SetUnit(&unit);
  reader->target = &list;
  // The list only borrows the reader, which the unique_ptr frees on return, so both ways out set
  // this pointer back to null first.
  list.reader = reader.get();
  try {
    reader->ReadAll(list);
  } catch (...) {
    // Closes the import, the unit and the step in the same order as on success, so that the next
    // command does not start inside an open step. Only the report of skipped names is left out.
    list.reader = nullptr;
    list.EndImport();
    unit.Close();
    list.EndStep();
    list.MarkRefreshPending();
    throw;
  }
  list.reader = nullptr;
  list.EndImport();
  unit.Close();
  list.EndStep();
  list.MarkRefreshPending();
  list.ReportSkipped();
  return true;
}

bool ExportFile(EDataDocument& list, const char* path, int code) {
  if (datafiles::FindFormatDescriptor(code) == nullptr) return false;
  std::unique_ptr<datafiles::EBaseCopy> writer = datafiles::CreateDataWriter(code);
  // The writer is made before the file is opened, so a format without a writer leaves an existing
  // file of that path untouched.
  if (writer == nullptr) return false;
  runtime::UNIT unit("EXPORT");
  int mode = runtime::kModeWrite | runtime::kModeCreate | runtime::kModeReplace | runtime::kModeNoRetry;
  if (datafiles::FormatOpensUnitBinary(code)) mode |= runtime::kModeBinary;
  if (!unit.OpenDevice(nullptr, path, mode, code)) return false;
  writer->unit = &unit;
  try {
    writer->CopyAll(list);
  } catch (...) {
    list.ReleaseLoaded();
    // The replacement is discarded after a failure part way and committed only when CopyAll has
    // finished. Either call needs the unit's device and so comes before Close.
    unit.device->DiscardReplacement();
    unit.Close();
    throw;
  }
  list.ReleaseLoaded();
  unit.device->CommitReplacement();
  unit.Close();
  return true;
}

namespace {

// The last formats live as long as the process and are shared by all lists, import and export
// apart.
int g_last_import = datafiles::kFormatXLS;
int g_last_export = datafiles::kFormatXLS;

}  // namespace

bool ImportWithChooser(EDataDocument& list) {
  if (list.IsReadOnly()) return false;
  static constexpr int kTypes[] = {125, 126, 101, 121, 122, 123, 133, 134, 127, 102, 128, 124};
  std::FILE* file = nullptr;
  if (framework::choosers::ChooseFileShell(file, "Import Data", kTypes, g_last_import, 0) < 0) return false;
  // The chooser may hand back an open file, but only its path is used, since ImportFile opens its
  // own unit.
  if (file != nullptr) std::fclose(file);
  const std::string path = framework::choosers::CurrentFilePath();
  const int chosen = framework::choosers::GetLastChosenType();
  for (int type : kTypes)
    if (type == chosen) g_last_import = chosen;  // "Any Files" keeps the format used last
  return !path.empty() && ImportFile(list, path.c_str(), g_last_import, true);
}

bool ExportWithChooser(EDataDocument& list) {
  static constexpr int kTypes[] = {125, 126, 101, 127, 122, 123, 121, 130, 102, 129, 128, 124, 136};
  int type = g_last_export;
  std::string path;
  if (!framework::choosers::ChooseSavePath("Export To", kTypes, type, path, 1023)) return false;
  for (int known : kTypes)
    if (known == type) g_last_export = type;
  // A type outside kTypes did not change g_last_export, so the file is then written in the format
  // used last.
  type = g_last_export;
  return ExportFile(list, path.c_str(), type);
}

// The result of the chooser is dropped here, so a caller cannot tell a cancelled command from a
// finished one.
void EDataDocument::ImportCommand() { ImportWithChooser(*this); }
void EDataDocument::ExportCommand() { ExportWithChooser(*this); }

}  // namespace quob::datawindows
