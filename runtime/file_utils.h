// Shared operations on file names and on opening files: the program folder, finding
// files that ship with the program, opening C streams by mode flags with sharing rules,
// joining and splitting paths, extensions, shortening paths for display.
#pragma once
#include <cstddef>
#include <cstdio>

namespace quob::runtime {

//! Size of a path buffer: 255 characters and the terminator.
inline constexpr std::size_t kPathBufferSize = 256;

// Open-mode flags of OpenFile (bits of one integer).
inline constexpr int kOpenUpdate = 1;      //!< update an existing file
inline constexpr int kOpenCreate = 2;      //!< create or replace
inline constexpr int kOpenBinary = 4;      //!< raw data (otherwise text)
inline constexpr int kOpenShareWrite = 8;  //!< allow other writers
inline constexpr int kOpenAppend = 16;     //!< append

// Failure texts that OpenFile leaves in the open-error text.
inline constexpr const char* kFileInUseText = "File is already in use by this or another process";
inline constexpr const char* kNoFolderText = "Directory/Folder doesn't exist";
inline constexpr const char* kCannotOpenFormat = "File can't be opened--error number %d";
inline constexpr const char* kNotRegularText = "It is a folder, a device or a pipe, not a file that can be replaced";
inline constexpr const char* kReadOnlyText = "The file is read-only";

//! Sets the program folder (the folder part of the program's path) and the secondary
//! folder (its parent when the program folder ends in "/x64/", else empty).
void SetProgramDirectory(const char* program_path);
//! The program folder with its trailing '/', empty before SetProgramDirectory.
const char* ProgramDirectory();
//! The secondary folder, or empty.
const char* SecondaryDirectory();
//! The full path of the running program's file (from /proc/self/exe), in the buffer;
//! empty when it cannot be had.
char* CurrentProgramPath(char* buffer, std::size_t size = kPathBufferSize);

//! Looks for the file in the program folder, the secondary folder, then the folders of
//! PATH; the buffer (256 bytes) receives the full path. Null when the file is nowhere.
char* FindFile(const char* name, char* buffer);

//! Confines the files that OpenFile, OpenReplacement and the file device's removal reach
//! to a folder: a name that lies outside it (after "." and ".." are resolved, relative
//! names against the current folder) is replaced by the stand-in file "outside" in the
//! folder. For a run of programs from outside (the fuzz target); empty lifts it.
void ConfineFilesTo(const char* folder);
//! The name to use for path under the confinement: path itself, or the stand-in.
const char* ConfinedPath(const char* path, char* buffer, std::size_t size);

//! Opens a C stream by the mode flags under the sharing rules; null on failure, with the
//! reason in OpenErrorText().
std::FILE* OpenFile(const char* path, int flags);
//! A new file that is to replace the file at path (see ReplaceFile), opened for writing
//! and reading; its name into temporary, the file it replaces (a link followed) into target
//! (size bytes each). Null (open error set) when path could not be written: a folder, a
//! device or a pipe, a missing folder, a read-only file, a folder that takes no new file
//! (the old file, or whatever is there, is then left untouched). FileReplacement wraps it.
std::FILE* OpenReplacement(const char* path, int flags, char* temporary, char* target, std::size_t size);
//! Flushes the replacement to the disk and renames it to target; false (errno set) when any
//! of it fails, the replacement then still in place.
bool ReplaceFile(std::FILE* stream, const char* temporary, const char* target);
//! The text left by the calling thread's last failing OpenFile (empty before any failure).
const char* OpenErrorText();
//! Empties the open-error text.
void ClearOpenErrorText();

//! Joins name and folder (folder may be null) into the buffer. Mode 1: an absolute name
//! stands alone, a relative one is appended whole; mode -1: the whole name is appended;
//! any other mode: only the name's last part. A '/' is put between when needed.
char* JoinPath(const char* name, const char* folder, char* buffer, int mode,
               std::size_t size = kPathBufferSize);
//! Splits the path at its last '/': the folder part (with the '/') goes to the folder
//! buffer (which must be at least as large as the path) and the path keeps the name.
void SplitPath(char* path, char* folder);
//! The name without folder and extension.
char* FileTitle(const char* path, char* buffer, std::size_t size = kPathBufferSize);
//! The extension without its '.', empty when there is none.
char* GetExtension(const char* path, char* buffer, std::size_t size = kPathBufferSize);
//! The path with its extension replaced by the new one, or removed when it is null/empty.
char* ChangeExtension(const char* path, char* buffer, const char* extension,
                      std::size_t size = kPathBufferSize);
//! The path itself when it has at most width characters, else a shortened form
//! ("/.../name", the name alone, or "nam...ame") in the buffer.
const char* CompactPath(int width, const char* path, char* buffer,
                        std::size_t size = kPathBufferSize);
//! The path of the memory debug log "quobmem.deb" in the folder (bare name when the
//! folder is null or empty).
char* OpenMemoryLog(const char* folder, char* buffer, std::size_t size = kPathBufferSize);

//! Resolution of an output device: its size in pixels and in millimetres.
struct DeviceResolution {
  int horizontal_pixels = 0;
  int vertical_pixels = 0;
  double horizontal_mm = 0.0;
  double vertical_mm = 0.0;
};
//! Dots per inch the screen is taken to have.
inline constexpr double kScreenDotsPerInch = 96.0;
//! Horizontal dots per inch of the device; the screen's (96) for null.
double HorizontalDotsPerInch(const DeviceResolution* device = nullptr);
//! Vertical dots per inch of the device; the screen's (96) for null.
double VerticalDotsPerInch(const DeviceResolution* device = nullptr);

}  // namespace quob::runtime
