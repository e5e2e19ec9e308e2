// The high-level records of a graph as a source decodes them for the player's layout.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/calendar/calendar.h"

namespace quob::graphics {

struct PlotPoint {
  double x = 0, y = 0;
};

//! A font record: the FontCode word as recorded and the face name.
struct FontSpec {
  std::int32_t word = 0;
  std::string face;
  int Size() const { return word & 0xFF; }
  int Bold() const { return (word >> 8) & 1; }
  int Italic() const { return (word >> 9) & 1; }
};

//! header, subheader, footer, HLabel.
struct LabelItem {
  int opcode = 0;
  FontSpec font;
  std::string label;
};

struct VLabelsItem {
  FontSpec font;
  std::int32_t position = 0;
  std::string vlabel, ovlabel;
};

struct VAxisInitItem {
  FontSpec font;
  std::int32_t position = 0, style = 0;
  int standardize = 0;
  std::string min_value, max_value;
};

//! vaxis_draw and haxis_draw.
struct AxisItem {
  bool vertical = true;
  FontSpec font;
  std::int32_t type = 0, where = 0, what = 0;
  int categories = 0;
  std::string min_string, max_string;
  bool partial = false;
  double base = 0, range = 0;
  std::vector<std::string> strings;
  bool axis = false;  //!< the zero line applies
  double axis_at = 0;
};

//! vaxis_draw_user and haxis_draw_user.
struct UserAxisItem {
  bool vertical = true;
  FontSpec font;
  std::int32_t type = 0, where = 0, what = 0;
  bool partial = false;
  double base = 0, range = 0;
  std::vector<std::string> strings;
  std::vector<double> values;
};

struct AxisStringsItem {
  FontSpec font;
  std::int32_t type = 0, pos = 0, ticks = 0;
  int centered = 0, cells = 0;
  std::vector<std::string> strings;
};

struct MatrixLabelsItem {
  FontSpec font;
  int vcount = 0, vcells = 0, hcount = 0, hcells = 0;
  std::int32_t vpos = 0, hpos = 0;
  std::vector<std::string> vstrings, hstrings;
};

struct TimeAxisItem {
  FontSpec font;
  int ticks = 0;
  std::int32_t start = 0, end = 0;
  runtime::ECalendar calendar;    //!< mapping_table points into mapping
  std::vector<double> mapping;    //!< the day numbers of a Mapped calendar
};

struct HighlightsItem {
  std::vector<std::pair<std::int32_t, std::int32_t>> shading;  //!< start, end (exclusive)
  std::vector<std::int32_t> grid;
};

struct KeyEntry {
  int symbol = 0;
  std::int32_t rep = 0;
  std::string text;
};
struct KeyItem {
  FontSpec font;
  std::int32_t position = 0, mode = 0;
  int box = 0;
  double height = 0, width = 0;
  std::vector<KeyEntry> keys;
};

struct ScatterPair {
  int id = 0;
  std::vector<PlotPoint> points;
};
struct ScatterItem {
  std::int32_t style = 0, mode = 0;
  std::int32_t pts = 0;
  int pair_count = 0;
  bool has_zero = false;
  double zero = 0;
  std::vector<ScatterPair> pairs;
};

struct FamilyHeader {
  int number = 0;
  std::int32_t start = 0, end = 0;
  std::int32_t style = 0, mode = 0, modifier = 0;
  double zero_at = 0;
};
struct FamilyValue {
  std::int32_t entry = 0;  //!< entry (series-major) or series index (entry-major)
  double y = 0;
};
//! tsfamily1: series by series.
struct SeriesFamilyItem {
  FamilyHeader header;
  struct Series {
    int id = 0;
    std::vector<FamilyValue> values;
  };
  std::vector<Series> series;
};
//! tsfamily2: entry by entry.
struct EntryFamilyItem {
  FamilyHeader header;
  std::vector<int> ids;
  std::vector<std::vector<FamilyValue>> entries;  //!< one per entry from start to end
};

struct TextPlaceItem {
  FontSpec font;
  int just = 0;
  PlotPoint at;
  std::string text;
};

}  // namespace quob::graphics
