#include "app/qt/desktop_project_items.h"

#include <algorithm>

#include "app/editor/qt/document_editor.h"
#include "app/graphwindows/graph_window_documents.h"
#include "app/projects/quob_project_document.h"
#include "app/qt/desktop_text_windows.h"
#include "app/reports/qt/report_window.h"
#include "app/reports/report_file.h"
#include "graphics/graph_file_keywords.h"
#include "graphics/json_source.h"
#include "instructions/transform/report_output.h"
#include "language/spreadreport.h"

namespace quob::app::qt {

namespace {
constexpr int kProgramWindowKind = 3;
}  // namespace

//! An open program window as Add Window(s) sees it.
class DesktopProjectItems::TextWindowEntry : public projects::ProjectWindow {
 public:
  TextWindowEntry(DesktopTextWindows& texts, runs::QUOBTextDocument& window) : texts_(texts), window_(window) {}
  std::string Title() const override { return window_.Title(); }
  std::string FilePath() const override { return window_.Untitled() ? std::string() : window_.FileName(); }
  int DocumentKind() const override { return kProgramWindowKind; }
  projects::ItemContent ProjectContent() override {
    projects::ItemContent content;
    content.text = texts_.ProjectText(window_);
    return content;
  }

 private:
  DesktopTextWindows& texts_;
  runs::QUOBTextDocument& window_;
};

//! An open report window as Add Window(s) sees it: its table as a report file's document.
class DesktopProjectItems::ReportWindowEntry : public projects::ProjectWindow {
 public:
  ReportWindowEntry(reports::ReportDocument& window, std::shared_ptr<Json::Value> content)
      : window_(window), content_(std::move(content)) {}
  std::string Title() const override { return window_.Title(); }
  std::string FilePath() const override { return {}; }
  int DocumentKind() const override { return projects::kReportKind; }
  projects::ItemContent ProjectContent() override {
    projects::ItemContent content;
    content.json = content_;
    return content;
  }

 private:
  reports::ReportDocument& window_;
  std::shared_ptr<Json::Value> content_;
};

DesktopProjectItems::DesktopProjectItems(framework::EApplication& application, DesktopTextWindows& texts,
                                         graphwindows::GraphWindowDocuments* graphs, reports::ReportWindows* reports)
    : application_(application), texts_(texts), graphs_(graphs), reports_(reports) {
  projects::SetItemEditorFactory(&editor::MakeDocumentEditor);
  projects::ProjectWindowUi& ui = projects::GetProjectWindowUi();
  ui.view_item = [this](projects::QUOBProjectDocument& project, int item) { return View(project, item); };
  ui.open_windows = [this] { return OpenWindows(); };
}

DesktopProjectItems::~DesktopProjectItems() {
  projects::ProjectWindowUi& ui = projects::GetProjectWindowUi();
  ui.view_item = nullptr;
  ui.open_windows = nullptr;
  projects::SetItemEditorFactory(nullptr);
}

bool DesktopProjectItems::View(projects::QUOBProjectDocument& project, int item) {
  if (item < 0 || item >= project.ItemCount()) return false;
  const projects::QUOBProject::ITEM& record = project.Project().Item(item);
  const std::string name = project.ItemName(item);
  if (projects::IsTextKind(record.kind) && record.content.text) {
    if (runs::QUOBTextDocument* open = texts_.WindowShowing(*record.content.text)) {
      open->Activate();
      return true;
    }
    // Saving the window saves nothing to disk: the project, while it is open, becomes modified.
    framework::EDocument* owner = &project;
    auto saved = [this, owner] {
      const auto& documents = application_.Documents();
      if (std::find(documents.begin(), documents.end(), owner) != documents.end()) owner->SetModified(true);
    };
    return texts_.OpenSharing(record.content.text, runs::TextWindowKind::kProjectItem, name, saved) != nullptr;
  }
  if (record.kind == projects::kReportKind && record.content.json) {
    auto drop = [](language::SPREADREPORT* r) { language::DeleteObject(r); };
    std::unique_ptr<language::SPREADREPORT, decltype(drop)> report(
        language::SPREADREPORT::Create(runtime::kPermanentKind, false), drop);
    if (!reports::LoadReportDocument(*record.content.json, *report)) return false;
    auto open = transform::InstalledReportHooks().open_window;
    return open != nullptr && open(*report, name.c_str());  // the window shows a copy
  }
  if (record.kind == projects::kGraphKind && record.content.json && graphs_ != nullptr) {
    // A copy of the graph's items (the "graph" member of a graph file's document).
    const Json::Value& document = *record.content.json;
    const Json::Value items = document.isObject() && document.isMember("graph") ? document["graph"] : document;
    graphwindows::GraphWindowDocument* window = graphs_->NewWindow();
    window->format_code = graphics::kZippedGraphCode;
    window->title = name;
    graphs_->SetSource(*window, std::make_unique<graphics::JSONSource>(items));
    graphs_->Show(*window);
    return true;
  }
  return false;  // raw bytes open nothing here
}

std::vector<projects::ProjectWindow*> DesktopProjectItems::OpenWindows() {
  entries_.clear();
  std::vector<projects::ProjectWindow*> windows;
  for (runs::qt::QtProgramWindow* window : texts_.Windows()) {
    entries_.push_back(std::make_unique<TextWindowEntry>(texts_, *window));
    windows.push_back(entries_.back().get());
  }
  if (reports_ == nullptr) return windows;
  std::map<const framework::EDocument*, std::shared_ptr<Json::Value>> kept;
  for (const auto& report : reports_->Documents()) {
    std::shared_ptr<Json::Value>& content = report_contents_[report.get()];
    if (!content) content = std::make_shared<Json::Value>(reports::ReportFileDocument(report->Report()));
    kept[report.get()] = content;
    entries_.push_back(std::make_unique<ReportWindowEntry>(*report, content));
    windows.push_back(entries_.back().get());
  }
  report_contents_.swap(kept);  // the windows gone are forgotten
  return windows;
}

}  // namespace quob::app::qt
