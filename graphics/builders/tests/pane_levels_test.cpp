// The page levels of a recorder: four fit, a fifth is refused with nothing changed.
#include <gtest/gtest.h>

#include "graphics/builders/pane_levels.h"
#include "graphics/qgf_graph.h"

namespace quob::graphics {
namespace {

TEST(PaneLevels, FourFitAndAFifthIsRefusedUntouched) {
  QGFGraph g;
  g.BeginGraph(0, 0);
  for (int k = 0; k < 4; ++k) PushPaneLevel(g, k == 1 ? 0 : 2, 3, k == 3, 2);
  EXPECT_EQ(g.CurrentLevel(), 3);
  EXPECT_EQ(g.PaneLevels()[1].columns, 1);  // at least one column
  EXPECT_TRUE(g.PaneLevels()[3].equal_scales);
  const std::size_t size = g.Size();
  bool refused = false;
  try {
    PushPaneLevel(g, 2, 2, false, 1);
  } catch (int) {
    refused = true;
  }
  EXPECT_TRUE(refused);
  EXPECT_EQ(g.CurrentLevel(), 3);
  EXPECT_EQ(g.Size(), size);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(PopPaneLevel(g));
  EXPECT_FALSE(PopPaneLevel(g));
  EXPECT_EQ(g.CurrentLevel(), -1);
}

}  // namespace
}  // namespace quob::graphics
