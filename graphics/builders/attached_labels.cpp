// Attached labels: sliding-window bands of each series' mapped values, the room above and
// below each band left by the other series, and the position with the most room.
#include "graphics/builders/attached_labels.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "graphics/font_code.h"
#include "runtime/text/formatter.h"

namespace quob::graphics {
namespace {

// Gaps between two bands narrower than this count as no room at all.
constexpr double kLeastGap = 0.0625;
constexpr double kLabelOffset = 0.008125;
constexpr int kJustAbove = 32;
constexpr int kJustBelow = 22;
constexpr int kKeyLabelFont = 6;

// Per position (window ending at it) of one series: band and room.
struct Band {
  // Element p covers the m entries that end at p. Values are mapped ones, so the plot runs from 0
  // at the bottom to 1 at the top.
  std::vector<double> top, bottom, above, below;
};

// Sliding maximum and minimum over windows of m entries, in one pass with two deques.
Band WindowBands(const std::vector<double>& y, std::size_t m) {
  // Each deque holds entry indices, oldest first. Values in hi fall from front to back and those
  // in lo rise, so the fronts are the window's maximum and minimum. With y = 0.2, 0.5, 0.3 and m =
  // 2, the last window has top 0.5 and bottom 0.3.
  const std::size_t t = y.size();
  Band b;
  b.top.resize(t), b.bottom.resize(t), b.above.resize(t), b.below.resize(t);
  std::deque<std::size_t> hi, lo;
  for (std::size_t i = 0; i < t; ++i) {
    while (!hi.empty() && y[hi.back()] <= y[i]) hi.pop_back();
    while (!lo.empty() && y[lo.back()] >= y[i]) lo.pop_back();
    hi.push_back(i), lo.push_back(i);
    // The window moves by one entry a step, so at most one index expires and a single test is
    // enough.
    if (hi.front() + m <= i) hi.pop_front();
    if (lo.front() + m <= i) lo.pop_front();
    b.top[i] = y[hi.front()], b.bottom[i] = y[lo.front()];
    // Room up to the plot's edges; PlaceAttachedLabels then narrows it by the other series.
    b.above[i] = 1 - b.top[i], b.below[i] = b.bottom[i];
  }
  return b;
}

}  // namespace

void PlaceAttachedLabels(GraphRecorder& r, const GraphFamily& f, const char* const* labels, bool debug) {
  const std::int64_t t = f.end - f.start + 1;
  if (t <= 0 || f.count <= 0) return;
  std::int64_t h = t;
  double o = 0.9;
  while (h > 30000) h /= 2, o /= 2;
  // A window is about a twelfth of the entries, at least one: 24 entries give 3, fewer than 12
  // give 1. It never exceeds t, so a full window exists.
  const std::size_t m = static_cast<std::size_t>(t / 12 + 1);
  const std::size_t n = static_cast<std::size_t>(f.count);
  std::vector<Band> bands(n);
  std::vector<bool> has_values(n, false);
  std::vector<double> y(static_cast<std::size_t>(t));
  for (std::size_t s = 0; s < n; ++s) {
    for (std::int64_t e = f.start; e <= f.end; ++e) {
      double v;
      const bool present = f.Kept(e) && f.items[s].ValueAt(e, &v);
      // An entry without a value counts as 0, which leaves its windows no room below.
      y[static_cast<std::size_t>(e - f.start)] = present ? f.vertical.Map(v) : 0.0;
      if (present) has_values[s] = true;
    }
    bands[s] = WindowBands(y, m);
  }
  for (std::size_t j = 0; j < n; ++j)
    for (std::size_t k = 0; k < n; ++k) {
      if (j == k) continue;
      Band& a = bands[j];
      const Band& b = bands[k];
      for (std::size_t p = 0; p < static_cast<std::size_t>(t); ++p) {
        // Only room changes here, never top or bottom, so the order of the pairs does not matter.
        // With a's top at 0.4 and b's bottom at 0.6, a's room above drops to 0.2. Overlapping
        // bands take neither branch.
        if (b.bottom[p] >= a.top[p]) {
          double gap = b.bottom[p] - a.top[p];
          if (gap < kLeastGap) gap = 0;
          a.above[p] = std::min(a.above[p], gap);
        } else if (b.top[p] <= a.bottom[p]) {
          double gap = a.bottom[p] - b.top[p];
          if (gap < kLeastGap) gap = 0;
          a.below[p] = std::min(a.below[p], gap);
        }
      }
    }
  for (std::size_t s = 0; s < n; ++s) {
    if (!has_values[s] || labels == nullptr || labels[s] == nullptr) continue;
    const Band& b = bands[s];
    std::int64_t best = -1, best_above = -1, best_below = -1;
    double room = 0, most_above = 0, most_below = 0;
    bool label_above = true;
    // Starts at the first full window; earlier positions cover fewer than m entries.
    for (std::size_t p = m - 1; p < static_cast<std::size_t>(t); ++p) {
      if (debug)
        runtime::FormatOutput("%ld(%ld), above %lf, below %lf\n", static_cast<long>(p + static_cast<std::size_t>(f.start)),
                              static_cast<long>(s), b.above[p], b.below[p]);
      // A position is judged by its tighter side, and the label goes on the roomier one: 0.5 above
      // and 0.2 below scores 0.2 and puts the label above. Ties keep the earliest position.
      const double both = std::min(b.above[p], b.below[p]);
      if (both > 0 && both > room) room = both, best = static_cast<std::int64_t>(p), label_above = b.above[p] > b.below[p];
      if (b.above[p] > most_above) most_above = b.above[p], best_above = static_cast<std::int64_t>(p);
      if (b.below[p] > most_below) most_below = b.below[p], best_below = static_cast<std::int64_t>(p);
    }
    // No position has room on both sides, so the widest single side is taken; a series with none
    // gets no label.
    if (best < 0) {
      if (most_above > most_below) best = best_above, label_above = true;
      else if (most_below > 0) best = best_below, label_above = false;
      else continue;
    }
    if (debug) runtime::FormatOutput("Picking This One\n");
    const std::size_t p = static_cast<std::size_t>(best);
    // The centre of entry best on a width of 0.9 that starts at 0.05: entry 4 of 10 gives 9 * 0.9
    // / 20 + 0.05 = 0.455. Halving h and o together keeps this ratio.
    const double x = (2.0 * static_cast<double>(best) + 1) * o / (2.0 * static_cast<double>(h)) + 0.05;
    const double yy = label_above ? b.top[p] + kLabelOffset : b.bottom[p] - kLabelOffset;
    r.TextPlace(labels[s], SettingsFont(kKeyLabelFont), label_above ? kJustAbove : kJustBelow, x, yy);
  }
}

}  // namespace quob::graphics
