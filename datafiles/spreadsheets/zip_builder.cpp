// Writing a zip package into memory through minizip's file hooks.
#include "datafiles/spreadsheets/zip_builder.h"

#include <minizip/zip.h>

#include <algorithm>
#include <cstring>

namespace quob::datafiles {
namespace {

using Stream = ZipBuilder::Stream;

// Produces a zip archive in a growing byte vector by giving minizip hooks that act on a Stream
// instead of a disk file. The constructor passes the address of stream_ as opaque, OpenHook
// returns it as the stream, and the read, write, tell and seek hooks work on its bytes and
// position. Add sends members along that path. Finish comes last, since closing the archive still
// writes its central directory, and only then are the bytes moved out.
voidpf ZCALLBACK OpenHook(voidpf opaque, const void*, int) { return opaque; }

uLong ZCALLBACK ReadHook(voidpf, voidpf stream, void* buffer, uLong size) {
  auto* s = static_cast<Stream*>(stream);
  const std::uint64_t end = s->bytes.size();
  const std::uint64_t n = std::min<std::uint64_t>(size, end - std::min(s->position, end));
  if (n > 0) std::memcpy(buffer, s->bytes.data() + s->position, static_cast<std::size_t>(n));
  s->position += n;
  return static_cast<uLong>(n);
}

uLong ZCALLBACK WriteHook(voidpf, voidpf stream, const void* buffer, uLong size) {
  auto* s = static_cast<Stream*>(stream);
  // Overwrites in place and grows only past the end, because minizip seeks back to complete a
  // member's header once its sizes are known: 4 bytes written at position 14 of 100 leave the size
  // at 100.
  const std::uint64_t end = s->position + size;
  if (end > s->bytes.size()) s->bytes.resize(static_cast<std::size_t>(end));
  std::memcpy(s->bytes.data() + s->position, buffer, size);
  s->position = end;
  return size;
}

ZPOS64_T ZCALLBACK TellHook(voidpf, voidpf stream) { return static_cast<Stream*>(stream)->position; }

long ZCALLBACK SeekHook(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<Stream*>(stream);
  std::uint64_t base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = s->position;
  else if (origin == ZLIB_FILEFUNC_SEEK_END) base = s->bytes.size();
  else if (origin != ZLIB_FILEFUNC_SEEK_SET) return -1;
  s->position = base + offset;
  return 0;
}

int ZCALLBACK CloseHook(voidpf, voidpf) { return 0; }
int ZCALLBACK ErrorHook(voidpf, voidpf) { return 0; }

}  // namespace

ZipBuilder::ZipBuilder() {
  zlib_filefunc64_def hooks{};
  hooks.zopen64_file = OpenHook;
  hooks.zread_file = ReadHook;
  hooks.zwrite_file = WriteHook;
  hooks.ztell64_file = TellHook;
  hooks.zseek64_file = SeekHook;
  hooks.zclose_file = CloseHook;
  hooks.zerror_file = ErrorHook;
  hooks.opaque = &stream_;
  handle_ = zipOpen2_64("package", APPEND_STATUS_CREATE, nullptr, &hooks);
}

ZipBuilder::~ZipBuilder() {
  if (handle_ != nullptr) zipClose(static_cast<zipFile>(handle_), nullptr);
}

bool ZipBuilder::Add(const char* name, const std::string& content) {
  if (handle_ == nullptr) return false;
  auto* zip = static_cast<zipFile>(handle_);
  // Every entry carries the first date a zip entry can hold, 1 January 1980: a valid date
  // (not day 0), the same on every run.
  zip_fileinfo info{};
  info.tmz_date.tm_year = 1980;
  info.tmz_date.tm_mon = 0;
  info.tmz_date.tm_mday = 1;
  if (zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION,
                            content.size() >= 0xFFFFFFFFu) != ZIP_OK)
    return false;
  const bool written = zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
  // The close is the left operand, so the member is ended even when writing it failed.
  return zipCloseFileInZip(zip) == ZIP_OK && written;
}

bool ZipBuilder::Finish(std::vector<std::uint8_t>& bytes) {
  if (handle_ == nullptr) return false;
  const bool closed = zipClose(static_cast<zipFile>(handle_), nullptr) == ZIP_OK;
  // zipClose has released the handle even if it reported an error; null keeps the destructor from
  // closing it again and makes a later Add or Finish return false.
  handle_ = nullptr;
  bytes = std::move(stream_.bytes);
  return closed;
}

}  // namespace quob::datafiles
