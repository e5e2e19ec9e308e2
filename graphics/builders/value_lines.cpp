// Value lines, bands and clipped straight lines.
#include "graphics/builders/value_lines.h"

#include <algorithm>
#include <cmath>

#include "graphics/recorder_figures.h"

namespace quob::graphics {

// Turns axis values into hairlines and shaded boxes that span the plot from 0 to 1 in the other
// direction. AxisMapping::Map places each value and holds it within the axis, while rows with a
// missing value are skipped. Sloped lines go through ClipLine first, in data units, because
// clamping their ends in Map would change the slope.
void RecordValueLines(GraphRecorder& r, ValueAxis axis, std::span<const double> values, const AxisMapping& m) {
  for (double v : values) {
    if (IsMissingValue(v)) continue;
    const double p = m.Map(v);
    if (axis == ValueAxis::kVertical) r.HairLine(0, p, 1, p);
    else r.HairLine(p, 0, p, 1);
  }
}

void RecordValueBands(GraphRecorder& r, ValueAxis axis, std::span<const std::array<double, 2>> rows,
                      const AxisMapping& m) {
  for (const std::array<double, 2>& row : rows) {
    if (IsMissingValue(row[0]) || IsMissingValue(row[1])) continue;
    const double a = m.Map(row[0]), b = m.Map(row[1]);
    if (axis == ValueAxis::kVertical) r.ShadeBox(0, a, 1, b);
    else r.ShadeBox(a, 0, b, 1);
  }
}

bool ClipLine(double a, double b, double x0, double x1, double y0, double y1, double* xa, double* xb) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  // A level line has no crossing to solve for, and the division below needs a slope.
  if (b == 0) {
    if (a < y0 || a > y1) return false;
    *xa = x0, *xb = x1;
    return true;
  }
  // The x where the line meets each y limit: a = 0, b = 2 with y in 0..10 gives 0 and 5. A
  // negative slope yields them in reverse, hence the swap.
  double lo = (y0 - a) / b, hi = (y1 - a) / b;
  if (lo > hi) std::swap(lo, hi);
  lo = std::max(lo, x0);
  hi = std::min(hi, x1);
  if (lo > hi) return false;
  *xa = lo, *xb = hi;
  return true;
}

void RecordLines(GraphRecorder& r, std::span<const std::array<double, 2>> rows, const AxisMapping& h,
                 const AxisMapping& v) {
  for (const std::array<double, 2>& row : rows) {
    const double a = row[0], b = row[1];
    if (IsMissingValue(a) || IsMissingValue(b)) continue;
    double xa, xb;
    // xa and xb are set only when ClipLine returns true.
    if (!ClipLine(a, b, h.minimum, h.maximum, v.minimum, v.maximum, &xa, &xb)) continue;
    r.HairLine(h.Map(xa), v.Map(a + b * xa), h.Map(xb), v.Map(a + b * xb));
  }
}

}  // namespace quob::graphics
