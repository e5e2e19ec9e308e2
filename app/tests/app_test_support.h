// Helpers of the application tests: a temporary folder and an output unit that keeps text.
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "runtime/formatter.h"
#include "runtime/unit.h"

namespace quob::app_testing {

//! A fresh folder under the system's temporary folder, removed with its contents.
class TempFolder {
 public:
  TempFolder() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("quob-app-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Path() const { return path_.string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

 private:
  std::filesystem::path path_;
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
