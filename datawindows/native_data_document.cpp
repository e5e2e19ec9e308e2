/*
 * Keeps a list of series in step with a QUOB file on disk. Opening a file reads its directory into
 * list items that remember their record, and values are read by that record when needed. Edits
 * stay in the list as flags until Save writes them into a temporary copy that replaces the file
 * once it is whole. Copy and Paste pass series between windows through one temporary file in the
 * same format, shared by all of them. The core never owns the unit it reads, so it must be
 * detached before that unit is closed.
 */
#include "datawindows/native_data_document.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "datafiles/dedit/replacement_file.h"
#include "datafiles/format_codes.h"
#include "datawindows/series_list_commands.h"
#include "datawindows/series_list_menu.h"
#include "framework/choosers/file_choosers.h"
#include "framework/question_box.h"
#include "platform/temporary_file.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/file_utils.h"
#include "runtime/missing_value.h"
#include "runtime/units/unit_device.h"

namespace quob::datawindows {
namespace {

// This only counts up, so untitled names do not repeat while the program runs: noname01.quo, then
// noname02.quo, even after the first window has closed.
int g_window_counter = 0;
// Counts the living documents, so that the last one to go can delete the copy file.
int g_open_windows = 0;
// Not owned. Close clears it when it points to the closing document, so it does not dangle after
// the destructor.
QUOBDataDocument* g_current = nullptr;
void (*g_file_name_hook)(const char*) = nullptr;
std::string g_copy_path;
std::string g_copy_prefix = "QUOB for Windows";  // the copy file's name starts with it

// Normalising works on the text alone, so "/data/../x.quo" becomes "/x.quo" without a look at the
// disk. If no absolute path can be formed, the path comes back as given.
std::string FullPath(const char* path) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? std::string(path) : p.lexically_normal().string();
}

// Opens a file on a new unit; null when it cannot be opened in that mode.
runtime::UNIT* OpenOn(const std::string& path, int mode) {
  // The caller owns the unit returned and ends it with CloseUnit. A unit that failed to open is
  // deleted here.
  auto* unit = new runtime::UNIT("");
  if (unit->OpenDevice(nullptr, path.c_str(), mode | runtime::kModeNoRetry, datafiles::kFormatQUOB)) return unit;
  unit->Release();
  delete unit;
  return nullptr;
}

// Opens a file for update, else for reading only, with that access into access; null, after
// the alert of the failed open, when neither opens.
runtime::UNIT* OpenForUpdateOrReading(const std::string& path, int& access) {
  runtime::UNIT* unit = OpenOn(path, runtime::kModeWrite | runtime::kModeBinary);
  access = kAccessUpdate;
  if (unit == nullptr) {
    unit = OpenOn(path, runtime::kModeBinary);
    access = kAccessReadOnly;
  }
  if (unit == nullptr)
    runtime::AlertBox(runtime::OpenErrorText()[0] != '\0' ? runtime::OpenErrorText() : "Cannot open the file");
  return unit;
}

// Takes the pointer by reference and sets it to null, so a second call does nothing. The core must
// already be detached from the unit.
void CloseUnit(runtime::UNIT*& unit) {
  if (unit == nullptr) return;
  unit->Close();
  delete unit;
  unit = nullptr;
}

// Copies every byte of one device into another; a short write is error 1858.
void CopyBytes(runtime::UNITDEVICE* from, runtime::UNITDEVICE* to) {
  // Blocks hold 65536 bytes. A file of 150000 bytes goes over as 65536, 65536 and 18928, and the
  // next read returns 0 and ends the loop.
  std::vector<unsigned char> block(1 << 16);
  if (from->Seek(0, 0) != 0 || to->Seek(0, 0) != 0) runtime::ReportError(datafiles::kErrorNativeDamaged);
  for (;;) {
    const std::size_t n = from->Read(block.data(), 1, block.size());
    if (n == 0) break;
    if (to->Write(block.data(), 1, n) != n) runtime::ReportError(datafiles::kErrorNativeWrite, 1);
  }
}

// Writes an item's header and values as a new series of the core.
void WriteNewSeries(datafiles::QUOBCore& core, const SeriesListItem& item, const double* values) {
  // Position 0 asks for a new record. WriteChanges relies on the same meaning when it passes the
  // source position of an item that is not in the file yet.
  core.AddSeries(0);
  core.SetSeriesName(item.name);
  core.SetCalendar(item.calendar);
  core.SetComments(item.comment_count, nullptr);
  for (int k = 0; k < item.comment_count && k < 2; ++k) core.SetComment(k, item.comments[k]);
  if (item.count > 0) core.AppendValues(static_cast<std::int32_t>(item.count), values);
  core.FlushData();
  core.WriteDirectoryRecord();
}

}  // namespace

QUOBDataDocument::QUOBDataDocument() {
  core_.InitHeader(datafiles::kNativeVersion);
  ++g_open_windows;
}

// Closing comes first, while the members still exist. The copy file outlives the window that made
// it, so that other open windows can still paste from it.
QUOBDataDocument::~QUOBDataDocument() {
  Close();
  if (--g_open_windows == 0) RemoveCopyFile();
}

void QUOBDataDocument::SetFileNameHook(void (*hook)(const char*)) { g_file_name_hook = hook; }
QUOBDataDocument* QUOBDataDocument::Current() { return g_current; }
void QUOBDataDocument::Activate() { g_current = this; }

void QUOBDataDocument::FileNameChanged() {
  if (g_file_name_hook != nullptr && !untitled_) g_file_name_hook(path_.c_str());
}

void QUOBDataDocument::Close() {
  // The core lets go of the unit before it is deleted, or it would keep a dangling pointer.
  core_.AttachUnit(nullptr, false);
  CloseUnit(unit_);
  if (g_current == this) g_current = nullptr;
}

// True lets the window close. After Yes the answer is that of the save, so cancelling the file
// chooser of an untitled document also keeps the window open.
bool QUOBDataDocument::CloseRequest() {
  if (!IsModified()) return true;
  switch (framework::AskYesNoCancel(title_ + "\nSave Changes Before Close?")) {
    case framework::Answer::kYes:
      try {
        return SaveCommand();
      } catch (int) {
        return false;  // the save failed (its message was shown): the window stays open
      }
    case framework::Answer::kNo:
      return true;
    case framework::Answer::kCancel:
      break;
  }
  return false;
}

void QUOBDataDocument::NewUntitled() {
  char name[32];
  std::snprintf(name, sizeof name, "noname%02d.quo", ++g_window_counter);
  Close();
  untitled_ = true;
  SetModified(false);
  SetReadOnly(false);
  core_.Reset();
  core_.InitHeader(datafiles::kNativeVersion);
  title_ = path_ = name;
  access_ = kAccessNone;
  ReloadList(true);
}

// The new file is opened and checked before the present one is closed, so a file of another format
// leaves the current list and unit in place.
bool QUOBDataDocument::LoadFile(const char* given) {
  const std::string path = FullPath(given);
  int access = kAccessNone;
  runtime::UNIT* unit = OpenForUpdateOrReading(path, access);
  if (unit == nullptr) {
    access_ = kAccessFailed;
    return false;
  }
  // A separate core does the check, because core_ is still attached to the present file.
  datafiles::QUOBCore probe;
  if (!probe.CheckFormat(unit)) {
    runtime::AlertBox("File is not QUOB format");
    probe.AttachUnit(nullptr, false);
    CloseUnit(unit);
    return false;
  }
  // The probe is detached without closing the unit, which then passes to this document.
  probe.AttachUnit(nullptr, false);
  Close();
  unit_ = unit;
  core_.Reset();
  core_.CheckFormat(unit_);
  access_ = access;
  SetReadOnly(access == kAccessReadOnly);
  if (access == kAccessReadOnly) runtime::AlertBox("File is Read-Only");
  untitled_ = false;
  path_ = title_ = path;
  // The hook is skipped for untitled documents and is given path_, so both members must be set
  // before this call.
  FileNameChanged();
  SetModified(false);
  ReloadList(true);
  return true;
}

// Without a unit, as in a new untitled document, the result is an empty list and still true.
bool QUOBDataDocument::LoadItems() {
  ClearItems();
  core_.ReleaseSeries();
  if (core_.Unit() == nullptr) return true;
  while (core_.NextSeries()) {
    SeriesListItem item;
    char name[17];
    core_.GetSeriesName(name);
    item.SetName(name);
    core_.GetCalendar(item.calendar);
    item.count = core_.ObservationCount();
    item.comment_count = core_.Entry().comment_count;
    core_.GetComment(0, item.comments[0]);
    core_.GetComment(1, item.comments[1]);
    // The directory record becomes the item's source position. FetchValues, WriteChanges and
    // deletion find the series again by it, and 0 stands for a series not in the file.
    AppendItem(item, 0, core_.CurrentRecord(), nullptr);
  }
  core_.ReleaseSeries();
  return true;
}

void QUOBDataDocument::FetchValues(std::int64_t key, std::int64_t n, double* out) {
  const SeriesListItem& item = Item(key);
  // Values held in memory, and items that have no record, are left to the base class. The rest are
  // read from whatever unit the core is attached to, which during a save is the temporary copy.
  if (item.own_values != nullptr || item.source_position == 0) {
    EDataDocument::FetchValues(key, n, out);
    return;
  }
  core_.SelectSeries(static_cast<std::int32_t>(item.source_position));
  // When 12 values are asked for and the record has 10, ten are read and the last two become
  // missing.
  const std::int64_t have = std::min<std::int64_t>(n, core_.ObservationCount());
  core_.ReadSeriesData(static_cast<std::int32_t>(have), out);
  for (std::int64_t i = have; i < n; ++i) out[i] = runtime::MissingValue();
  core_.ReleaseSeries();
}

// Deletions first, then new and changed items in key order, into the core's file.
void QUOBDataDocument::WriteChanges() {
  for (std::int64_t key = 1; key <= ItemCount(); ++key) {
    const SeriesListItem& item = Item(key);
    // An item added and deleted again before any save has no record, so there is nothing to remove
    // from the file.
    if ((item.flags & kDeletedItem) == 0 || item.source_position == 0) continue;
    core_.SelectSeries(static_cast<std::int32_t>(item.source_position));
    core_.DeleteSeries();
  }
  core_.Flush();
  for (std::int64_t key = 1; key <= ItemCount(); ++key) {
    const SeriesListItem& item = Item(key);
    // Unchanged items are skipped, since their records already came over with the byte copy made
    // in Save.
    if (item.flags == 0 || (item.flags & kDeletedItem) != 0) continue;
    // Header and data are written separately: an item with just its comments edited writes its
    // header and leaves its values alone. An item without a record gets both, whatever its flags
    // say.
    const bool header = (item.flags & (kHeaderChanged | kNewItem)) != 0 || item.source_position == 0;
    const bool data = (item.flags & (kValuesChanged | kNewItem)) != 0 || item.source_position == 0;
    std::vector<double> values;
    // The values are fetched before AddSeries because FetchValues may select and release a series
    // on this same core, which would disturb the record being written.
    if (data) {
      values.resize(static_cast<std::size_t>(item.count));
      FetchValues(key, item.count, values.data());
    }
    core_.AddSeries(static_cast<std::int32_t>(item.source_position));
    if (header) {
      core_.SetSeriesName(item.name);
      core_.SetComments(item.comment_count, nullptr);
      for (int k = 0; k < item.comment_count && k < 2; ++k) core_.SetComment(k, item.comments[k]);
      core_.SetCalendar(item.calendar);
    }
    if (data) core_.WriteSeriesData(static_cast<std::int32_t>(item.count), values.data());
    core_.WriteDirectoryRecord();
  }
  core_.Flush();
}

// The chosen path counts only for an untitled document; a named one is saved to its own path. A
// named document without changes returns true and writes nothing.
bool QUOBDataDocument::Save(const char* chosen) {
  if (IsReadOnly()) return false;
  std::string path = path_;
  // Kept because untitled_ is cleared before the test that decides whether to report the new file
  // name.
  const bool was_untitled = untitled_;
  if (untitled_) {
    if (chosen == nullptr || chosen[0] == '\0') return false;
    path = FullPath(chosen);
  }
  if (!IsModified() && !untitled_) return true;
  datafiles::ReplacementUnit temporary;
  try {
    temporary.device->OpenBeside(path.c_str(), path.c_str());
    // A named document starts from a full copy of its file, so the changes are applied to the copy
    // while the original stays whole. An untitled one starts from an empty header.
    if (unit_ != nullptr && !untitled_) {
      CopyBytes(unit_->device, temporary.device);
      core_.AttachUnit(&temporary.unit, false);
      if (!core_.CheckFormat(&temporary.unit)) runtime::ReportError(datafiles::kErrorNativeNotNative);
    } else {
      core_.Reset();
      core_.InitHeader(datafiles::kNativeVersion);
      core_.AttachUnit(&temporary.unit, false);
    }
    WriteChanges();
    // Detached before the commit, so the core no longer refers to the temporary unit when that
    // goes out of scope.
    core_.AttachUnit(nullptr, false);
    temporary.device->Commit();
  } catch (...) {
    // The file on disk stays as it was; the list keeps its changes, flags and undo steps.
    temporary.device->Discard();
    core_.AttachUnit(nullptr, false);
    // The core goes back to the old file, so that values not yet loaded can still be read from it
    // after the failure.
    if (unit_ != nullptr) core_.CheckFormat(unit_);
    else core_.InitHeader(datafiles::kNativeVersion);
    throw;
  }
  // The old unit was opened on the file before it was replaced, so the path is opened anew to read
  // the saved one.
  CloseUnit(unit_);
  unit_ = OpenOn(path, runtime::kModeWrite | runtime::kModeBinary);
  if (unit_ == nullptr || !core_.CheckFormat(unit_)) runtime::ReportError(datafiles::kErrorNativeNotNative);
  access_ = kAccessUpdate;
  untitled_ = false;
  path_ = title_ = path;
  if (was_untitled) FileNameChanged();
  // The reload rebuilds the items from the new file, with new source positions, so steps recorded
  // against the former list are dropped first.
  framework::undo::EUndo::Clear();
  SetModified(false);
  ReloadList(true);
  return true;
}

bool QUOBDataDocument::WriteSeriesFile(const char* path) { return WriteListSeriesFile(*this, path); }

// The result is not a success flag: true means nothing was selected and all shown series were
// written, false that the file holds just the selection. Failures leave as exceptions.
bool WriteListSeriesFile(EDataDocument& list, const char* path) {
  const std::vector<std::int64_t> selected = list.SelectedKeys();
  // The selection, or every shown series without one.
  std::vector<std::int64_t> keys = selected;
  if (keys.empty())
    for (std::int64_t line = 0; line < list.ShownCount(); ++line) keys.push_back(list.KeyAt(line));
  // A new file beside the target, renamed over it once whole; its device seeks only when
  // the core does not write on where it stands.
  datafiles::ReplacementUnit unit;
  datafiles::QUOBCore out;
  try {
    unit.device->OpenBeside(path, path);
    out.InitHeader(datafiles::kNativeVersion);
    out.AttachUnit(&unit.unit, false);
    for (std::int64_t key : keys) {
      // Each series is released before the next is loaded, so a long list does not hold all its
      // values at once.
      const double* values = list.LoadValues(key);
      WriteNewSeries(out, list.Item(key), values);
      list.ReleaseLoaded();
    }
    out.Flush();
    out.AttachUnit(nullptr, false);
    unit.device->Commit();
  } catch (...) {
    // The exception may have come between loading and releasing a series, so the release is
    // repeated here.
    list.ReleaseLoaded();
    out.AttachUnit(nullptr, false);
    unit.device->Discard();
    throw;
  }
  return selected.empty();
}

// True says that the file was written, not that the window now shows it. After saving a selection
// or a filtered list the window stays with its old file and keeps its unsaved changes.
bool QUOBDataDocument::SaveAs(const char* chosen) {
  if (chosen == nullptr || chosen[0] == '\0') return false;
  const std::string path = FullPath(chosen);
  const bool whole = WriteSeriesFile(path.c_str());
  // The window moves only to a file that holds every series it has: never under a filter,
  // whose hidden series (and their unsaved edits) the new file lacks.
  if (!whole || FilterActive()) return true;
  std::int64_t live = 0;
  for (std::int64_t key = 1; key <= ItemCount(); ++key)
    if ((Item(key).flags & kDeletedItem) == 0) ++live;
  // Deleted items are left out of the count. With 10 items, one deleted and 9 shown, the window
  // moves to the new file; with 8 shown it stays where it is.
  if (live != ShownCount()) return true;
  int access = kAccessNone;
  runtime::UNIT* unit = OpenForUpdateOrReading(path, access);
  if (unit == nullptr) {
    access_ = kAccessFailed;
    return true;
  }
  core_.AttachUnit(nullptr, false);
  CloseUnit(unit_);
  unit_ = unit;
  core_.Reset();
  core_.CheckFormat(unit_);
  access_ = access;
  SetReadOnly(access == kAccessReadOnly);
  untitled_ = false;
  path_ = title_ = path;
  FileNameChanged();
  SetModified(false);
  framework::undo::EUndo::Clear();
  ReloadList(true);
  return true;
}

void QUOBDataDocument::AdjustMenuState(std::vector<MenuCommandState>& states) const {
  const bool selected = SelectedCountOfLines() > 0;
  for (int id : {10004, 10002, 10007}) SetCommand(states, id, true);
  SetCommand(states, 10006, IsModified());
  SetCommand(states, 10009, true, "Import...");
  // Paste tests these same two conditions on entry, so the menu and the command agree.
  SetCommand(states, 10026, HasCopyFile() && !IsReadOnly());
  SetCommand(states, 10023, selected && !IsReadOnly());
  SetCommand(states, 10027, selected && !IsReadOnly());
  SetCommand(states, 10061, true, "Reset List...");
}

namespace {

bool ChooseNativePath(std::string& path) {
  static constexpr int kTypes[] = {datafiles::kFormatQUOB};
  int type = datafiles::kFormatQUOB;
  return framework::choosers::ChooseSavePath("Save As", kTypes, type, path, 1023);
}

}  // namespace

bool QUOBDataDocument::OpenWithDialog() {
  static constexpr int kTypes[] = {datafiles::kFormatQUOB};
  std::FILE* file = nullptr;
  if (framework::choosers::ChooseFileShell(file, "Open QUOB File", kTypes, datafiles::kFormatQUOB, 0) < 0) return false;
  // The chooser's open handle is not needed, because LoadFile opens the path again on a unit of
  // its own.
  if (file != nullptr) std::fclose(file);
  const std::string path = framework::choosers::CurrentFilePath();
  return !path.empty() && LoadFile(path.c_str());
}

bool QUOBDataDocument::SaveCommand() {
  if (!untitled_) return Save();
  std::string path;
  return ChooseNativePath(path) && Save(path.c_str());
}

bool QUOBDataDocument::SaveAsCommand() {
  std::string path;
  return ChooseNativePath(path) && SaveAs(path.c_str());
}

bool QUOBDataDocument::HasCopyFile() { return !g_copy_path.empty(); }
const std::string& QUOBDataDocument::CopyFilePath() { return g_copy_path; }
void QUOBDataDocument::SetCopyFilePrefix(const char* prefix) { g_copy_prefix = prefix; }

// Clearing the path is what makes HasCopyFile answer false. With no copy file the call does
// nothing, so it can be repeated.
void QUOBDataDocument::RemoveCopyFile() {
  if (g_copy_path.empty()) return;
  std::remove(g_copy_path.c_str());
  g_copy_path.clear();
}

bool QUOBDataDocument::Copy() { return CopyListSeries(*this); }

// The previous copy goes first, so if this one fails the clipboard file is gone rather than out of
// date.
bool CopyListSeries(EDataDocument& list) {
  QUOBDataDocument::RemoveCopyFile();
  std::string path;
  std::FILE* file = platform::CreateTemporaryFile(g_copy_prefix.c_str(), path);
  if (file == nullptr) {
    runtime::AlertBox("Cannot create the copy file");
    return false;
  }
  // The empty file just reserves the name. It is closed before WriteListSeriesFile puts the
  // finished file in its place.
  std::fclose(file);
  // The path is recorded before writing, so that RemoveCopyFile in the handler finds the file to
  // delete.
  g_copy_path = path;
  try {
    WriteListSeriesFile(list, path.c_str());
  } catch (...) {
    QUOBDataDocument::RemoveCopyFile();
    throw;
  }
  return true;
}

void QUOBDataDocument::Cut() {
  if (IsReadOnly() || SelectedKeys().empty()) return;
  // Nothing is deleted unless the copy was made. An exception from Copy also leaves before the
  // deletion.
  if (Copy()) DeleteSelected(*this);
}

bool QUOBDataDocument::Paste() {
  if (IsReadOnly() || g_copy_path.empty()) return false;
  // The step is ended on both ways out. A merge that fails halfway may already have stored some
  // series, so the list is marked for refresh then too.
  BeginStep("Paste");
  try {
    MergeNativeFile(*this, g_copy_path.c_str());
  } catch (...) {
    EndStep();
    MarkRefreshPending();
    throw;
  }
  EndStep();
  MarkRefreshPending();
  return true;
}

// A file that cannot be opened leaves the list unchanged. Series stored before a read error stay
// in the list when the exception goes on to the caller.
void MergeNativeFile(EDataDocument& list, const char* path) {
  datafiles::QUOBCore reader;
  if (!reader.OpenForReading(path)) return;
  std::vector<double> values;
  try {
    while (reader.NextSeries()) {
      SeriesListItem item;
      char name[17];
      reader.GetSeriesName(name);
      item.SetName(name);
      reader.GetCalendar(item.calendar);
      item.count = reader.ObservationCount();
      item.comment_count = reader.Entry().comment_count;
      reader.GetComment(0, item.comments[0]);
      reader.GetComment(1, item.comments[1]);
      values.assign(static_cast<std::size_t>(item.count), 0.0);
      reader.ReadSeriesData(static_cast<std::int32_t>(item.count), values.data());
      // This points into the shared buffer, which the next series overwrites, so it is valid just
      // for the StoreSeries call that follows.
      item.loaded_values = values.data();
      list.StoreSeries(item);
    }
  } catch (...) {
    reader.Close();
    throw;
  }
  reader.Close();
  list.MarkRefreshPending();
}

}  // namespace quob::datawindows
