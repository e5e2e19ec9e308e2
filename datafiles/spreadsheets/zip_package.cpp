// Reading zip members from memory through minizip's file hooks.
#include "datafiles/spreadsheets/zip_package.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>

namespace quob::datafiles {
namespace {

// Deflate cannot expand data by more than about 1032 to 1; a member that claims more than
// that is damaged and is not read.
inline constexpr std::uint64_t kMaxExpansion = 1032;
// Added to the ratio limit so that small members have room: one of 100 compressed bytes may claim
// up to 100 * 1032 + 65536 = 168736 bytes.
inline constexpr std::uint64_t kStoredSlack = 1 << 16;
// unzLocateFile takes 1 for exact case and 2 for ignoring case; 0 would leave the choice to the
// platform's default.
inline constexpr int kCaseSensitive = 1;
inline constexpr int kCaseInsensitive = 2;

using Stream = ZipPackage::Stream;

voidpf ZCALLBACK OpenHook(voidpf opaque, const void*, int) { return opaque; }

uLong ZCALLBACK ReadHook(voidpf, voidpf stream, void* buffer, uLong size) {
  auto* s = static_cast<Stream*>(stream);
  // Clamps to what is left, so a read at the end returns 0 and one that crosses it comes back
  // short: 20 bytes asked for at position 90 of 100 give 10.
  const std::uint64_t n = std::min<std::uint64_t>(size, s->size - std::min(s->position, s->size));
  if (n > 0) std::memcpy(buffer, s->data + s->position, static_cast<std::size_t>(n));
  s->position += n;
  return static_cast<uLong>(n);
}

uLong ZCALLBACK WriteHook(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK TellHook(voidpf, voidpf stream) { return static_cast<Stream*>(stream)->position; }

long ZCALLBACK SeekHook(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<Stream*>(stream);
  std::uint64_t base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = s->position;
  else if (origin == ZLIB_FILEFUNC_SEEK_END) base = s->size;
  else if (origin != ZLIB_FILEFUNC_SEEK_SET) return -1;
  // Testing offset alone first keeps base + offset from wrapping round, as position never exceeds
  // size. A refused seek leaves position unchanged.
  if (offset > s->size || base + offset > s->size) return -1;
  s->position = base + offset;
  return 0;
}

int ZCALLBACK CloseHook(voidpf, voidpf) { return 0; }
int ZCALLBACK ErrorHook(voidpf, voidpf) { return 0; }

}  // namespace

ZipPackage::~ZipPackage() { Close(); }

bool ZipPackage::Open(std::vector<std::uint8_t> bytes) {
  Close();
  bytes_ = std::move(bytes);
  // Built after the move, since data must point into bytes_, and before unzOpen2_64, which already
  // reads the archive through the hooks.
  stream_ = Stream{bytes_.data(), bytes_.size(), 0};
  budget_.Reset(static_cast<std::uint64_t>(bytes_.size()) * kMaxExpansion + kStoredSlack);
  zlib_filefunc64_def hooks{};
  hooks.zopen64_file = OpenHook;
  hooks.zread_file = ReadHook;
  hooks.zwrite_file = WriteHook;
  hooks.ztell64_file = TellHook;
  hooks.zseek64_file = SeekHook;
  hooks.zclose_file = CloseHook;
  hooks.zerror_file = ErrorHook;
  hooks.opaque = &stream_;
  handle_ = unzOpen2_64("package", &hooks);
  return handle_ != nullptr;
}

void ZipPackage::Close() {
  // The handle goes before the bytes, because its stream points into them.
  if (handle_ != nullptr) unzClose(static_cast<unzFile>(handle_));
  handle_ = nullptr;
  bytes_.clear();
}

bool ZipPackage::Has(const char* name) {
  return handle_ != nullptr && unzLocateFile(static_cast<unzFile>(handle_), name, kCaseSensitive) == UNZ_OK;
}

bool ZipPackage::Read(const char* name, bool exact_case, std::string& content) {
  content.clear();
  if (handle_ == nullptr) return false;
  auto* zip = static_cast<unzFile>(handle_);
  if (unzLocateFile(zip, name, exact_case ? kCaseSensitive : kCaseInsensitive) != UNZ_OK) return false;
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  // The compressed size is the archive's own claim, so it is capped at the archive's length before
  // it is multiplied.
  const std::uint64_t limit = std::min<std::uint64_t>(info.compressed_size, bytes_.size()) * kMaxExpansion + kStoredSlack;
  // Each entry within its own ratio, and all entries read together within the ratio of the
  // whole file: many entries of a large size each are refused as one is.
  if (info.uncompressed_size > limit || !budget_.Take(info.uncompressed_size)) return false;
  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  content.resize(static_cast<std::size_t>(info.uncompressed_size));
  std::size_t got = 0;
  // Asks for at most 1 MiB a call, so 2.5 MiB take at least three calls; 0 or an error ends the
  // loop with got short. An empty member skips the loop.
  while (got < content.size()) {
    const int n = unzReadCurrentFile(zip, content.data() + got, static_cast<unsigned>(std::min<std::size_t>(content.size() - got, 1u << 20)));
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  // minizip checks the CRC when a fully read member is closed, so the result of the close counts
  // too. After a short read this close is skipped and the one below does it.
  const bool whole = got == content.size() && unzCloseCurrentFile(zip) == UNZ_OK;
  if (!whole) {
    unzCloseCurrentFile(zip);
    content.clear();
    return false;
  }
  return true;
}

}  // namespace quob::datafiles
