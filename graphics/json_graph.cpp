// The JSON recorder's records, as the JSON graph format names them.
#include "graphics/json_graph.h"

#include "graphics/json_source.h"
#include "graphics/recorder_figures.h"

namespace quob::graphics {
namespace {
// A member name of static storage: the document keeps the pointer instead of a copy.
Json::StaticString Key(const char* name) { return Json::StaticString(name); }
Json::Value Int16(int v) { return static_cast<std::int16_t>(v); }
Json::Value Text(const char* s) { return Cut(s); }
Json::Value Texts(const LabelTexts& list) {
  Json::Value a;  // absent when it gets no element
  for (const std::string& s : list) a.append(Cut(s.c_str()));
  return a;
}
}  // namespace

GraphSource* JSONGraph::MakeSource() { return new JSONSource(document_); }

void JSONGraph::AppendRecord(const char* key, Json::Value value) {
  Json::Value record(Json::objectValue);
  record[Key(key)] = std::move(value);
  document_.append(std::move(record));
}

Json::Value JSONGraph::FontObject(FontCode font) {
  Json::Value f(Json::objectValue);
  f[Key("size")] = FontSizeOf(font);
  f[Key("bold")] = FontBoldOf(font);
  f[Key("italics")] = FontItalicOf(font);
  f[Key("face")] = FontFaceName(FontFaceOf(font));
  return f;
}

Json::Value JSONGraph::Point(double x, double y) {
  Json::Value p(Json::objectValue);
  p[Key("xmap")] = x;
  p[Key("ymap")] = y;
  return p;
}

void JSONGraph::Empty(Json::Value& v) {
  if (v.isArray()) v = Json::Value(Json::arrayValue);
  else if (v.isObject()) v = Json::Value(Json::objectValue);
}

Json::Value JSONGraph::Take(Json::Value& v) {
  const bool array = v.isArray();
  Json::Value out(std::move(v));
  v = array ? Json::Value(Json::arrayValue) : Json::Value();
  return out;
}

void JSONGraph::Label(const char* key, int setting, const char* text) {
  Json::Value v(Json::objectValue);
  v[Key("font")] = FontObject(SettingsFont(setting));
  v[Key("label")] = Text(text);
  AppendRecord(key, std::move(v));
  AppendViewportToWork();
}

void JSONGraph::ViewportShrink(const double* abcdef) {
  const double* t = abcdef ? abcdef : kIdentity.data();
  Json::Value v(Json::objectValue);
  const char* keys[] = {"a", "b", "c", "d", "e", "f"};
  for (int i = 0; i < 6; ++i) v[Key(keys[i])] = t[i];
  AppendRecord("viewport_shrink", std::move(v));
}

void JSONGraph::HairLine(double x1, double y1, double x2, double y2) {
  Json::Value v(Json::objectValue);
  v[Key("from")] = Point(x1, y1);
  v[Key("to")] = Point(x2, y2);
  AppendRecord("hair_line", std::move(v));
}

void JSONGraph::PaintBox(double x1, double y1, double x2, double y2) {
  Json::Value v(Json::objectValue);
  v[Key("TL")] = Point(x1, y1);
  v[Key("BR")] = Point(x2, y2);
  AppendRecord("paint_box", std::move(v));
}

void JSONGraph::ShadeBox(double x1, double y1, double x2, double y2) {
  Json::Value v(Json::objectValue);
  v[Key("TL")] = Point(x1, y1);
  v[Key("BR")] = Point(x2, y2);
  AppendRecord("shade_box", std::move(v));
}

void JSONGraph::PaintPolygon(double x0, double y0, double x1, double y1, double x2, double y2,
                             double x3, double y3) {
  Json::Value v(Json::objectValue);
  v[Key("v0")] = Point(x0, y0);
  v[Key("v1")] = Point(x1, y1);
  v[Key("v2")] = Point(x2, y2);
  v[Key("v3")] = Point(x3, y3);
  AppendRecord("paint_polygon", std::move(v));
}

void JSONGraph::FontStyle(int bold, int italic) {
  Json::Value v(Json::objectValue);
  v[Key("bold")] = Int16(bold);
  v[Key("italics")] = Int16(italic);
  AppendRecord("font_style", std::move(v));
}

void JSONGraph::DrawString(const char* text, int hjust, int vjust, double x, double y) {
  Json::Value v(Json::objectValue);
  v[Key("string")] = Text(text);
  v[Key("hjust")] = hjust;
  v[Key("vjust")] = vjust;
  v[Key("xmap")] = x;
  v[Key("ymap")] = y;
  AppendRecord("draw_string", std::move(v));
}

void JSONGraph::ViewMode(int portrait) {
  AppendRecord("view_mode", (portrait & 0xFFFF) != 0 ? "Portrait" : "Landscape");
}

void JSONGraph::TextPlace(const char* text, FontCode font, int just, double x, double y) {
  Json::Value v(Json::objectValue);
  v[Key("s")] = Text(text);
  v[Key("font")] = FontObject(font);
  v[Key("just")] = just;
  v[Key("xmap")] = x;
  v[Key("ymap")] = y;
  AppendRecord("text_place", std::move(v));
}

void JSONGraph::VLabels(const char* vlabel, const char* ovlabel, SCALEPOSITION position) {
  Json::Value v(Json::objectValue);
  v[Key("font")] = FontObject(SettingsFont(kVLabelFont));
  v[Key("position")] = position.Name();
  if (vlabel) v[Key("vlabel")] = Text(vlabel);
  if (ovlabel) v[Key("ovlabel")] = Text(ovlabel);
  AppendRecord("VLabels", std::move(v));
  AppendViewportToWork();
}

void JSONGraph::HAxisStrings(SCALEPOSITION pos, SCALETYPE type, TICKSTYLE ticks, int centered,
                             int cells, LabelTexts strings) {
  Json::Value v(Json::objectValue);
  v[Key("font")] = FontObject(SettingsFont(kAxisFont));
  v[Key("type")] = type.Name();
  v[Key("ticks")] = ticks.Name();
  v[Key("pos")] = pos.Name();
  v[Key("centered")] = Int16(centered);
  v[Key("count")] = static_cast<int>(strings.size());
  v[Key("cells")] = cells;
  if (!strings.empty()) v[Key("strings")] = Texts(strings);
  AppendRecord("haxis_strings", std::move(v));
}

void JSONGraph::MatrixLabels(LabelTexts vstrings, int vcells, SCALEPOSITION vpos,
                             LabelTexts hstrings, int hcells, SCALEPOSITION hpos) {
  Json::Value v(Json::objectValue);
  v[Key("font")] = FontObject(SettingsFont(kMatrixFont));
  v[Key("vcount")] = static_cast<int>(vstrings.size());
  v[Key("vcells")] = vcells;
  v[Key("hcount")] = static_cast<int>(hstrings.size());
  v[Key("hcells")] = hcells;
  v[Key("vpos")] = vpos.Name();
  v[Key("hpos")] = hpos.Name();
  if (!vstrings.empty()) v[Key("vstrings")] = Texts(vstrings);
  if (!hstrings.empty()) v[Key("hstrings")] = Texts(hstrings);
  AppendRecord("matrix_labels", std::move(v));
}

void JSONGraph::TSAxis(const runtime::ECalendar& calendar, int ticks) {
  Json::Value v(Json::objectValue);
  v[Key("font")] = FontObject(SettingsFont(kAxisFont));
  v[Key("start")] = static_cast<Json::Int64>(GraphRange().first);
  v[Key("end")] = static_cast<Json::Int64>(GraphRange().last);
  v[Key("ticks")] = Int16(ticks);
  Json::Value basedate(Json::objectValue);
  calendar.WriteJSON(basedate);
  v[Key("basedate")] = std::move(basedate);
  AppendRecord("TSAxis", std::move(v));
}

void JSONGraph::LegendDraw(const char* const* texts, const int* symbols, GENERALMODE mode,
                           KEYPOSITION position, int count, int last_count, KEYREP rep,
                           KEYREP last_rep, const double* height, const double* width, int box) {
  Json::Value v(Json::objectValue);
  v[Key("font")] = FontObject(SettingsFont(kKeyFont));
  v[Key("position")] = position.Name();
  v[Key("mode")] = mode.Name();
  v[Key("box")] = Int16(box);
  if (KeyExtent(height) > 0) v[Key("height")] = KeyExtent(height);
  if (KeyExtent(width) > 0) v[Key("width")] = KeyExtent(width);
  Json::Value keys;  // null when no entry
  for (int i : KeyEntries(texts, count)) {
    Json::Value k(Json::objectValue);
    k[Key("symbol")] = symbols ? symbols[i] : 0;
    k[Key("rep")] = i < count - last_count ? rep.Name() : last_rep.Name();
    k[Key("string")] = Text(texts[i]);
    keys.append(std::move(k));
  }
  v[Key("keys")] = std::move(keys);
  AppendRecord("legend_draw", std::move(v));
}

void JSONGraph::VAxisInit(SCALEPOSITION position, TICKSTYLE style, int standardize,
                          const char* min_value, const char* max_value) {
  Json::Value v(Json::objectValue);
  v[Key("font")] = FontObject(SettingsFont(kAxisFont));
  v[Key("position")] = position.Name();
  v[Key("style")] = style.Name();
  v[Key("standardize")] = Int16(standardize);
  v[Key("minValue")] = Text(min_value);
  v[Key("maxValue")] = Text(max_value);
  AppendRecord("vaxis_init", std::move(v));
}

void JSONGraph::AxisDrawUser(const double* values, int count, SCALEPOSITION where, SCALETYPE type,
                             TICKSTYLE what, std::int16_t, const AxisMapping& mapping,
                             const char* format) {
  const bool vertical = type.Code() == kScaleVertical;
  Json::Value v(Json::objectValue);
  v[Key("font")] = FontObject(SettingsFont(kAxisFont));
  v[Key("type")] = type.Name();
  v[Key("where")] = where.Name();
  v[Key("what")] = what.Name();
  if (vertical && IsPartialPosition(where.Code())) {
    v[Key("base")] = mapping.low;
    v[Key("range")] = mapping.high - mapping.low;
  }
  Json::Value strings, positions;  // both null when no value remains
  for (const UserAxisLabel& label : UserAxisLabels(values, count, mapping, format)) {
    strings.append(label.text);
    positions.append(label.position);
  }
  v[Key("strings")] = std::move(strings);
  v[Key("values")] = std::move(positions);
  AppendRecord(vertical ? "vaxis_draw_user" : "haxis_draw_user", std::move(v));
}

void JSONGraph::AxisDraw(const runtime::CategoryBins& scale, SCALEPOSITION where, SCALETYPE type,
                         TICKSTYLE what, std::int16_t, const AxisMapping* mapping,
                         const char* format) {
  const bool vertical = type.Code() == kScaleVertical;
  AxisLabels labels = ScaleAxisLabels(scale, mapping, format);
  Json::Value v(Json::objectValue);
  v[Key("font")] = FontObject(SettingsFont(kAxisFont));
  v[Key("type")] = type.Name();
  v[Key("what")] = what.Name();
  v[Key("where")] = where.Name();
  v[Key("minString")] = labels.min_string;
  v[Key("maxString")] = labels.max_string;
  if (vertical && IsPartialPosition(where.Code())) {
    v[Key("base")] = mapping ? mapping->low : 0.0;
    v[Key("range")] = mapping ? mapping->high - mapping->low : 0.0;
  }
  v[Key("categories")] = scale.count;
  Json::Value strings;
  for (std::string& s : labels.labels) strings.append(std::move(s));
  v[Key("strings")] = std::move(strings);
  v[Key("axis")] = labels.zero_line ? 1 : 0;
  if (labels.zero_line) v[Key("axisAt")] = labels.zero_at;
  AppendRecord(vertical ? "vaxis_draw" : "haxis_draw", std::move(v));
}

void JSONGraph::ScatterBegin(SCATTERSTYLE style, GENERALMODE mode, int pts, int pairs) {
  Empty(scatter_);
  scatter_[Key("style")] = style.Name();
  scatter_[Key("mode")] = mode.Name();
  scatter_[Key("pts")] = pts;
  scatter_[Key("pairs")] = pairs;
}

void JSONGraph::ScatterMapping(int pair_id) {
  Empty(pair_);
  Empty(point_list_);
  pair_[Key("mapping")] = pair_id;
}

void JSONGraph::ScatterData() {
  pair_[Key("data")] = Take(point_list_);
  scatter_[Key("xydata")].append(std::move(pair_));
  pair_ = Json::Value(Json::objectValue);
}

void JSONGraph::ScatterEnd() {
  AppendRecord("scatter", std::move(scatter_));
  scatter_ = Json::Value(Json::objectValue);
}

void JSONGraph::FamilyHeader(int number, int start, int end, LINESTYLE style, GENERALMODE mode,
                             BARTYPE modifier, double zero_at) {
  Empty(family_);
  family_[Key("number")] = number;
  family_[Key("start")] = start;
  family_[Key("end")] = end;
  family_[Key("style")] = style.Name();
  family_[Key("mode")] = mode.Name();
  family_[Key("modifier")] = modifier.Name();
  family_[Key("zeroAt")] = zero_at;
}

void JSONGraph::FamilyBegin(int number, int start, int end, LINESTYLE style, GENERALMODE mode,
                            BARTYPE modifier, double zero_at) {
  FamilyHeader(number, start, end, style, mode, modifier, zero_at);
}

void JSONGraph::FamilyMapping(int series_id) {
  Empty(series_);
  series_[Key("mapping")] = series_id;
  Empty(data_list_);
}

void JSONGraph::FamilyEntry(int entry, double y) {
  Json::Value e(Json::objectValue);
  e[Key("entry")] = entry;
  e[Key("ymap")] = y;
  data_list_.append(std::move(e));
}

void JSONGraph::FamilySeriesData() {
  series_[Key("data")] = Take(data_list_);
  family_[Key("series")].append(std::move(series_));
  series_ = Json::Value(Json::objectValue);
}

void JSONGraph::FamilyEnd() {
  AppendRecord("tsfamily1", std::move(family_));
  family_ = Json::Value(Json::objectValue);
}

void JSONGraph::Shading(int start, int end) {
  Json::Value s(Json::objectValue);
  s[Key("start")] = start;
  s[Key("end")] = end;
  highlights_[Key("shading")].append(std::move(s));
}

void JSONGraph::Highlights() {
  if (highlights_.isNull()) highlights_ = Json::Value(Json::objectValue);
  AppendRecord("TSHighlights", std::move(highlights_));
  highlights_ = Json::Value(Json::objectValue);
}

void JSONGraph::Family2Begin(int number, int start, int end, LINESTYLE style, GENERALMODE mode,
                             BARTYPE modifier, double zero_at) {
  FamilyHeader(number, start, end, style, mode, modifier, zero_at);
}

void JSONGraph::Family2Mappings(int index, int series_id) {
  if (index >= 0) family_[Key("mappings")][index] = series_id;
}

void JSONGraph::Family2Mapping(int series_index, double y) {
  Json::Value v(Json::objectValue);
  v[Key("mapping")] = series_index;
  v[Key("value")] = y;
  value_list_.append(std::move(v));
}

void JSONGraph::Family2EntryEnd() {
  if (value_list_.isNull()) value_list_ = Json::Value(Json::arrayValue);
  data_list_.append(Take(value_list_));
}

void JSONGraph::Family2End() {
  family_[Key("data")] = Take(data_list_);
  AppendRecord("tsfamily2", std::move(family_));
  family_ = Json::Value(Json::objectValue);
}

}  // namespace quob::graphics
