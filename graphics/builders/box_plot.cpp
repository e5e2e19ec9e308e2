// Box plots: linear fractiles of the sorted values, Tukey's fences, and the recording.
#include "graphics/builders/box_plot.h"

#include "graphics/graph_geometry.h"
#include "graphics/graph_recorder.h"
#include "runtime/order_statistics.h"

namespace quob::graphics {

// Needs n of at least 1 and pointers in ascending order of value. Quartiles of 10 and 20 give a
// spread of 15 and fences at -5 and 35.
BoxStatistics ComputeBoxStatistics(const double* const* sorted, std::int64_t n) {
  BoxStatistics s;
  s.median = runtime::Fractile(sorted, n, 0.5);
  s.upper_quartile = runtime::Fractile(sorted, n, 0.75);
  s.lower_quartile = runtime::Fractile(sorted, n, 0.25);
  const double spread = 1.5 * (s.upper_quartile - s.lower_quartile);
  s.upper_fence = s.upper_quartile + spread;
  s.lower_fence = s.lower_quartile - spread;
  // Both searches walk inward from an extreme and stop at the opposite end of the array, so the
  // indices stay valid.
  s.lower_end = 0;
  while (s.lower_end < n - 1 && *sorted[s.lower_end] < s.lower_fence) ++s.lower_end;
  s.upper_end = n - 1;
  while (s.upper_end > 0 && *sorted[s.upper_end] > s.upper_fence) --s.upper_end;
  return s;
}

BoxExtent BoxSpan(int i, int count) {
  const double w = 1.0 / count;
  // With fewer than four boxes, each is 2 / (count + 8) wide, so a lone box takes 0.22 of the
  // width instead of filling it. From four on, a box fills two thirds of its slot: box 0 of 4 runs
  // from 0.042 to 0.208.
  const double m = count < 4 ? (w - 2.0 / (count + 8)) * 0.5 : w / 6;
  return {i * w + m, (i + 1) * w - m};
}

namespace {

void Segment(GraphRecorder& r, double x1, double y1, double x2, double y2) {
  r.MoveTo(x1, y1);
  r.LineTo(x2, y2);
  r.LineDone();
}

}  // namespace

void RecordBoxPlot(GraphRecorder& r, const double* const* sorted, std::int64_t n, BoxExtent box,
                   const AxisMapping& mapping) {
  if (n < 1) return;
  r.SymbolSetDot(0);
  const BoxStatistics s = ComputeBoxStatistics(sorted, n);
  const double l = box.left, rr = box.right;
  // The caps span the middle quarter of the box: from 0.2 to 0.6, the centre is 0.4 and the caps
  // run from 0.35 to 0.45.
  const double c = (l + rr) / 2, cap_left = 0.625 * l + 0.375 * rr, cap_right = 0.375 * l + 0.625 * rr;
  const double q3 = mapping.Map(s.upper_quartile), q1 = mapping.Map(s.lower_quartile);
  r.SetHeaviness(1);
  r.MoveTo(l, q3);
  r.LineTo(rr, q3);
  r.LineTo(rr, q1);
  r.LineTo(l, q1);
  r.LineTo(l, q3);
  r.LineDone();
  const double median = mapping.Map(s.median);
  Segment(r, l, median, rr, median);
  // Caps mark the least and greatest values even when these lie beyond a fence and also get a
  // symbol.
  const double top = mapping.Map(*sorted[n - 1]), bottom = mapping.Map(*sorted[0]);
  Segment(r, cap_left, top, cap_right, top);
  Segment(r, cap_left, bottom, cap_right, bottom);
  // Values beyond a fence are symbols; the whisker runs from the last value inside it.
  for (std::int64_t k = 0; k < s.lower_end; ++k) r.SymbolAt(c, mapping.Map(*sorted[k]));
  // Drawn only if the end value lies outside the box; when all values are equal there is no
  // whisker.
  if (*sorted[s.lower_end] < s.lower_quartile) Segment(r, c, mapping.Map(*sorted[s.lower_end]), c, q1);
  for (std::int64_t k = n - 1; k > s.upper_end; --k) r.SymbolAt(c, mapping.Map(*sorted[k]));
  if (*sorted[s.upper_end] > s.upper_quartile) Segment(r, c, mapping.Map(*sorted[s.upper_end]), c, q3);
}

}  // namespace quob::graphics
