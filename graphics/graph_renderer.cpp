// The play of a graph source onto a player.
#include "graphics/graph_renderer.h"

#include <atomic>

#include "graphics/graph_player.h"
#include "graphics/graph_source.h"

namespace quob::graphics {
namespace {
// Plays a source record by record on one player. Render links the two, opens the document and
// page, resets the mapping and passes each opcode to Dispatch. A pop, a shrink or a work-area
// record is followed by ApplyTransform, which renews the player's line unit. The atomic flag lets
// another thread end the play between records.
std::atomic<bool> stop_flag{false};
}  // namespace

void RequestGraphStop() { stop_flag.store(true, std::memory_order_relaxed); }
bool GraphStopRequested() { return stop_flag.load(std::memory_order_relaxed); }

RenderResult GraphRenderer::Render() {
  source_.SetPlayer(&player_);
  if (player_.Source() != &source_) player_.SetSource(&source_);
  if (!player_.BeginDocument()) return RenderResult::kNotBegun;
  if (!player_.BeginPage()) return RenderResult::kNotBegun;
  source_.Rewind();
  player_.ResetMapping();
  player_.ApplyTransform();
  // Cleared only once the page has begun, so a stop requested earlier does not affect this play.
  stop_flag.store(false, std::memory_order_relaxed);
  for (int op = source_.NextOpcode(); op != -1; op = source_.NextOpcode()) {
    if (GraphStopRequested()) return RenderResult::kStopped;
    if (op == kOpEndPage) {
      source_.EndPage();
      return player_.EndPage() ? RenderResult::kCompleted : RenderResult::kFailed;
    }
    Dispatch(op);
  }
  if (GraphStopRequested()) return RenderResult::kStopped;
  // Both calls run before their results are combined, so the document is closed even when the page
  // fails to end.
  const bool page = player_.EndPage();
  const bool document = player_.EndDocument();
  return page && document ? RenderResult::kCompleted : RenderResult::kFailed;
}

void GraphRenderer::Dispatch(int op) {
  GraphPlayer& p = player_;
  switch (op) {
    case kOpStartItem: p.StartItem(); break;
    case kOpEndItem: p.EndItem(); break;
    case kOpViewportPush: p.PushViewport(); break;
    case kOpViewportPop:
      p.PopViewport();
      p.ApplyTransform();
      break;
    case kOpViewportShrink:
      source_.Perform(op);
      // The full unit square replaces the old plot box, which would otherwise carry over into
      // AxesDone or ComposeWorkArea.
      p.SetPlotBox(1, 0, 0, 1);
      p.ApplyTransform();
      break;
    case kOpAxesDone: p.AxesDone(); break;
    case kOpViewportToWork:
      p.ComposeWorkArea();
      p.MarkChanged();
      p.ApplyTransform();
      break;
    case kOpLineDone: p.LineDone(); break;
    case kOpHeadersDone: source_.suppression = 0; break;
    default:
      // the source decodes the record, and steps over the operands of one without action
      if (op >= 0) source_.Perform(op);
      break;
  }
}

}  // namespace quob::graphics
