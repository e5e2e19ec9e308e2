// A UNIT whose device keeps what is written (text and bytes) and can be made to fail.
#pragma once
#include <string>

#include "runtime/units/unit.h"

namespace quob::datafiles::testing {

//! Text and bytes written, in order, into one string; writes fail once fail is set.
class CaptureDevice : public runtime::UNITDEVICE {
 public:
  std::string written;
  bool fail = false;
  int closes = 0;

  bool WriteText(int type, const char* text) override {
    if (fail) return false;
    if (type == runtime::kTextPiece) written += text;
    return true;
  }
  std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override {
    if (fail) return 0;
    written.append(static_cast<const char*>(buffer), size * count);
    return count;
  }
  void Close() override { ++closes; }
};

//! A unit that owns a CaptureDevice.
struct CaptureUnit {
  runtime::UNIT unit{"TESTOUT"};
  CaptureDevice* device = new CaptureDevice();
  CaptureUnit() { unit.SetDevice(device); }
};

}  // namespace quob::datafiles::testing
