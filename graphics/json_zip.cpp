// Writing and reading the one-entry zip archive through minizip.
#include "graphics/json_zip.h"

#include <json/reader.h>
#include <json/writer.h>
#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "graphics/graph_source.h"
#include "graphics/zip_stream.h"
#include "runtime/file_replacement.h"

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

// The largest document a zipped graph or report file holds.
constexpr std::uint64_t kMostDocumentBytes = std::uint64_t{512} << 20;

// The archive of one entry written into the open stream; false when any write fails.
bool WriteArchive(std::FILE* stream, const char* entry, std::initializer_list<std::string_view> pieces) {
  zlib_filefunc64_def io = ZipStreamFunctions(stream);
  zipFile zip = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &io);
  if (zip == nullptr) return false;
  bool written = WriteZipEntry(zip, entry, ZipEntryDatedNow(), pieces, Z_BEST_SPEED);
  written = zipClose(zip, nullptr) == ZIP_OK && written;
  return written && std::ferror(stream) == 0;
}

// The document's text: without indentation, since a graph of many points is a document of
// millions of values and the blanks would be most of its text and of the time it takes to
// write and pack.
std::string CompactText(const Json::Value& document) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return Json::writeString(builder, document);
}

// The pieces written into a new file that then replaces the file at path; the file at path
// is replaced only by a whole archive, and a failed one is removed.
bool WriteReplacement(const char* path, const char* entry, std::initializer_list<std::string_view> pieces) {
  runtime::FileReplacement file;
  if (!file.Open(path)) return false;
  return WriteArchive(file.Stream(), entry, pieces) && file.Commit();
}

}  // namespace

bool JSONZip::Write(const char* path, const Json::Value& document) const {
  const std::string bytes = CompactText(document);
  return WriteReplacement(path, EntryName(), {bytes});
}

bool JSONZip::Write(const char* path, const Json::Value& document, const char* member, std::string_view text) const {
  const std::string bytes = CompactText(document);
  std::string marker = "\"";
  marker += member;
  marker += "\":null";
  const std::size_t at = bytes.find(marker);
  if (at == std::string::npos) return false;
  const std::string_view all(bytes);
  const std::size_t value = at + marker.size() - 4;
  return WriteReplacement(path, EntryName(), {all.substr(0, value), text, all.substr(value + 4)});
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
    // Deflate expands by at most about 1032 times: a declared size beyond that (or beyond
    // what a graph or report document can be) is a lie and is not read.
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
        info.uncompressed_size <= kMostDocumentBytes &&
        info.uncompressed_size <= (info.compression_method == 0 ? info.compressed_size
                                                                : info.compressed_size * 1032 + 1024)) {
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
