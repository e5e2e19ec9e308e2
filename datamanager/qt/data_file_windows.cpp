/*
 * Puts data files into document windows and runs the data commands on them. OpenFile, NewWindow
 * and OpenWithDialog each prepare a QUOBFileDocument and hand it to Show, which builds the view,
 * the sub-window and the FileWindow joining them. The sub-window owns the view and the view owns
 * the file, while shown_ owns the FileWindow, which only refers to both. Commands arrive through a
 * hook on the application and act on the file Current finds. Closing runs from FileWindow::Close
 * to Closed, which defers the deletion.
 */
#include "datamanager/qt/data_file_windows.h"

#include <QMdiSubWindow>

#include "datamanager/data_print_controller.h"
#include "datawindows/dialogs/data_window_dialogs.h"
#include "datawindows/qt/browser_windows.h"
#include "datawindows/series_editor_glue.h"
#include "datawindows/series_list_commands.h"
#include "framework/qt/document_subwindow.h"

namespace quob::datamanager::qt {

namespace dw = datawindows;

namespace {
constexpr int kRefreshStates = 1027;
constexpr int kNew = 10004;
constexpr int kOpen = 10002;
constexpr int kRename = 10401;
constexpr int kChangeStartDate = 10402;
constexpr int kEdit = 10403;
constexpr int kCreate = 10404;
constexpr int kPrintSeries = 10405;
constexpr int kRedateFourDigits = 10408;
constexpr int kSetScatterX = 10503;
}  // namespace

// The file is asked first, then the window; a refusal by either returns false and leaves the
// window in shown_. The object outlives the call to Closed, since its deletion is posted.
bool FileWindow::Close() {
  if (!file_.CloseRequest()) return false;
  if (!CloseRequest()) return false;
  owner_.Closed(this);
  return true;
}

bool FileWindow::Save() {
  const bool saved = file_.SaveCommand();
  Redraw();
  return saved;
}

bool FileWindow::SaveAs() {
  const bool saved = file_.SaveAsCommand();
  Redraw();
  return saved;
}

void FileWindow::Undo() {
  if (file_.CanUndo()) file_.UndoCommand();
  Redraw();
}

void FileWindow::Redo() {
  if (file_.CanRedo()) file_.RedoCommand();
  Redraw();
}

// Tests the selection and the read-only state itself; a refused command changes nothing but still
// redraws.
void FileWindow::Cut() {
  if (HasSelection() && !file_.IsReadOnly()) file_.Cut();
  Redraw();
}

void FileWindow::Copy() {
  if (HasSelection()) file_.Copy();
}

void FileWindow::Paste() {
  if (dw::QUOBDataDocument::HasCopyFile() && !file_.IsReadOnly()) file_.Paste();
  Redraw();
}

void FileWindow::Delete() {
  if (HasSelection() && !file_.IsReadOnly()) dw::DeleteSelected(file_);
  Redraw();
}

void FileWindow::SelectAll() {
  file_.SelectAll();
  Redraw();
}

void FileWindow::Notify(int code, long argument) {
  if (code == kRefreshStates) Redraw();
  EDocument::Notify(code, argument);
}

// The stored title is the last one shown, so the caption is touched only when the file's title
// differs, for instance after Save As.
void FileWindow::Redraw() {
  if (view_ != nullptr) view_->Reload();
  if (file_.Title() != Title()) {
    SetTitle(file_.Title());
    if (framework::EApplication* application = framework::EApplication::Current())
      application->Windows().SetCaption(this, file_.Title());
  }
}

DataFileWindows::DataFileWindows(QUOBDataAppl& application, framework::qt::QtWindowSystem& windows)
    : application_(application), windows_(windows), editors_(std::make_unique<SeriesEditorWindows>(application, windows)) {
  application_.open_data_file = [this](const std::string& path, bool activate) { return OpenFile(path, activate); };
  application_.data_command = [this](int command) { return DoCommand(command); };
  // Answers nothing when the active document is of another kind, such as a series editor;
  // DoCommand goes by Current instead, which can still find a file then.
  application_.active_file_state = [this]() -> std::optional<FileWindowState> {
    auto* active = dynamic_cast<FileWindow*>(application_.Active());
    if (active == nullptr) return std::nullopt;
    return active->File().MenuState();
  };
  dw::RegisterDataWindowDialogs();
}

// The hooks capture this, so they are emptied before the object is gone, and the application drops
// its document pointers before shown_ deletes the windows.
DataFileWindows::~DataFileWindows() {
  editors_.reset();
  application_.active_file_state = nullptr;
  application_.data_command = nullptr;
  application_.open_data_file = nullptr;
  for (auto& [window, document] : shown_) application_.RemoveDocument(document.get());
}

bool DataFileWindows::Show(std::unique_ptr<QUOBFileDocument> file, bool activate) {
  QUOBFileDocument& made_file = *file;
  const std::string title = file->Title();
  auto* view = new dw::qt::ListLinesView(std::make_unique<dw::qt::OwnedDataDocumentLines>(std::move(file)));
  auto window = std::make_unique<FileWindow>(*this, view, made_file);
  FileWindow* made = window.get();
  made->SetTitle(title);
  // Until ReplaceCanvas the view has no owner, so a failure here must delete it, and its file with
  // it.
  if (!windows_.MakeDocumentWindow(made, false)) {
    delete view;
    return false;
  }
  QMdiSubWindow* sub = windows_.WindowOf(made);
  framework::qt::ReplaceCanvas(*sub, view);  // the sub-window owns the view, the view its file
  windows_.SetCaption(made, title);
  application_.AddDocument(made);
  shown_[made] = std::move(window);
  sub->show();
  if (activate) application_.ActivateDocument(made);
  // Runs even when activate is false, so the file's activation does not depend on OnActivated.
  made_file.Activate();
  return true;
}

bool DataFileWindows::OpenFile(const std::string& path, bool activate) {
  auto file = std::make_unique<QUOBFileDocument>();
  if (!file->LoadFile(path.c_str())) return false;  // the file's alert was shown
  return Show(std::move(file), activate);
}

bool DataFileWindows::NewWindow() {
  auto file = std::make_unique<QUOBFileDocument>();
  file->NewUntitled();
  return Show(std::move(file), true);
}

bool DataFileWindows::OpenWithDialog() {
  auto file = std::make_unique<QUOBFileDocument>();
  if (!file->OpenWithDialog()) return false;
  // Taken now, because Show consumes the file; the path joins the recent files only once the
  // window exists.
  const std::string path = file->Path();
  if (!Show(std::move(file), true)) return false;
  application_.AddFile(path, kNativeDataCode);
  return true;
}

FileWindow* DataFileWindows::Current() const {
  const dw::QUOBDataDocument* current = dw::QUOBDataDocument::Current();
  for (const auto& [window, document] : shown_)
    if (&window->File() == current) return window;
  return nullptr;
}

// True means the command was recognised, not that it succeeded: a cancelled Open still answers
// true. With a file open, 10401 renames and redraws, 10403 opens editors without a redraw, and
// 10406 reaches the default and answers false.
bool DataFileWindows::DoCommand(int command) {
  if (command == kNew) {
    NewWindow();
    return true;
  }
  if (command == kOpen) {
    OpenWithDialog();
    return true;
  }
  FileWindow* current = Current();
  if (current == nullptr) return false;
  QUOBFileDocument& file = current->File();
  switch (command) {
    case kRename: dw::RenameSelected(file); break;
    case kChangeStartDate: dw::RedateSeries(file); break;
    case kEdit: EditSelectedSeries(*editors_, file); return true;
    case kCreate: dw::NewSeries(file); break;
    case kRedateFourDigits: dw::Y2KUpdate(file); break;
    case kPrintSeries: PrintSelectedSeries(file); break;
    case kSetScatterX: file.SetScatterX(); break;
    default: return false;
  }
  current->Redraw();
  return true;
}

void DataFileWindows::Closed(FileWindow* window) {
  auto found = shown_.find(window);
  if (found == shown_.end()) return;
  // Released before the erase, which would otherwise delete the window while its own Close is
  // running.
  FileWindow* gone = found->second.release();
  shown_.erase(found);
  windows_.Post([gone] { delete gone; });  // the frame is still inside the window's Close
}

}  // namespace quob::datamanager::qt
