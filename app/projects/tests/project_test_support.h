// Helpers of the project tests: alerts kept, dialogs scripted, the window answers reset.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/projects/project_dialogs.h"
#include "app/projects/project_window_ui.h"
#include "framework/dialogs/dialog_runner.h"
#include "framework/dialogs/scripted_dialog_runner.h"
#include "runtime/application_hooks.h"
#include "runtime/settings/settings_table.h"

namespace quob::projects {

// The alert hook is a plain function pointer, so its lambda can capture nothing; this
// function-local static is how the texts get from the hook to the test.
inline std::vector<std::string>& KeptAlerts() {
  static std::vector<std::string> alerts;
  return alerts;
}

class ProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_alert_ = runtime::GetApplicationHooks().alert_box;
    runtime::GetApplicationHooks().alert_box = [](const char* text) { KeptAlerts().push_back(text); };
    KeptAlerts().clear();
    RegisterProjectDialogDescriptions();
    framework::dialogs::SetDialogRunner(&runner);
    GetProjectWindowUi() = ProjectWindowUi{};
    std::snprintf(runtime::Settings().batch, sizeof runtime::Settings().batch, "out");
  }
  void TearDown() override {
    // The runner is a member of the fixture and dies with it, so the global pointer is withdrawn
    // first.
    framework::dialogs::SetDialogRunner(nullptr);
    runtime::GetApplicationHooks().alert_box = saved_alert_;
    // Some hooks capture a test's locals by reference; the reset drops them before another test
    // could call one.
    GetProjectWindowUi() = ProjectWindowUi{};
  }
  framework::dialogs::ScriptedDialogRunner runner;
  void (*saved_alert_)(const char*) = nullptr;
};

}  // namespace quob::projects
