#pragma once
// The one Qt application of a test program, made before its first test and removed after
// its last: offscreen unless the environment chose a platform (xvfb-run does).
#include <QtGlobal>
#include <gtest/gtest.h>

#include <memory>

#include "framework/qt/qt_start.h"

namespace quob::test_support {

class OffscreenApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = framework::qt::StartQtApplication(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[16] = "qt_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<framework::qt::DesktopApplication> app_;
};

// Registers the application for the whole test program; call once, at namespace scope.
inline const ::testing::Environment* RegisterOffscreenApplication() {
  return ::testing::AddGlobalTestEnvironment(new OffscreenApplication);
}

}  // namespace quob::test_support
