// The document base: activation with its tool bar and status text, the Edit menu's undo
// items, closing with the save prompt, the busy state and cursor.
#include "framework/document.h"

#include <algorithm>

#include "framework/application.h"
#include "framework/cursor_hook.h"
#include "framework/menus/drag_tracking.h"
#include "framework/menus/menu_bar.h"
#include "framework/menus/status_text.h"
#include "framework/menus/tool_bar.h"
#include "framework/question_box.h"

namespace quob::framework {

namespace {

constexpr int kRefreshToolBar = 1027;
constexpr int kUndoCommand = 10021;
constexpr int kRedoCommand = 10022;
constexpr int kKeepOpenCommand = 10078;
constexpr std::size_t kMenuTextLength = 255;  // the menu texts fit 256 bytes

bool IsActive(const EDocument* document) {
  const EApplication* app = EApplication::Current();
  return app && app->Active() == document;
}

void RemoveButtonsOf(const EDocument* document) {
  menus::EToolBar* bar = menus::CurrentToolBar();
  if (bar && document->ToolBarRecord() && bar->Shown() == document->ToolBarRecord()) bar->RemoveDocumentButtons();
}

// "Undo " or "Redo ", then the step's description and the key name after a byte 8; greyed
// without a step.
void SetStepItem(menus::MenuBar& bar, int command, const char* verb, bool has_step, const std::string& description,
                 const char* key) {
  std::string text = verb;
  if (has_step) text += description + '\b' + key;
  if (text.size() > kMenuTextLength) text.resize(kMenuTextLength);
  bar.SetItemText(command, text);
  bar.EnableItem(command, has_step);
}

}  // namespace

EDocument::~EDocument() {
  if (EApplication* app = EApplication::Current()) {
    const auto& list = app->Documents();
    if (std::find(list.begin(), list.end(), this) != list.end()) app->RemoveDocument(this);
  }
  RemoveButtonsOf(this);
  menus::ForgetDropTarget(this);
}

void EDocument::Notify(int code, long) {
  if (code == kRefreshToolBar) UpdateToolBar();
}

void EDocument::UpdateToolBar() {
  if (toolbar_state == 0 || !IsActive(this)) return;
  if (menus::EToolBar* bar = menus::CurrentToolBar()) {
    bar->SetDocumentButtons(toolbar_.get());
    bar->ApplyButtonStates(toolbar_state);
  }
  toolbar_state = 0;
}

void EDocument::OnActivate() {
  if (!toolbar_) {
    toolbar_ = std::make_unique<menus::ToolBarDescription>();
    menus::ToolButton* table = nullptr;
    std::string name;
    if (ToolBarSpec(table, name)) {
      toolbar_->buttons = table;
      toolbar_->name = name;
      AfterToolBar();
    }
  }
  EApplication* app = EApplication::Current();
  // A document that is not current yet becomes so through the manager, which deactivates
  // the previous one and runs this activation again, now as the current document.
  if (app && app->Active() != this) {
    const auto& list = app->Documents();
    if (std::find(list.begin(), list.end(), this) != list.end()) {
      app->ActivateDocument(this);
      return;
    }
  }
  if (menus::EToolBar* bar = menus::CurrentToolBar()) bar->SetDocumentButtons(toolbar_.get());
  OnActivated();
  toolbar_state = 1;
  menus::ShowStatusText(status_text_);
  menus_dirty = true;
  if (app) app->NotifyAll(kRefreshToolBar, 0);  // the active document sets its buttons
}

void EDocument::OnDeactivate(EDocument* next) {
  OnDeactivated(next);
  RemoveButtonsOf(this);
  menus::ShowStatusText("");
}

void EDocument::SetStatusText(const std::string& text) {
  status_text_ = text;
  if (IsActive(this)) menus::ShowStatusText(status_text_);
}

bool EDocument::ToggleKeepOpen() {
  menus_dirty = true;
  keep_open = !keep_open;
  return keep_open;
}

void ShowNoUndoSteps() {
  if (menus::MenuBar* bar = menus::CurrentMenuBar()) {
    SetStepItem(*bar, kUndoCommand, "Undo ", false, {}, "");
    SetStepItem(*bar, kRedoCommand, "Redo ", false, {}, "");
  }
}

bool EDocument::UpdateUndoMenu() {
  // The application always answers that a refresh is needed, so a clear flag goes on too.
  UpdateMenus();
  UpdateOwnMenus();
  if (menus::MenuBar* bar = menus::CurrentMenuBar()) {
    std::string undo, redo;
    const bool can_undo = UndoText(undo);
    const bool can_redo = RedoText(redo);
    SetStepItem(*bar, kUndoCommand, "Undo ", can_undo, undo, "Ctrl+Z");
    SetStepItem(*bar, kRedoCommand, "Redo ", can_redo, redo, "Shift+Ctrl+Z");
    bar->EnableItem(kKeepOpenCommand, true);
    bar->CheckItem(kKeepOpenCommand, keep_open);
  }
  menus_dirty = false;
  return true;
}

void EDocument::HelpCommand() {
  const EApplication* app = EApplication::Current();
  if (!app) return;
  std::string topic;
  if (HelpTopic(topic))
    app->ShowHelpTopic(topic);
  else
    app->ShowHelpIndex();
}

bool EDocument::CloseRequest() {
  RemoveButtonsOf(this);
  BeforeClose();
  BeforeDestroy();
  return true;
}

bool EDocument::CloseWithPrompt(bool ask) {
  if (ask) {
    // The title is cut so that the question stays within 256 bytes.
    const std::string question = Title().substr(0, 200) + "\nSave Changes Before Close?";
    switch (AskYesNoCancel(question)) {
      case Answer::kCancel:
        return false;
      case Answer::kYes:
        if (!Save()) return false;
        break;
      case Answer::kNo:
        DiscardChanges();
        break;
    }
  } else {
    DiscardChanges();
  }
  RemoveButtonsOf(this);
  BeforeClose();
  BeforeDestroy();
  return true;
}

bool EDocument::IsBusy() const {
  const EApplication* app = EApplication::Current();
  return app && app->running.load() && !app->modal_while_running.load();
}

void EDocument::UpdateCursor() {
  if (IsBusy())
    WaitCursor();
  else
    ArrowCursor();
}

void EDocument::ArrowCursor() {
  if (EApplication* app = EApplication::Current()) app->busy_cursor = false;
  ShowCursorShape(CursorShape::kArrow);
}

void EDocument::WaitCursor() {
  if (EApplication* app = EApplication::Current()) app->busy_cursor = true;
  ShowCursorShape(CursorShape::kWait);
}

}  // namespace quob::framework
