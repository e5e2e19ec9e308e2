// The trace player's lines: the call's name, then its arguments separated by blanks.
#include "graphics/trace_player.h"

#include <cstdio>

namespace quob::graphics {

// Turns each player call into one line of text, so that whole plays can be compared as strings.
// Most calls only write their line; those that change the viewport, the view mode or the axes
// state also go on to GraphPlayer, which keeps the coordinate state current. The small helpers put
// a blank before each argument, so lines are built by joining pieces. Numbers get nine significant
// digits, which hides rounding noise: 0.1 + 0.2 prints as 0.3.
std::string TraceNumber(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.9g", v);
  return b;
}

// An empty text still shows as a pair of quotes, so it never vanishes from the argument list.
std::string TraceText(const std::string& s) { return "\"" + s + "\""; }

namespace {
std::string N(double v) { return " " + TraceNumber(v); }
// Flags and narrow integers widen to long, so a bool prints as 0 or 1. Container sizes are cast by
// the callers because size_t may be wider than long.
std::string I(long v) { return " " + std::to_string(v); }
std::string T(const std::string& s) { return " " + TraceText(s); }
std::string P(PlotPoint p) { return N(p.x) + N(p.y); }
template <class List>
std::string Texts(const List& list) {
  // The count comes first, so an empty list prints as 0 and two lists in a row, as in
  // DrawMatrixLabels, can be told apart.
  std::string out = I(static_cast<long>(list.size()));
  for (const std::string& s : list) out += T(s);
  return out;
}
}  // namespace

void TracePlayer::MoveTo(double x, double y) { Line("MoveTo" + N(x) + N(y)); }
void TracePlayer::LineTo(double x, double y) { Line("LineTo" + N(x) + N(y)); }
void TracePlayer::DotAt(double x, double y) { Line("DotAt" + N(x) + N(y)); }
void TracePlayer::Box(double x1, double y1, double x2, double y2, int outline) {
  Line("Box" + N(x1) + N(y1) + N(x2) + N(y2) + I(outline));
}
// Reads exactly four corners, so v must point to at least four points.
void TracePlayer::Polygon(const PlotPoint* v) { Line("Polygon" + P(v[0]) + P(v[1]) + P(v[2]) + P(v[3])); }
// The text becomes a std::string on the way, so it must not be null.
void TracePlayer::DrawText(const char* text, int hjust, int vjust, int background, double x, double y) {
  Line("DrawText" + T(text) + I(hjust) + I(vjust) + I(background) + N(x) + N(y));
}
// The line is written before the base class acts, so any call traced from inside the base class
// would follow it. The other forwarding calls keep the same order.
void TracePlayer::SetViewMode(int flag) {
  Line("SetViewMode" + I(flag));
  GraphPlayer::SetViewMode(flag);
}
void TracePlayer::ComposeViewport(const Transform& a) {
  std::string s = "ComposeViewport";
  for (double v : a) s += N(v);
  Line(s);
  GraphPlayer::ComposeViewport(a);
}
void TracePlayer::PushViewport() {
  Line("PushViewport");
  GraphPlayer::PushViewport();
}
// The line appears even when nothing was pushed, although the base class then leaves the viewport
// as it is.
void TracePlayer::PopViewport() {
  Line("PopViewport");
  GraphPlayer::PopViewport();
}
void TracePlayer::SetHeaviness(int v) { Line("SetHeaviness" + I(v)); }
void TracePlayer::SymbolAt(double x, double y) { Line("SymbolAt" + N(x) + N(y)); }
void TracePlayer::SetSymbolDot(int n) { Line("SetSymbolDot" + I(n)); }
void TracePlayer::SetShading(int style, int mode) { Line("SetShading" + I(style) + I(mode)); }
void TracePlayer::AxesDone() {
  Line("AxesDone");
  GraphPlayer::AxesDone();
}
void TracePlayer::SelectFont(int v) { Line("SelectFont" + I(v)); }
void TracePlayer::SetFontSize(int v) { Line("SetFontSize" + I(v)); }
void TracePlayer::SetFontStyle(int bold, int italic) { Line("SetFontStyle" + I(bold) + I(italic)); }
void TracePlayer::SetFontFace(const char* face) { Line("SetFontFace" + T(face)); }

void TracePlayer::DrawHairLine(PlotPoint a, PlotPoint b) { Line("DrawHairLine" + P(a) + P(b)); }
void TracePlayer::VAxisMargin(const VAxisInitItem& i) {
  Line("VAxisMargin" + I(i.position) + I(i.style) + I(i.standardize) + T(i.min_value) + T(i.max_value));
}
void TracePlayer::DrawVAxis(const AxisItem& i) {
  Line("DrawVAxis" + I(i.categories) + I(i.where) + I(i.what) + T(i.min_string) + T(i.max_string) +
       I(i.partial) + N(i.base) + N(i.range) + Texts(i.strings) + I(i.axis) + N(i.axis_at));
}
// Takes the same item type as DrawVAxis but writes the type and leaves out partial, base and
// range, so a change in those three does not show for a horizontal axis.
void TracePlayer::DrawHAxis(const AxisItem& i) {
  Line("DrawHAxis" + I(i.type) + I(i.categories) + I(i.where) + I(i.what) + T(i.min_string) +
       T(i.max_string) + Texts(i.strings) + I(i.axis) + N(i.axis_at));
}
void TracePlayer::DrawVAxisUser(const UserAxisItem& i) {
  std::string s = "DrawVAxisUser" + I(i.where) + I(i.what) + I(i.partial) + N(i.base) + N(i.range);
  // The loop runs over the values and takes the text at the same index, so strings must be at
  // least as long as values. DrawHAxisUser relies on this too.
  for (std::size_t k = 0; k < i.values.size(); ++k) s += N(i.values[k]) + T(i.strings[k]);
  Line(s);
}
void TracePlayer::DrawHAxisUser(const UserAxisItem& i) {
  std::string s = "DrawHAxisUser" + I(i.type) + I(i.where) + I(i.what);
  for (std::size_t k = 0; k < i.values.size(); ++k) s += N(i.values[k]) + T(i.strings[k]);
  Line(s);
}
void TracePlayer::DrawHAxisStrings(const AxisStringsItem& i) {
  Line("DrawHAxisStrings" + I(i.type) + I(i.pos) + I(i.ticks) + I(i.centered) + I(i.cells) + Texts(i.strings));
}
void TracePlayer::DrawMatrixLabels(const MatrixLabelsItem& i) {
  Line("DrawMatrixLabels" + I(i.vcount) + I(i.vcells) + I(i.vpos) + I(i.hcount) + I(i.hcells) +
       I(i.hpos) + Texts(i.vstrings) + Texts(i.hstrings));
}
void TracePlayer::DrawTimeAxis(const TimeAxisItem& i) {
  const runtime::ECalendar& c = i.calendar;
  std::string s = "DrawTimeAxis" + I(i.ticks) + I(i.start) + I(i.end) + I(c.calendar_class);
  // A mapped calendar is written as its count and its list of dates, the others as eight fixed
  // fields. The class written just before tells a reader which form follows.
  if (c.calendar_class == runtime::kMapped) {
    s += I(static_cast<long>(c.mapping_count));
    for (double d : i.mapping) s += N(d);
  } else {
    s += I(c.start_number) + I(c.panel_kind) + I(c.panel_record_length) + I(c.frequency) +
         I(c.digits) + I(c.start_year) + I(c.start_period) + I(c.start_day);
  }
  Line(s);
}
void TracePlayer::DrawHighlights(const HighlightsItem& i) {
  std::string s = "DrawHighlights" + I(static_cast<long>(i.shading.size()));
  for (const auto& [a, b] : i.shading) s += I(a) + I(b);
  // The second count marks where the shading pairs end. One shading from 2 to 4 with grid entries
  // 1 and 5 gives DrawHighlights 1 2 4 2 1 5.
  s += I(static_cast<long>(i.grid.size()));
  for (std::int32_t g : i.grid) s += I(g);
  Line(s);
}
// The opcode is part of the line, so equal labels with different opcodes give different traces;
// footers and horizontal labels are written without one.
void TracePlayer::DrawHeader(const LabelItem& i) { Line("DrawHeader" + I(i.opcode) + T(i.label)); }
void TracePlayer::DrawFooter(const LabelItem& i) { Line("DrawFooter" + T(i.label)); }
void TracePlayer::DrawHLabel(const LabelItem& i) { Line("DrawHLabel" + T(i.label)); }
void TracePlayer::DrawVLabels(const VLabelsItem& i) {
  Line("DrawVLabels" + I(i.position) + T(i.vlabel) + T(i.ovlabel));
}
void TracePlayer::DrawScatter(const ScatterItem& i) {
  // has_zero is written beside the value, so a zero line at 0 differs from none at all.
  std::string s = "DrawScatter" + I(i.style) + I(i.mode) + I(i.pts) + I(i.pair_count) + I(i.has_zero) + N(i.zero);
  for (const ScatterPair& p : i.pairs) {
    // A bar opens each pair, followed by its id and point count. Pair 2 with the single point
    // (0.25, 0.5) adds | 2 1 0.25 0.5.
    s += " |" + I(p.id) + I(static_cast<long>(p.points.size()));
    for (const PlotPoint& q : p.points) s += P(q);
  }
  Line(s);
}
namespace {
// Both family calls start with these seven fields, so a field added here changes the lines of
// both.
std::string Header(const FamilyHeader& h) {
  return I(h.number) + I(h.start) + I(h.end) + I(h.style) + I(h.mode) + I(h.modifier) + N(h.zero_at);
}
}  // namespace
void TracePlayer::DrawSeriesFamily(const SeriesFamilyItem& i) {
  std::string s = "DrawSeriesFamily" + Header(i.header);
  for (const auto& series : i.series) {
    s += " |" + I(series.id) + I(static_cast<long>(series.values.size()));
    for (const FamilyValue& v : series.values) s += I(v.entry) + N(v.y);
  }
  Line(s);
}
void TracePlayer::DrawEntryFamily(const EntryFamilyItem& i) {
  std::string s = "DrawEntryFamily" + Header(i.header) + I(static_cast<long>(i.ids.size()));
  // The ids are listed once up front, because the groups below are entries and carry no id of
  // their own.
  for (int id : i.ids) s += I(id);
  for (const auto& values : i.entries) {
    // An entry without values still writes its bar and a 0, so the nth group is always the nth
    // entry.
    s += " |" + I(static_cast<long>(values.size()));
    for (const FamilyValue& v : values) s += I(v.entry) + N(v.y);
  }
  Line(s);
}
void TracePlayer::DrawGraphFrame(int frame) { Line("DrawGraphFrame" + I(frame)); }
void TracePlayer::DrawKeyBox(const KeyItem& i) {
  std::string s = "DrawKeyBox" + I(i.position) + I(i.mode) + I(i.box) + N(i.height) + N(i.width) +
                  I(static_cast<long>(i.keys.size()));
  // Each key has three fixed fields, so the count alone is enough to split the list and no bars
  // are needed.
  for (const KeyEntry& k : i.keys) s += I(k.symbol) + I(k.rep) + T(k.text);
  Line(s);
}
void TracePlayer::PlaceText(const TextPlaceItem& i) {
  Line("PlaceText" + I(i.just) + P(i.at) + T(i.text));
}

}  // namespace quob::graphics
