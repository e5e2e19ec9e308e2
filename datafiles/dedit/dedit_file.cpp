// The DEDIT file's file: opening, saving through a new file renamed over the old one,
// converting old files, quitting, and the one current DEDIT file.
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "datafiles/dedit/dedit.h"
#include "datafiles/dedit/replacement_file.h"
#include "datafiles/format_codes.h"
#include "platform/file_system.h"
#include "runtime/errors/error_report.h"
#include "runtime/file_utils.h"
#include "runtime/text/formatter.h"
#include "runtime/units/file_device.h"
#include "runtime/units/required_open.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"

namespace quob::datafiles {
namespace {

// Keeps a DEDIT file as a list of entries in memory and writes changes only on Save, which builds
// a complete new file beside the old one and then swaps it in. Open reads the directory into
// entries; Save runs BuildReplacement, ApplyChanges, a backup when the version changes, and
// Commit, and puts the old state back if one of these throws. A single global pointer holds the
// current file, and the functions at the end open, save and reset it. The closing hook runs before
// entries are destroyed, because windows may still point at them.
constexpr int kErrorNoUnit = 1804;
constexpr std::size_t kCopyBlock = 1 << 16;

// Destroyed by the reset, never at exit (the units it refers to are gone by then).
Dedit* g_current = nullptr;

std::function<void(Dedit&)>& ClosingHook() {
  static std::function<void(Dedit&)> hook;
  return hook;
}
DeditQuestion g_question = nullptr;

// 1 yes, 0 no, -1 no one to answer (a batch run).
int Ask(const char* text, bool default_yes) { return g_question != nullptr ? g_question(text, default_yes) : -1; }

runtime::UNIT* DeditUnit(int find_mode) { return runtime::FindUnit(runtime::GetUnitTable(), "DEDIT", find_mode); }

// An empty current folder is passed on as null, the same as having none.
std::string FullPath(const char* path) {
  char joined[runtime::kUnitPathSize];
  const char* folder = runtime::CurrentFileFolder();
  runtime::JoinPath(path, folder != nullptr && folder[0] != '\0' ? folder : nullptr, joined, 1, sizeof joined);
  return joined;
}

// Tests the part before the last slash: "data/x" checks "data", "/x" checks the root itself, and a
// bare name has no folder to check.
bool FolderExists(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return true;
  return platform::IsFolder(slash == 0 ? "/" : path.substr(0, slash).c_str());
}

void WarnNotSaved(const Dedit& d) { runtime::ReportWarning(kWarningNotSaved, d.ShownName()); }

// Copies every byte of one unit's file into another.
void CopyBytes(runtime::UNITDEVICE* from, runtime::UNITDEVICE* to) {
  std::vector<unsigned char> block(kCopyBlock);
  // Both files are rewound first, since the copy must start at byte 0 wherever earlier reads or
  // writes left them.
  if (from->Seek(0, 0) != 0 || to->Seek(0, 0) != 0) runtime::ReportError(kErrorNativeDamaged);
  for (;;) {
    // The count read is also the count written, so the last block may be short: 150000 bytes go as
    // 65536, 65536 and 18928. A read of 0 ends the loop.
    const std::size_t n = from->Read(block.data(), 1, block.size());
    if (n == 0) break;
    if (to->Write(block.data(), 1, n) != n) runtime::ReportError(kErrorNativeWrite, 1);
  }
}

}  // namespace

// ---- Opening --------------------------------------------------------------------------------

bool Dedit::Open(const char* given, bool create, bool version3) {
  (void)version3;  // the file is always written in the current layout
  // The name as given is kept for messages, while path_ is what file operations use.
  shown_name_ = given != nullptr ? given : "";
  path_ = FullPath(shown_name_.c_str());
  runtime::UNIT* unit = DeditUnit(runtime::kFindOrCreate);
  unit->Close();
  std::snprintf(unit->file_name, sizeof unit->file_name, "%s", path_.c_str());
  if (!create && !platform::PathExists(path_.c_str())) {
    // Only an explicit no stops here. A batch run gets -1 from Ask and goes on to create the file.
    if (Ask("File Does Not Exist. Create?", true) == 0) return false;
    create = true;
  }
  if (create) {
    if (path_.empty() || platform::IsFolder(path_.c_str()) || !FolderExists(path_))
      runtime::ReportError(1803, shown_name_.c_str());
    // A new file exists only as a header in memory at this point; its contents are first built in
    // BuildReplacement when Save runs.
    InitHeader(kNativeVersion);
    AttachUnit(unit, false);
    has_file_ = new_file_ = true;
    runtime::FormatOutput("Editing data file \"%s\"\n", shown_name_.c_str());
    return true;
  }
  runtime::OpenUnitOrFail(unit, runtime::kModeWrite | runtime::kModeBinary | runtime::kModeNoRetry, kFormatQUOB);
  if (!CheckFormat(unit)) {
    unit->Close();
    AttachUnit(nullptr, false);
    runtime::ReportError(kErrorNativeNotNative);
  }
  runtime::FormatOutput("Editing data file \"%s\", %ld series\n", shown_name_.c_str(),
                        static_cast<long>(QUOBCore::SeriesCount()));
  // Each series gets an entry with its calendar, comments, count and record numbers, but its
  // observations are not read here. The nonzero directory_record later tells ApplyChanges that the
  // series is already in the file.
  while (QUOBCore::NextSeries()) {
    char name[17];
    GetSeriesName(name);
    DeditSeries* e = NewSeries(name);
    GetCalendar(e->calendar);
    e->directory_record = CurrentRecord();
    e->comment_count = Entry().comment_count;
    GetComment(0, e->comments[0]);
    GetComment(1, e->comments[1]);
    e->count = ObservationCount();
    e->first_data = FirstDataRecord();
  }
  ReleaseSeries();
  has_file_ = true;
  return true;
}

// ---- Saving ---------------------------------------------------------------------------------

// The new file starts as a byte copy of the old one, or as a converted copy of an old-version
// file (moved: old directory records to new), or empty for a new file; the core works on it.
void Dedit::BuildReplacement(runtime::UNIT* temporary, std::unordered_map<std::int32_t, std::int32_t>& moved) {
  runtime::UNIT* old_unit = Unit();
  if (new_file_) {
    InitHeader(kNativeVersion);
    AttachUnit(temporary, false);
    return;
  }
  if (Version() != kNativeVersion) {
    QUOBCore converted;
    converted.InitHeader(kNativeVersion);
    converted.AttachUnit(temporary, false);
    ReleaseSeries();
    while (QUOBCore::NextSeries()) {
      const std::int32_t from = CurrentRecord();
      CopySeriesTo(converted);
      moved[from] = converted.CurrentRecord();
    }
    // The converted copy is flushed and detached before CheckFormat below reads the same unit
    // through this object.
    converted.Flush();
    converted.AttachUnit(nullptr, false);
  } else {
    CopyBytes(old_unit->device, temporary->device);
  }
  if (!CheckFormat(temporary)) runtime::ReportError(kErrorNativeNotNative);
}

// Deletions first, then every changed entry, into the new file; the entries themselves are
// changed only once the new file has taken the old one's place.
void Dedit::ApplyChanges(const std::unordered_map<std::int32_t, std::int32_t>& moved, std::vector<Written>& written) {
  // Gives an entry's directory record in the new file, with 0 meaning it has none there. If moved
  // holds 12 to 9, an entry at 12 gives 9 and a new entry stays 0; with moved empty, records are
  // unchanged because the file was copied byte for byte.
  auto record_of = [&](const DeditSeries* e) {
    if (e->directory_record == 0 || moved.empty()) return e->directory_record;
    auto it = moved.find(e->directory_record);
    return it != moved.end() ? it->second : 0;
  };
  for (const auto& e : entries_) {
    // A series deleted before it was ever saved has record 0 and needs no deletion in the file.
    if (!e->deleted || record_of(e.get()) == 0) continue;
    SelectSeries(record_of(e.get()));
    DeleteSeries();
  }
  Flush();
  for (const auto& e : entries_) {
    if (!e->changed || e->deleted) continue;
    AddSeries(record_of(e.get()));
    SetSeriesName(e->name);
    SetCalendar(e->calendar);
    if (e->comment_count > 0) {
      SetComments(e->comment_count, nullptr);
      SetComment(0, e->comments[0]);
      if (e->comment_count > 1) SetComment(1, e->comments[1]);
    }
    // An entry whose values are not in memory had only its name, calendar or comments changed, so
    // its data in the file is left alone.
    if (e->has_values) WriteSeriesData(static_cast<std::int32_t>(e->count), e->values.data());
    WriteDirectoryRecord();
    written.push_back({e.get(), CurrentRecord(), FirstDataRecord()});
  }
  Flush();
}

// The old-version file is kept under the extension "q30"; a backup already there is never
// replaced (error 1835).
void Dedit::MakeBackup(std::string& backup) {
  char name[runtime::kUnitPathSize + 8], shown[runtime::kUnitPathSize + 8];
  runtime::ChangeExtension(path_.c_str(), name, "q30", sizeof name);
  runtime::ChangeExtension(shown_name_.c_str(), shown, "q30", sizeof shown);
  std::error_code ec;
  if (std::filesystem::exists(name, ec)) runtime::ReportError(kErrorRenameRefused, shown_name_.c_str(), shown);
  // A hard link never replaces a file that appeared meanwhile; a file system without
  // links gets a copy that does not replace one either.
  std::filesystem::create_hard_link(path_, name, ec);
  // With copy_options::none the copy fails if the target exists, and that failure ends in the same
  // error as a refused link.
  if (ec) std::filesystem::copy_file(path_, name, std::filesystem::copy_options::none, ec);
  if (ec) runtime::ReportError(kErrorRenameRefused, shown_name_.c_str(), shown);
  // Set only once the backup has been made, so that the cleanup in Save cannot remove a file that
  // was there before.
  backup = name;
}

void Dedit::ReopenFile() {
  runtime::UNIT* unit = DeditUnit(runtime::kFindOrError);
  unit->Close();
  std::snprintf(unit->file_name, sizeof unit->file_name, "%s", path_.c_str());
  runtime::OpenUnitOrFail(unit, runtime::kModeWrite | runtime::kModeBinary | runtime::kModeNoRetry, kFormatQUOB);
  if (!CheckFormat(unit)) runtime::ReportError(kErrorNativeNotNative);
}

// Order matters throughout: names are checked before any file is touched, and entries change only
// after Commit. A failure before that leaves them marked as changed, so Save can be tried again.
void Dedit::Save() {
  if (!has_file_) runtime::ReportError(kErrorNoDeditFile);
  if (!changed_) return;
  for (const auto& e : entries_)
    if (e->changed && !e->deleted && !IsValidDeditName(e->name)) runtime::ReportError(kErrorInvalidName, e->name);
  runtime::UNIT* unit = runtime::FindUnit(runtime::GetUnitTable(), "DEDIT", runtime::kFindOrError);
  if (unit == nullptr) runtime::ReportError(kErrorNoUnit, "DEDIT");
  // Must be worked out before BuildReplacement, after which Version() describes the new file.
  const bool converting = !new_file_ && Version() != kNativeVersion;
  ReplacementUnit temporary;
  std::unordered_map<std::int32_t, std::int32_t> moved;
  std::vector<Written> written;
  std::string backup;
  try {
    temporary.device->OpenBeside(path_.c_str(), shown_name_.c_str());
    BuildReplacement(&temporary.unit, moved);
    ApplyChanges(moved, written);
    // The backup has to precede Commit, which replaces the old contents at path_.
    if (converting) MakeBackup(backup);
    temporary.device->Commit();
  } catch (...) {
    // Undoes the attempt: the new file and any backup just made are removed, and the core goes
    // back to the old unit, or to a fresh header if nothing was ever saved.
    temporary.device->Discard();
    if (!backup.empty()) std::remove(backup.c_str());
    AttachUnit(unit, false);
    if (!new_file_) CheckFormat(unit);  // the old file as it was
    else InitHeader(kNativeVersion);
    throw;
  }
  for (const Written& w : written) {
    w.entry->directory_record = w.directory_record;
    w.entry->first_data = w.first_data;
    w.entry->changed = false;
    // The values are now in the file, so their memory is released; shrink_to_fit is there because
    // clear alone keeps the capacity.
    w.entry->values.clear();
    w.entry->values.shrink_to_fit();
    w.entry->has_values = false;
  }
  for (const auto& e : entries_)
    if (!e->deleted && e->directory_record != 0 && !moved.empty())
      if (auto it = moved.find(e->directory_record); it != moved.end()) e->directory_record = it->second;
  // Runs from the end because RemoveSeries shortens entries_, and the positions still to be
  // visited then stay valid.
  for (std::size_t i = entries_.size(); i-- > 0;)
    if (entries_[i]->deleted) RemoveSeries(entries_[i].get());
  changed_ = false;
  new_file_ = false;
  // The core must let go of the temporary unit, which is destroyed on return, before the file is
  // reopened under its own name.
  AttachUnit(unit, false);
  ReopenFile();
}

// ---- Quitting -------------------------------------------------------------------------------

void Dedit::Quit() {
  // Quit asks nothing and drops unsaved changes. The hook comes first, while windows can still
  // reach their entries; afterwards has_file_ is false, so a later Save reports an error.
  if (!has_file_) runtime::ReportError(kErrorNoDeditFile);
  if (ClosingHook()) ClosingHook()(*this);
  while (!entries_.empty()) RemoveSeries(entries_.back().get());
  if (Unit() != nullptr) Unit()->Close();
  AttachUnit(nullptr, false);
  has_file_ = false;
  changed_ = false;
}

// ---- The current DEDIT file -----------------------------------------------------------------

Dedit* CurrentDedit() { return g_current; }

Dedit& RequireDedit() {
  if (g_current == nullptr) runtime::ReportError(kErrorNoDeditFile);
  return *g_current;
}

DeditQuestion& DeditQuestionHook() { return g_question; }

// A no and an unanswered question both give a warning and lose the changes. If saving throws, the
// old file stays current; once ResetDedit has run, a failed or declined open leaves no current
// file.
bool OpenDeditFile(const char* path, bool create, bool version3) {
  if (g_current != nullptr && g_current->Changed()) {
    const int answer = Ask("Save current DEDIT file?", true);
    if (answer == 1) g_current->Save();
    else WarnNotSaved(*g_current);
  }
  ResetDedit();
  g_current = new Dedit();
  bool opened = false;
  try {
    opened = g_current->Open(path, create, version3);
  } catch (...) {
    ResetDedit();
    throw;
  }
  if (!opened) ResetDedit();
  return opened;
}

void SaveDeditFile() { RequireDedit().Save(); }

void SetDeditClosingHook(std::function<void(Dedit&)> hook) { ClosingHook() = std::move(hook); }

// May be called with no current file. The hook runs while g_current is still set, so closing
// windows can work on the file before it is deleted.
void ResetDedit() {
  if (g_current != nullptr && ClosingHook()) ClosingHook()(*g_current);
  delete g_current;
  g_current = nullptr;
}

// Saves or warns but does not delete the object, and does nothing when there are no changes.
void CloseDeditAtShutdown() {
  if (g_current == nullptr || !g_current->Changed()) return;
  const int answer = Ask("Save Changes to DEDIT file?", true);
  if (answer == 1) g_current->Save();
  else WarnNotSaved(*g_current);
}

}  // namespace quob::datafiles
