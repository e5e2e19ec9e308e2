// The program and output windows: the window users type programs into and run lines of
// (Enter runs the line or the selected lines on the interpreter thread), the window the
// output of those runs is appended to, their roles, modes and tool bar states.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/editor/text_document.h"
#include "app/runs/tool_states.h"
#include "framework/menus/tool_button.h"

namespace quob::app::runs {

inline constexpr int kProgramWindowKind = 3;  //!< the document kind of program windows

//! The kind given at construction.
enum class TextWindowKind { kProgram = 1, kScratch = 2, kUnitWindow = 3, kProjectItem = 4 };

//! One entry of the window's right-click menu: a separator when the command is 0.
struct ContextMenuItem {
  int command = 0;
  const char* text = "";
  bool enabled = true;
};

//! Modes of a run from the window.
enum RunMode { kModeRunning = 0, kModeReady = 1, kModePaused = 2 };

class QUOBTextDocument : public editor::ETextDocument {
 public:
  explicit QUOBTextDocument(TextWindowKind kind, std::unique_ptr<editor::IEditor> editor = nullptr);
  ~QUOBTextDocument() override;

  TextWindowKind WindowKind() const { return kind_; }
  bool IsScratch() const { return kind_ == TextWindowKind::kScratch; }
  int DocumentKind() const override { return kProgramWindowKind; }
  std::vector<int> FileTypes() const override { return {3, 4, 5, 8, 2}; }
  bool AsksToSaveOnClose() const override;
  const char* NamePattern() const override { return "noname%02d.txt"; }
  //! Output of a run is collected by the run's output channel (by BUFFEROUT) and reaches
  //! the window in pieces already: the window hands each on at once.
  bool IsOutputBuffered() const override { return false; }
  void MarkOutputLines(editor::Position from, editor::Position to) override;
  bool OnEditorKey(int code, bool key_down) override;
  void Notify(int code, long argument) override;
  void OnActivated() override;
  void OnDeactivated(framework::EDocument* next) override;
  void BeforeDestroy() override { ReleaseRoles(); }
  bool HelpTopic(int& number, std::string& topic) override;
  //! True while a run is pending and this window is the one read.
  bool IsBusy() const override;

  //! Enter: starts a run of the current line or of the selected lines; false when the
  //! window does not run lines now (the key then edits the text).
  bool ExecuteInstructions();
  //! The tool bar's commands (codes 9 to 16); false for the codes the text window handles.
  bool DoWindowToolCommand(int code) override;
  //! The initialisation of a named or loaded window: the roles it takes.
  virtual void InitWindow();
  void InitializeDocument() override { InitWindow(); }
  //! The teardown before the window goes: the roles it gives up.
  virtual void ReleaseRoles();
  //! Called when a run read from this window ends.
  void RunFinished();

  void TakeInput();
  void GiveUpInput();
  void RefreshRoleMarker();
  void SetMode(int mode);
  int Mode() const { return mode_; }
  void ToggleReadyMode();
  bool Ready() const { return ready_; }
  int InputRole() const { return input_role_; }
  void UpdateToolStates();
  const ToolStates& Tools() const { return tools_; }
  int ToolRefreshes() const { return tool_refreshes_; }
  virtual void ToolStatesChanged() {}  //!< the view shows the new states
  //! The view's lexer and margins for the window's role (on initialisation).
  virtual void SetupView() {}
  //! The view's colouring follows IsColourised (the input role moved).
  virtual void ColouringChanged() {}
  //! The view's font, tab width and line-number margin again (settings changed).
  virtual void ViewSettingsChanged() {}
  //! Whether the lines are colourised (COLORIZEIN for the input window, COLORIZEOUT else).
  bool IsColourised() const;
  //! Whether margin 0 shows line numbers (LINENUMBERS for the input window, LINENUMBERSOUT else).
  bool ShowsLineNumbers() const;
  //! The "SimpleText" tool bar, its states those of the run.
  bool ToolBarSpec(framework::menus::ToolButton*& table, std::string& name) override;
  //! The application's menu items this window sets while it is active.
  void UpdateOwnMenus() override;
  //! The right-click menu: its commands in order, greyed as the text and clipboard say.
  std::vector<ContextMenuItem> ContextMenuItems() const;
  //! The line states MarkOutputLines set (1 output, 0 the line after it); headless record.
  std::vector<std::pair<editor::Position, int>> line_states;

 protected:
  bool roles_released_ = false;
  int input_role_ = 0;
  bool ready_ = true;

 private:
  TextWindowKind kind_;
  int mode_ = kModeReady;
  int local_answer_ = -1;  // the answer to the local-mode question for the key's other events
  void ApplyToolStates();  //!< the run's states into the tool bar's buttons

  ToolStates tools_;
  int tool_refreshes_ = 0;
  framework::menus::ToolButton buttons_[kSimpleTextEntries + 1];
};

}  // namespace quob::app::runs
