// Series, entry and scatter families laid out on the work area.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/graph_geometry.h"
#include "graphics/graph_source.h"
#include "graphics/layout/layout_player.h"

namespace quob::graphics {
namespace {

// Turns families of values into lines, polygons, boxes and symbols issued through the player's own
// primitives. Series families are walked one series at a time across their entries, entry families
// one entry at a time across its values, and scatter pairs point by point in their own x and y.
// Both family routines first set up EntrySlots from the header's start and end, then take x
// positions from SlotOf and nominal bar widths from SlotWidth. Shading, line style or symbol is
// set before the geometry it applies to.
enum : int {
  kLine = 1, kPolygonal = 2, kSimpleBar = 3, kStackedBar = 4, kOverlappingBar = 5,
  kHighLowClose = 6, kStep = 7, kSymbols = 8, kMidPolygon = 9, kFan = 10, kDots = 11, kSpike = 12,
};

struct Slot {
  double left, right, centre;
};

// The right edge is the position of the next entry, so neighbouring slots share the identical
// number and bars that fill their slots meet without a seam.
Slot SlotOf(const EntrySlots& slots, std::int64_t entry) {
  const double xl = slots.Position(entry), xr = slots.Position(entry + 1);
  return {xl, xr, (xl + xr) / 2};
}

double SlotWidth(const EntrySlots& slots) { return slots.width / static_cast<double>(slots.divisor); }

}  // namespace

int LayoutPlayer::ModeOf(int recorded) const {
  if (recorded == 0) return 0;
  // A non-zero recorded mode survives only while no source is set.
  return source_ != nullptr ? source_->colour_mode : recorded;
}

void LayoutPlayer::DrawSeriesFamily(const SeriesFamilyItem& item) {
  const FamilyHeader& h = item.header;
  const int style = h.style, mode = ModeOf(h.mode);
  // A negative zero level is raised to 0, which is then the base of bars, areas and spikes.
  const double z = std::max(h.zero_at, 0.0);
  EntrySlots slots;
  slots.Init(h.start, h.end);
  // Widened before the subtraction, so a start and end far apart cannot overflow an int.
  const std::int64_t count = static_cast<std::int64_t>(h.end) - h.start + 1;
  std::int64_t step = 1;
  if (style == kSymbols || style == kDots) {
    const double size = std::clamp(1.0 / (4.0 * static_cast<double>(count)), 0.01625, 0.0325);
    SetSymbolSize(size);
    // Thins the symbols as they crowd: 100 entries give size 0.01625, 0.5 / 0.01625 truncates to
    // 30, and 1 + 100 / 30 = 4 marks every fourth entry. The clamp on size keeps the divisor
    // between 15 and 30, so it is never zero.
    if (style == kSymbols) step = 1 + count / static_cast<std::int64_t>(0.5 / size);
  }
  const int n = static_cast<int>(item.series.size());
  double gap = 0, bar = 0;
  bool full = false;
  if (style == kSimpleBar || style == kOverlappingBar || style == kSpike) {
    const double b = SlotWidth(slots);
    // Bars touch from 21 entries on unless the modifier is 1; otherwise a tenth of the slot stays
    // free on either side.
    full = !(count < 21 || h.modifier == 1);
    gap = full ? 0 : 0.1 * b;
    bar = full ? b : 0.8 * b;
    // Overlapping bars are drawn two units wide and start one unit apart, so n of them span n + 1
    // units. With n = 3 and gaps, the unit is 0.2 of the slot and the boxes run 0.1-0.5, 0.3-0.7
    // and 0.5-0.9.
    if (n > 1) bar = style == kOverlappingBar ? bar / (n + 1) : bar / n;
  }
  auto choose = [&](int id) {
    if (style == kPolygonal || style == kSimpleBar || style == kOverlappingBar || style == kMidPolygon)
      SetShading(id, mode);
    else if (style == kSymbols) DefineSymbol(id, mode, 0);
    else if (style == kDots) DefineSymbol(id, mode, 1);
    else SetLineStyle(id, mode, style == kSpike ? 1 : 0);
  };
  for (int t = 0; t < n; ++t) {
    const auto& series = item.series[static_cast<std::size_t>(t)];
    choose(series.id);
    bool first = true, pending = false;
    std::int64_t prev_w = 0;
    double px = 0, py = 0;
    for (const FamilyValue& v : series.values) {
      // A negative entry number ends the series; values after it are ignored.
      if (v.entry < 0) break;
      const Slot s = SlotOf(slots, v.entry);
      const double y = v.y;
      bool restart = first;
      // Entries are missing between the last value and this one. Lines and symbols bridge the hole
      // with line kind 2 from the last point; the other styles restart, so steps and areas leave
      // it open.
      if (!first && v.entry > prev_w + 1) {
        if (style == kLine || style == kSymbols) {
          LineDone();
          SetLineStyle(series.id, mode, 2);
          MoveTo(px, py);
          pending = true;
        } else {
          if (style == kStep) LineDone();
          restart = true;
        }
      }
      switch (style) {
        case kPolygonal: case kMidPolygon:
          if (!restart) {
            // One strip of the area, from the previous point down to the base, along it and up to
            // the current point. The first value only records its point.
            const PlotPoint q[4] = {{px, py}, {px, z}, {s.centre, z}, {s.centre, y}};
            Polygon(q);
          }
          px = s.centre, py = y;
          break;
        case kSimpleBar: case kOverlappingBar: {
          // For two simple bars over 10 entries the slot is 0.09, the gap 0.009 and each bar
          // 0.036, so the first entry's boxes start at 0.059 and 0.095.
          const double x0 = s.left + gap + t * bar;
          double x1 = x0 + (style == kOverlappingBar && n > 1 ? 2 * bar : bar);
          // The last bar takes the slot's own edge instead of a sum of widths, so rounding cannot
          // open a crack before the next slot.
          if (full && t == n - 1) x1 = s.right;
          Box(x0, z, x1, y, 1);
          break;
        }
        case kStep:
          if (restart) MoveTo(s.left, y);
          else LineTo(s.left, y);
          LineTo(s.right, y);
          break;
        case kSpike: {
          // Half a bar width further in, so each spike stands in the middle of its series' share
          // of the slot.
          const double x = s.left + gap + (t + 0.5) * bar;
          MoveTo(x, z);
          LineTo(x, y);
          LineDone();
          break;
        }
        case kDots: SymbolAt(s.centre, y); break;
        default:
          if (restart) MoveTo(s.centre, y);
          else LineTo(s.centre, y);
          // The bridge ends here: close it, select the series' own style again and resume from the
          // same point.
          if (pending) {
            LineDone();
            choose(series.id);
            MoveTo(s.centre, y);
            pending = false;
          }
          // The test uses the entry number, not the position in the series, so all series carry
          // symbols at the same entries. The line is closed before the symbol and reopened at the
          // same point.
          if (style == kSymbols && v.entry % step == 0) {
            LineDone();
            SymbolAt(s.centre, y);
            MoveTo(s.centre, y);
          }
          break;
      }
      if (style != kPolygonal && style != kMidPolygon) px = s.centre, py = y;
      prev_w = v.entry;
      first = false;
    }
    LineDone();
  }
}

void LayoutPlayer::DrawEntryFamily(const EntryFamilyItem& item) {
  const FamilyHeader& h = item.header;
  const int style = h.style, mode = ModeOf(h.mode);
  const double z = std::max(h.zero_at, 0.0);
  EntrySlots slots;
  slots.Init(h.start, h.end);
  const std::int64_t count = static_cast<std::int64_t>(h.end) - h.start + 1;
  const double l = SlotWidth(slots);
  double gap = 0.1 * l, bar = 0.8 * l;
  const bool full = style == kStackedBar && !(count < 21 || h.modifier == 1);
  if (full) gap = 0, bar = l;
  if (style == kHighLowClose) {
    DefineSymbol(1, mode, 1);
    const double c = static_cast<double>(std::max<std::int64_t>(count, 25));
    // The cap of 0.01625 holds up to 946 entries; beyond that the size falls with the square root,
    // for example to 0.01 at 2500 entries.
    SetSymbolSize(std::min(0.01625, std::sqrt(1.0 / (4.0 * c))));
  }
  SetLineStyle(0, 0, 0);
  const int n = static_cast<int>(item.ids.size());
  // Indexes without an id map to 0 instead of reading outside the list.
  auto id_of = [&](int i) { return i >= 0 && i < n ? item.ids[static_cast<std::size_t>(i)] : 0; };
  std::vector<PlotPoint> previous(static_cast<std::size_t>(n)), current(static_cast<std::size_t>(n));
  bool previous_set = false;
  for (std::size_t u = 0; u < item.entries.size(); ++u) {
    // The slot follows from the place in the list, because v.entry in this family is a zero-based
    // index into ids.
    const Slot s = SlotOf(slots, h.start + static_cast<std::int64_t>(u));
    const double right = full ? s.right : s.left + gap + bar;
    double upper = z, lower = z, first_y = 0, lowest = 0, highest = 0;
    int values = 0;
    for (const FamilyValue& v : item.entries[u]) {
      if (v.entry < 0) break;
      const double y = v.y;
      if (values == 0) first_y = lowest = highest = y;
      lowest = std::min(lowest, y), highest = std::max(highest, y);
      if (style == kStackedBar) {
        SetShading(id_of(v.entry), mode);
        // Each y is a level, not a height: a box reaches from the edge of the stack to y, which
        // becomes the new edge. With a base of 0.5, levels 0.7 and 0.2 give boxes 0.5-0.7 and
        // 0.2-0.5.
        if (y >= upper) {
          Box(s.left + gap, upper, right, y, 1);
          upper = y;
        } else {
          Box(s.left + gap, y, right, lower, 1);
          lower = y;
        }
      } else if (style == kHighLowClose) {
        // The first value gets no tick here, since its mark depends on how many values follow: a
        // tick if there are exactly two, otherwise a symbol.
        if (values > 0) {
          MoveTo(s.left + gap, y);
          LineTo(s.left + gap + bar, y);
          LineDone();
        }
      } else if (style == kFan && v.entry < n) {
        current[static_cast<std::size_t>(v.entry)] = {s.centre, y};
      }
      ++values;
    }
    if (style == kHighLowClose && values > 0) {
      const double xm = s.left + gap + bar / 2;
      if (values >= 2 && lowest != highest) {
        MoveTo(xm, lowest);
        LineTo(xm, highest);
        LineDone();
      }
      if (values == 2) {
        MoveTo(s.left + gap, first_y);
        LineTo(s.left + gap + bar, first_y);
        LineDone();
      } else {
        SymbolAt(xm, first_y);
      }
    }
    if (style == kFan) {
      if (previous_set && values > 0) {
        for (int j = 0; j + 1 < n; ++j) {
          // Levels are symmetric about the middle band and all bands share the first id. Five
          // values make four bands with levels 1, 0, 0, 1 out of 2.
          SetShadeLevel(id_of(0), mode, std::abs((n - 2 * j - 2) / 2), n / 2);
          const auto a = static_cast<std::size_t>(j), b = a + 1;
          const PlotPoint q[4] = {previous[a], previous[b], current[b], current[a]};
          Polygon(q);
        }
      }
      // An entry without values breaks the fan: no band is drawn across it, and the next filled
      // entry only supplies a new left edge.
      previous_set = values > 0;
      if (previous_set) previous.swap(current);
    }
  }
}

void LayoutPlayer::DrawScatter(const ScatterItem& item) {
  const int style = item.style, mode = ModeOf(item.mode);
  double z = item.zero;
  if (style >= 4 && style <= 7) z = std::max(z, 0.0);
  if (style == 1 || style == 2) {
    // The check for 0 points avoids a division by zero.
    SetSymbolSize(item.pts == 0 ? 0.01625 : std::min(0.01625, std::sqrt(1.0 / (4.0 * item.pts))));
  }
  for (const ScatterPair& pair : item.pairs) {
    if (style == 1 || style == 2) DefineSymbol(pair.id, mode, style == 1 ? 1 : 0);
    else if (style >= 4 && style <= 6) SetShading(pair.id, mode);
    else SetLineStyle(pair.id, mode, 0);
    bool first = true, bar_drawn = false;
    double px = 0, py = 0, left = 0, right = 0;
    for (const PlotPoint& q : pair.points) {
      const double x = q.x, y = q.y;
      switch (style) {
        case 1: case 2: SymbolAt(x, y); break;
        case 3:
          if (first) MoveTo(x, y);
          else LineTo(x, y);
          break;
        case 4:
          if (!first) {
            // A bar ends midway to the next point, so it is drawn only once that point is known.
            // The first bar has no left neighbour and mirrors its right half: points 0.2 and 0.4
            // give (0.6 - 0.4) / 2 = 0.1 to 0.3.
            const double l = bar_drawn ? right : (3 * px - x) / 2;
            right = (px + x) / 2;
            left = l;
            Box(left, py, right, z, 1);
            bar_drawn = true;
          }
          break;
        case 5: case 6:
          if (!first) {
            const PlotPoint p4[4] = {{px, py}, {px, z}, {x, z}, {x, y}};
            Polygon(p4);
          }
          break;
        case 7:
          MoveTo(x, z);
          LineTo(x, y);
          LineDone();
          break;
        case 8:
          if (first) {
            MoveTo(x, y);
          } else {
            // Holds the previous y up to the new x, then moves vertically.
            LineTo(x, py);
            LineTo(x, y);
          }
          break;
        default: break;
      }
      px = x, py = y;
      first = false;
    }
    // The last point has no successor, so half the previous bar's width is used to its right: 0.4
    // + 0.2 / 2 = 0.5 in the same example.
    if (style == 4 && bar_drawn) Box(right, py, px + (right - left) / 2, z, 1);
    // Areas, and a bar style with a single point, have opened no line to finish.
    if (style == 5 || style == 6 || (style == 4 && !bar_drawn)) continue;
    LineDone();
  }
}

}  // namespace quob::graphics
