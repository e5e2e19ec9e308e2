// The file device: a C stream opened by mode bits, with the search folders and the chooser.
#pragma once
#include <cstddef>
#include <cstdio>
#include <vector>

#include "runtime/units/unit_device.h"

namespace quob::runtime {

//! A unit device over a file on disk.
class FILEDEVICE : public UNITDEVICE {
 public:
  FILEDEVICE() = default;
  ~FILEDEVICE() override;
  FILEDEVICE(const FILEDEVICE&) = delete;
  FILEDEVICE& operator=(const FILEDEVICE&) = delete;

  int GetChar(bool at_line_start) override;
  //! Type 5 writes the text, type 4 a form feed; a failed write is error 1855.
  bool WriteText(int type, const char* text) override;
  int Kind() const override { return kDeviceFile; }
  //! Closes the stream; a write stream that cannot be flushed is error 1855.
  void Close() override;
  void RemoveFile() override;
  void SetName(const char* path) override;
  const char* GetName() const override { return opened_name_; }
  bool GetFileSpec(UnitFileSpec* location) override;
  int OpenIn(const char* title, const char* path, const UnitFileSpec& where, int open_mode,
             int file_type) override;
  int Open(const char* title, const char* path, int open_mode, int file_type) override;
  int CheckMode(int requested) const override;
  int State() override;
  bool Closable() const override { return true; }
  void CommitReplacement() override;
  void DiscardReplacement() override;
  int WriteError() const override { return write_error_; }
  void Flush() override;

  void Rewind() override;
  int Seek(std::int64_t offset, int whence) override;
  std::size_t Read(void* buffer, std::size_t size, std::size_t count) override;
  //! A short write is error 1855.
  std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override;
  std::int64_t Tell() override;
  std::int64_t Size() override;

  void SetTarget(void* target) override;
  //! The stream can be set back to a position: a file, not a pipe or a terminal.
  bool Seekable();
  //! Bytes a reader took from a stream that cannot be set back and did not use: every read
  //! that follows takes them first, before the stream's own next bytes.
  void GiveBack(const char* bytes, std::size_t size);
  //! Up to size bytes for a reader that reads ahead, the given-back ones first; none only at
  //! the end. A stream that cannot be set back is read no further than its next line end,
  //! so that a pipe or a terminal is not waited on for lines nobody may want.
  std::size_t ReadAhead(char* bytes, std::size_t size);

 private:
  std::FILE* Stream() const { return static_cast<std::FILE*>(target_); }
  int TryOpen(const char* path, int open_mode);
  //! The next byte, a given-back one first; EOF at the end.
  int NextByte();
  //! Given-back bytes not yet read.
  std::size_t GivenBackLeft() const { return given_back_.size() - given_back_next_; }
  void DropGivenBack();
  //! Error 1855. The first failure since the open is told on the standard error stream as
  //! well, and the message never goes to this device: to the run's output instead, or, when
  //! this is the run's output, to the standard error stream alone.
  void ReportWriteFailure(int error_number);

  //! Closes the stream, with the replacement committed (error 1855 when it fails) or dropped.
  void CloseStream(bool commit);

  char opened_name_[kUnitPathSize] = {};
  char replacement_[kUnitPathSize + 8] = {};  //!< the new file that replaces the old at close; "" none
  char replaced_[kUnitPathSize + 8] = {};     //!< the file it replaces
  int write_error_ = 0;                        //!< the error of the first failed write; 0 none
  int state_ = 0;       //!< 0, 2, 3, or the chooser's answer when it was cancelled
  int last_char_ = 0;   //!< last byte read: a 10 right after a 13 is skipped
  int seekable_ = -1;   //!< the stream can be set back: 1 yes, 0 no, -1 not yet known
  std::vector<char> given_back_;     //!< bytes given back, read before the stream's
  std::size_t given_back_next_ = 0;  //!< the next of them to read
};

//! The folder that relative file names are joined to (the PATH setting); "" by default.
using CurrentFolderQuery = const char* (*)();
void SetCurrentFolderQuery(CurrentFolderQuery query);
const char* CurrentFileFolder();

}  // namespace quob::runtime
