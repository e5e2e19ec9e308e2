#include "app/projects/qt/desktop_project_windows.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <filesystem>

#include "app/projects/item_content.h"
#include "app/projects/project_dialogs.h"
#include "app/projects/project_reader_run.h"
#include "app/projects/project_window_ui.h"
#include "app/projects/qt/news_document.h"
#include "app/projects/qt/project_list_view.h"
#include "framework/choosers/file_choosers.h"
#include "framework/choosers/file_type_table.h"
#include "framework/dialogs/message_boxes.h"
#include "framework/qt/document_subwindow.h"
#include "framework/qt/qt_text.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "services/news/news_feed.h"

namespace quob::projects {

namespace {

constexpr int kNewsNotRead = 5215;

// The client of a window over a widget its document owns: the widget is handed back
// (unparented) before the client's children are deleted.
class BorrowedClient : public QWidget {
 public:
  explicit BorrowedClient(QWidget& borrowed) : borrowed_(&borrowed) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&borrowed);
    setFocusProxy(&borrowed);
  }
  ~BorrowedClient() override {
    if (borrowed_) borrowed_->setParent(nullptr);
  }

 private:
  QPointer<QWidget> borrowed_;
};

bool Listed(const framework::EApplication& application, const framework::EDocument* document) {
  const auto& documents = application.Documents();
  return std::find(documents.begin(), documents.end(), document) != documents.end();
}

// Every kind the file types name: "File to Add" offers them all.
std::vector<int> AllFileKinds() {
  std::vector<int> kinds;
  for (const framework::choosers::FileTypeEntry& row : framework::choosers::GetFileTypeTable())
    if (row.filter_name != nullptr) kinds.push_back(row.code);
  kinds.push_back(0);
  return kinds;
}

bool ChooseSave(const std::string& title, int kind, const std::string& name, std::string& path) {
  const int kinds[] = {kind, 0};
  int chosen = kind;
  return framework::choosers::ChooseSavePath(title, kinds, chosen, path, framework::choosers::kChosenPathSize - 1, name);
}

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

DesktopProjectWindows::DesktopProjectWindows(framework::EApplication& application,
                                             framework::qt::QtWindowSystem& windows)
    : application_(application), windows_(windows) {
  RegisterProjectDialogDescriptions();
}

void DesktopProjectWindows::InstallUi(ProjectRunStarter starter, std::function<runtime::EThread*()> interpreter_thread) {
  namespace ch = framework::choosers;
  ProjectWindowUi& ui = GetProjectWindowUi();
  ui.choose_file_to_add = [](std::string& path, int& kind) {
    const std::vector<int> kinds = AllFileKinds();
    std::FILE* file = nullptr;
    const int status = ch::ChooseFileShell(file, "File to Add", kinds, 0, 0);
    if (file != nullptr) std::fclose(file);  // the model reads the file again by its path
    if (status <= 0) return false;
    path = ch::CurrentFilePath();
    kind = ch::GetLastChosenType();
    // "Any Files", or a type that is not the file's own, stores the kind of the file's type
    // when that is a report, a graph or a native data file (their content is no text).
    const int typed = ch::FileTypeFromExtension(path);
    if (kind == 1 || typed == kReportKind || typed == kGraphKind || typed == kNativeDataKind) kind = typed;
    return true;
  };
  ui.choose_export = [](const std::string& name, int kind, std::string& path) {
    return ChooseSave("Export to File", kind, name, path);
  };
  ui.choose_save_as = [](const std::string& name, std::string& path) { return ChooseSave("Save Project", 6, name, path); };
  ui.ask_yes_no = [](const std::string& question) { return framework::dialogs::AskYesNo(question, true); };
  ui.add_recent = [](const std::string& path, int kind) {
    if (framework::EApplication* app = framework::EApplication::Current()) app->AddFile(path, kind);
  };
  // A run ends on the interpreter's thread: its notice reaches the windows on this one.
  ui.notify_all = [this](int code) {
    auto notify = [this, code] {
      application_.NotifyAll(code, 0);
      application_.UpdateMenus();
    };
    if (windows_.OnUiThread()) notify();
    else windows_.Post(notify);
  };
  ui.popup_menu = [](const std::vector<ProjectMenuEntry>& entries, int x, int y) {
    QMenu menu;
    for (const ProjectMenuEntry& entry : entries) {
      QAction* action = menu.addAction(QString::fromLatin1(entry.text));
      action->setData(entry.command);
      action->setEnabled(entry.enabled);
    }
    QAction* chosen = menu.exec(QPoint(x, y));
    return chosen != nullptr ? chosen->data().toInt() : 0;
  };
  ui.stop_run = [interpreter_thread] { StopProjectRun(interpreter_thread ? interpreter_thread() : nullptr); };
  SetProjectRunStarter(std::move(starter));
  InstallReaderProjectRuns();  // interactive mode: the runs go to the interpreter thread's reader
}

DesktopProjectWindows::~DesktopProjectWindows() {
  GetProjectWindowUi() = ProjectWindowUi{};
  SetProjectRunStarter(nullptr);
  RemoveReaderProjectRuns();
  ending_ = true;
  for (auto& [document, owned] : owned_) {
    const QPointer<QMdiSubWindow> sub = windows_.WindowOf(document);
    if (Listed(application_, document)) application_.RemoveDocument(document);
    delete sub.data();  // its view goes before the document it shows
  }
  owned_.clear();
}

QtProjectDocument* DesktopProjectWindows::ProjectOf(const std::string& path) const {
  for (const auto& [document, owned] : owned_) {
    auto* project = dynamic_cast<QtProjectDocument*>(document);
    if (project != nullptr && !project->Untitled() && project->Path() == path) return project;
  }
  return nullptr;
}

bool DesktopProjectWindows::OpenProject(const std::string& path) {
  if (QtProjectDocument* open = ProjectOf(path)) {
    windows_.ShowDocument(open, framework::DocumentShow::kActivate);
    application_.ActivateDocument(open);
    return true;
  }
  auto project = std::make_unique<QtProjectDocument>();
  if (!project->LoadFile(path)) return false;  // the model alerted; the window is discarded
  QtProjectDocument& made = *project;
  return Show(std::move(project), made.MakeView(nullptr), FileNameOf(path));
}

bool DesktopProjectWindows::NewProject() {
  auto project = std::make_unique<QtProjectDocument>();
  if (!project->NewProject()) return false;
  QtProjectDocument& made = *project;
  return Show(std::move(project), made.MakeView(nullptr), made.Path());
}

bool DesktopProjectWindows::ShowNews() {
  std::unique_ptr<ENewsDocument> news = ShowNewsUpdate();
  if (news == nullptr) {
    // The user asked for the news: a feed that cannot be read says so.
    char format[256], text[1400];
    runtime::FormatString(text, sizeof text, runtime::GetMessageText(kNewsNotRead, format, sizeof format),
                          services::news::GetNewsFeedURL().c_str());
    runtime::AlertBox(text);
    return false;
  }
  ENewsDocument& made = *news;
  return Show(std::move(news), new BorrowedClient(made.Widget()), made.WindowTitle());
}

bool DesktopProjectWindows::OpenProjectWithDialog() {
  static constexpr int kKinds[] = {6, 0};
  std::FILE* file = nullptr;
  const int status = framework::choosers::ChooseFileShell(file, "Open Project", kKinds, 6, 0);
  if (file != nullptr) std::fclose(file);  // the project is read again by its path
  if (status <= 0) return false;
  const std::string path = framework::choosers::CurrentFilePath();
  if (!OpenProject(path)) return false;
  application_.AddFile(path, 6);
  return true;
}

bool DesktopProjectWindows::DoCommand(int command) {
  switch (command) {
    case 10111: NewProject(); return true;
    case 10095: ShowNews(); return true;
    case 10801: OpenProjectWithDialog(); return true;
    default: break;
  }
  if (command < 10803 || command > 10808) return false;
  QUOBProjectDocument* current = CurrentProjectDocument();
  if (current != nullptr) {
    current->OtherCommand(command);
    if (auto* project = dynamic_cast<QtProjectDocument*>(current)) project->List().Refresh();
  }
  return true;
}

bool DesktopProjectWindows::Show(std::unique_ptr<framework::EDocument> document, QWidget* content,
                                 const std::string& caption) {
  framework::EDocument* made = document.get();
  if (!windows_.MakeDocumentWindow(made, owned_.empty())) {
    delete content;
    return false;
  }
  QMdiSubWindow* sub = windows_.WindowOf(made);
  framework::qt::ReplaceCanvas(*sub, content);
  content->setFocus();
  owned_[made] = std::move(document);
  application_.AddDocument(made);
  windows_.SetCaption(made, caption);
  // The window goes after the document's close (or with the frame): the document follows.
  QObject::connect(sub, &QObject::destroyed, [this, made] { Gone(made); });
  sub->show();
  windows_.ShowDocument(made, framework::DocumentShow::kActivate);
  application_.ActivateDocument(made);
  return true;
}

void DesktopProjectWindows::Gone(framework::EDocument* document) {
  if (ending_) return;
  auto found = owned_.find(document);
  if (found == owned_.end()) return;
  std::unique_ptr<framework::EDocument> gone = std::move(found->second);
  owned_.erase(found);
  if (Listed(application_, gone.get())) application_.RemoveDocument(gone.get());
  // The frame may still be inside the document's close: it is deleted after that returns.
  framework::EDocument* later = gone.release();
  windows_.Post([later] { delete later; });
}

}  // namespace quob::projects
