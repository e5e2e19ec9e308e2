// Box-plot figures against numpy's linear percentiles and matplotlib's whisker rule, the
// extents of the boxes, and the records of one box.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/builders/box_plot.h"
#include "graphics/graph_geometry.h"
#include "graphics/graph_renderer.h"
#include "graphics/graph_source.h"
#include "graphics/json_graph.h"
#include "graphics/trace_player.h"

namespace quob::graphics {
namespace {

// Checks box plots at three stages: the statistics against figures stored in a fixture, the
// horizontal extent of a box among several, and the drawing calls that a recorded box gives when
// played back. The statistics and the recording take pointers in ascending order of value, which
// this helper builds for both.
std::vector<const double*> SortedPointers(const std::vector<double>& v) {
  std::vector<const double*> p;
  // The loop variable has to be a reference: the pointers lead into the caller's vector, which
  // must outlive them.
  for (const double& x : v) p.push_back(&x);
  std::sort(p.begin(), p.end(), [](const double* a, const double* b) { return *a < *b; });
  return p;
}

TEST(BoxPlot, FiguresMatchLinearPercentilesAndTukeyWhiskers) {
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/graphics/builders/tests/fixtures/box_stats.txt");
  ASSERT_TRUE(in);
  std::string line;
  int groups = 0;
  while (std::getline(in, line)) {
    std::istringstream data(line);
    std::string word;
    data >> word;
    ASSERT_EQ(word, "data");
    std::vector<double> v;
    for (double x; data >> x;) v.push_back(x);
    ASSERT_TRUE(std::getline(in, line));
    std::istringstream stats(line);
    double q1, med, q3, low, high;
    int outliers;
    stats >> word >> q1 >> med >> q3 >> low >> high >> outliers;
    const std::vector<const double*> p = SortedPointers(v);
    const auto n = static_cast<std::int64_t>(p.size());
    const BoxStatistics s = ComputeBoxStatistics(p.data(), n);
    EXPECT_NEAR(s.lower_quartile, q1, 1e-12) << groups;
    EXPECT_NEAR(s.median, med, 1e-12) << groups;
    EXPECT_NEAR(s.upper_quartile, q3, 1e-12) << groups;
    // The whisker ends are indices of data values, picked and not computed, so they are compared
    // exactly, unlike the interpolated quartiles.
    EXPECT_EQ(*p[static_cast<std::size_t>(s.lower_end)], low) << groups;
    EXPECT_EQ(*p[static_cast<std::size_t>(s.upper_end)], high) << groups;
    // Values before lower_end and after upper_end are the outliers: with seven values and ends 1
    // and 5 that is 1 + (6 - 5) = 2.
    EXPECT_EQ(s.lower_end + (n - 1 - s.upper_end), outliers) << groups;
    ++groups;
  }
  // Without this count an empty fixture would pass with nothing compared.
  EXPECT_EQ(groups, 8);
}

TEST(BoxPlot, MarginsNarrowBelowFourBoxesAndAreASixthFromFour) {
  struct Case {
    int i, count;
    double left, right;
  };
  // One box takes 2/9 of the width, leaving about 0.389 at each side; each of three takes 2/11 of
  // the width within a slot of 1/3, leaving about 0.076.
  const double m1 = (1 - 2.0 / 9) * 0.5, m3 = (1.0 / 3 - 2.0 / 11) * 0.5;
  for (const Case& c : {Case{0, 1, m1, 1 - m1}, Case{2, 3, 2.0 / 3 + m3, 1 - m3},
                        Case{1, 4, 0.25 + 0.25 / 6, 0.5 - 0.25 / 6}, Case{9, 10, 0.9 + 0.1 / 6, 1 - 0.1 / 6}}) {
    const BoxExtent e = BoxSpan(c.i, c.count);
    EXPECT_NEAR(e.left, c.left, 1e-15) << c.count;
    EXPECT_NEAR(e.right, c.right, 1e-15) << c.count;
  }
}

std::string TraceOfBox(const std::vector<double>& v) {
  JSONGraph graph;
  graph.BeginGraph(0, 0);
  AxisMapping m;
  // Maps 0 to 100 onto 0 to 1, so the values 10 and 50 show at 0.1 and 0.5, and their quartiles 20
  // and 40 at 0.2 and 0.4.
  m.Init(0, 1, 0, 100, 0);
  const std::vector<const double*> p = SortedPointers(v);
  RecordBoxPlot(graph, p.data(), static_cast<std::int64_t>(p.size()), {0.2, 0.6}, m);
  std::unique_ptr<GraphSource> source(graph.MakeSource());
  TracePlayer player;
  GraphRenderer(player, *source).Render();
  std::string lines;
  std::istringstream all(player.Text());
  for (std::string line; std::getline(all, line);)  // the drawing calls only
    if (line.rfind("MoveTo", 0) == 0 || line.rfind("LineTo", 0) == 0 || line.rfind("SymbolAt", 0) == 0)
      lines += line + "\n";
  return lines;
}

TEST(BoxPlot, RecordsBoxMedianCapsWhiskersAndOutliers) {
  // Two values: the box from 25 to 75 percent of the way, the median, the caps, and the
  // whiskers from each cap to the box.
  EXPECT_EQ(TraceOfBox({10, 50}),
            "MoveTo 0.2 0.4\nLineTo 0.6 0.4\nLineTo 0.6 0.2\nLineTo 0.2 0.2\nLineTo 0.2 0.4\n"
            "MoveTo 0.2 0.3\nLineTo 0.6 0.3\n"
            "MoveTo 0.35 0.5\nLineTo 0.45 0.5\nMoveTo 0.35 0.1\nLineTo 0.45 0.1\n"
            "MoveTo 0.4 0.1\nLineTo 0.4 0.2\nMoveTo 0.4 0.5\nLineTo 0.4 0.4\n");
  // 1 and 90 lie beyond the fences (q1 20, q3 30): symbols, and whiskers from 20 and 30 are
  // not drawn since those values are the quartiles themselves.
  const std::string t = TraceOfBox({1, 20, 20, 25, 30, 30, 90});
  EXPECT_NE(t.find("SymbolAt 0.4 0.01\n"), std::string::npos) << t;
  EXPECT_NE(t.find("SymbolAt 0.4 0.9\n"), std::string::npos) << t;
  // A whisker would start at the box's centre, x = 0.4, while the box and the caps start further
  // left, so this text is absent when no whisker is drawn.
  EXPECT_EQ(t.find("MoveTo 0.4"), std::string::npos) << t;
}

}  // namespace
}  // namespace quob::graphics
