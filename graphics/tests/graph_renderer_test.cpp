// The play of recordings: the calls around the records, stops, players that cannot begin,
// the viewport stack and the work area.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/graph_player.h"
#include "graphics/graph_renderer.h"
#include "graphics/graph_source.h"
#include "graphics/qgf_graph.h"

namespace quob::graphics {
namespace {

class LogPlayer : public GraphPlayer {
 public:
  std::string log;
  bool begin_document = true, begin_page = true;
  bool stop_at_move = false;
  std::size_t depth_at_item = 99;

  bool BeginDocument() override { return log += "BeginDocument ", begin_document; }
  bool BeginPage() override { return log += "BeginPage ", begin_page; }
  bool EndPage() override { return log += "EndPage ", true; }
  bool EndDocument() override { return log += "EndDocument ", true; }
  void StartItem() override {
    log += "StartItem ";
    depth_at_item = StackDepth();
  }
  void MoveTo(double, double) override {
    log += "MoveTo ";
    if (stop_at_move) RequestGraphStop();
  }
  void LineTo(double, double) override { log += "LineTo "; }
};

std::unique_ptr<GraphSource> Record(void (*script)(GraphRecorder&)) {
  static QGFGraph graph;  // the source reads the recording in place
  graph.Clear();
  graph.BeginGraph(6.5, 4);
  script(graph);
  return std::unique_ptr<GraphSource>(graph.MakeSource());
}

TEST(GraphRenderer, TellsWhetherThePlayCompleted) {
  {  // no records: the document and page are still begun and ended
    auto source = Record([](GraphRecorder&) {});
    LogPlayer p;
    EXPECT_EQ(GraphRenderer(p, *source).Render(), RenderResult::kCompleted);
    EXPECT_EQ(p.log, "BeginDocument BeginPage EndPage EndDocument ");
  }
  auto lines = [](GraphRecorder& r) {
    r.StartItem();
    r.MoveTo(0.1, 0.1);
    r.LineTo(0.2, 0.2);
    r.EndItem();
  };
  for (int refuse = 0; refuse < 2; ++refuse) {  // a player that cannot begin draws nothing
    auto source = Record(lines);
    LogPlayer p;
    (refuse == 0 ? p.begin_document : p.begin_page) = false;
    EXPECT_EQ(GraphRenderer(p, *source).Render(), RenderResult::kNotBegun);
    EXPECT_EQ(p.log, refuse == 0 ? "BeginDocument " : "BeginDocument BeginPage ");
  }
  {  // a stop ends the play before the next record and leaves the page open
    auto source = Record(lines);
    LogPlayer p;
    p.stop_at_move = true;
    EXPECT_EQ(GraphRenderer(p, *source).Render(), RenderResult::kStopped);
    EXPECT_EQ(p.log, "BeginDocument BeginPage StartItem MoveTo ");
    p.stop_at_move = false, p.log.clear();  // the next play clears the flag
    EXPECT_EQ(GraphRenderer(p, *source).Render(), RenderResult::kCompleted);
    EXPECT_EQ(p.log, "BeginDocument BeginPage StartItem MoveTo LineTo EndPage EndDocument ");
  }
}

TEST(GraphRenderer, ViewportStackAndWorkArea) {
  auto source = Record([](GraphRecorder& r) {
    r.StartItem();
    r.ViewportPush();
    const double half[6] = {0.5, 0, 0.25, 0, 0.5, 0.25};
    r.ViewportShrink(half);
    r.ViewportPush();
    r.ViewportPop();
    r.EndItem();
  });
  LogPlayer p;
  p.SetPlotBox(0.9, 0.1, 0.1, 0.9);
  GraphRenderer renderer(p, *source);
  EXPECT_EQ(renderer.Render(), RenderResult::kCompleted);
  EXPECT_EQ(p.StackDepth(), 1u);  // two pushes, one pop
  EXPECT_NEAR(p.Viewport()[0], 0.5, 1e-4);  // recorded in steps of 1/65535
  const Transform shrunk = p.Viewport();
  p.ComposeWorkArea();  // after a shrink the plot box is the whole viewport
  EXPECT_EQ(p.Viewport(), shrunk);
  EXPECT_EQ(renderer.Render(), RenderResult::kCompleted);
  EXPECT_EQ(p.depth_at_item, 0u);  // each play starts with an empty stack
}

}  // namespace
}  // namespace quob::graphics
