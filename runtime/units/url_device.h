// The URL device: a page downloaded whole, read as characters or as a byte stream.
#pragma once
#include "runtime/units/unit_device.h"

namespace quob::runtime {

class WebPage;

//! A unit device over a downloaded web page.
class URLDEVICE : public UNITDEVICE {
 public:
  URLDEVICE() = default;
  ~URLDEVICE() override;
  URLDEVICE(const URLDEVICE&) = delete;
  URLDEVICE& operator=(const URLDEVICE&) = delete;

  int Kind() const override { return kDeviceURL; }
  //! Downloads the page: state 2 on success, else 0. Program text (mode bits 0x500) is
  //! fetched only over HTTPS; any other scheme is error 1856.
  int Open(const char* title, const char* address, int open_mode, int file_type) override;
  int OpenIn(const char* title, const char* address, const UnitFileSpec& where, int open_mode,
             int file_type) override;
  int GetChar(bool at_line_start) override;
  void Close() override;  //!< releases the page
  int State() override { return state_; }
  bool Closable() const override { return true; }

  void Rewind() override;
  int Seek(std::int64_t offset, int whence) override;
  std::size_t Read(void* buffer, std::size_t size, std::size_t count) override;
  std::int64_t Tell() override;
  std::int64_t Size() override;

 private:
  WebPage* Page() const { return static_cast<WebPage*>(target_); }
  int state_ = 0;
};

//! True when the address begins (without regard to case) with "https://".
bool IsSecureURL(const char* address);

}  // namespace quob::runtime
