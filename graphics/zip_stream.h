// minizip over a stream the caller opened and closes, and entries handed over whole:
// the zipped graph, report and project files all write and read through these.
#pragma once
#include <zip.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quob::graphics {

//! minizip's file functions over the open stream; the archive's close only flushes it, so
//! the archive can go into a replacement file that the caller renames or removes.
zlib_filefunc64_def ZipStreamFunctions(std::FILE* stream);
//! An entry's record dated with the local time now.
zip_fileinfo ZipEntryDatedNow();
//! Writes one deflated entry of the bytes at the level, in blocks an unsigned count holds
//! (zip64 when the entry needs it); false when any step fails.
bool WriteZipEntry(zipFile zip, const char* name, const zip_fileinfo& info, const std::string& bytes, int level);
//! The same of the pieces' bytes one after another, packed as they come.
bool WriteZipEntry(zipFile zip, const char* name, const zip_fileinfo& info,
                   std::initializer_list<std::string_view> pieces, int level);

}  // namespace quob::graphics
