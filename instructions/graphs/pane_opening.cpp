// Graph windows and panes through the graph service: a graph outside a page gets a window
// of its own; inside a page it closes the previous pane and takes the next one.
#include "instructions/graphs/pane_opening.h"

#include "graphics/builders/pane_placement.h"
#include "graphics/font_code.h"
#include "graphics/graph_recorder.h"
#include "graphics/graph_windows.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/reader/option_values.h"
#include "runtime/errors/error_report.h"

namespace quob::graphinstr {
namespace {

constexpr int kWarnNotOpened = 1803;
constexpr double kTenthsPerInch = 720;

// The window of the graph being recorded (a page's window while a page is open).
graphics::GraphWindow*& RecordingWindow() {
  static graphics::GraphWindow* window = nullptr;
  return window;
}

}  // namespace

PaneRequest ReadPaneRequest(int win, int hea, int foo, int hei, int wid, int col, int row, int first_parameter) {
  PaneRequest p;
  for (const int k : {win, hea, foo}) {
    if (interp::OptionText(k) != nullptr) {
      p.title = interp::OptionText(k);
      break;
    }
  }
  const auto& s = graphics::GraphSettings();
  p.width = interp::OptionGiven(wid) ? interp::OptionReal(wid) : static_cast<double>(s[graphics::kGraphWidth]) / kTenthsPerInch;
  p.height = interp::OptionGiven(hei) ? interp::OptionReal(hei) : static_cast<double>(s[graphics::kGraphHeight]) / kTenthsPerInch;
  const std::int64_t c = transform::EntryParameter(first_parameter), r = transform::EntryParameter(first_parameter + 1);
  p.column = transform::ParameterGiven(first_parameter) && c != transform::kNotGiven ? c : interp::OptionInteger(col);
  p.row = transform::ParameterGiven(first_parameter + 1) && r != transform::kNotGiven ? r : interp::OptionInteger(row);
  return p;
}

graphics::GraphRecorder* CurrentPageRecorder() {
  graphics::GraphWindow* page = graphics::CurrentGraphPage();
  return page != nullptr ? page->recorder.get() : nullptr;
}

namespace {

graphics::GraphRecorder& OpenPane(const PaneRequest& q, bool page) {
  graphics::GraphRecorder* r = CurrentPageRecorder();
  if (r != nullptr) {
    r->ViewportPop();
  } else {
    graphics::GraphWindow* window = graphics::GraphWindows().BeginGraph(
        static_cast<int>(graphics::GraphSettings()[graphics::kPortrait]), q.title.empty() ? nullptr : q.title.c_str(),
        q.width, q.height);
    RecordingWindow() = window;
    if (page) graphics::CurrentGraphPage() = window;
    r = window->recorder.get();
  }
  graphics::PlacePane(*r, static_cast<int>(q.row), static_cast<int>(q.column));
  return *r;
}

}  // namespace

graphics::GraphRecorder& OpenPageLevel(const PaneRequest& q) { return OpenPane(q, true); }

graphics::GraphRecorder& OpenGraphOrPane(const PaneRequest& q) {
  graphics::GraphRecorder& r = OpenPane(q, false);
  r.ViewportShrink(kPlotMargins);
  return r;
}

void FinishGraph() {
  if (graphics::CurrentGraphPage() != nullptr || RecordingWindow() == nullptr) return;
  graphics::GraphWindow* window = RecordingWindow();
  RecordingWindow() = nullptr;
  graphics::GraphWindows().EndGraph(window);
}

void FinishPage() {
  graphics::GraphWindow* page = graphics::CurrentGraphPage();
  graphics::CurrentGraphPage() = nullptr;
  RecordingWindow() = nullptr;
  if (page != nullptr) graphics::GraphWindows().EndGraph(page);
}

void RecordHeaders(graphics::GraphRecorder& r, const char* header, const char* subheader, const char* footer) {
  if (header != nullptr) r.Header(header);
  if (subheader != nullptr) r.Subheader(subheader);
  if (footer != nullptr) r.Footer(footer);
  r.HeadersDone();
}

graphics::KEYREP KeyRepOfStyle(int style) { return graphics::KEYREP(graphics::KeyRepOfLineStyle(style)); }

void ReportFileNotOpened(const char* name) { runtime::ReportWarning(kWarnNotOpened, name); }

}  // namespace quob::graphinstr
