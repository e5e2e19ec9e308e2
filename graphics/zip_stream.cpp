/*
 * Lets minizip work on a C stream that is already open, and writes whole entries into such an
 * archive. ZipStreamFunctions fills minizip's table with small callbacks and puts the stream in
 * opaque, from where the open callback hands it back as the archive's file. The stream must
 * therefore stay open until the archive has been closed. WriteZipEntry sums the pieces first,
 * because the zip64 choice is made when the entry is opened, then writes either parts deflated
 * beforehand or the plain bytes for minizip to deflate.
 */
#include "graphics/zip_stream.h"

#include <algorithm>
#include <ctime>

#include "graphics/deflate_parts.h"

namespace quob::graphics {
namespace {

voidpf OpenGiven(voidpf opaque, const void*, int) { return opaque; }
// With an element size of 1, fread counts bytes, so a short read gives the number of bytes that
// did arrive.
uLong ReadGiven(voidpf, voidpf stream, void* buffer, uLong size) {
  return static_cast<uLong>(std::fread(buffer, 1, size, static_cast<std::FILE*>(stream)));
}
uLong WriteGiven(voidpf, voidpf stream, const void* buffer, uLong size) {
  return static_cast<uLong>(std::fwrite(buffer, 1, size, static_cast<std::FILE*>(stream)));
}
// ftell reports failure as -1L, which is passed on as the all-ones value of the unsigned position
// type.
ZPOS64_T TellGiven(voidpf, voidpf stream) {
  const long at = std::ftell(static_cast<std::FILE*>(stream));
  return at < 0 ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(at);
}
// Any origin other than CUR and END is taken as a seek from the start.
long SeekGiven(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  const int whence = origin == ZLIB_FILEFUNC_SEEK_CUR   ? SEEK_CUR
                     : origin == ZLIB_FILEFUNC_SEEK_END ? SEEK_END
                                                        : SEEK_SET;
  return std::fseek(static_cast<std::FILE*>(stream), static_cast<long>(offset), whence) == 0 ? 0 : -1;
}
// The flush result becomes the close result, so buffered bytes that cannot be written show up when
// the archive is closed.
int CloseGiven(voidpf, voidpf stream) { return std::fflush(static_cast<std::FILE*>(stream)) == 0 ? 0 : -1; }
int ErrorGiven(voidpf, voidpf stream) { return std::ferror(static_cast<std::FILE*>(stream)); }

}  // namespace

zlib_filefunc64_def ZipStreamFunctions(std::FILE* stream) {
  zlib_filefunc64_def io{};
  io.zopen64_file = &OpenGiven;
  io.zread_file = &ReadGiven;
  io.zwrite_file = &WriteGiven;
  io.ztell64_file = &TellGiven;
  io.zseek64_file = &SeekGiven;
  io.zclose_file = &CloseGiven;
  io.zerror_file = &ErrorGiven;
  io.opaque = stream;
  return io;
}

// Only tmz_date is filled; dosDate stays 0, which makes minizip use tmz_date. If localtime gives
// null, the date fields stay 0 too. The month stays 0 to 11 as minizip expects, while the year is
// made a full one: tm_year 100 becomes 2000.
zip_fileinfo ZipEntryDatedNow() {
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
  return info;
}

bool WriteZipEntry(zipFile zip, const char* name, const zip_fileinfo& info, const std::string& bytes, int level) {
  return WriteZipEntry(zip, name, info, {std::string_view(bytes)}, level);
}

bool WriteZipEntry(zipFile zip, const char* name, const zip_fileinfo& info,
                   std::initializer_list<std::string_view> pieces, int level) {
  std::size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  // The value 0xFFFFFFFF is itself the zip64 marker in the 32-bit size field, so a size of
  // 4294967295 already needs zip64 and 4294967294 does not.
  const int zip64 = size >= 0xFFFFFFFFu ? 1 : 0;
  // A large entry is deflated in parts on several processors and written as it is (in one
  // stream as below should a part fail).
  const DeflatedText deflated = size > kDeflatePartSize ? DeflateInParts(pieces, level) : DeflatedText{};
  if (deflated.ok) {
    // The 1 before zip64 opens the entry raw: minizip stores the bytes as they come instead of
    // deflating them a second time.
    if (zipOpenNewFileInZip2_64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, level, 1, zip64) !=
        ZIP_OK)
      return false;
    bool written = true;
    for (const DeflatedPart& part : deflated.parts)
      for (std::size_t at = 0; written && at < part.size;) {
        // Blocks of at most 1 GiB keep the count within unsigned: a part of 2.5 GiB goes out as 1,
        // 1 and 0.5 GiB. After a failed write the inner loop no longer runs, for this part or the
        // later ones.
        const std::size_t n = std::min<std::size_t>(part.size - at, 1u << 30);
        written = zipWriteInFileInZip(zip, part.bytes.get() + at, static_cast<unsigned>(n)) == ZIP_OK;
        at += n;
      }
    // A raw entry's text was not seen by minizip, so its size and CRC are supplied here. The close
    // stands before "&& written" so that the entry is closed even after a failed write.
    return zipCloseFileInZipRaw64(zip, deflated.text_size, deflated.crc) == ZIP_OK && written;
  }
  if (zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, level, zip64) != ZIP_OK)
    return false;
  bool written = true;
  for (std::string_view piece : pieces) {
    for (std::size_t at = 0; written && at < piece.size();) {
      const std::size_t n = std::min<std::size_t>(piece.size() - at, 1u << 30);
      written = zipWriteInFileInZip(zip, piece.data() + at, static_cast<unsigned>(n)) == ZIP_OK;
      at += n;
    }
  }
  return zipCloseFileInZip(zip) == ZIP_OK && written;
}

}  // namespace quob::graphics
