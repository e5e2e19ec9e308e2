// An error in a data manager command runs the clean-up handlers and closes the progress box.
#include <gtest/gtest.h>

#include "datamanager/quobdata_application.h"
#include "framework/progress/progress_box.h"
#include "runtime/errors/cleanup_handlers.h"
#include "runtime/errors/error_report.h"
#include "runtime/progress_hooks.h"

namespace quob::datamanager {
namespace {

int g_switched = 0;  // a global an operation switches and its clean-up handler restores

TEST(DataManagerErrorPath, ACommandsErrorRestoresTheGlobalAndClosesTheProgressBox) {
  framework::progress::InstallProgressHooks();
  QUOBDataAppl application;
  int handler_calls = 0;
  static int* calls = &handler_calls;
  application.data_command = [](int command) {
    if (command != 10401) return false;
    runtime::ProgressBegin("Renaming");
    framework::EApplication::Current()->Windows().DispatchPending();
    EXPECT_NE(framework::progress::FindProgressView(framework::progress::CallingProgressState()), nullptr);
    g_switched = 1;
    runtime::PushCleanupHandler([](void*) { g_switched = 0; ++*calls; }, nullptr);
    runtime::PushCleanupHandler([](void*) { EXPECT_EQ(g_switched, 1); ++*calls; }, nullptr);  // runs first
    runtime::ReportError(1002);
    return true;
  };
  application.HandleCommand(10401);
  EXPECT_EQ(g_switched, 0);
  EXPECT_EQ(handler_calls, 2);
  EXPECT_EQ(runtime::CleanupHandlerCount(), 0);
  EXPECT_EQ(framework::progress::FindProgressView(framework::progress::CallingProgressState()), nullptr);
  runtime::ResetProgressHooks();
  runtime::ResetErrorReporting();
}

}  // namespace
}  // namespace quob::datamanager
