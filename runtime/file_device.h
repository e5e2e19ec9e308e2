// The file device: a C stream opened by mode bits, with the search folders and the chooser.
#pragma once
#include <cstdio>

#include "runtime/unit_device.h"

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

  void Rewind() override;
  int Seek(std::int64_t offset, int whence) override;
  std::size_t Read(void* buffer, std::size_t size, std::size_t count) override;
  //! A short write is error 1855.
  std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override;
  std::int64_t Tell() override;
  std::int64_t Size() override;

 private:
  std::FILE* Stream() const { return static_cast<std::FILE*>(target_); }
  int TryOpen(const char* path, int open_mode);
  void ReportWriteFailure(int error_number);

  //! Closes the stream, with the replacement committed (error 1855 when it fails) or dropped.
  void CloseStream(bool commit);

  char opened_name_[kUnitPathSize] = {};
  char replacement_[kUnitPathSize + 8] = {};  //!< the new file that replaces the old at close; "" none
  char replaced_[kUnitPathSize + 8] = {};     //!< the file it replaces
  int write_error_ = 0;                        //!< the error of the first failed write; 0 none
  int state_ = 0;       //!< 0, 2, 3, or the chooser's answer when it was cancelled
  int last_char_ = 0;   //!< last byte read: a 10 right after a 13 is skipped
};

//! The folder that relative file names are joined to (the PATH setting); "" by default.
using CurrentFolderQuery = const char* (*)();
void SetCurrentFolderQuery(CurrentFolderQuery query);
const char* CurrentFileFolder();

}  // namespace quob::runtime
