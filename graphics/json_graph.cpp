// The JSON recorder's records, as the JSON graph format names them.
#include "graphics/json_graph.h"

#include <json/writer.h>

#include <charconv>
#include <cmath>
#include <string_view>

#include "graphics/json_source.h"
#include "graphics/recorder_figures.h"

namespace quob::graphics {
namespace {
// A member name of static storage: the document keeps the pointer instead of a copy.
Json::StaticString Key(const char* name) { return Json::StaticString(name); }
// Keeps the low 16 bits as a signed number, so 65537 is recorded as 1.
Json::Value Int16(int v) { return static_cast<std::int16_t>(v); }
Json::Value Text(const char* s) { return Cut(s); }
// A default Value is null and turns into an array at its first append. Callers test for an empty
// list first and leave the member out, so no null is written for it.
Json::Value Texts(const LabelTexts& list) {
  Json::Value a;  // absent when it gets no element
  for (const std::string& s : list) a.append(Cut(s.c_str()));
  return a;
}

// The JSON library's text of a value: no indentation, numbers of 17 significant digits.
std::string WriteCompact(const Json::Value& value) {
  // Built once, at the first call. The empty indentation also leaves nothing between a colon and
  // its value, which HeaderPart relies on when it searches for a key followed directly by null.
  static const Json::StreamWriterBuilder builder = [] {
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    return b;
  }();
  return Json::writeString(builder, value);
}

// A number as the JSON library writes a double: 17 significant digits, ".0" after a whole
// number, null for NaN. An infinity is null too: the library's own text for it (1e+9999) is
// refused by its reader, so a file holding one could not be opened again.
void AppendNumber(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  // The longest text is 24 characters (sign, 17 digits, point, e-308), so the conversion cannot
  // run out of room and its error code is not looked at.
  char digits[32];
  const char* end = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::general, 17).ptr;
  const std::string_view text(digits, static_cast<std::size_t>(end - digits));
  out += text;
  // 3 comes out as "3" and becomes "3.0"; 0.5 has its point and 1e+20 its exponent, and both stay
  // as they are.
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void AppendInt(std::string& out, long long v) {
  // The longest long long takes 20 characters with its sign, and append needs no terminator.
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
}

// The separator before an element of a list that already holds one.
void Separate(std::string& list) {
  // Putting the comma before an element instead of after it means the text never ends in a stray
  // comma, so brackets around it make an array whenever no record is open.
  if (!list.empty()) list.push_back(',');
}

// "key": ..., the key a plain name.
void AppendKey(std::string& out, const char* key) {
  out.push_back('"');
  out += key;
  out += "\":";
}
}  // namespace

// The source copies the text, so later recording does not reach it. Call it with no compound
// record open: one between OpenLists and CloseLists still lacks its closing brackets, and the text
// would not parse. The recorder keeps no pointer to the new object.
GraphSource* JSONGraph::MakeSource() { return new JSONSource(records_); }

// Each call parses all the records again through a temporary source, so its cost grows with the
// whole graph. The result replaces parsed_, and a reference from an earlier call then shows the
// new content.
const Json::Value& JSONGraph::Document() const {
  parsed_ = JSONSource(records_).CopyItems();
  return parsed_;
}

// After {"start_item":1}, a font_size of 12 makes the text {"start_item":1},{"font_size":12}.
// Between OpenLists and CloseLists such a call would land inside the unfinished array, so simple
// records must wait until the compound one is closed.
void JSONGraph::AppendRecord(const char* key, const Json::Value& value) {
  Separate(records_);
  records_ += "{";
  AppendKey(records_, key);
  records_ += WriteCompact(value);
  records_ += "}";
}

// Writes the text directly, without building a Value, since points are frequent records. move_to
// at (1, 0.5) gives {"move_to":{"xmap":1.0,"ymap":0.5}}. A coordinate that is not finite becomes
// null, which the reader takes as 0.
void JSONGraph::AppendPoint(const char* key, double x, double y) {
  Separate(records_);
  records_ += "{";
  AppendKey(records_, key);
  records_ += "{\"xmap\":";
  AppendNumber(records_, x);
  records_ += ",\"ymap\":";
  AppendNumber(records_, y);
  records_ += "}}";
}

// Point i lies at xy[2i] and xy[2i+1], so xy must hold 2 * count numbers and names must hold count
// entries. The names are written in the order given; nothing here sorts them as the library does
// for an object.
void JSONGraph::AppendPoints(const char* key, const char* const* names, const double* xy, int count) {
  Separate(records_);
  records_ += "{";
  AppendKey(records_, key);
  records_ += "{";
  for (int i = 0; i < count; ++i) {
    if (i > 0) records_ += ",";
    AppendKey(records_, names[i]);
    records_ += "{\"xmap\":";
    AppendNumber(records_, xy[2 * i]);
    records_ += ",\"ymap\":";
    AppendNumber(records_, xy[2 * i + 1]);
    records_ += "}";
  }
  records_ += "}}";
}

// Writes the header with a placeholder for the list and cuts the text around it. With members mode
// and style and the list key series, the text is {"mode":"M","series":null,"style":"S"}: the first
// part ends after "series": and the second starts at the comma before "style".
std::string JSONGraph::HeaderPart(Json::Value& header, const char* list_key, bool before) {
  header[Key(list_key)] = Json::Value();  // a null the lists take the place of
  const std::string text = WriteCompact(header);
  // Takes the placeholder out again, so the header is unchanged for the second call and for a
  // record written without the list.
  header.removeMember(list_key);
  // The header holds numbers and names only, so its one null is the list's.
  std::string marker = "\"";
  marker += list_key;
  marker += "\":null";
  const std::size_t at = text.find(marker) + marker.size();
  // at lies just past the placeholder; stepping back 4 drops the letters of null and keeps the
  // colon.
  return before ? text.substr(0, at - 4) : text.substr(at);
}

// Opens the compound record at its first list; further calls return at once, so each list can call
// it without knowing whether it is the first.
void JSONGraph::OpenLists(const char* key, Json::Value& header, const char* list_key) {
  if (record_at_ != std::string::npos) return;
  // Taken before the separator is added, so that cutting the text back to this place removes the
  // comma as well.
  record_at_ = records_.size();
  list_count_ = 0;
  Separate(records_);
  records_ += "{";
  AppendKey(records_, key);
  // The first part of the header is fixed from here on. Members sorting after list_key are written
  // by CloseLists and may still change: a scatter's zero sorts after xydata and can be set up to
  // ScatterEnd.
  records_ += HeaderPart(header, list_key, true);
  records_ += "[";
}

// Ends the record in one of two ways. With no list and optional set, it becomes a simple record of
// the header alone; otherwise the array is closed and the rest of the header follows.
void JSONGraph::CloseLists(const char* key, Json::Value& header, const char* list_key, bool optional) {
  // A list still open must get its bracket, and its mapping if it has one, before the array around
  // it is closed.
  CloseList();
  if (optional && list_count_ == 0) {
    // The record may have been opened without a list; its beginning is cut away, because
    // AppendRecord writes the whole record with its own separator.
    if (record_at_ != std::string::npos) records_.resize(record_at_);
    AppendRecord(key, header);
  } else {
    // Does nothing when the record is open. When no list came, it opens the record now, so a
    // required member is written as an empty array.
    OpenLists(key, header, list_key);
    records_ += "]";
    records_ += HeaderPart(header, list_key, false);
    records_ += "}";
  }
  header = Json::Value(Json::objectValue);
  // With the old position left in place, the next OpenLists would return at once and its lists
  // would follow a record that is already closed.
  record_at_ = std::string::npos;
  list_count_ = 0;
}

void JSONGraph::OpenList(bool mapped) {
  CloseList();  // one left open by a caller is kept whole
  // The count rises for every list, and the first one gets no comma. CloseLists reads the same
  // count to learn whether any list came.
  if (list_count_++ > 0) records_ += ",";
  // A mapped list is an object whose mapping is written after its data, by CloseList; a plain one
  // is a bare array.
  records_ += mapped ? "{\"data\":[" : "[";
  list_open_ = true, list_mapped_ = mapped, list_empty_ = true;
}

// Harmless when no list is open, so the caller's end of data, the next OpenList and CloseLists can
// all call it. A mapped list with mapping 3 ends as ],"mapping":3}.
void JSONGraph::CloseList() {
  if (!list_open_) return;
  records_ += "]";
  if (list_mapped_) {
    records_ += ",\"mapping\":";
    AppendInt(records_, mapping_);
    records_ += "}";
  }
  list_open_ = false;
}

// Must come before the text of each element. It does not check that a list is open, so the mapping
// or value-begin call has to come first.
void JSONGraph::Element() {
  if (!list_empty_) records_ += ",";
  list_empty_ = false;
}

Json::Value JSONGraph::FontObject(FontCode font) {
  Json::Value f(Json::objectValue);
  f[Key("size")] = FontSizeOf(font);
  f[Key("bold")] = FontBoldOf(font);
  f[Key("italics")] = FontItalicOf(font);
  f[Key("face")] = FontFaceName(FontFaceOf(font));
  return f;
}

void JSONGraph::Empty(Json::Value& v) {
  if (v.isArray()) v = Json::Value(Json::arrayValue);
  else if (v.isObject()) v = Json::Value(Json::objectValue);
}

// Adds two records, the label and a viewport_towork. The font is taken from the settings at the
// time of the call, so changing them later does not alter a recorded label.
void JSONGraph::Label(const char* key, int setting, const char* text) {
  Json::Value v(Json::objectValue);
  v[Key("font")] = FontObject(SettingsFont(setting));
  v[Key("label")] = Text(text);
  AppendRecord(key, std::move(v));
  AppendViewportToWork();
}

void JSONGraph::ViewportShrink(const double* abcdef) {
  // A null pointer records the identity. All six coefficients are written, since the reader takes
  // a missing one as 0.
  const double* t = abcdef ? abcdef : kIdentity.data();
  Json::Value v(Json::objectValue);
  const char* keys[] = {"a", "b", "c", "d", "e", "f"};
  for (int i = 0; i < 6; ++i) v[Key(keys[i])] = t[i];
  AppendRecord("viewport_shrink", std::move(v));
}

void JSONGraph::HairLine(double x1, double y1, double x2, double y2) {
  static const char* const kNames[] = {"from", "to"};
  const double xy[] = {x1, y1, x2, y2};
  AppendPoints("hair_line", kNames, xy, 2);
}

void JSONGraph::PaintBox(double x1, double y1, double x2, double y2) {
  static const char* const kNames[] = {"BR", "TL"};
  // The second corner goes first because BR sorts before TL. A box from (0, 0) to (4, 3) has TL at
  // 0, 0 and BR at 4, 3, and the reader hands them on in the caller's order, TL then BR.
  const double xy[] = {x2, y2, x1, y1};
  AppendPoints("paint_box", kNames, xy, 2);
}

void JSONGraph::ShadeBox(double x1, double y1, double x2, double y2) {
  static const char* const kNames[] = {"BR", "TL"};
  const double xy[] = {x2, y2, x1, y1};
  AppendPoints("shade_box", kNames, xy, 2);
}

void JSONGraph::PaintPolygon(double x0, double y0, double x1, double y1, double x2, double y2,
                             double x3, double y3) {
  static const char* const kNames[] = {"v0", "v1", "v2", "v3"};
  const double xy[] = {x0, y0, x1, y1, x2, y2, x3, y3};
  AppendPoints("paint_polygon", kNames, xy, 4);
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
  // Tests the low 16 bits alone, so 0x10000 counts as landscape.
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
  // A null label is left out and reads back as an empty string; the record itself is written even
  // when both are null.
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
  // The count is written even when it is 0, but the reader goes by the length of strings.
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
  // The range is not an argument: it is whatever GraphRange holds at the time of the call.
  v[Key("start")] = static_cast<Json::Int64>(GraphRange().first);
  v[Key("end")] = static_cast<Json::Int64>(GraphRange().last);
  v[Key("ticks")] = Int16(ticks);
  Json::Value basedate(Json::objectValue);
  // The calendar writes its members into an object of its own, so their names cannot clash with
  // those of the axis.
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
  // An extent that is not positive is left out, and the reader gets 0 for it.
  if (KeyExtent(height) > 0) v[Key("height")] = KeyExtent(height);
  if (KeyExtent(width) > 0) v[Key("width")] = KeyExtent(width);
  Json::Value keys;  // null when no entry
  for (int i : KeyEntries(texts, count)) {
    Json::Value k(Json::objectValue);
    k[Key("symbol")] = symbols ? symbols[i] : 0;
    // The last last_count entries take last_rep. With count 5 and last_count 2, entries 0 to 2 use
    // rep and entries 3 and 4 use last_rep; i is the index in texts, not the place in keys.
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
  // The reader makes the same test before it reads base and range, so the two conditions must
  // change together. A mapping from 2 to 10 gives base 2 and range 8.
  if (vertical && IsPartialPosition(where.Code())) {
    v[Key("base")] = mapping.low;
    v[Key("range")] = mapping.high - mapping.low;
  }
  Json::Value strings, positions;  // both null when no value remains
  // Both arrays grow together, one position for each text; the reader drops a record whose two
  // lengths differ.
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
    // Without a mapping both members are still written, as 0.
    v[Key("base")] = mapping ? mapping->low : 0.0;
    v[Key("range")] = mapping ? mapping->high - mapping->low : 0.0;
  }
  v[Key("categories")] = scale.count;
  Json::Value strings;
  for (std::string& s : labels.labels) strings.append(std::move(s));
  v[Key("strings")] = std::move(strings);
  // The flag says whether axisAt is there, so a zero line at 0 differs from no zero line.
  v[Key("axis")] = labels.zero_line ? 1 : 0;
  if (labels.zero_line) v[Key("axisAt")] = labels.zero_at;
  AppendRecord(vertical ? "vaxis_draw" : "haxis_draw", std::move(v));
}

// Fills the header only; nothing reaches the records until the first pair or ScatterEnd. All four
// members sort before xydata, so they have to be set before the first ScatterMapping.
void JSONGraph::ScatterBegin(SCATTERSTYLE style, GENERALMODE mode, int pts, int pairs) {
  Empty(scatter_);
  scatter_[Key("style")] = style.Name();
  scatter_[Key("mode")] = mode.Name();
  scatter_[Key("pts")] = pts;
  scatter_[Key("pairs")] = pairs;
}

void JSONGraph::ScatterMapping(int pair_id) {
  OpenLists("scatter", scatter_, "xydata");
  OpenList(true);
  // Set after OpenList, which may first close the previous list and write that list's mapping from
  // this same field.
  mapping_ = pair_id;
}

void JSONGraph::ScatterMap(double x, double y) {
  Element();
  records_ += "{\"xmap\":";
  AppendNumber(records_, x);
  records_ += ",\"ymap\":";
  AppendNumber(records_, y);
  records_ += "}";
}

void JSONGraph::ScatterData() { CloseList(); }

// A scatter without pairs is recorded as its header alone, with no xydata.
void JSONGraph::ScatterEnd() { CloseLists("scatter", scatter_, "xydata", true); }

void JSONGraph::FamilyHeader(int number, int start, int end, LINESTYLE style, GENERALMODE mode,
                             BARTYPE modifier, double zero_at) {
  // Drops what a family that was begun but not ended may have left in the header both kinds share.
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

// Starts the list of one series. Series 4 with the value 2.5 at entry 1 becomes
// {"data":[{"entry":1,"ymap":2.5}],"mapping":4}.
void JSONGraph::FamilyMapping(int series_id) {
  OpenLists("tsfamily1", family_, "series");
  OpenList(true);
  mapping_ = series_id;
}

void JSONGraph::FamilyEntry(int entry, double y) {
  Element();
  records_ += "{\"entry\":";
  AppendInt(records_, entry);
  records_ += ",\"ymap\":";
  AppendNumber(records_, y);
  records_ += "}";
}

void JSONGraph::FamilySeriesData() { CloseList(); }

void JSONGraph::FamilyEnd() { CloseLists("tsfamily1", family_, "series", true); }

void JSONGraph::Shading(int start, int end) {
  Json::Value s(Json::objectValue);
  s[Key("start")] = start;
  s[Key("end")] = end;
  // The member appears with the first span, so highlights without shading have none.
  highlights_[Key("shading")].append(std::move(s));
}

void JSONGraph::Highlights() {
  // With nothing set, the record gets an empty object instead of null.
  if (highlights_.isNull()) highlights_ = Json::Value(Json::objectValue);
  AppendRecord("TSHighlights", std::move(highlights_));
  highlights_ = Json::Value(Json::objectValue);
}

void JSONGraph::Family2Begin(int number, int start, int end, LINESTYLE style, GENERALMODE mode,
                             BARTYPE modifier, double zero_at) {
  FamilyHeader(number, start, end, style, mode, modifier, zero_at);
}

void JSONGraph::Family2Mappings(int index, int series_id) {
  // A negative index is ignored. Skipped places are written as null, and the reader drops a family
  // with a null among its mappings, so every index up to the highest must be set. The member sorts
  // after data and may be set up to Family2End.
  if (index >= 0) family_[Key("mappings")][index] = series_id;
}

// Each entry is a plain array of its values. OpenLists does nothing when Family2EntryBegin has
// already opened the record.
void JSONGraph::Family2ValueBegin() {
  OpenLists("tsfamily2", family_, "data");
  OpenList(false);
}

void JSONGraph::Family2Mapping(int series_index, double y) {
  Element();
  records_ += "{\"mapping\":";
  AppendInt(records_, series_index);
  records_ += ",\"value\":";
  AppendNumber(records_, y);
  records_ += "}";
}

void JSONGraph::Family2EntryEnd() { CloseList(); }

// The data member is required here: a family without entries is written with an empty array.
void JSONGraph::Family2End() { CloseLists("tsfamily2", family_, "data", false); }

}  // namespace quob::graphics
