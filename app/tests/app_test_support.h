// Helpers of the application tests: a temporary folder and an output unit that keeps text.
#pragma once
#include <string>

#include "runtime/text/formatter.h"
#include "runtime/tests/temp_folder.h"
#include "runtime/units/unit.h"

namespace quob::app_testing {

//! A fresh folder under the system's temporary folder, removed with its contents.
class TempFolder : public test_files::TempFolder {
 public:
  TempFolder() : test_files::TempFolder("quob-app-") {}
};

//! A device that keeps every piece of text written to it.
class KeptTextDevice : public runtime::UNITDEVICE {
 public:
  bool WriteText(int type, const char* text) override {
    if (type == runtime::kTextPiece) kept += text;
    return true;
  }
  std::string kept;
};

//! A unit over a KeptTextDevice, made the current output unit for its lifetime.
class KeptOutput {
 public:
  KeptOutput() : unit_("KEPT") {
    device_ = new KeptTextDevice;
    unit_.SetDevice(device_);
    previous_ = runtime::SetOutputUnit(&unit_);
  }
  ~KeptOutput() { runtime::SetOutputUnit(previous_); }
  KeptOutput(const KeptOutput&) = delete;
  KeptOutput& operator=(const KeptOutput&) = delete;

  //! What has been written, the pending output line included.
  const std::string& Text() {
    runtime::FlushOutputLine();
    return device_->kept;
  }

 private:
  runtime::UNIT unit_;
  KeptTextDevice* device_;
  runtime::UNIT* previous_;
};

}  // namespace quob::app_testing
