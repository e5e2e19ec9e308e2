// Pages of panes through the graph window service: the outermost level opens the window
// that stays the current page until its last level is done.
#include "instructions/graphs/pane_opening.h"

#include "graphics/builders/pane_placement.h"
#include "graphics/graph_recorder.h"
#include "graphics/graph_windows.h"
#include "instructions/graphs/graph_page.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "runtime/errors/error_report.h"

namespace quob::graphinstr {
namespace {

// Keeps one graph window current across several panes, so that graphs recorded one after another
// land on the same page. OpenPageLevel stores the window in CurrentGraphPage, CurrentPageRecorder
// reads it back, and FinishPage clears it and ends the graph.
constexpr int kWarnNotOpened = 1803;

}  // namespace

PanePosition PanePositionOf(int first_parameter, int column_option, int row_option) {
  PanePosition p;
  // Column and row are settled separately, and kNotGiven decides, not zero: a parameter of 0 still
  // wins over its option, and a column parameter can go with a row option.
  const std::int64_t c = transform::EntryParameter(first_parameter), r = transform::EntryParameter(first_parameter + 1);
  p.column = c != transform::kNotGiven ? c : transform::OptionInteger(column_option);
  p.row = r != transform::kNotGiven ? r : transform::OptionInteger(row_option);
  return p;
}

graphics::GraphRecorder* CurrentPageRecorder() {
  graphics::GraphWindow* page = graphics::CurrentGraphPage();
  return page != nullptr ? page->recorder.get() : nullptr;
}

graphics::GraphRecorder& OpenPageLevel(const char* title, double width, double height, PanePosition pane) {
  const GraphTarget target = BeginGraphRecording(title, {width, height});
  graphics::CurrentGraphPage() = target.window;
  // PlacePane takes the row first, while PanePosition holds the column first.
  graphics::PlacePane(*target.recorder, static_cast<int>(pane.row), static_cast<int>(pane.column));
  return *target.recorder;
}

void FinishPage() {
  graphics::GraphWindow* page = graphics::CurrentGraphPage();
  // Cleared before EndGraph runs, so CurrentPageRecorder already returns null during that call.
  graphics::CurrentGraphPage() = nullptr;
  if (page != nullptr) graphics::GraphWindows().EndGraph(page);
}

void RecordHeaders(graphics::GraphRecorder& r, const char* header, const char* subheader, const char* footer) {
  if (header != nullptr) r.Header(header);
  if (subheader != nullptr) r.Subheader(subheader);
  if (footer != nullptr) r.Footer(footer);
  // Recorded even when all three texts are null.
  r.HeadersDone();
}

graphics::KEYREP KeyRepOfStyle(int style) { return graphics::KEYREP(graphics::KeyRepOfLineStyle(style)); }

void ReportFileNotOpened(const char* name) { runtime::ReportWarning(kWarnNotOpened, name); }

}  // namespace quob::graphinstr
