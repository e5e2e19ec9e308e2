// Writing and reading the one-entry zip archive through minizip.
#include "graphics/json_zip.h"

#include <json/reader.h>
#include <json/writer.h>
#include <unzip.h>
#include <zip.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "graphics/graph_source.h"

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

bool JSONZip::Write(const char* path, const Json::Value& document) const {
  zipFile zip = zipOpen64(path, APPEND_STATUS_CREATE);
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
  const std::string bytes = Json::writeString(Json::StreamWriterBuilder(), document);
  if (zipOpenNewFileInZip(zip, EntryName(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                          Z_DEFAULT_COMPRESSION) == ZIP_OK) {
    zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
    zipCloseFileInZip(zip);
  }
  zipClose(zip, nullptr);
  return true;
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
