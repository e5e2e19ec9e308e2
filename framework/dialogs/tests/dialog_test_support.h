// Shared pieces of the dialog tests: fixed font metrics, the scripted runner installed,
// and the alerts captured.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "framework/dialogs/dialog_metrics.h"
#include "framework/dialogs/dialog_runner.h"
#include "framework/dialogs/scripted_dialog_runner.h"
#include "runtime/application_hooks.h"

namespace quob::framework::dialogs::testing {

inline std::vector<std::string>& Alerts() {
  static std::vector<std::string> alerts;
  return alerts;
}

// Texts of a fixed pixel width: "w<number>" is that many pixels, others 7 per character.
inline int FixedWidth(std::string_view text) {
  if (text.size() > 1 && text[0] == 'w' && text[1] >= '0' && text[1] <= '9') return std::stoi(std::string(text.substr(1)));
  return static_cast<int>(text.size()) * 7;
}

class DialogFixture {
 public:
  DialogFixture() {
    DialogFontMetrics metrics;
    metrics.average_char_width = 7;
    metrics.char_height = 16;
    metrics.text_width = &FixedWidth;
    SetDialogFontMetrics(metrics);
    SetDialogRunner(&runner);
    Alerts().clear();
    previous_alert_ = runtime::GetApplicationHooks().alert_box;
    runtime::GetApplicationHooks().alert_box = [](const char* text) { Alerts().push_back(text); };
  }
  ~DialogFixture() {
    runtime::GetApplicationHooks().alert_box = previous_alert_;
    SetDialogRunner(nullptr);
    ResetDialogFontMetrics();
  }
  ScriptedDialogRunner runner;

 private:
  void (*previous_alert_)(const char*) = nullptr;
};

}  // namespace quob::framework::dialogs::testing
