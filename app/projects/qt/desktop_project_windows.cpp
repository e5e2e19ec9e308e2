#include "app/projects/qt/desktop_project_windows.h"

#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <filesystem>

#include "app/projects/project_dialogs.h"
#include "app/projects/qt/news_document.h"
#include "app/projects/qt/project_list_view.h"
#include "framework/qt/qt_text.h"

namespace quob::projects {

namespace {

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

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

DesktopProjectWindows::DesktopProjectWindows(framework::EApplication& application,
                                             framework::qt::QtWindowSystem& windows)
    : application_(application), windows_(windows) {
  RegisterProjectDialogDescriptions();
}

DesktopProjectWindows::~DesktopProjectWindows() {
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
  if (news == nullptr) return false;
  ENewsDocument& made = *news;
  return Show(std::move(news), new BorrowedClient(made.Widget()), made.WindowTitle());
}

bool DesktopProjectWindows::Show(std::unique_ptr<framework::EDocument> document, QWidget* content,
                                 const std::string& caption) {
  framework::EDocument* made = document.get();
  if (!windows_.MakeDocumentWindow(made, owned_.empty())) {
    delete content;
    return false;
  }
  QMdiSubWindow* sub = windows_.WindowOf(made);
  QWidget* placeholder = sub->widget();
  sub->setWidget(content);
  delete placeholder;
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
