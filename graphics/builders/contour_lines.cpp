// Contouring cell by cell: the cell's centre takes the mean of its corners, and each of the
// four triangles (centre and two adjacent corners) is cut by a level in at most one segment,
// interpolated linearly along the triangle's edges.
#include "graphics/builders/contour_lines.h"

#include <algorithm>
#include <cmath>

#include "graphics/graph_geometry.h"
#include "graphics/graph_recorder.h"
#include "graphics/recorder_figures.h"

namespace quob::graphics {

std::vector<double> EvenContourLevels(const ContourGrid& grid, std::int64_t count) {
  double lo = 0, hi = 0;
  bool found = false;
  for (std::int64_t i = 0; i < grid.nx; ++i) {
    for (std::int64_t j = 0; j < grid.ny; ++j) {
      const double v = grid.At(i, j);
      if (IsMissingValue(v)) continue;
      if (!found) lo = hi = v, found = true;
      lo = std::min(lo, v), hi = std::max(hi, v);
    }
  }
  std::vector<double> levels;
  if (!found || count < 1) return levels;
  levels.reserve(static_cast<std::size_t>(count));
  for (std::int64_t k = 0; k < count; ++k)
    levels.push_back(lo + static_cast<double>(k + 1) * (hi - lo) / static_cast<double>(count + 1));
  return levels;
}

namespace {

// The case of a triangle by the signs (-1, 0, 1, shifted by one) of its vertices 1, 2 (the
// centre) and 3 above the level: 0 no segment; 1 to 3 along an edge between two vertices
// (1-2, 2-3, 3-1); 4 to 6 from a vertex to the opposite side (1 to 2-3, 2 to 3-1, 3 to 1-2);
// 7 to 9 between two sides (1-2 and 2-3, 2-3 and 3-1, 3-1 and 1-2).
constexpr int kCases[3][3][3] = {
    {{0, 0, 8}, {0, 2, 5}, {7, 6, 9}},
    {{0, 3, 4}, {1, 3, 1}, {4, 3, 0}},
    {{9, 6, 7}, {5, 2, 0}, {8, 0, 0}},
};
constexpr int kCornerI[4] = {0, 1, 1, 0};
constexpr int kCornerJ[4] = {0, 0, 1, 1};

int Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

void TraceContours(const ContourGrid& grid, const std::vector<double>& levels, ContourSink& sink) {
  if (levels.empty() || grid.nx < 2 || grid.ny < 2) return;
  const double first = levels.front(), last = levels.back();
  double d[4], h[5], xh[5], yh[5];
  int sh[5];
  for (std::int64_t j = grid.ny - 2; j >= 0; --j) {
    for (std::int64_t i = 0; i + 1 < grid.nx; ++i) {
      bool present = true;
      for (int m = 0; m < 4; ++m) {
        d[m] = grid.At(i + kCornerI[m], j + kCornerJ[m]);
        present = present && !IsMissingValue(d[m]);
      }
      if (!present) continue;
      const double dmin = std::min(std::min(d[0], d[1]), std::min(d[2], d[3]));
      const double dmax = std::max(std::max(d[0], d[1]), std::max(d[2], d[3]));
      if (dmax < first || dmin > last) continue;
      const double centre = 0.25 * (d[0] + d[1] + d[2] + d[3]);
      xh[0] = 0.5 * (grid.x[i] + grid.x[i + 1]);
      yh[0] = 0.5 * (grid.y[j] + grid.y[j + 1]);
      for (int m = 1; m <= 4; ++m) {
        xh[m] = grid.x[i + kCornerI[m - 1]];
        yh[m] = grid.y[j + kCornerJ[m - 1]];
      }
      for (const double level : levels) {
        if (level < dmin || level > dmax) continue;
        for (int m = 1; m <= 4; ++m) h[m] = d[m - 1] - level, sh[m] = Sign(h[m]);
        h[0] = centre - level, sh[0] = Sign(h[0]);
        const auto cut = [&](int p, int q, double* x, double* y) {
          *x = (h[q] * xh[p] - h[p] * xh[q]) / (h[q] - h[p]);
          *y = (h[q] * yh[p] - h[p] * yh[q]) / (h[q] - h[p]);
        };
        for (int m = 1; m <= 4; ++m) {
          const int m1 = m, m2 = 0, m3 = m != 4 ? m + 1 : 1;
          const int kind = kCases[sh[m1] + 1][sh[m2] + 1][sh[m3] + 1];
          double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
          switch (kind) {
            case 0: continue;
            case 1: x1 = xh[m1], y1 = yh[m1], x2 = xh[m2], y2 = yh[m2]; break;
            case 2: x1 = xh[m2], y1 = yh[m2], x2 = xh[m3], y2 = yh[m3]; break;
            case 3: x1 = xh[m3], y1 = yh[m3], x2 = xh[m1], y2 = yh[m1]; break;
            case 4: x1 = xh[m1], y1 = yh[m1], cut(m2, m3, &x2, &y2); break;
            case 5: x1 = xh[m2], y1 = yh[m2], cut(m3, m1, &x2, &y2); break;
            case 6: x1 = xh[m3], y1 = yh[m3], cut(m1, m2, &x2, &y2); break;
            case 7: cut(m1, m2, &x1, &y1), cut(m2, m3, &x2, &y2); break;
            case 8: cut(m2, m3, &x1, &y1), cut(m3, m1, &x2, &y2); break;
            default: cut(m3, m1, &x1, &y1), cut(m1, m2, &x2, &y2); break;
          }
          sink.Segment(x1, y1, x2, y2, level);
        }
      }
    }
  }
}

namespace {

class RecordingSink : public ContourSink {
 public:
  RecordingSink(GraphRecorder& r, const AxisMapping& h, const AxisMapping& v) : r_(r), h_(h), v_(v) {}
  void Segment(double x1, double y1, double x2, double y2, double) override {
    r_.MoveTo(h_.Map(x1), v_.Map(y1));
    r_.LineTo(h_.Map(x2), v_.Map(y2));
    r_.LineDone();
  }

 private:
  GraphRecorder& r_;
  const AxisMapping& h_;
  const AxisMapping& v_;
};

}  // namespace

void RecordContours(GraphRecorder& r, const ContourGrid& grid, const std::vector<double>& levels,
                    const AxisMapping& horizontal, const AxisMapping& vertical) {
  RecordingSink sink(r, horizontal, vertical);
  TraceContours(grid, levels, sink);
}

}  // namespace quob::graphics
