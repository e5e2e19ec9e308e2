// Program and output windows: the start of a run, the roles, the modes and the tool bar.
#include "app/runs/quob_text_document.h"

#include <algorithm>

#include "app/editor/editor_prompts.h"
#include "app/runs/run_control.h"
#include "app/runs/run_output_channel.h"
#include "app/runs/run_windows.h"
#include "framework/application.h"
#include "interpreter/reader/interpreter_state.h"
#include "runtime/settings/settings_table.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"
#include "runtime/units/window_device.h"

namespace quob::app::runs {

namespace {

constexpr int kEnterKey = 13;
constexpr int kCtrlL = 12;
// run_control.cpp sends this code from ShowPaused under a constant of its own, so the two values
// must stay equal.
constexpr int kRunStateNotice = 514;
constexpr int kSettingsChanged = 1001;
constexpr int kCloseReports = 1025;
constexpr int kReactivateNotice = 1029;
constexpr int kFunctionPickerButton = 16;
constexpr int kFunctionsCommand = 10303;  // "Standard Functions...", the function picker
constexpr char kLocalModeQuestion[] = "Note: window is in local mode. This will delete text.\nIs that what you want?";

// Both flags are needed to start a run from a window. When either is off, ExecuteInstructions and
// the Enter handling return false.
bool InteractiveNow() {
  const runtime::QUOBApplRunState& run = runtime::GetRunState();
  return run.interactive && run.uses_worker_thread;
}

}  // namespace

// A new window has input_role_ 0, so UpdateToolStates starts it with Run/Stop, ready mode and
// Clear Memory all disabled. They can be enabled only once InitWindow, TakeInput or
// ToggleReadyMode has set a role.
QUOBTextDocument::QUOBTextDocument(TextWindowKind kind, std::unique_ptr<editor::IEditor> editor)
    : ETextDocument(std::move(editor)), kind_(kind) {
  GetRunWindows().alive.push_back(this);
  if (framework::EApplication* app = framework::EApplication::Current()) app->AddDocument(this);
  UpdateToolStates();
}

// ReleaseRoles normally has run already through BeforeDestroy, and roles_released_ then makes this
// call do nothing. Called from a destructor, it runs this class's version, not an override in a
// derived class.
QUOBTextDocument::~QUOBTextDocument() {
  ReleaseRoles();
  std::vector<QUOBTextDocument*>& alive = GetRunWindows().alive;
  alive.erase(std::remove(alive.begin(), alive.end(), this), alive.end());
  if (framework::EApplication* app = framework::EApplication::Current()) app->RemoveDocument(this);
}

bool QUOBTextDocument::AsksToSaveOnClose() const {
  return kind_ != TextWindowKind::kScratch && kind_ != TextWindowKind::kUnitWindow;
}

bool QUOBTextDocument::HelpTopic(int& number, std::string& topic) {
  number = 11660;
  topic = "textwindows";
  return true;
}

// The setting is chosen by the role held at the moment of the call, which is why TakeInput and
// GiveUpInput both end with ColouringChanged.
bool QUOBTextDocument::IsColourised() const {
  const runtime::StartupSettings& s = runtime::Settings();
  return (GetRunWindows().input_window == this ? s.colorize_in : s.colorize_out) != 0;
}

bool QUOBTextDocument::ShowsLineNumbers() const {
  const runtime::StartupSettings& s = runtime::Settings();
  return (GetRunWindows().input_window == this ? s.line_numbers : s.line_numbers_out) != 0;
}

bool QUOBTextDocument::IsBusy() const { return RunPending() && GetRunWindows().read_window == this; }

void QUOBTextDocument::MarkOutputLines(editor::Position from, editor::Position to) {
  if (!IsColourised()) return;
  editor::IEditor& text = Editor();
  const editor::Position first = text.LineFromPosition(from);
  const editor::Position last = text.LineFromPosition(to > from ? to - 1 : to);
  for (editor::Position line = first; line <= last; ++line) {
    text.SetLineState(line, 1);
    line_states.push_back({line, 1});
  }
  text.Colourise(text.PositionFromLine(first), text.LineEndPosition(last));
  text.SetLineState(last + 1, 0);  // text typed after the output is not output
  line_states.push_back({last + 1, 0});
}

// Starts a run by handing over positions, not text: the range goes into the run state, the window
// into the interpreter's globals, and the reader is woken last. True means that the request was
// dealt with, even if it only beeped. False leaves the key to the editor.
bool QUOBTextDocument::ExecuteInstructions() {
  RunWindows& w = GetRunWindows();
  if (!InteractiveNow() || interp::GetInterpreterState().pause_count > 0) return false;
  // A scratch window runs its own lines without being the input window.
  if (w.input_window != this && !IsScratch()) return false;
  // One run at a time: a further request while one is pending is counted and beeped, and changes
  // nothing in the run under way.
  if (RunPending()) {
    ++w.beeps;
    if (w.beep) w.beep();
    return true;
  }
  runtime::QUOBApplRunState& run = runtime::GetRunState();
  runtime::InterpreterWindowGlobals& globals = runtime::GetInterpreterWindowGlobals();
  // The window being read is recorded in three places: here, in the interpreter's globals and in
  // the KEYBOARD unit's device. ReleaseRoles clears the same three, so a change to one place must
  // be made in both methods.
  w.read_window = this;
  globals.window_read = this;
  if (runtime::UNIT* keyboard = runtime::FindUnit(runtime::GetUnitTable(), "KEYBOARD", runtime::kFindWithFile))
    if (auto* device = dynamic_cast<runtime::WINDOWDEVICE*>(keyboard->device)) device->BindWindow(this);
  // Both ends are taken before any caret movement or output, because the steps below change the
  // selection.
  const editor::Position start = Editor().SelectionStart();
  const editor::Position end = Editor().SelectionEnd();
  const bool selected = end > start;
  run.next_position = start;
  if (selected) {
    run.end_position = end;
  } else {
    // The caret's line from its start; the caret moves to the next line (a line end is
    // added on the last line).
    run.next_position = LineStart(start);
    // The end lies one past the line's start, not at the line's end. With the caret at 47 in a
    // line starting at 40, the run gets 40 and 41.
    run.end_position = run.next_position + 1;
    MoveToNextLine(start, false);
    UpdateStatus(true);
  }
  globals.reset_notice = false;
  // A scratch window receives its own output. For other windows this may be null, and then no
  // output window is prepared.
  w.run_output_window = IsScratch() ? this : w.output_window;
  globals.output_window = w.run_output_window;
  if (QUOBTextDocument* out = w.run_output_window) {
    out->BeginEdit("Output");
    // Another window gets the output at its end. In this same window the caret first moves below
    // the selected lines, so that the output does not land on them; without a selection it has
    // already moved to the next line.
    if (out != this) out->GoToEnd();
    else if (selected) out->MoveToNextLine(end, true);
    out->ResetOutput();
    if (out != this && selected) MoveToNextLine(end, true);
  }
  SetMode(kModeRunning);
  w.busy = true;
  if (framework::EApplication* app = framework::EApplication::Current()) app->running = true;
  GetRunOutputChannel().StartRun(runtime::Settings().buffer_out != 0);
  RefreshAllToolStates();
  // The last write: the reader sees a complete run once this flag is set.
  run.run_pending.store(true, std::memory_order_release);
  // Woken before the flag was set, the reader could find no pending run and go back to waiting.
  runtime::WakeWindowReader();
  return true;
}

// True keeps the key from the editor. In ready mode Enter is consumed on key down and the run
// starts on the other event, so one press gives one run. The Run button passes key_down false to
// start at once.
bool QUOBTextDocument::OnEditorKey(int code, bool key_down) {
  RunWindows& w = GetRunWindows();
  const bool may_run = w.input_window == this || IsScratch();
  if (code == kCtrlL) {
    if (!may_run) return false;
    ToggleReadyMode();
    return true;
  }
  if (code != kEnterKey) return false;
  if (!InteractiveNow() || interp::GetInterpreterState().pause_count > 0 || !may_run) return false;
  if (ready_) {
    if (!key_down) ExecuteInstructions();
    return true;
  }
  if (!HasSelection()) return false;
  // Local edit mode with a selection: Enter would replace the text; asked once per key.
  if (key_down) local_answer_ = editor::CurrentEditorPrompts().AskYesNoDefaultNo(kLocalModeQuestion) ? 1 : 0;
  return local_answer_ != 1;
}

// The base class receives every code as well, including those handled here.
void QUOBTextDocument::Notify(int code, long argument) {
  switch (code) {
    case kRunStateNotice: FlushOutput(argument != 0); break;
    case kReactivateNotice:
      if (reinterpret_cast<QUOBTextDocument*>(argument) == this) GetRunWindows().reactivate_after_run = this;
      break;
    case kCloseReports:
      if (kind_ == TextWindowKind::kUnitWindow) CloseRequest();
      break;
    case kSettingsChanged: ViewSettingsChanged(); break;
    default: break;
  }
  ETextDocument::Notify(code, argument);
}

// UseForInput, UseForOutput and the layout commands act on the window recorded here, not on the
// one with the keyboard focus.
void QUOBTextDocument::OnActivated() {
  GetRunWindows().active_text_window = this;
  ApplyToolStates();  // the tool bar showed the buttons enabled with their first pictures
  UpdateStatus(false);
}

void QUOBTextDocument::OnDeactivated(framework::EDocument*) {
  // The next window may already have recorded itself, so the pointer is cleared only while it
  // still names this one.
  if (GetRunWindows().active_text_window == this) GetRunWindows().active_text_window = nullptr;
}

// Gives the window whichever roles are vacant in an interactive session. The first window takes
// both; if an output window exists already, the new one takes only input and goes into the first
// cell. With both roles held elsewhere it gets none.
void QUOBTextDocument::InitWindow() {
  RunWindows& w = GetRunWindows();
  const bool interactive = runtime::GetRunState().interactive;
  if (w.input_window == nullptr && interactive) {
    w.input_window = this;
    // input_role_ is 0 without the input role, 1 for input in local edit mode and 2 for input
    // ready to run lines.
    input_role_ = ready_ ? 2 : 1;
    if (w.output_window == nullptr) w.output_window = this;
    else PlaceIOWindow(this, 0);
  } else if (w.output_window == nullptr && interactive) {
    w.output_window = this;
  }
  if (w.input_window != this) input_role_ = 0;
  RefreshRoleMarker();
  UpdateToolStates();
  SetupView();
}

// Clears every shared pointer that still names this window, so that nothing reaches it after its
// destruction. The flag is set first, so a second call returns at once.
void QUOBTextDocument::ReleaseRoles() {
  if (roles_released_) return;
  roles_released_ = true;
  RunWindows& w = GetRunWindows();
  runtime::InterpreterWindowGlobals& globals = runtime::GetInterpreterWindowGlobals();
  if (w.read_window == this) {
    w.read_window = nullptr;
    globals.window_read = nullptr;
    if (runtime::UNIT* keyboard = runtime::FindUnit(runtime::GetUnitTable(), "KEYBOARD", runtime::kFindWithFile))
      if (auto* device = dynamic_cast<runtime::WINDOWDEVICE*>(keyboard->device)) device->BindWindow(nullptr);
  }
  if (w.run_output_window == this) {
    w.run_output_window = nullptr;
    globals.output_window = nullptr;
  }
  if (w.reactivate_after_run == this) w.reactivate_after_run = nullptr;
  if (w.active_text_window == this) w.active_text_window = nullptr;
  if (w.input_window == this) {
    // Cleared before RequestStop, which ends in PauseReleased: that would otherwise switch the
    // mode of this closing window if it was paused.
    w.input_window = nullptr;
    // A program running or paused from this window is stopped (a pause never outlives the
    // window that could release it); all variables go with the input window, reset on the
    // interpreter thread.
    if (RunPending() || interp::GetInterpreterState().pause_count > 0) RequestStop();
    RequestInterpreterReset();
  }
  if (w.output_window == this) {
    // Output falls back to the input window. If this window held both roles, input_window is null
    // by now and no output window remains.
    w.output_window = w.input_window;
    if (w.output_window != nullptr) w.output_window->RefreshRoleMarker();
  }
}

// The order matters: UpdateToolStates keeps Run/Stop disabled while mode_ is paused, and it
// corrects the buttons by role, which SetMode does not look at.
void QUOBTextDocument::RunFinished() {
  SetMode(kModeReady);
  UpdateToolStates();
}

// Does not tell an earlier input window. The caller must have it give up the role first, as
// UseForInput does, or two windows would keep a nonzero input_role_.
void QUOBTextDocument::TakeInput() {
  RunWindows& w = GetRunWindows();
  w.input_window = this;
  input_role_ = ready_ ? 2 : 1;
  UpdateToolStates();
  if (w.output_window == nullptr) w.output_window = this;
  RefreshRoleMarker();
  ColouringChanged();
}

// An output role and the ready_ flag are kept, so the window returns in the same edit mode when it
// takes input again.
void QUOBTextDocument::GiveUpInput() {
  RunWindows& w = GetRunWindows();
  if (w.input_window == this) w.input_window = nullptr;
  input_role_ = 0;
  UpdateToolStates();
  RefreshRoleMarker();
  ColouringChanged();
}

void QUOBTextDocument::RefreshRoleMarker() {
  const RunWindows& w = GetRunWindows();
  const bool in = w.input_window == this;
  const bool out = w.output_window == this;
  SetTitleTag(in && out ? "io" : in ? "i" : out ? "o" : "");
}

// Sets the buttons from the mode alone and refreshes the bar only if one of them changed. While
// paused, all three are disabled.
void QUOBTextDocument::SetMode(int mode) {
  const ToolStates before = tools_;
  tools_[kRunStopButton].alternate = mode != kModeReady;
  tools_[kRunStopButton].enabled = mode != kModePaused;
  tools_[kReadyModeButton].enabled = mode == kModeReady;
  tools_[kClearMemoryButton].enabled = mode == kModeReady;
  mode_ = mode;
  if (!(before.buttons == tools_.buttons)) {
    ++tool_refreshes_;
    ApplyToolStates();
    ToolStatesChanged();
  }
}

// Works out the buttons from role, pending run and mode. Idle with role 2 enables all three; role
// 1 enables only the ready mode button; role 0 enables none. A pending run leaves only Run/Stop,
// with its alternate picture, and only for role 2.
void QUOBTextDocument::UpdateToolStates() {
  const bool pending = RunPending();
  tools_[kReadyModeButton].alternate = input_role_ != 2;
  tools_[kReadyModeButton].enabled = input_role_ != 0 && !pending;
  tools_[kRunStopButton].alternate = pending;
  tools_[kRunStopButton].enabled = input_role_ == 2 && mode_ != kModePaused;
  tools_[kClearMemoryButton].enabled = !pending && input_role_ == 2 && mode_ != kModePaused;
  ++tool_refreshes_;
  ApplyToolStates();
  ToolStatesChanged();
}

bool QUOBTextDocument::ToolBarSpec(framework::menus::ToolButton*& table, std::string& name) {
  for (int k = 0; k < kSimpleTextEntries; ++k) {
    buttons_[k].command = kSimpleTextBar[k].code;
    buttons_[k].image = static_cast<std::uint16_t>(kSimpleTextBar[k].image);
    buttons_[k].alternate = static_cast<std::uint16_t>(kSimpleTextBar[k].alternate);
  }
  // The entry with command -1 ends the table, which is why buttons_ has one element more than the
  // bar. The caller gets a pointer into this window, valid only while the window lives.
  buttons_[kSimpleTextEntries].command = -1;
  table = buttons_;
  name = "SimpleText";
  return true;
}

void QUOBTextDocument::ApplyToolStates() {
  // Until the tool bar has been built from this window's own table there are no buttons to change.
  if (ToolBarRecord() == nullptr || ToolBarRecord()->buttons != buttons_) return;
  bool changed = false;
  for (int k = 0; k < kSimpleTextEntries; ++k) {
    framework::menus::ToolButton& b = buttons_[k];
    // tools_ is indexed by command, so entries without a positive command must be skipped.
    if (b.command <= 0) continue;
    const ToolButtonState& state = tools_[b.command];
    const std::uint32_t flags = (state.enabled ? framework::menus::kButtonEnabled : 0u) |
                                (state.alternate ? framework::menus::kButtonAlternate : 0u);
    if (flags == b.flags) continue;
    b.flags = flags;
    b.applied = 0;
    changed = true;
  }
  if (changed && toolbar_state == 0) toolbar_state = 2;
  UpdateToolBar();  // sends them when this window is the active one
}

void QUOBTextDocument::ToggleReadyMode() {
  RunWindows& w = GetRunWindows();
  if (w.input_window != this && !IsScratch()) return;
  ready_ = !ready_;
  // A scratch window gets a nonzero role here without being the input window, and its buttons are
  // enabled through that.
  input_role_ = ready_ ? 2 : 1;
  RefreshAllToolStates();
}

bool QUOBTextDocument::DoWindowToolCommand(int code) {
  switch (code) {
    case kRunStopButton:
      if (RunPending()) RequestStop();
      else OnEditorKey(kEnterKey, false);
      return true;
    case kReadyModeButton: ToggleReadyMode(); return true;
    case 11: UseForInput(); return true;
    case 12: UseForOutput(); return true;
    case 13: SplitIOWindows(); return true;
    case 14: ArrangeIOWindows(); return true;
    case kClearMemoryButton: ClearMemory(); return true;
    case kFunctionPickerButton:
      if (framework::EApplication* app = framework::EApplication::Current()) return app->HandleCommand(kFunctionsCommand);
      return false;
    default: return false;
  }
}

}  // namespace quob::app::runs
