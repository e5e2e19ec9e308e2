// Family ranges: plain minimum and maximum, or the stacked sums of each entry.
#include "graphics/builders/family_range.h"

#include <algorithm>

namespace quob::graphics {
namespace {

// Finds the lowest and highest value a family covers. Plain families and both sides of a scatter
// family share one scan, series by series; stacked bars are summed entry by entry, because their
// ends are sums and not single values.
constexpr std::int32_t kStackedBar = 4;

// The minimum and maximum of series over the family's entries; false without a value.
bool SeriesRange(const GraphFamily& f, const GraphSeriesItem* items, double* min, double* max) {
  bool found = false;
  double lo = 0, hi = 0;
  for (std::int64_t i = 0; i < f.count; ++i) {
    const GraphSeriesItem& s = items[i];
    // The overlap of the two spans, empty when the series lies outside the range. Starting no
    // lower than f.start also keeps the mask index from going negative.
    const std::int64_t a = std::max(f.start, s.first), b = std::min(f.end, s.last);
    for (std::int64_t e = a; e <= b; ++e) {
      double v;
      if (!f.Kept(e) || !s.ValueAt(e, &v)) continue;
      if (!found) lo = hi = v, found = true;
      else if (v < lo) lo = v;
      else if (v > hi) hi = v;
    }
  }
  *min = lo, *max = hi;
  return found;
}

}  // namespace

bool FamilyRange(const GraphFamily& f, double* min, double* max) {
  if (f.style != kStackedBar) return SeriesRange(f, f.items, min, max);
  bool found = false;
  double lo = 0, hi = 0;
  for (std::int64_t e = f.start; e <= f.end; ++e) {
    if (!f.Kept(e)) continue;
    double positive = 0, negative = 0;
    for (std::int64_t i = 0; i < f.count; ++i) {
      double v;
      if (!f.items[i].ValueAt(e, &v)) continue;
      found = true;
      if (v >= 0) positive += v;
      else negative += v;
    }
    // Since lo and hi begin at 0, a stacked range includes the base line: sums of 3 and 5 give 0
    // to 5.
    lo = std::min(lo, negative);
    hi = std::max(hi, positive);
  }
  if (!found) lo = hi = 0;
  *min = lo, *max = hi;
  return found;
}

bool ScatterRanges(const GraphFamily& f, bool widen, double* xmin, double* xmax, double* ymin, double* ymax) {
  const bool x_found = SeriesRange(f, f.items, xmin, xmax);
  const bool y_found = SeriesRange(f, f.vertical_items, ymin, ymax);
  if (widen && x_found) {
    std::int64_t n = 0;
    for (std::int64_t i = 0; i < f.count; ++i) {
      const std::int64_t a = std::max(f.start, f.items[i].first), b = std::min(f.end, f.items[i].last);
      n = std::max(n, b - a + 1);
    }
    if (n > 1) {
      // For x from 1 to 5 over five entries, pad is 4 * 0.5 / 4 = 0.5, so the range becomes 0.5 to
      // 5.5.
      const double pad = (*xmax - *xmin) * 0.5 / static_cast<double>(n - 1);
      *xmin -= pad;
      *xmax += pad;
    }
  }
  return x_found && y_found;
}

}  // namespace quob::graphics
