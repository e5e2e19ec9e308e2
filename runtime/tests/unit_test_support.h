// Helpers of the unit and device tests: error numbers of actions, temporary folders and a
// fixture that starts every case with fresh standard units.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "runtime/errors/error_report.h"
#include "runtime/file_chooser.h"
#include "runtime/units/file_device.h"
#include "runtime/text/formatter.h"
#include "runtime/search_folders.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/window_device.h"

namespace quob::testing_support {

//! The number of the error an action raised, or -1 when it ran to its end.
template <class Action>
std::int64_t ErrorNumberOf(Action action) {
  runtime::LastErrorNumber = 0;
  try {
    action();
  } catch (int) {
    return runtime::LastErrorNumber;
  }
  return -1;
}

//! The number of the last message an action composed (a warning), 0 when none.
template <class Action>
std::int64_t MessageNumberOf(Action action) {
  runtime::LastErrorNumber = 0;
  action();
  return runtime::LastErrorNumber;
}

//! A fresh folder under the system's temporary folder, removed with its contents.
class TempFolder {
 public:
  TempFolder() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("quob-units-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Path() const { return path_.string() + "/"; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
};

//! Every case starts and ends with the standard units alone and headless devices.
class UnitsTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  void TearDown() override { Fresh(); }
  static void Fresh() {
    runtime::ReleaseAllUnits();
    runtime::CreateStandardUnits();
    runtime::ResetWindowRunState();
    runtime::GetWindowDeviceHooks() = runtime::WindowDeviceHooks{};
    runtime::ClearSearchFolders();
    runtime::ChooseDataFile = runtime::CancelledFileChooser;
    runtime::SetCurrentFolderQuery(nullptr);
  }
  runtime::UnitTable* table() { return runtime::GetUnitTable(); }
  TempFolder folder_;
};

}  // namespace quob::testing_support
