/*
 * Connects the wizards to the program through callbacks, so that the wizard code needs no
 * knowledge of program windows. At each request the input window is looked up afresh and handed
 * over behind one shared adapter, which forwards to the window's editor and undo steps. The
 * project window's wizards first turn the active text window into the input window, then run. Menu
 * commands take a separate path, which needs an existing input window and no pending run.
 * InstallWizardServices has to run before a wizard can reach a window this way.
 */
#include "app/wizard_services.h"

#include "app/menus/menu_model.h"
#include "app/projects/project_window_ui.h"
#include "app/quob_application.h"
#include "app/runs/quob_text_document.h"
#include "app/runs/run_control.h"
#include "app/runs/run_windows.h"
#include "wizards/calendar_wizard.h"
#include "wizards/data_wizard.h"
#include "wizards/native_data_wizard.h"
#include "wizards/wizard_commands.h"
#include "wizards/wizard_input_window.h"

namespace quob::app {
namespace {

// The wizards' view of a program window: its editing component and its undo steps.
class ProgramWindowInput final : public wizards::WizardInputWindow {
 public:
  // The window is borrowed, not owned. The methods below use it without a null check, so Bind must
  // come before them.
  void Bind(runs::QUOBTextDocument* window) { window_ = window; }
  std::int64_t Length() const override { return window_->Editor().Length(); }
  std::int64_t SelectionStart() const override { return window_->Editor().SelectionStart(); }
  std::int64_t SelectionEnd() const override { return window_->Editor().SelectionEnd(); }
  std::int64_t Caret() const override { return window_->Editor().Caret(); }
  std::int64_t LineFromPosition(std::int64_t p) const override { return window_->Editor().LineFromPosition(p); }
  std::int64_t PositionFromLine(std::int64_t line) const override { return window_->Editor().PositionFromLine(line); }
  std::int64_t LineCount() const override { return window_->Editor().LineCount(); }
  void SetSelection(std::int64_t anchor, std::int64_t caret) override { window_->Editor().SetSelection(anchor, caret); }
  void AppendText(std::string_view text) override { window_->Editor().AppendText(text); }
  void ReplaceSelection(std::string_view text) override { window_->Editor().ReplaceSelection(text); }
  void BeginUndoGroup(const std::string& label) override { window_->BeginUndoAction(label); }
  void EndUndoGroup() override { window_->CloseUndoAction(); }  // the step stays for Undo
  bool ExecuteSelection() override { return window_->ExecuteInstructions(); }

 private:
  runs::QUOBTextDocument* window_ = nullptr;
};

// One adapter serves all requests, so binding another window also redirects pointers handed out
// earlier.
ProgramWindowInput& Input() {
  static ProgramWindowInput input;
  return input;
}

// The new program window is the input window the data wizards of the project write into.
void TakeInputForProject() {
  runs::RunWindows& w = runs::GetRunWindows();
  // Nothing changes when no text window is active or the active one already takes the input.
  if (w.active_text_window != nullptr && w.active_text_window != w.input_window) runs::UseForInput();
}

}  // namespace

void InstallWizardServices() {
  wizards::RegisterWizardDescriptions();
  wizards::SetWizardInputWindowSource([]() -> wizards::WizardInputWindow* {
    runs::QUOBTextDocument* window = runs::GetRunWindows().input_window;
    // The stored pointer can outlast its window, so it is checked before it is bound; null tells
    // the wizard that there is nowhere to write.
    if (window == nullptr || !runs::IsAlive(window)) return nullptr;
    Input().Bind(window);
    return &Input();
  });
  wizards::SetPasteAndExecuteSource([] {
    const QUOBAppl* current = QUOBAppl::Current();
    // Without an application object the setting counts as on.
    return current == nullptr || current->paste_and_execute;
  });
  projects::ProjectWindowUi& ui = projects::GetProjectWindowUi();
  ui.import_wizard = [](std::string& path, int& kind) {
    // This must come first: otherwise the wizard's text would go into the program that was the
    // input window before.
    TakeInputForProject();
    return wizards::RunDataImportWizard(true, &path, &kind);
  };
  ui.native_data_wizard = [](std::string& path) {
    TakeInputForProject();
    return wizards::RunQUOBDataWizard(true, &path);
  };
  ui.workspace_wizard = [] {
    TakeInputForProject();
    wizards::RunCalendarWizard();
  };
}

bool DoWizardCommand(int command) {
  // Every wizard and picker command is taken here; one whose wizard is not built does
  // nothing (the menu keeps it grey).
  if (!IsWizardCommand(command)) return false;
  // True means that the command belongs here, not that a wizard ran.
  if (runs::GetRunWindows().input_window == nullptr || runs::RunPending()) return true;
  wizards::RunWizardCommand(command);
  return true;
}

}  // namespace quob::app
