// Writing and reading the project file: a zip archive of the directory "QPFZDirectory"
// (compact JSON) and one deflated entry per live item.
#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "app/projects/quob_project.h"
#include "graphics/zip_stream.h"
#include "runtime/application_hooks.h"
#include "runtime/file_replacement.h"
#include "runtime/inflation_budget.h"

namespace quob::projects {
namespace {

// The fastest deflate: a project's entries are written whole at every save, and the
// stronger levels cost about three times the time for a few per cent of the size.
constexpr int kDeflateLevel = 1;

// The size of the open stream, its position kept.
std::uint64_t StreamSize(std::FILE* stream) {
  const long at = std::ftell(stream);
  std::fseek(stream, 0, SEEK_END);
  const long end = std::ftell(stream);
  std::fseek(stream, at, SEEK_SET);
  return end > 0 ? static_cast<std::uint64_t>(end) : 0;
}

// Deflate cannot expand data by more than about 1032 times; a declared size beyond that,
// beyond the limit, or a compressed size beyond the file is a lie.
bool PlausibleSize(const unz_file_info64& info, std::uint64_t file_size) {
  if (info.uncompressed_size > ProjectEntryLimit() || info.compressed_size > file_size) return false;
  if (info.compression_method == 0) return info.uncompressed_size == info.compressed_size;
  return info.uncompressed_size <= info.compressed_size * 1032 + 1024;
}

// Reads the named entry (exact case) whole; kSize when its sizes are not believable or
// the archive's entries together would pass the budget.
ReadFault ReadEntry(unzFile zip, const char* name, std::uint64_t file_size, runtime::InflationBudget& budget,
                    std::string& bytes) {
  if (unzLocateFile(zip, name, 1) != UNZ_OK) return ReadFault::kEntry;
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return ReadFault::kEntry;
  if (!PlausibleSize(info, file_size) || !budget.Take(info.uncompressed_size)) return ReadFault::kSize;
  if (unzOpenCurrentFile(zip) != UNZ_OK) return ReadFault::kEntry;
  bytes.assign(static_cast<std::size_t>(info.uncompressed_size), '\0');
  std::size_t got = 0;
  int n = 1;
  // Never past the declared size; a byte more is read only to see that the entry ends.
  while (n > 0 && got < bytes.size()) {
    const std::size_t room = std::min<std::size_t>(bytes.size() - got, 1u << 30);
    n = unzReadCurrentFile(zip, bytes.data() + got, static_cast<unsigned>(room));
    if (n > 0) got += static_cast<std::size_t>(n);
  }
  char extra = 0;
  const bool whole = n >= 0 && got == bytes.size() && unzReadCurrentFile(zip, &extra, 1) == 0;
  const bool checked = unzCloseCurrentFile(zip) == UNZ_OK;  // the CRC of a whole entry
  return whole && checked ? ReadFault::kNone : ReadFault::kEntry;
}

}  // namespace

bool QUOBProject::WriteFile(const char* path) {
  write_fault_.clear();
  if (LiveCount() == 0) {
    runtime::AlertBox("Nothing to Save");
    return false;
  }
  BuildDirectory();
  runtime::FileReplacement file;
  if (!file.Open(path)) {
    write_fault_ = file.FailureText();
    header_.RemovePath("content");
    return false;
  }
  std::FILE* stream = file.Stream();
  zlib_filefunc64_def io = graphics::ZipStreamFunctions(stream);
  zipFile zip = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &io);
  bool written = zip != nullptr;
  if (written) {
    const zip_fileinfo info = graphics::ZipEntryDatedNow();
    written = graphics::WriteZipEntry(zip, EntryName(), info, header_.ToText(), kDeflateLevel);
    for (int i = 0; written && i < ItemCount(); ++i)
      if (IsLive(i)) written = graphics::WriteZipEntry(zip, ItemName(i), info, GetItemContent(i), kDeflateLevel);  // empty content: an empty entry
    written = zipClose(zip, nullptr) == ZIP_OK && written;
  }
  header_.RemovePath("content");
  written = written && std::ferror(stream) == 0;
  if (!written) {
    write_fault_ = std::strerror(errno != 0 ? errno : EIO);
    return false;
  }
  if (!file.Commit()) {
    write_fault_ = file.FailureText();
    return false;
  }
  return true;
}

int QUOBProject::ReadFile(std::FILE* stream) {
  read_fault_ = ReadFault::kNone;
  fault_name_.clear();
  const std::uint64_t file_size = StreamSize(stream);
  zlib_filefunc64_def io = graphics::ZipStreamFunctions(stream);
  unzFile zip = unzOpen2_64("Project File", &io);
  if (zip == nullptr) return kProjectNotZip;
  std::string bytes;
  Json::Value directory;
  // The entries together hold at most what one entry may.
  runtime::InflationBudget budget(ProjectEntryLimit());
  read_fault_ = ReadEntry(zip, EntryName(), file_size, budget, bytes);
  if (read_fault_ == ReadFault::kNone &&
      !(graphics::ParseJsonDocument(bytes.data(), bytes.data() + bytes.size(), directory) && directory.isObject()))
    read_fault_ = ReadFault::kDirectory;
  if (read_fault_ != ReadFault::kNone) {
    if (read_fault_ == ReadFault::kEntry) read_fault_ = ReadFault::kDirectory;
    fault_name_ = EntryName();
    unzClose(zip);
    return kProjectBadEntry;
  }
  Json::Value list = directory.isMember("content") && directory["content"].isArray() ? directory["content"]
                                                                                      : Json::Value(Json::arrayValue);
  directory.removeMember("content");
  // Items are added only once every one was read: a failed read keeps none.
  struct Pending {
    int kind;
    std::string name, path, comment, bytes;
  };
  std::vector<Pending> pending;
  for (const Json::Value& entry : list) {
    static constexpr std::string_view kFileName = "filename";
    const Json::Value* name =
        entry.isObject() ? entry.find(kFileName.data(), kFileName.data() + kFileName.size()) : nullptr;
    if (name == nullptr || !name->isString()) {
      read_fault_ = ReadFault::kName;
      break;
    }
    Pending item;
    item.name = name->asString();
    fault_name_ = item.name;
    if (!IsPlainItemName(item.name)) {
      read_fault_ = ReadFault::kName;
      break;
    }
    const Json::Value& kind = entry["filetype"];
    item.kind = kind.isNumeric() && kind.asDouble() >= -2147483648.0 && kind.asDouble() <= 2147483647.0
                    ? static_cast<int>(kind.asDouble())
                    : 0;
    if ((read_fault_ = ReadEntry(zip, item.name.c_str(), file_size, budget, item.bytes)) != ReadFault::kNone) break;
    const Json::Value& comment = entry["comment"];
    const Json::Value& folder = entry["path"];
    item.comment = comment.isString() ? comment.asString() : "";
    item.path = folder.isString() ? folder.asString() : "";
    pending.push_back(std::move(item));
  }
  unzClose(zip);
  if (read_fault_ != ReadFault::kNone) return kProjectBadEntry;
  fault_name_.clear();
  header_.Value() = std::move(directory);
  for (Pending& item : pending) {
    ItemContent content;
    const std::int64_t size = static_cast<std::int64_t>(item.bytes.size());
    if (!(item.bytes.empty() && IsJsonKind(item.kind))) content = AdoptItemContent(item.kind, std::move(item.bytes));
    const std::int64_t length = content.bytes ? size : 0;
    AddItem(item.kind, item.name.c_str(), item.path.c_str(), std::move(content), length, item.comment.c_str());
  }
  return kProjectRead;
}

}  // namespace quob::projects
