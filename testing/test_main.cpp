// Main of every unit-test program: the headless application object exists for
// the whole run, as in a batch run.
#include <gtest/gtest.h>

#include "framework/application.h"
#include "platform/process_start.h"
#include "runtime/errors/error_report.h"

int main(int argc, char** argv) {
  quob::platform::StartProcess();
  testing::InitGoogleTest(&argc, argv);
  quob::framework::EApplication application;
  quob::runtime::OpenMessageFileAt(QUOB_BIN_DIR "/quoberrs.msg");
  return RUN_ALL_TESTS();
}
