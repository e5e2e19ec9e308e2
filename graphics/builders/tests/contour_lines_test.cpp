// Contour segments: exact on a plane, the crossings of grid edges that R's contourLines
// finds on a density grid, levels, and cells with a missing corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "graphics/builders/contour_lines.h"
#include "runtime/missing_value.h"

namespace quob::graphics {
namespace {

// Checks the contour tracer by collecting its segments in memory. A plane, whose contours are
// known exactly, tests the geometry; a tiny grid tests the levels and a missing corner; a density
// grid from a fixture is compared with crossing points found by another contourer. In that last
// test both sets are reduced to points on grid lines and put in the same order before they are
// compared.
struct Piece {
  double x1, y1, x2, y2, level;
};

class CollectingSink : public ContourSink {
 public:
  std::vector<Piece> segments;
  void Segment(double x1, double y1, double x2, double y2, double level) override {
    segments.push_back({x1, y1, x2, y2, level});
  }
};

TEST(ContourLines, PlaneGivesStraightSegmentsOnTheirLevels) {
  const double a = 0.3, b = 1.7, c = -0.45;
  std::vector<double> x, y, f;
  // The squared term makes the columns uneven, with gaps of 0.22, 0.24 and so on, so code that
  // assumed equal spacing would fail.
  for (int i = 0; i < 13; ++i) x.push_back(-1 + 0.21 * i + 0.01 * i * i);
  for (int j = 0; j < 9; ++j) y.push_back(2 + 0.37 * j);
  for (int j = 0; j < 9; ++j)  // column-major: row i for x[i], column j for y[j]
    for (int i = 0; i < 13; ++i) f.push_back(a + b * x[static_cast<std::size_t>(i)] + c * y[static_cast<std::size_t>(j)]);
  // With steps 1 and 13, At(2, 3) reads element 2 + 3 * 13 = 41.
  const ContourGrid grid{x.data(), y.data(), 13, 9, f.data(), 1, 13};
  const std::vector<double> levels = EvenContourLevels(grid, 7);
  ASSERT_EQ(levels.size(), 7u);
  CollectingSink sink;
  TraceContours(grid, levels, sink);
  ASSERT_GT(sink.segments.size(), 50u);
  std::map<double, int> per_level;
  for (const Piece& s : sink.segments) {
    // Linear interpolation is exact on a plane, so both ends must satisfy its equation up to
    // rounding.
    EXPECT_NEAR(a + b * s.x1 + c * s.y1, s.level, 1e-12);
    EXPECT_NEAR(a + b * s.x2 + c * s.y2, s.level, 1e-12);
    ++per_level[s.level];
  }
  EXPECT_EQ(per_level.size(), 7u);  // every level inside the range is drawn
}

TEST(ContourLines, LevelsAreEvenInsideTheRange) {
  const double x[] = {0, 1}, y[] = {0, 1};
  const double f[] = {2, runtime::MissingValue(), 4, 10};
  const ContourGrid grid{x, y, 2, 2, f, 1, 2};
  EXPECT_EQ(EvenContourLevels(grid, 1), std::vector<double>{6});  // halfway
  // The range 2 to 10 is cut into count + 1 equal parts and its ends are left out: three levels
  // lie 8 / 4 = 2 apart.
  EXPECT_EQ(EvenContourLevels(grid, 3), (std::vector<double>{4, 6, 8}));
  const double none[] = {runtime::MissingValue(), runtime::MissingValue(), runtime::MissingValue(),
                         runtime::MissingValue()};
  EXPECT_TRUE(EvenContourLevels({x, y, 2, 2, none, 1, 2}, 5).empty());
  CollectingSink sink;  // the one cell has a missing corner: nothing is drawn
  TraceContours(grid, {6}, sink);
  EXPECT_TRUE(sink.segments.empty());
}

// The grid and R's points read from the fixture.
struct DensityFixture {
  std::vector<double> x, y, f, levels;  // f column-major
  std::vector<std::vector<double>> rows;
  std::vector<Piece> points;  // x1, y1 and the level
};

DensityFixture ReadDensity() {
  DensityFixture d;
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/graphics/builders/tests/fixtures/contour_density.txt");
  for (std::string line; std::getline(in, line);) {
    std::istringstream s(line);
    std::string tag;
    s >> tag;
    std::vector<double> v;
    for (double t; s >> t;) v.push_back(t);
    if (tag == "x") d.x = v;
    if (tag == "y") d.y = v;
    if (tag == "f") d.rows.push_back(v);
    if (tag == "levels") d.levels = v;
    // A point line holds the level first and then x and y, so the level moves to the last field.
    if (tag == "point") d.points.push_back({v[1], v[2], 0, 0, v[0]});
  }
  // The rows are stored by x, so they are turned here to let x run fastest, as the grid's steps of
  // 1 and 25 expect.
  for (std::size_t j = 0; j < d.y.size(); ++j)
    for (std::size_t i = 0; i < d.x.size(); ++i) d.f.push_back(d.rows[i][j]);
  return d;
}

// True when the point lies on a grid line in either direction.
bool OnGridEdge(const DensityFixture& d, double px, double py) {
  auto on = [](const std::vector<double>& g, double v) {
    return std::any_of(g.begin(), g.end(), [v](double t) { return std::fabs(t - v) < 1e-12; });
  };
  return on(d.x, px) || on(d.y, py);
}

TEST(ContourLines, CrossingsOfGridEdgesAreThoseOfAnOutsideContourer) {
  const DensityFixture d = ReadDensity();
  ASSERT_EQ(d.x.size(), 25u);
  ASSERT_EQ(d.rows.size(), 25u);
  ASSERT_FALSE(d.points.empty());
  const ContourGrid grid{d.x.data(), d.y.data(), 25, 21, d.f.data(), 1, 25};
  CollectingSink sink;
  TraceContours(grid, d.levels, sink);
  using Key = std::pair<long long, std::pair<long long, long long>>;
  auto key = [](double level, double x, double y) {
    // Rounding gives the same key to a crossing met from two neighbouring cells, and to both
    // contourers' versions of it despite tiny differences.
    return Key{std::llround(level * 1e6), {std::llround(x * 1e9), std::llround(y * 1e9)}};
  };
  std::map<Key, std::pair<double, double>> ours, theirs;
  for (const Piece& s : sink.segments) {
    // Ends inside a cell depend on how the cell is divided, so they are left out of the
    // comparison.
    if (OnGridEdge(d, s.x1, s.y1)) ours[key(s.level, s.x1, s.y1)] = {s.x1, s.y1};
    if (OnGridEdge(d, s.x2, s.y2)) ours[key(s.level, s.x2, s.y2)] = {s.x2, s.y2};
  }
  for (const Piece& p : d.points) theirs[key(p.level, p.x1, p.y1)] = {p.x1, p.y1};
  // This must stop the test on a mismatch, because the loop below advances both iterators but
  // checks the end of ours alone.
  ASSERT_EQ(ours.size(), theirs.size());
  for (auto o = ours.begin(), t = theirs.begin(); o != ours.end(); ++o, ++t) {
    EXPECT_NEAR(o->second.first, t->second.first, 1e-12);
    EXPECT_NEAR(o->second.second, t->second.second, 1e-12);
  }
}

}  // namespace
}  // namespace quob::graphics
