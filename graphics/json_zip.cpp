// Writing and reading the one-entry zip archive through minizip.
#include "graphics/json_zip.h"

#include <json/reader.h>
#include <json/writer.h>
#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "graphics/graph_source.h"
#include "runtime/file_utils.h"

namespace quob::graphics {

bool ParseJsonDocument(const char* begin, const char* end, Json::Value& document) {
  Json::CharReaderBuilder builder;
  builder["stackLimit"] = kJsonNestingLimit;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  try {
    return reader->parse(begin, end, &document, &errors);
  } catch (const Json::Exception&) {
    return false;  // the nesting limit is reported by an exception
  }
}

namespace {

// minizip writes through these over a stream that the caller opened and closes: the
// archive then goes into the replacement file, and its close only ends the archive.
voidpf OpenGiven(voidpf opaque, const void*, int) { return opaque; }
uLong ReadGiven(voidpf, voidpf stream, void* buffer, uLong size) {
  return static_cast<uLong>(std::fread(buffer, 1, size, static_cast<std::FILE*>(stream)));
}
uLong WriteGiven(voidpf, voidpf stream, const void* buffer, uLong size) {
  return static_cast<uLong>(std::fwrite(buffer, 1, size, static_cast<std::FILE*>(stream)));
}
ZPOS64_T TellGiven(voidpf, voidpf stream) {
  const long at = std::ftell(static_cast<std::FILE*>(stream));
  return at < 0 ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(at);
}
long SeekGiven(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  const int whence = origin == ZLIB_FILEFUNC_SEEK_CUR ? SEEK_CUR
                     : origin == ZLIB_FILEFUNC_SEEK_END ? SEEK_END
                                                        : SEEK_SET;
  return std::fseek(static_cast<std::FILE*>(stream), static_cast<long>(offset), whence) == 0 ? 0 : -1;
}
int CloseGiven(voidpf, voidpf stream) { return std::fflush(static_cast<std::FILE*>(stream)) == 0 ? 0 : -1; }
int ErrorGiven(voidpf, voidpf stream) { return std::ferror(static_cast<std::FILE*>(stream)); }

// The archive of one entry written into the open stream; false when any write fails.
bool WriteArchive(std::FILE* stream, const char* entry, const std::string& bytes) {
  zlib_filefunc64_def io{};
  io.zopen64_file = &OpenGiven;
  io.zread_file = &ReadGiven;
  io.zwrite_file = &WriteGiven;
  io.ztell64_file = &TellGiven;
  io.zseek64_file = &SeekGiven;
  io.zclose_file = &CloseGiven;
  io.zerror_file = &ErrorGiven;
  io.opaque = stream;
  zipFile zip = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &io);
  if (zip == nullptr) return false;
  zip_fileinfo info{};
  const std::time_t now = std::time(nullptr);
  if (const std::tm* t = std::localtime(&now)) {
    info.tmz_date.tm_sec = static_cast<uInt>(t->tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(t->tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(t->tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(t->tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(t->tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(t->tm_year + 1900);
  }
  bool written = zipOpenNewFileInZip(zip, entry, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                     Z_DEFAULT_COMPRESSION) == ZIP_OK;
  // The text is handed over in blocks that an unsigned count can hold.
  for (std::size_t at = 0; written && at < bytes.size();) {
    const std::size_t n = std::min<std::size_t>(bytes.size() - at, 1u << 30);
    written = zipWriteInFileInZip(zip, bytes.data() + at, static_cast<unsigned>(n)) == ZIP_OK;
    at += n;
  }
  if (written) written = zipCloseFileInZip(zip) == ZIP_OK;
  written = zipClose(zip, nullptr) == ZIP_OK && written;
  return written && std::ferror(stream) == 0;
}

}  // namespace

bool JSONZip::Write(const char* path, const Json::Value& document) const {
  const std::string bytes = Json::writeString(Json::StreamWriterBuilder(), document);
  char temporary[1024], target[1024];
  std::FILE* stream =
      runtime::OpenReplacement(path, runtime::kOpenCreate | runtime::kOpenBinary, temporary, target, sizeof temporary);
  if (stream == nullptr) return false;
  bool written = WriteArchive(stream, EntryName(), bytes);
  if (temporary[0] == '\0') return std::fclose(stream) == 0 && written;  // a device or pipe
  // The file at path is replaced only by a whole archive; a failed one is removed.
  written = written && runtime::ReplaceFile(stream, temporary, target);
  std::fclose(stream);
  if (!written) std::remove(temporary);
  return written;
}

int JSONZip::Read(const char* path, Json::Value& document) const {
  std::FILE* probe = std::fopen(path, "rb");
  if (probe == nullptr) return kGraphFileNotOpened;
  std::fclose(probe);
  unzFile zip = unzOpen64(path);
  if (zip == nullptr) return kGraphFileNotZip;
  int status = kGraphFileBadDocument;
  unz_file_info64 info{};
  if (unzLocateFile(zip, EntryName(), 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK) {
      // Read in blocks, not by the size the archive claims, which may be anything.
      std::string bytes;
      char block[65536];
      int n = 0;
      while ((n = unzReadCurrentFile(zip, block, sizeof block)) > 0) {
        bytes.append(block, static_cast<std::size_t>(n));
        if (bytes.size() > info.uncompressed_size) break;
      }
      if (n >= 0 && bytes.size() == info.uncompressed_size) {
        if (ParseJsonDocument(bytes.data(), bytes.data() + bytes.size(), document)) status = kGraphFileRead;
      }
    }
    unzCloseCurrentFile(zip);
  }
  unzClose(zip);
  return status;
}

}  // namespace quob::graphics
