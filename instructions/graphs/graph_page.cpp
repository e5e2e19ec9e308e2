// The page or window of a graph, through the graph window service.
#include "instructions/graphs/graph_page.h"

#include "graphics/font_code.h"
#include "graphics/graph_windows.h"
#include "instructions/transform/handler_arguments.h"

namespace quob::graphinstr {
namespace {

// Settles the size of a graph, finds the recorder it is drawn into and ends it, with GraphTitle
// picking a text to name it by. A graph inside an open page shares that page's window and
// recorder; otherwise it gets a window of its own. The target from BeginGraphRecording goes back
// to FinishGraphRecording, which leaves an open page alone so that later graphs can join it.
constexpr int kWidthSetting = 9;
constexpr int kHeightSetting = 10;
constexpr int kOrientationSetting = 11;

}  // namespace

GraphSize GraphSizeOptions(int width_option, int height_option) {
  GraphSize s;
  // The settings hold 1/720 inch, so a stored 5760 gives 8 inches; an option is already in inches.
  s.width = transform::OptionSet(width_option) ? transform::OptionReal(width_option)
                                               : static_cast<double>(graphics::GraphSettings()[kWidthSetting]) / 720.0;
  s.height = transform::OptionSet(height_option)
                 ? transform::OptionReal(height_option)
                 : static_cast<double>(graphics::GraphSettings()[kHeightSetting]) / 720.0;
  // A size that is no page (not above 0, or beyond 1000 inches) leaves the window its own.
  if (!(s.width > 0 && s.width <= 1000) || !(s.height > 0 && s.height <= 1000)) s.width = s.height = 0;
  return s;
}

GraphTarget BeginGraphRecording(const char* title, GraphSize size) {
  if (graphics::GraphWindow* page = graphics::CurrentGraphPage(); page != nullptr && page->recorder != nullptr) {
    page->recorder->ViewportPop();
    return {page, page->recorder.get()};
  }
  graphics::GraphWindow* window = graphics::GraphWindows().BeginGraph(
      static_cast<int>(graphics::GraphSettings()[kOrientationSetting]), title, size.width, size.height);
  return {window, window->recorder.get()};
}

bool PaneWantsEqualScales(graphics::GraphRecorder& r) {
  // The level is negative when no page level is open, so it is checked at both ends before it
  // indexes PaneLevels.
  const int level = r.CurrentLevel();
  return level >= 0 && level < static_cast<int>(r.PaneLevels().size()) &&
         r.PaneLevels()[static_cast<std::size_t>(level)].equal_scales;
}

void FinishGraphRecording(const GraphTarget& target) {
  // A level of 0 or more means that the page still takes panes, so its window must not be ended
  // yet.
  if (target.recorder == nullptr || target.recorder->CurrentLevel() >= 0) return;
  graphics::CurrentGraphPage() = nullptr;
  graphics::GraphWindows().EndGraph(target.window);
}

const char* GraphTitle(const char* window, const char* header, const char* footer) {
  // An empty text counts as absent. The result is one of the caller's pointers, not a copy, and is
  // null when all three are absent.
  if (window != nullptr && window[0] != '\0') return window;
  if (header != nullptr && header[0] != '\0') return header;
  if (footer != nullptr && footer[0] != '\0') return footer;
  return nullptr;
}

}  // namespace quob::graphinstr
