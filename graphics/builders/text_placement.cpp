// Placed texts: named positions near the pane's edges, or a point with a justification
// that a direction can turn so the text sits beside the point.
#include "graphics/builders/text_placement.h"

#include <cmath>
#include <numbers>

namespace quob::graphics {
namespace {

constexpr double kNear = 0.008125, kFar = 0.991875;
// Codes from 1000 up make the layout fit the text beside the plot: 1000 at the left or right
// edge (the plot narrows), 10000 at the top or bottom (the plot shortens).
constexpr int kFitSide = 1000, kFitEnd = 10000;

double AlignedX(int align) { return align == 2 ? kFar : (align == 3 ? kNear : 0.5); }

}  // namespace

TextPlacement PlaceTextInPane(const TextPlacementRequest& q) {
  TextPlacement p{q.x, q.y, 0};
  int h = q.align, v = q.valign;
  int extra = (q.box ? 100 : 0) + (q.transparent ? 200 : 0);
  switch (q.position) {
    case TextPosition::kUpperLeft: p.x = kNear, p.y = kFar, h = 3, v = 2; break;
    case TextPosition::kUpperRight: p.x = kFar, p.y = kFar, h = 4, v = 2; break;
    case TextPosition::kLowerLeft: p.x = kNear, p.y = kNear, h = 3, v = 3; break;
    case TextPosition::kLowerRight: p.x = kFar, p.y = kNear, h = 4, v = 3; break;
    case TextPosition::kRight: p.x = kFar, p.y = 0.5, h = 4, v = 1, extra = kFitSide; break;
    case TextPosition::kLeft: p.x = kNear, p.y = 0.5, h = 3, v = 1, extra = kFitSide; break;
    case TextPosition::kBottom: p.x = AlignedX(q.align), p.y = kNear, v = 3, extra = kFitEnd; break;
    case TextPosition::kTop: p.x = AlignedX(q.align), p.y = kFar, v = 2, extra = kFitEnd; break;
    case TextPosition::kNone:
      if (q.has_direction) {
        const double angle = (90 - q.direction) * std::numbers::pi / 180;
        const double s = std::sin(angle), c = std::cos(angle);
        v = s > 0.49999999 ? 3 : (s < -0.4999999 ? 2 : 1);
        h = c > 0.49999999 ? 3 : (c < -0.4999999 ? 2 : 1);
        p.x += 0.01625 * c;
        p.y += 0.01625 * s;
      }
      break;
  }
  p.code = h + 10 * v + extra;
  return p;
}

double EntryTextPosition(std::int64_t entry, std::int64_t first, std::int64_t last) {
  double n = static_cast<double>(last - first + 1), w = 0.9;
  while (n > 30000) n /= 2, w /= 2;
  return static_cast<double>(entry - first) * w / n + 0.05;
}

}  // namespace quob::graphics
