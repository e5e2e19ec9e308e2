#include "app/qt/desktop_project_items.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "app/editor/qt/document_editor.h"
#include "app/graphwindows/graph_window_documents.h"
#include "app/graphwindows/qt/graph_frame_document.h"
#include "app/projects/quob_project_document.h"
#include "app/qt/data_windows.h"
#include "app/qt/desktop_text_windows.h"
#include "app/reports/qt/report_window.h"
#include "app/reports/report_file.h"
#include "datawindows/native_data_document.h"
#include "graphics/json_zip.h"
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

//! Any other open window as Add Window(s) sees it (graph and native data file windows): its
//! kind, title and file, and a content made once for it.
class DesktopProjectItems::DocumentEntry : public projects::ProjectWindow {
 public:
  DocumentEntry(int kind, std::string title, std::string path, projects::ItemContent content)
      : kind_(kind), title_(std::move(title)), path_(std::move(path)), content_(std::move(content)) {}
  std::string Title() const override { return title_; }
  std::string FilePath() const override { return path_; }
  int DocumentKind() const override { return kind_; }
  projects::ItemContent ProjectContent() override { return content_; }

 private:
  int kind_;
  std::string title_, path_;
  projects::ItemContent content_;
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
    runs::QUOBTextDocument* window = texts_.OpenSharing(record.content.text, runs::TextWindowKind::kProjectItem, name, saved);
    // The project owns the window: closing the project closes it first, asking to save it.
    if (window != nullptr) window->owner = &project;
    return window != nullptr;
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
  if (reports_ != nullptr) {
    std::map<const framework::EDocument*, std::shared_ptr<Json::Value>> kept;
    for (const auto& report : reports_->Documents()) {
      std::shared_ptr<Json::Value>& content = report_contents_[report.get()];
      if (!content) content = std::make_shared<Json::Value>(reports::ReportFileDocument(report->Report()));
      kept[report.get()] = content;
      entries_.push_back(std::make_unique<ReportWindowEntry>(*report, content));
      windows.push_back(entries_.back().get());
    }
    report_contents_.swap(kept);  // the windows gone are forgotten
  }
  std::map<const framework::EDocument*, KeptContent> kept;
  for (framework::EDocument* document : application_.Documents()) {
    if (auto* graph = dynamic_cast<graphwindows::GraphFrameDocument*>(document)) {
      AddGraphWindow(*graph, kept, windows);
    } else if (auto* data = dynamic_cast<DataWindowDocument*>(document)) {
      AddDataWindow(*data, kept, windows);
    }
  }
  document_contents_.swap(kept);
  return windows;
}

void DesktopProjectItems::AddGraphWindow(graphwindows::GraphFrameDocument& graph,
                                         std::map<const framework::EDocument*, KeptContent>& kept,
                                         std::vector<projects::ProjectWindow*>& windows) {
  if (graphs_ == nullptr) return;
  graphwindows::GraphWindowDocument& window = graph.Window();
  KeptContent& entry = document_contents_[&graph];
  std::string title;
  // Under the windows' lock: the interpreter thread retitles and refills a reused window.
  const bool complete = graphs_->PlayIfComplete(window, [&](graphics::GraphSource& source) {
    title = window.title;
    if (entry.content.json && entry.source == &source) return;
    entry = KeptContent{};  // a new graph in the window (ONEGRAPH) makes a new content
    const auto* json = dynamic_cast<const graphics::JSONSource*>(&source);
    if (json == nullptr) return;  // a binary recording has no JSON document
    // The document a zipped graph file holds, as the project file reads it back.
    auto document = std::make_shared<Json::Value>(Json::objectValue);
    (*document)["graph"] = json->CopyItems();
    (*document)["version"] = 11.0;
    (*document)["filetype"] = graphics::JSONGraphFile().FileType();
    entry.content.json = std::move(document);
    entry.source = &source;
  });
  if (!complete || !entry.content.json) return;  // still being recorded, or not a JSON graph
  kept[&graph] = entry;
  entries_.push_back(std::make_unique<DocumentEntry>(projects::kGraphKind, title, std::string(), entry.content));
  windows.push_back(entries_.back().get());
}

void DesktopProjectItems::AddDataWindow(DataWindowDocument& data,
                                        std::map<const framework::EDocument*, KeptContent>& kept,
                                        std::vector<projects::ProjectWindow*>& windows) {
  datawindows::QUOBDataDocument* file = data.NativeFile();
  if (file == nullptr) return;  // the workspace list is no file
  const std::string path = file->Untitled() ? std::string() : file->Path();
  KeptContent& entry = document_contents_[&data];
  if (!entry.content.bytes || entry.path != path) {
    // The file's bytes as Add File reads them; an untitled window has none yet.
    std::string bytes;
    if (!path.empty()) {
      std::ifstream in(path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    entry = KeptContent{};
    entry.content.bytes = std::make_shared<const std::string>(std::move(bytes));
    entry.path = path;
  }
  kept[&data] = entry;
  entries_.push_back(std::make_unique<DocumentEntry>(projects::kNativeDataKind, file->Title(), path, entry.content));
  windows.push_back(entries_.back().get());
}

}  // namespace quob::app::qt
