// The file device: opening by mode bits with retries, search folders and the chooser.
#include "runtime/units/file_device.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/file_system.h"
#include "runtime/errors/error_report.h"
#include "runtime/file_chooser.h"
#include "runtime/file_utils.h"
#include "runtime/search_folders.h"
#include "runtime/text/formatter.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_output.h"
#include "runtime/units/window_device.h"

namespace quob::runtime {

namespace {

// Keeps a unit's text and bytes in a C stream, held in target_, which Open obtains by trying the
// given name, then the search folders, then the chooser. In replace mode the writing goes to a
// separate file that takes the old one's place when CommitReplacement succeeds, normally from
// Close; after a write error it is dropped instead. Reads take bytes handed back through GiveBack
// before the stream's own, and a successful Rewind or Seek drops them. Write failures meet in
// ReportWriteFailure, which keeps the first error in write_error_ until the next successful open.
constexpr int kWriteFailed = 1855;

const char* NoFolder() { return ""; }
CurrentFolderQuery g_current_folder = NoFolder;

// Joins a name to a folder: mode 1 keeps an absolute name whole, mode 0 appends its last part.
void Join(const char* name, const char* folder, char* path, int join_mode) {
  // An empty folder is passed on as null, so JoinPath sees a single form of "no folder".
  JoinPath(name, (folder != nullptr && folder[0] != '\0') ? folder : nullptr, path, join_mode,
           kUnitPathSize);
}

}  // namespace

// A null query puts NoFolder back, so CurrentFileFolder can call the pointer without testing it.
void SetCurrentFolderQuery(CurrentFolderQuery query) { g_current_folder = query ? query : NoFolder; }
const char* CurrentFileFolder() { return g_current_folder(); }

FILEDEVICE::~FILEDEVICE() {
  if (Stream() == nullptr) return;
  // A replacement still pending here was never committed, so it is dropped and the old file keeps
  // its place.
  if (replacement_[0] != '\0') {
    DiscardReplacement();
    return;
  }
  bool writing = (mode_ & kModeWrite) != 0;
  if (std::fclose(Stream()) != 0 && writing) ReportWarning(1855, opened_name_, std::strerror(errno));
  target_ = nullptr;
}

int FILEDEVICE::NextByte() {
  // The cast keeps a byte of 255 apart from EOF, which a signed char would turn into -1.
  if (given_back_next_ < given_back_.size()) return static_cast<unsigned char>(given_back_[given_back_next_++]);
  return std::fgetc(Stream());
}

void FILEDEVICE::DropGivenBack() {
  given_back_.clear();
  given_back_next_ = 0;
}

int FILEDEVICE::GetChar(bool) {
  if (Stream() == nullptr) return -1;
  int c = NextByte();
  // Bytes 65 13 10 66 come out as 65, 10, 66: the 13 is returned as 10 and the 10 after it is
  // skipped. last_char_ therefore holds the raw byte, not the translated one.
  if (c == 10 && last_char_ == 13) c = NextByte();
  last_char_ = c;
  if (c == EOF) return -1;
  return c == 13 ? 10 : c;
}

void FILEDEVICE::ReportWriteFailure(int error_number) {
  const char* reason = std::strerror(error_number);
  if (write_error_ == 0) {
    // An error number of 0 is stored as EIO, because 0 in write_error_ means that no write has
    // failed.
    write_error_ = error_number != 0 ? error_number : EIO;
    char text[kUnitPathSize];
    GetMessageText(kWriteFailed, text, sizeof text);
    char message[2 * kUnitPathSize];
    FormatString(message, sizeof message, text, static_cast<const char*>(opened_name_), reason);
    std::fprintf(stderr, "## %s\n", message);
  }
  UNIT* current = GetOutputUnit();
  // The output unit is moved off this device before ReportError runs; otherwise the message would
  // be written to the very stream that just failed. If OUTPUT itself leads here, the output unit
  // becomes null.
  if (current != nullptr && current->device == this) {
    UNIT* output = ResolveUnitAlias(FindUnit(GetUnitTable(), "OUTPUT", kFindOrCreate));
    SetOutputUnit(output != nullptr && output->device != this ? output : nullptr);
  }
  ReportError(kWriteFailed, opened_name_, reason);
}

void FILEDEVICE::Flush() {
  if (Stream() == nullptr || !(mode_ & kModeWrite)) return;
  if (std::fflush(Stream()) != 0) ReportWriteFailure(errno);
}

void FILEDEVICE::CommitReplacement() {
  if (replacement_[0] == '\0' || Stream() == nullptr) return;
  if (write_error_ != 0 || !ReplaceFile(Stream(), replacement_, replaced_)) {
    // The error is saved first, since the fclose and remove in DiscardReplacement can change
    // errno.
    const int error = write_error_ != 0 ? write_error_ : errno;
    DiscardReplacement();
    ReportWriteFailure(error);
  }
  replacement_[0] = '\0';
}

// The stream is closed too: what it held is gone, and the unit opens afresh at next use.
void FILEDEVICE::DiscardReplacement() {
  if (replacement_[0] == '\0') return;
  std::FILE* stream = Stream();
  // The device is marked closed before the stream is, and the path is cleared last because remove
  // still needs it.
  target_ = nullptr;
  state_ = 0;
  if (stream != nullptr) std::fclose(stream);
  std::remove(replacement_);
  replacement_[0] = '\0';
}

bool FILEDEVICE::WriteText(int type, const char* text) {
  if (Stream() == nullptr) return false;
  // Types other than the text piece and the eject write nothing and still count as success.
  const char* piece = type == kTextPiece ? text : type == kTextEject ? "\f" : nullptr;
  if (piece == nullptr) return true;
  if (std::fputs(piece, Stream()) != EOF) return true;
  ReportWriteFailure(errno);
  return false;
}

void FILEDEVICE::Close() {
  DropGivenBack();
  if (replacement_[0] != '\0' && Stream() != nullptr) {
    // One failed write spoils the whole replacement: committing it would put an incomplete file in
    // place of the old one.
    if (write_error_ != 0) DiscardReplacement();
    else CommitReplacement();
  }
  std::FILE* stream = Stream();
  // The members are cleared before fclose, so a failure is reported with the device already
  // closed. After a dropped replacement the stream is null and nothing is left to close.
  target_ = nullptr;
  state_ = 0;
  if (stream == nullptr) return;
  if (std::fclose(stream) != 0 && (mode_ & kModeWrite)) ReportWriteFailure(errno);
}

void FILEDEVICE::RemoveFile() {
  const char* path = name_buffer_ != nullptr ? name_buffer_ : opened_name_;
  char stand_in[kUnitPathSize];
  if (std::remove(ConfinedPath(path, stand_in, sizeof stand_in)) != 0) ReportError(1836, path);
}

void FILEDEVICE::SetName(const char* path) {
  std::size_t n = 0;
  if (path != nullptr)
    for (; n + 1 < sizeof opened_name_ && path[n] != '\0'; ++n) opened_name_[n] = path[n];
  opened_name_[n] = '\0';
}

bool FILEDEVICE::GetFileSpec(UnitFileSpec* location) {
  char name_part[kUnitPathSize];
  // The split works on a copy, so opened_name_ stays whole.
  std::snprintf(name_part, sizeof name_part, "%s", opened_name_);
  SplitPath(name_part, location->folder);
  location->kind = kDeviceFile;
  return true;
}

int FILEDEVICE::OpenIn(const char* title, const char* path, const UnitFileSpec& where, int open_mode,
                       int file_type) {
  char joined[kUnitPathSize] = "";
  // With no path, joined stays empty, which makes Open start with the chooser.
  if (path != nullptr && path[0] != '\0') Join(path, where.folder, joined, 1);
  return Open(title, joined, open_mode, file_type);
}

// One attempt: the stream (or none) becomes the target.
int FILEDEVICE::TryOpen(const char* path, int open_mode) {
  DiscardReplacement();
  DropGivenBack();
  // Append rules out a replacement, because it has to continue the existing contents.
  const bool replace = (open_mode & kModeReplace) && (open_mode & kModeCreate) && !(open_mode & kModeAppend);
  std::FILE* stream = replace ? OpenReplacement(path, open_mode & 0x1F, replacement_, replaced_, sizeof replacement_)
                              : OpenFile(path, open_mode & 0x1F);
  // The target is set even when the open failed, so the device then holds no stream; SetTarget
  // also forgets the last seekable answer.
  SetTarget(stream);
  if (stream == nullptr) return 0;
  SetName(path);
  write_error_ = 0;
  if (open_mode & kModeAppend) std::fseek(stream, 0, SEEK_END);
  mode_ = open_mode;
  last_char_ = 0;
  state_ = (open_mode & kModeCreate) ? 3 : 2;
  return state_;
}

// Loops until an attempt succeeds, the chooser gives an answer below 1, or kModeNoRetry ends it
// after a failure. Relative names are joined to the current folder first.
int FILEDEVICE::Open(const char* title, const char* path, int open_mode, int file_type) {
  char given[kUnitPathSize] = "";
  char attempt[kUnitPathSize] = "";
  bool ask = path == nullptr || path[0] == '\0';
  if (!ask) {
    std::snprintf(given, sizeof given, "%s", path);
    Join(given, CurrentFileFolder(), attempt, 1);
  }
  std::size_t next_folder = 0;
  for (;;) {
    state_ = 0;
    if (ask) {
      char chooser_title[64];
      std::snprintf(chooser_title, sizeof chooser_title, "File for %s", title ? title : "");
      int answer = ChooseDataFile(chooser_title, given, sizeof given, open_mode, file_type);
      if (answer < 1) return state_ = answer;
      Join(given, CurrentFileFolder(), attempt, 1);
    }
    if (TryOpen(attempt, open_mode) > 0) return state_;
    if (open_mode & kModeWrite) {
      // Without append a file that cannot be written fails: it is not opened for reading.
      if (open_mode & kModeAppend) {
        // The second attempt uses the same path without append. If that fails too, the branch is
        // not taken again and control falls through to the warning and the chooser.
        open_mode &= ~kModeAppend;
        continue;
      }
    } else if ((open_mode & kModeSearchFolders) && next_folder < SearchFolderCount()) {
      // Each failed read attempt moves on one search folder, and mode 0 joins just the last part
      // of the given name to it.
      Join(given, SearchFolder(next_folder++), attempt, 0);
      continue;
    }
    if (!GetRunState().interactive) ReportWarning(1803, attempt);
    ask = true;
    if (open_mode & kModeNoRetry) return state_ = 0;
  }
}

int FILEDEVICE::CheckMode(int requested) const {
  if (Stream() == nullptr) return 0;
  int d = ModeDifference(requested, mode_);
  // A usable open stream gives 0, or 2 when it was opened exclusively; 1 means that its mode does
  // not serve the request.
  if (d == 0 || WriteServesRead(d, mode_, requested)) return (mode_ & kModeExclusive) ? 2 : 0;
  return 1;
}

int FILEDEVICE::State() {
  if (Stream() == nullptr) return 0;
  // A stream that came through SetTarget rather than Open has no state yet and counts as opened
  // for existing data.
  if (state_ == 0) state_ = 2;
  return state_;
}

// A stream that cannot be set back stays where it is, with the bytes given back to it.
void FILEDEVICE::Rewind() {
  if (Stream() == nullptr) return;
  std::clearerr(Stream());
  if (std::fseek(Stream(), 0, SEEK_SET) == 0) DropGivenBack();
  last_char_ = 0;
}

int FILEDEVICE::Seek(std::int64_t offset, int whence) {
  if (Stream() == nullptr) return -1;
  int origin = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : whence == 2 ? SEEK_END : -1;
  if (origin < 0) return -1;
  if (std::fseek(Stream(), static_cast<long>(offset), origin) != 0) return -1;
  DropGivenBack();
  return 0;
}

std::size_t FILEDEVICE::Read(void* buffer, std::size_t size, std::size_t count) {
  if (Stream() == nullptr || size == 0) return 0;
  if (GivenBackLeft() == 0) return std::fread(buffer, size, count, Stream());
  auto* bytes = static_cast<char*>(buffer);
  const std::size_t wanted = size * count;
  // For 3 items of 4 bytes with 5 bytes given back, 5 are copied and 7 asked of the stream. If it
  // yields 2, the total of 7 bytes counts as 1 whole item.
  std::size_t n = std::min(wanted, GivenBackLeft());
  std::memcpy(bytes, given_back_.data() + given_back_next_, n);
  given_back_next_ += n;
  if (n < wanted) n += std::fread(bytes + n, 1, wanted - n, Stream());
  return n / size;
}

void FILEDEVICE::SetTarget(void* target) {
  UNITDEVICE::SetTarget(target);
  seekable_ = -1;
}

bool FILEDEVICE::Seekable() {
  if (Stream() == nullptr) return false;
  // ftell fails on a pipe or terminal; the answer is kept until the target changes.
  if (seekable_ < 0) seekable_ = std::ftell(Stream()) >= 0 ? 1 : 0;
  return seekable_ == 1;
}

void FILEDEVICE::GiveBack(const char* bytes, std::size_t size) {
  if (size == 0) return;
  // Bytes already read are removed before the new ones go in front: "abcd" with two read, given
  // "xy", becomes "xycd". The argument must not point into given_back_ itself.
  given_back_.erase(given_back_.begin(), given_back_.begin() + static_cast<std::ptrdiff_t>(given_back_next_));
  given_back_.insert(given_back_.begin(), bytes, bytes + size);
  given_back_next_ = 0;
}

std::size_t FILEDEVICE::ReadAhead(char* bytes, std::size_t size) {
  if (Stream() == nullptr) return 0;
  // Given-back bytes are returned alone, without topping up from the stream, so a count below size
  // does not mean the end.
  if (GivenBackLeft() > 0) {
    const std::size_t n = std::min(size, GivenBackLeft());
    std::memcpy(bytes, given_back_.data() + given_back_next_, n);
    given_back_next_ += n;
    return n;
  }
  if (Seekable()) return std::fread(bytes, 1, size, Stream());
  return platform::ReadToLineEnd(Stream(), bytes, size);
}

std::size_t FILEDEVICE::Write(const void* buffer, std::size_t size, std::size_t count) {
  if (Stream() == nullptr) return 0;
  std::size_t done = std::fwrite(buffer, size, count, Stream());
  // A zero size makes fwrite return 0 without any failure, hence the second test.
  if (done < count && size > 0) ReportWriteFailure(errno);
  return done;
}

std::int64_t FILEDEVICE::Tell() {
  if (Stream() == nullptr) return 0;
  const long at = std::ftell(Stream());
  // The stream is ahead of the reader by the bytes given back: at 100 with 30 unread, the position
  // is 70. A failed ftell is passed on unchanged.
  return at < 0 ? at : at - static_cast<std::int64_t>(GivenBackLeft());
}

std::int64_t FILEDEVICE::Size() {
  if (Stream() == nullptr) return 0;
  long here = std::ftell(Stream());
  std::fseek(Stream(), 0, SEEK_END);
  long size = std::ftell(Stream());
  std::fseek(Stream(), here, SEEK_SET);
  return size;
}

}  // namespace quob::runtime
