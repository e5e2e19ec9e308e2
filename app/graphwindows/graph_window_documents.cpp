// Graph windows: reuse, titles, the end of a graph, and closing while recording.
#include "app/graphwindows/graph_window_documents.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/graphwindows/auto_save_name.h"
#include "app/graphwindows/format_files.h"
#include "graphics/graph_file_keywords.h"
#include "graphics/json_graph.h"
#include "graphics/qgf_graph.h"
#include "instructions/data/unit_instructions.h"
#include "runtime/errors/error_report.h"
#include "runtime/file_replacement.h"
#include "runtime/settings/settings_table.h"
#include "runtime/text/formatter.h"

namespace quob::graphwindows {
namespace {

constexpr int kCannotOpenFile = 1803;
constexpr std::size_t kTitleLimit = 80;

// The cast is unchecked, so a window handed in must be one that MakeWindow made.
GraphWindowDocument* Document(graphics::GraphWindow* window) { return static_cast<GraphWindowDocument*>(window); }

}  // namespace

GraphWindowDocuments::GraphWindowDocuments(GraphWindowViews& views, Exporter exporter)
    : views_(views), exporter_(std::move(exporter)) {}

GraphWindowDocuments::~GraphWindowDocuments() = default;

GraphWindowDocument* GraphWindowDocuments::MakeWindow() {
  // Each document has its own allocation, so pointers handed out stay valid when the vector grows,
  // until Drop erases that document.
  documents_.push_back(std::make_unique<GraphWindowDocument>());
  GraphWindowDocument* window = documents_.back().get();
  window->format_code = runtime::Settings().qgf_format;
  return window;
}

void GraphWindowDocuments::Drop(GraphWindowDocument* window) {
  // Cleared before the erase, or the next BeginGraph could reuse a document that is gone. The
  // caller's pointer is dead after this call.
  if (current_ == window) current_ = nullptr;
  documents_.erase(std::remove_if(documents_.begin(), documents_.end(),
                                  [window](const auto& d) { return d.get() == window; }),
                   documents_.end());
}

graphics::GraphWindow* GraphWindowDocuments::BeginGraph(int orientation, const char* title, double width,
                                                        double height) {
  GraphWindowDocument* window = nullptr;
  bool made = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // One window is reused when ONEGRAPH is on or the run is not interactive. A new window becomes
    // current_ in either case, so a later switch to reuse takes the latest one.
    const bool window_per_graph = interactive_ && runtime::Settings().one_graph == 0;
    if (!window_per_graph) window = current_;
    if (window == nullptr) {
      window = MakeWindow();
      current_ = window;
      made = true;
    }
    // Nothing plays the old source once the window is recording again.
    window->complete = false;
    window->recording = true;
    // PlayIfComplete holds the same lock while it plays, so the source cannot go away under a
    // player.
    window->source.reset();
    if (title != nullptr) {
      window->title = title;
    } else {
      char numbered[32];
      // The number moves on only for untitled graphs: the first is Graph.01 and the next untitled
      // one Graph.02, however many titled graphs come between.
      runtime::FormatString(numbered, sizeof numbered, "%s.%02d", "Graph", titles_++);
      window->title = numbered;
    }
    if (window->title.size() > kTitleLimit) window->title.resize(kTitleLimit);
  }
  // The views are told with the lock released. The mutex is not recursive, so a view that called
  // back, say to PlayIfComplete, would otherwise block itself.
  if (made) views_.Opened(*window);
  views_.Retitled(*window);
  graphics::GraphRecorder* recorder = CreateGraphRecorder(window, width, height);
  if (width != 0 && height != 0) {
    window->width = width, window->height = height;
    window->sized = true;
    views_.Resize(*window, width, height);
  }
  // Only the low 16 bits of the orientation reach the recorder.
  recorder->ViewMode(orientation & 0xFFFF);
  return window;
}

graphics::GraphRecorder* GraphWindowDocuments::CreateGraphRecorder(graphics::GraphWindow* window, double width,
                                                                   double height) {
  // The recording form follows the graph file setting; with an auto-save it is the form
  // the saved file needs, so that the save writes the graph and not an error.
  int code = runtime::Settings().qgf_format == graphics::kBinaryGraphCode ? graphics::kBinaryGraphCode
                                                                          : graphics::kZippedGraphCode;
  const int save = datainstr::Environment().graph_save_format;
  // Only a save in one of the two graph forms overrides the setting. With the setting at 201 and
  // an auto-save to 214 the graph is recorded as JSON; an auto-save to 203 leaves the setting's
  // form.
  if (save == graphics::kBinaryGraphCode || save == graphics::kZippedGraphCode) code = save;
  if (code == graphics::kZippedGraphCode) window->recorder = std::make_unique<graphics::JSONGraph>();
  else window->recorder = std::make_unique<graphics::QGFGraph>();
  // Kept in step with the recorder just made, since OwnFormat offers the save type from this code.
  window->format_code = code;
  window->recorder->BeginGraph(width, height);
  return window->recorder.get();
}

void GraphWindowDocuments::EndGraph(graphics::GraphWindow* graph) {
  GraphWindowDocument* window = Document(graph);
  graphics::GraphRecorder* recorder = window->recorder.get();
  // A second EndGraph for the same graph stops here, because the first one cleared recording.
  if (recorder == nullptr || !window->recording) return;
  // The recorder gets its last entries before MakeSource builds the source from it.
  recorder->RestoreStandard();
  recorder->EndItem();
  {
    std::lock_guard<std::mutex> hold(lock_);
    window->source.reset(recorder->MakeSource());
    // The recorder gives its page in inches and the source keeps points, so 6 inches become 432.
    window->source->page_width = recorder->PageWidth() * 72.0;
    window->source->page_height = recorder->PageHeight() * 72.0;
    // Source and flags change in one locked step, so a reader under the lock never finds complete
    // set without a source.
    window->complete = true;
    window->recording = false;
  }
  const datainstr::EnvironmentSettings& env = datainstr::Environment();
  // Shown, or dropped, whatever the print and the save did.
  struct Finish {
    GraphWindowDocuments& windows;
    GraphWindowDocument* window;
    bool show;
    // The closed flag is read here, at the very end, so a window the user closed during the print
    // or the export is dropped and not shown.
    ~Finish() {
      std::unique_lock<std::mutex> hold(windows.lock_);
      if (window->closed || !show) {
        windows.Drop(window);
        return;
      }
      // Shown may lead to a repaint that calls PlayIfComplete, which takes this lock.
      hold.unlock();
      windows.views_.Shown(*window);
    }
  };
  // The view of a window that graphs do not show is closed before the document goes.
  bool closed = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    closed = window->closed;
  }
  // A window the user has already closed had its Closed call from Close, so it gets no second one
  // here.
  if (env.show_graphs == 0 && !closed) views_.Closed(*window);
  // Declared before the print and the early returns below, so that its destructor runs on each way
  // out. It comes after the Closed call, which still needs the document.
  Finish finish{*this, window, env.show_graphs != 0};
  if (env.print_graphs != 0) views_.Print(*window);
  if (env.graph_save_format == 0 || env.graph_save_pattern[0] == '\0') return;
  // The counter moves on even when the file then cannot be opened, so a failed save leaves a gap
  // in the numbers.
  const std::string path = AutoSavePath(env.graph_save_pattern, auto_saves_++, runtime::Settings().path);
  window->export_file = path;
  // A target that cannot be replaced is a warning here; the probe leaves any file there as
  // it was (the export writes beside it).
  runtime::FileReplacement probe;
  if (!probe.Open(path.c_str())) {
    runtime::ReportWarning(kCannotOpenFile, path.c_str());
    return;
  }
  probe.Discard();
  // The lock is free here: the exporter may wait for the user-interface thread, which could itself
  // be waiting for the lock.
  exporter_(*window, path.c_str(), env.graph_save_format);
}

void GraphWindowDocuments::ExportGraphFile(graphics::GraphWindow* window, const char* path, int format_code,
                                           bool) {
  // Takes no lock itself, so that it can be called from inside PlayIfComplete, as the frame's
  // SaveAs does.
  GraphWindowDocument* document = Document(window);
  document->export_file = path;
  exporter_(*document, path, format_code);
}

GraphWindowDocument* GraphWindowDocuments::NewWindow() {
  std::lock_guard<std::mutex> hold(lock_);
  return MakeWindow();
}

void GraphWindowDocuments::SetSource(GraphWindowDocument& window, std::unique_ptr<graphics::GraphSource> source) {
  std::lock_guard<std::mutex> hold(lock_);
  // The new source and the complete flag are set under one hold of the lock, as in EndGraph.
  window.source = std::move(source);
  window.complete = true;
}

void GraphWindowDocuments::Show(GraphWindowDocument& window) {
  views_.Opened(window);
  views_.Retitled(window);
  views_.Shown(window);
}

void GraphWindowDocuments::Discard(GraphWindowDocument* window) {
  std::lock_guard<std::mutex> hold(lock_);
  Drop(window);
}

void GraphWindowDocuments::Close(GraphWindowDocument* window) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (window->closed) return;
    // Cleared at once, so that the next graph does not go into a window that is closing.
    if (current_ == window) current_ = nullptr;
    // The interpreter writes into the recorder until EndGraph, which drops the document.
    if (window->recording) window->closed = true;
  }
  // The lock is given up for this call, as the view may come back into the service.
  views_.Closed(*window);
  std::lock_guard<std::mutex> hold(lock_);
  if (!window->closed) Drop(window);
}

bool GraphWindowDocuments::PlayIfComplete(GraphWindowDocument& window,
                                          const std::function<void(graphics::GraphSource&)>& play) {
  // The lock is held for the whole of play, which keeps BeginGraph from resetting the source
  // midway. So play must not call a method that takes the lock, such as Current, Close or
  // PlayIfComplete itself.
  std::lock_guard<std::mutex> hold(lock_);
  if (!window.complete || window.source == nullptr) return false;
  play(*window.source);
  return true;
}

GraphWindowDocument* GraphWindowDocuments::Current() const {
  std::lock_guard<std::mutex> hold(lock_);
  return current_;
}

std::size_t GraphWindowDocuments::WindowCount() const {
  std::lock_guard<std::mutex> hold(lock_);
  return static_cast<std::size_t>(
      std::count_if(documents_.begin(), documents_.end(), [](const auto& d) { return !d->closed; }));
}

std::size_t GraphWindowDocuments::ClosedRecordings() const {
  std::lock_guard<std::mutex> hold(lock_);
  // Close sets the flag only on a window that is recording and EndGraph drops such a document, so
  // each one counts until its EndGraph is through.
  return static_cast<std::size_t>(
      std::count_if(documents_.begin(), documents_.end(), [](const auto& d) { return d->closed; }));
}

}  // namespace quob::graphwindows
