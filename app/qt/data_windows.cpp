// The desktop's series-list windows of data files and of the workspace.
#include "app/qt/data_windows.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "datawindows/dialogs/contents_dialog.h"
#include "datawindows/dialogs/data_window_dialogs.h"
#include "datawindows/editors/list_quick_views.h"
#include "datawindows/series_editor_glue.h"
#include "framework/menus/menu_bar.h"
#include "framework/table/table_edit_document.h"
#include "datawindows/native_data_document.h"
#include "datawindows/qt/browser_windows.h"
#include "datawindows/series_list_commands.h"
#include "datawindows/series_list_menu.h"
#include "datawindows/workspace_series_list.h"
#include "framework/question_box.h"
#include "runtime/application_hooks.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"
#include "runtime/units/window_device.h"

namespace quob::app::qt {

namespace dw = datawindows;

namespace {
constexpr int kNativeDataKind = 101;
constexpr int kSeriesChanged = 516;
constexpr int kGlobalNamesChanged = 517;
constexpr int kRefreshStates = 1027;
constexpr int kDataUnitMode = 4;
constexpr int kRedateCommand = 11001, kY2KCommand = 11002;
constexpr int kNewDataWindowCommand = 10102, kCreateSeriesCommand = 10404;
// The "EDataDoc" tool bar: picture (also its tip) and request code.
constexpr int kSeriesListButtons[][2] = {{151, 1}, {171, 2}, {104, 3},  {101, 5},  {106, 6},  {213, 7},  {214, 8},
                                         {211, 9}, {212, 10}, {201, 11}, {202, 12}, {203, 13}, {205, 15}, {204, 14}};

// The command's state in the list's menu state (false when the list does not set it).
bool Enabled(const dw::EDataDocument* list, int command) {
  if (list == nullptr) return false;
  // The general states come first and the list then adjusts them, so the list has the last word. A
  // missing list or a command without a state counts as disabled.
  std::vector<dw::MenuCommandState> states = dw::SeriesListMenuState(*list);
  list->AdjustMenuState(states);
  const dw::MenuCommandState* state = dw::FindCommand(states, command);
  return state != nullptr && state->enabled;
}

// A program runs or waits to: the workspace list leaves the symbol table alone.
bool ProgramRunning() {
  const runtime::QUOBApplRunState& run = runtime::GetRunState();
  return run.running.load() || run.run_pending.load();
}

// The unit DATA reads the file the data window shows (never under a running program,
// whose units are the interpreter thread's).
void BindDataUnit(const char* path) {
  if (ProgramRunning()) return;
  runtime::OpenUnitFile(runtime::GetUnitTable(), "DATA", path, kDataUnitMode);
}
}  // namespace

// Looks the list up through the view each time instead of storing it, so there is no pointer to go
// stale. The result is null without a view or when the view's lines are of another type; the
// callers rely on that and test it.
dw::EDataDocument* DataWindowDocument::List() const {
  auto* lines = View() != nullptr ? dynamic_cast<dw::qt::DataDocumentLines*>(&View()->Lines()) : nullptr;
  return lines != nullptr ? &lines->Document() : nullptr;
}

// Null for the workspace's list as well as for no list: this is how the methods below tell a file
// window from the workspace window, which has nothing to save, cut or paste.
dw::QUOBDataDocument* DataWindowDocument::NativeFile() const { return dynamic_cast<dw::QUOBDataDocument*>(List()); }

int DataWindowDocument::DocumentKind() const { return NativeFile() != nullptr ? kNativeDataKind : 2; }

// The file may refuse first, then the base class; only when both agree is the window taken off the
// owner's books. A refused close must leave it registered, or the same file could be opened a
// second time.
bool DataWindowDocument::Close() {
  if (dw::QUOBDataDocument* file = NativeFile(); file != nullptr && !file->CloseRequest()) return false;
  if (!ListWindowDocument::Close()) return false;
  data_.Closing(this);
  return true;
}

bool DataWindowDocument::Save() {
  dw::QUOBDataDocument* file = NativeFile();
  if (file == nullptr) return true;
  const bool saved = file->SaveCommand();
  // Saving can give an untitled file its name, so the caption follows. The list is redrawn whether
  // or not the save succeeded.
  if (saved) Retitle();
  Redraw();
  return saved;
}

bool DataWindowDocument::SaveAs() {
  dw::QUOBDataDocument* file = NativeFile();
  if (file == nullptr) return true;
  const bool saved = file->SaveAsCommand();
  if (saved) Retitle();
  Redraw();
  return saved;
}

void DataWindowDocument::Retitle() {
  dw::QUOBDataDocument* file = NativeFile();
  if (file == nullptr || file->Title() == Title()) return;
  SetTitle(file->Title());
  if (framework::EApplication* application = framework::EApplication::Current())
    application->Windows().SetCaption(this, file->Title());
}

void DataWindowDocument::Delete() {
  // Ties the command to the state its menu entry shows, and guards the dereference below:
  // CanDelete is false without a list.
  if (!CanDelete()) return;
  dw::DeleteSelected(*List());
  Redraw();
}

void DataWindowDocument::Undo() {
  if (dw::EDataDocument* list = List(); list != nullptr && list->CanUndo()) list->UndoCommand();
  Redraw();
}

void DataWindowDocument::Redo() {
  if (dw::EDataDocument* list = List(); list != nullptr && list->CanRedo()) list->RedoCommand();
  Redraw();
}

void DataWindowDocument::Cut() {
  if (dw::QUOBDataDocument* file = NativeFile(); file != nullptr && CanCut()) file->Cut();
  Redraw();
}

void DataWindowDocument::Copy() {
  if (dw::EDataDocument* list = List(); list != nullptr && CanCopy()) list->CopyCommand();
}

void DataWindowDocument::Paste() {
  if (dw::QUOBDataDocument* file = NativeFile(); file != nullptr && CanPaste()) file->Paste();
  Redraw();
}

void DataWindowDocument::SelectAll() {
  if (dw::EDataDocument* list = List()) list->SelectAll();
  Redraw();
}

bool DataWindowDocument::CanDelete() const { return Enabled(List(), 10027); }
bool DataWindowDocument::CanCut() const { return Enabled(List(), 10023); }
bool DataWindowDocument::CanPaste() const { return Enabled(List(), 10026); }
bool DataWindowDocument::HasSelection() const { return List() != nullptr && List()->SelectedCountOfLines() > 0; }
bool DataWindowDocument::HasEntries() const { return List() != nullptr && List()->ShownCount() > 0; }
bool DataWindowDocument::CanUndo() const { return List() != nullptr && List()->CanUndo(); }
bool DataWindowDocument::CanRedo() const { return List() != nullptr && List()->CanRedo(); }

void DataWindowDocument::Notify(int code, long argument) {
  // Only the workspace's list rereads the series on these codes; a file window shows what its file
  // holds. The base class gets each notice in either case.
  if (auto* workspace = dynamic_cast<dw::QUOBSeriesList*>(List())) {
    if (code == kSeriesChanged || code == kGlobalNamesChanged) {
      workspace->SeriesChanged();
      // Posted and not done here, since such notices can come in bursts and one refresh serves
      // them all.
      data_.PostRefresh();
    }
  }
  if (code == kRefreshStates) Redraw();
  ListWindowDocument::Notify(code, argument);
}

void DataWindowDocument::OnActivated() {
  if (dw::QUOBDataDocument* file = NativeFile()) file->Activate();
}

void DataWindowDocument::CopySpecial() {
  if (dw::EDataDocument* list = List(); list != nullptr && HasSelection()) dw::CopyNamesOnly(*list);
}

bool DataWindowDocument::Merge() {
  dw::EDataDocument* list = List();
  if (list == nullptr || list->IsReadOnly()) return false;
  // The result says that the command was handed to the list, not that anything was imported.
  list->ImportCommand();
  Redraw();
  return true;
}

bool DataWindowDocument::Export() {
  dw::EDataDocument* list = List();
  if (list == nullptr || !HasSelection()) return false;
  list->ExportCommand();
  return true;
}

bool DataWindowDocument::ChangeLayout() {
  dw::EDataDocument* list = List();
  if (list == nullptr) return false;
  const bool changed = dw::ChangeLayout(*list);
  Redraw();
  return changed;
}

void DataWindowDocument::Find() {
  if (dw::EDataDocument* list = List()) dw::FindValueCommand(*list);
  Redraw();
}

bool DataWindowDocument::OtherCommand(int command) {
  dw::EDataDocument* list = List();
  return list != nullptr && dw::ListQuickView(*list, command);
}

void DataWindowDocument::WindowCommand(int command) {
  dw::EDataDocument* list = List();
  // The same conditions that grey the two entries in ContextMenu, tested again so that a command
  // arriving by another way meets them too.
  if (list == nullptr || list->IsReadOnly() || !HasSelection()) return;
  if (command == kRedateCommand) dw::RedateSeries(*list);
  if (command == kY2KCommand) dw::Y2KUpdate(*list);
  Redraw();
}

// Builds the table afresh on each call, so the grey buttons follow the list's present state. The
// caller gets a pointer into this document and must not use it after the window is gone.
bool DataWindowDocument::ToolBarSpec(framework::menus::ToolButton*& table, std::string& name) {
  const bool read_only = List() != nullptr && List()->IsReadOnly();
  std::size_t i = 0;
  for (const auto& [image, code] : kSeriesListButtons) {
    buttons_[i] = framework::menus::ToolButton{};
    buttons_[i].image = static_cast<std::uint16_t>(image);
    buttons_[i].command = code;
    // Undo, Redo, Import, New Series and Rename change the list: grey in a read-only one.
    const bool changes = code == 5 || code == 6 || code == 7 || code == 9 || code == 10;
    if (changes && read_only) buttons_[i].flags = 0;
    ++i;
  }
  // The command -1 ends the table, so buttons_ needs 15 places: the 14 buttons and this one.
  buttons_[i].command = -1;
  table = buttons_;
  name = "EDataDoc";
  return true;
}

bool DataWindowDocument::DoAction(int code) {
  dw::EDataDocument* list = List();
  if (list == nullptr) return false;
  const bool handled = dw::SeriesListRequest(*list, code);
  Redraw();
  return handled;
}

int DataWindowDocument::ContextMenu(framework::display::ZonePoint point) {
  dw::EDataDocument* list = List();
  if (list == nullptr) return 0;
  // Reading needs a selection, changing needs an editable list too: with rows selected in a
  // read-only list, Copy and Export are offered while Series Redate and Y2K Update are grey.
  const bool selected = HasSelection(), editable = selected && !list->IsReadOnly();
  const framework::table::MenuEntry entries[] = {
      {"Cut", 10023, CanCut()},
      {"Copy", 10024, selected},
      {"Copy Names Only", 10025, selected},
      {"Paste", 10026, false},
      {"Delete", 10027, CanDelete()},
      {"Select All", 10028},
      {"", 0},
      {"Export", 10008, selected},
      {"", 0},
      {"Series Redate...", kRedateCommand, editable},
      {"Y2K Update", kY2KCommand, editable},
  };
  return framework::table::RunPopupMenu(entries, point);
}

void DataWindowDocument::UpdateOwnMenus() {
  framework::menus::MenuBar* bar = framework::menus::CurrentMenuBar();
  dw::EDataDocument* list = List();
  if (bar == nullptr || list == nullptr) return;
  for (const dw::MenuCommandState& state : dw::SeriesListMenuState(*list)) {
    bar->EnableItem(state.id, state.enabled);
    // Some commands get a text of the list's own; OnDeactivated puts the frame's texts back, so a
    // command renamed here must be restored there as well.
    if (!state.text.empty()) bar->SetItemText(state.id, state.text);
  }
}

void DataWindowDocument::OnDeactivated(framework::EDocument* next) {
  // The frame's own texts of the commands a series list renames.
  if (framework::menus::MenuBar* bar = framework::menus::CurrentMenuBar()) {
    bar->SetItemText(10009, "Merge...");
    bar->SetItemText(10061, "&Change Layout...");
    bar->SetItemText(10025, "Copy Special...");
  }
  ListWindowDocument::OnDeactivated(next);
}

void DataWindowDocument::Redraw() {
  if (View() != nullptr) View()->Reload();
}

// kept_opener_ takes the present opener before the body replaces it. Requests for kind 101 are
// then served here, and the rest go on to the kept one, if there was any.
DesktopDataWindows::DesktopDataWindows(QUOBAppl& application, DesktopListWindows& lists)
    : application_(application), lists_(lists), kept_opener_(application.open_window) {
  application_.open_window = [this](const std::string& path, int kind, bool show) {
    if (kind == kNativeDataKind) return OpenDataFile(path, show);
    return kept_opener_ && kept_opener_(path, kind, show);
  };
  application_.open_series_list = [this] { ShowSeriesList(); };
  // The desktop's start empties the command hook before the windows go.
  application_.window_command = [this, others = application_.window_command](int command) {
    if (command == kNewDataWindowCommand) return NewDataFile();
    if (command == kCreateSeriesCommand) return create_series && create_series();
    return others && others(command);
  };
  dw::SetRunActiveQuery(&ProgramRunning);
  dw::SetQuickViewStarter(&dw::ListQuickView);
  dw::QUOBDataDocument::SetFileNameHook(&BindDataUnit);
  dw::RegisterDataWindowDialogs();
}

// The replaced hooks hold this object, so they are taken back before it goes: the opener is
// restored and the series list hook emptied.
DesktopDataWindows::~DesktopDataWindows() {
  dw::QUOBDataDocument::SetFileNameHook(nullptr);
  dw::SetQuickViewStarter(nullptr);
  dw::SetRunActiveQuery(nullptr);
  application_.open_series_list = nullptr;
  application_.open_window = kept_opener_;
}

bool DesktopDataWindows::OpenDataFile(const std::string& path, bool show) {
  // A file one window has open is not opened again (its lock would make it read-only):
  // that window comes to the front and the user is told why.
  std::error_code error;
  // weakly_canonical resolves links and dots and accepts a path whose end does not exist, so
  // different spellings compare equal: /d/x/../a and /d/a are one file.
  const std::filesystem::path wanted = std::filesystem::weakly_canonical(path, error);
  for (DataWindowDocument* open : files_) {
    dw::QUOBDataDocument* file = open->NativeFile();
    if (file == nullptr || file->Untitled()) continue;
    if (std::filesystem::weakly_canonical(file->Path(), error) != wanted) continue;
    application_.Windows().ShowDocument(open, framework::DocumentShow::kActivate);
    application_.ActivateDocument(open);
    runtime::AlertBox((file->Path() + "\nis open in another window").c_str());
    return true;
  }
  auto file = std::make_unique<dw::QUOBDataDocument>();
  if (!file->LoadFile(path.c_str())) return false;  // the file's alert was shown
  // Read before the file is moved into the view's lines, after which file is null.
  const std::string title = file->Title();
  auto view = std::make_unique<dw::qt::ListLinesView>(std::make_unique<dw::qt::OwnedDataDocumentLines>(std::move(file)));
  // Remembered before Show, which may bring the new window to the front; with show false the
  // former one is activated again below.
  framework::EDocument* active = application_.Active();
  auto document = std::make_unique<DataWindowDocument>(lists_, *this);
  // Ownership passes to Show, so a plain pointer is kept for the register; it stays there until
  // Close takes it out through Closing.
  DataWindowDocument* made = document.get();
  if (!lists_.Show(std::move(view), title, std::move(document), show)) return false;
  files_.push_back(made);
  if (!show && active != nullptr) active->Activate();
  return true;
}

bool DesktopDataWindows::NewDataFile() {
  auto file = std::make_unique<dw::QUOBDataDocument>();
  file->NewUntitled();
  const std::string title = file->Title();
  auto view = std::make_unique<dw::qt::ListLinesView>(std::make_unique<dw::qt::OwnedDataDocumentLines>(std::move(file)));
  auto document = std::make_unique<DataWindowDocument>(lists_, *this);
  DataWindowDocument* made = document.get();
  if (!lists_.Show(std::move(view), title, std::move(document), true)) return false;
  files_.push_back(made);
  return true;
}

void DesktopDataWindows::ShowSeriesList() {
  // There is at most one workspace window; a second request refreshes it and brings it forward.
  if (series_list_ != nullptr) {
    // The open window shows the workspace as it is now.
    if (auto* workspace = dynamic_cast<dw::QUOBSeriesList*>(series_list_->List())) workspace->SeriesChanged();
    if (series_list_->View() != nullptr) series_list_->View()->Reload();
    application_.Windows().ShowDocument(series_list_, framework::DocumentShow::kActivate);
    application_.ActivateDocument(series_list_);
    return;
  }
  auto list = std::make_unique<dw::QUOBSeriesList>();
  auto view = std::make_unique<dw::qt::ListLinesView>(std::make_unique<dw::qt::OwnedDataDocumentLines>(std::move(list)));
  auto document = std::make_unique<DataWindowDocument>(lists_, *this);
  DataWindowDocument* made = document.get();
  if (lists_.Show(std::move(view), "List of Series", std::move(document))) series_list_ = made;
}

void DesktopDataWindows::Forget(DataWindowDocument* document) {
  files_.erase(std::remove(files_.begin(), files_.end(), document), files_.end());
}

void DesktopDataWindows::Closing(DataWindowDocument* document) {
  // Without this the next ShowSeriesList would use a window that is gone. For the workspace window
  // Forget then finds nothing to remove, as files_ holds file windows only.
  if (document == series_list_) series_list_ = nullptr;
  Forget(document);
}

void DesktopDataWindows::PostRefresh() {
  // Joins refreshes: with one already posted, further calls return at once, so fifty changes
  // before the event loop turns give one UpdateAll.
  if (*refresh_posted_) return;
  *refresh_posted_ = true;
  // The posted call can outlive this object, so it holds a weak pointer to the flag and the
  // application, not this. A failed lock means that the object has gone.
  std::weak_ptr<bool> posted = refresh_posted_;
  framework::EApplication* application = &application_;
  application_.Windows().Post([posted, application] {
    auto flag = posted.lock();
    if (flag == nullptr) return;  // the windows went first
    *flag = false;
    // The flag is down before the update, so a change made during UpdateAll posts a new refresh
    // instead of being lost.
    application->UpdateAll();
  });
}

}  // namespace quob::app::qt
