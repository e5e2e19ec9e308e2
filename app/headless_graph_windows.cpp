// The headless graph windows: recorders by the graph file format setting, auto-save at the
// end of each graph, and the export of a graph by its format code.
#include "app/headless_graph_windows.h"

#include "app/graph_exporters.h"
#include "graphics/graph_file_keywords.h"
#include "graphics/json_graph.h"
#include "graphics/postscript/postscript_player.h"
#include "graphics/qgf_graph.h"
#include "instructions/data/unit_instructions.h"
#include "platform/file_system.h"
#include "runtime/errors/error_report.h"
#include "runtime/file_utils.h"
#include "runtime/settings/settings_table.h"

namespace quob::app {
namespace {

constexpr int kFormatNotAvailable = 4780;  // the format is drawn by a painter this build lacks
constexpr int kFileExists = 4781;          // the export would replace a file without leave
constexpr int kNotSaved = 4782;            // the graph file could not be written
constexpr int kNoGraph = 4783;             // the window holds no finished graph
constexpr int kRecordedOtherwise = 4784;   // a graph file of the other recording form

const char* FormatName(int code) {
  for (const graphics::GraphFileKeyword& k : graphics::kGraphFileKeywords)
    if (k.code == code) return k.keyword;
  return "unknown";
}

HeadlessGraphWindows* the_service = nullptr;

}  // namespace

std::string AutoSaveFileName(const char* pattern, long counter) {
  std::string name;
  for (const char* p = pattern; *p != '\0'; ++p) {
    if (*p == '*') name += std::to_string(counter);
    else name.push_back(*p);
  }
  return name;
}

graphics::GraphWindow* HeadlessGraphWindows::BeginGraph(int orientation, const char* title, double width,
                                                        double height) {
  ++graphs_;
  window_.source.reset();
  window_.title = title != nullptr && title[0] != '\0' ? std::string(title) : "Graph " + std::to_string(graphs_);
  if (width != 0 && height != 0) window_.width = width, window_.height = height;
  graphics::GraphRecorder* recorder = CreateGraphRecorder(&window_, width, height);
  recorder->ViewMode(orientation & 0xFFFF);
  return &window_;
}

graphics::GraphRecorder* HeadlessGraphWindows::CreateGraphRecorder(graphics::GraphWindow* window, double width,
                                                                   double height) {
  // The recording form follows the graph file setting while graphs are only kept. With an
  // auto-save, the recording is what the saved file needs: the zipped JSON form for that
  // format, else the binary form, which records a graph of many points far faster than the
  // JSON document and plays to the same drawing.
  int code = runtime::Settings().qgf_format == graphics::kBinaryGraphCode ? graphics::kBinaryGraphCode
                                                                          : graphics::kZippedGraphCode;
  const int save = datainstr::Environment().graph_save_format;
  if (save != 0) code = save == graphics::kZippedGraphCode ? graphics::kZippedGraphCode : graphics::kBinaryGraphCode;
  if (code == graphics::kZippedGraphCode) window->recorder = std::make_unique<graphics::JSONGraph>();
  else window->recorder = std::make_unique<graphics::QGFGraph>();
  window->format_code = code;
  window->recorder->BeginGraph(width, height);
  return window->recorder.get();
}

void HeadlessGraphWindows::EndGraph(graphics::GraphWindow* window) {
  graphics::GraphRecorder* recorder = window->recorder.get();
  if (recorder == nullptr) return;
  recorder->RestoreStandard();
  recorder->EndItem();
  window->source.reset(recorder->MakeSource());
  window->source->page_width = recorder->PageWidth() * 72.0;
  window->source->page_height = recorder->PageHeight() * 72.0;
  const datainstr::EnvironmentSettings& env = datainstr::Environment();
  if (env.graph_save_format == 0 || env.graph_save_pattern[0] == '\0') return;
  const std::string name = AutoSaveFileName(env.graph_save_pattern, ++saved_);
  ExportGraphFile(window, name.c_str(), env.graph_save_format, true);
}

void HeadlessGraphWindows::ExportGraphFile(graphics::GraphWindow* window, const char* path, int format_code,
                                           bool overwrite) {
  if (window == nullptr || window->source == nullptr) runtime::ReportError(kNoGraph);
  char confined[1024];
  const char* name = runtime::ConfinedPath(path, confined, sizeof confined);
  if (!overwrite && platform::PathExists(name)) runtime::ReportError(kFileExists, name);
  graphics::GraphSource& source = *window->source;
  source.suppression = graphics::GraphSaveOmitFlags();
  // The page size comes from the source; one that is not a size in points a page can have
  // (none, or beyond a mile) leaves the exporter its own.
  graphics::PageRect page;
  const bool sized = source.page_width >= 1 && source.page_height >= 1 && source.page_width < 1e5 &&
                     source.page_height < 1e5;
  if (sized) {
    page.right = static_cast<std::int32_t>(source.page_width + 0.5);
    page.bottom = static_cast<std::int32_t>(source.page_height + 0.5);
  }
  const graphics::PageRect* size = sized ? &page : nullptr;
  switch (format_code) {
    case graphics::kBinaryGraphCode:
    case graphics::kZippedGraphCode:
      if (window->format_code != format_code)
        runtime::ReportError(kRecordedOtherwise, FormatName(window->format_code), FormatName(format_code));
      if (source.Save(name) != graphics::kGraphFileRead) runtime::ReportError(kNotSaved, name);
      return;
    case 202:
    case 203:
      source.WritePostScriptFile(name, format_code == 203, size);
      return;
    case 204:
    case 205:
      return;
    case 209:
    case 210:
      source.ExportPDF(name, format_code == 209, size);
      return;
    default:
      break;
  }
  const GraphExporter exporter = FindGraphExporter(format_code);
  if (exporter == nullptr) runtime::ReportError(kFormatNotAvailable, FormatName(format_code));
  else exporter(source, name, format_code);
}

void HeadlessGraphWindows::Reset() {
  window_ = graphics::GraphWindow{};
  graphs_ = 0;
  saved_ = 0;
  graphics::CurrentGraphPage() = nullptr;
}

void InstallHeadlessGraphWindows() {
  static HeadlessGraphWindows service;
  the_service = &service;
  graphics::InstalledGraphWindowService() = &service;
}

HeadlessGraphWindows& HeadlessGraphs() {
  if (the_service == nullptr) InstallHeadlessGraphWindows();
  return *the_service;
}

}  // namespace quob::app
