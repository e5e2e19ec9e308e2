// Families of series as recorder calls; values are mapped onto the family's vertical axis.
#include "graphics/builders/family_recording.h"

#include <algorithm>

namespace quob::graphics {
namespace {

// Turns a family into recorder calls in one of two orders: by series, where a series' entries
// follow its style, or by entry, where the styles come first and the values of the series then
// follow entry by entry. Both skip masked and missing values and pass mapped positions.
constexpr std::int32_t kStackedBar = 4;

}  // namespace

double ZeroPosition(const AxisMapping& mapping) {
  const double lo = std::min(mapping.minimum, mapping.maximum), hi = std::max(mapping.minimum, mapping.maximum);
  // Sorting the ends first lets the test work for a mapping whose minimum is above its maximum.
  return lo <= 0 && hi >= 0 ? mapping.Map(0.0) : -1.0;
}

void RecordFamilyBySeries(GraphRecorder& r, const GraphFamily& f) {
  r.FamilyBegin(static_cast<int>(f.count), static_cast<int>(f.start), static_cast<int>(f.end), LINESTYLE(f.style),
                GENERALMODE(f.colour_mode), BARTYPE(f.bar_type), ZeroPosition(f.vertical));
  for (std::int64_t i = 0; i < f.count; ++i) {
    r.FamilyMapping(f.StyleOf(i));
    const GraphSeriesItem& s = f.items[i];
    const std::int64_t a = std::max(f.start, s.first), b = std::min(f.end, s.last);
    for (std::int64_t e = a; e <= b; ++e) {
      double v;
      if (f.Kept(e) && s.ValueAt(e, &v)) r.FamilyEntry(static_cast<int>(e), f.vertical.Map(v));
    }
    r.FamilySeriesData();
  }
  r.FamilyEnd();
}

void RecordFamilyByEntry(GraphRecorder& r, const GraphFamily& f) {
  r.Family2Begin(static_cast<int>(f.count), static_cast<int>(f.start), static_cast<int>(f.end), LINESTYLE(f.style),
                 GENERALMODE(f.colour_mode), BARTYPE(f.bar_type), ZeroPosition(f.vertical));
  for (std::int64_t i = 0; i < f.count; ++i) r.Family2Mappings(static_cast<int>(i), f.StyleOf(i));
  r.Family2EntryBegin();
  const bool stacked = f.style == kStackedBar;
  for (std::int64_t e = f.start; e <= f.end; ++e) {
    // Begin and end are recorded even for an entry without values, so the records stay in step
    // with start to end.
    r.Family2ValueBegin();
    double positive = 0, negative = 0;
    for (std::int64_t i = 0; i < f.count; ++i) {
      double v;
      if (!f.Kept(e) || !f.items[i].ValueAt(e, &v)) continue;
      // The running sum replaces the value before mapping: 2, -1 and 3 are recorded at 2, -1 and
      // 5.
      if (stacked) v = v >= 0 ? (positive += v) : (negative += v);
      r.Family2Mapping(static_cast<int>(i), f.vertical.Map(v));
    }
    r.Family2EntryEnd();
  }
  r.Family2End();
}

}  // namespace quob::graphics
