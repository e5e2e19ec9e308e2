// Decoding JSON graph records into player calls, with every value's type checked.
#include "graphics/json_source.h"

#include <cstring>
#include <ctime>
#include <string_view>

#include "graphics/graph_enums.h"
#include "graphics/graph_player.h"
#include "graphics/json_zip.h"
#include "runtime/text/formatter.h"

namespace quob::graphics {
namespace {

// Turns recorded or loaded JSON graph records into calls on a player, and writes them to a file or
// reads them from one. The records are held either as text in records_ or parsed in items_; a
// non-empty records_ marks the first state, and Parse moves to the second when the items are first
// needed. NextOpcode steps the cursor and points current_ at the record's value, which Perform
// then decodes, so each Perform belongs to the NextOpcode before it. Fields gathers type errors
// over a record, and a failed record is dropped before anything of it reaches the player.
struct RecordName {
  const char* name;
  int opcode;
};
// The names must match the keys JSONGraph writes, letter case included, and the numbers must match
// the opcodes PerformChecked switches on. A record whose name is not listed gets -99.
constexpr RecordName kRecordNames[] = {
    {"start_item", 0}, {"end_item", 1}, {"viewport_shrink", 4}, {"viewport_push", 2},
    {"viewport_pop", 3}, {"viewport_towork", 31}, {"move_to", 6}, {"line_to", 7},
    {"line_done", 48}, {"dot_at", 8}, {"hair_line", 51}, {"paint_box", 13}, {"shade_box", 50},
    {"paint_polygon", 14}, {"font_size", 15}, {"font_style", 16}, {"view_mode", 5},
    {"set_heaviness", 24}, {"restore_standard", 25}, {"symbol_at", 20}, {"symbol_no", 22},
    {"symbol_color", 23}, {"symbol_setdot", 49}, {"font_select", 18}, {"graph_frame", 39},
    {"axes_done", 30}, {"text_place", 41}, {"vaxis_init", 26}, {"vaxis_draw_user", 53},
    {"haxis_draw_user", 54}, {"vaxis_draw", 27}, {"font_orientation", 17}, {"haxis_draw", 28},
    {"haxis_strings", 42}, {"legend_draw", 40}, {"TSAxis", 29}, {"TSHighlights", 44},
    {"tsfamily1", 37}, {"tsfamily2", 38}, {"scatter", 36}, {"header", 32}, {"subheader", 33},
    {"footer", 45}, {"HLabel", 34}, {"VLabels", 35}, {"headers_done", 52},
    {"matrix_labels", 43}, {"draw_string", 19}};

// Reads members by key; a missing member reads as 0 or "", a present one of the wrong type
// marks the reader failed (the record is then dropped).
class Fields {
 public:
  // Keeps a reference, so the value must stay in place while its members are read.
  explicit Fields(const Json::Value& v) : v_(v) {}
  // Once false it stays false, so one test after the last read covers the whole record.
  bool ok = true;

  // A null counts as absent at both levels: a null object has no members, and a null member is not
  // returned. The lookup does not add the key, and anything else that is not an object fails.
  const Json::Value* Member(const Json::Value& obj, const char* key) {
    if (!obj.isObject()) {
      if (!obj.isNull()) ok = false;
      return nullptr;
    }
    const Json::Value* m = obj.find(key, key + std::strlen(key));
    return m && !m->isNull() ? m : nullptr;
  }
  double Number(const Json::Value& obj, const char* key) {
    const Json::Value* m = Member(obj, key);
    if (!m) return 0;
    if (!m->isNumeric()) return Fail();
    return m->asDouble();
  }
  double Number(const char* key) { return Number(v_, key); }
  std::int32_t Int(const Json::Value& obj, const char* key) {
    const double d = Number(obj, key);
    // The range is tested before the cast, because converting a double that does not fit is
    // undefined. Written as a negated test, it also catches NaN. Fractions are cut toward zero:
    // 2.9 gives 2, while 2147483648 fails.
    if (!(d >= -2147483648.0 && d <= 2147483647.0)) return static_cast<std::int32_t>(Fail());
    return static_cast<std::int32_t>(d);
  }
  std::int32_t Int(const char* key) { return Int(v_, key); }
  // A null pointer, meaning an absent member, gives an empty string without failing.
  std::string Text(const Json::Value* m) {
    if (!m) return {};
    if (!m->isString()) {
      Fail();
      return {};
    }
    const char *b = nullptr, *e = nullptr;
    m->getString(&b, &e);
    // Longer text is shortened, not refused: 300 bytes give the first 255. The length comes from
    // the two pointers, so a zero byte inside does not end the text.
    return std::string(b, std::min<std::size_t>(static_cast<std::size_t>(e - b), 255));
  }
  std::string Text(const char* key) { return Text(Member(v_, key)); }
  std::int32_t Code(const runtime::VALUELIST& list, const char* key) {
    const std::string name = Text(key);
    // A missing or empty name gives 0 without a lookup.
    return name.empty() ? 0 : list.CodeOfName(name.c_str());
  }
  // Either coordinate may be missing and then reads as 0.
  PlotPoint Point(const Json::Value& obj) { return {Number(obj, "xmap"), Number(obj, "ymap")}; }
  PlotPoint Point(const char* key) {
    const Json::Value* m = Member(v_, key);
    return m ? Point(*m) : PlotPoint{};
  }
  //! An array member, or null when absent; another type fails.
  const Json::Value* Array(const Json::Value& obj, const char* key) {
    const Json::Value* m = Member(obj, key);
    if (m && !m->isArray()) {
      Fail();
      return nullptr;
    }
    return m;
  }
  void Strings(const char* key, std::vector<std::string>& out) {
    // The elements go to Text by address, so a null element is a wrong type and fails, unlike a
    // null member. The strings before it are already in out, so the caller has to test ok.
    if (const Json::Value* a = Array(v_, key))
      for (const Json::Value& s : *a) out.push_back(Text(&s));
  }
  FontSpec Font() {
    FontSpec f;
    const Json::Value* m = Member(v_, "font");
    if (!m) return f;
    f.face = Text(Member(*m, "face"));
    const int size = Int(*m, "size"), bold = Int(*m, "bold"), italic = Int(*m, "italics");
    // Size sits in the low 8 bits, bold is 0x100 and italic 0x200: size 12 in bold gives 0x10C.
    // Any value other than 0 sets a style bit.
    f.word = (size & 0xFF) | (bold ? 0x100 : 0) | (italic ? 0x200 : 0);
    return f;
  }
  //! The item's own value as an integer (records whose value is a number).
  std::int32_t Value() {
    if (v_.isNull()) return 0;
    // The same range as Int, tested before the cast for the same reason.
    if (!v_.isNumeric() || !(v_.asDouble() >= -2147483648.0 && v_.asDouble() <= 2147483647.0))
      return static_cast<std::int32_t>(Fail());
    return static_cast<std::int32_t>(v_.asDouble());
  }

 private:
  // Returns 0 so that a reader can mark the failure and give its result in one statement.
  double Fail() {
    ok = false;
    return 0;
  }
  const Json::Value& v_;
};

}  // namespace

namespace {
int OpcodeOfName(std::string_view name) {
  for (const RecordName& r : kRecordNames)
    if (name == r.name) return r.opcode;
  // Distinct from the -1 that ends the walk, so an unknown record does not stop the reading.
  return -99;
}
// What current_ points at when there is no record, so PerformChecked can dereference it at all
// times.
const Json::Value kNoValue;
}  // namespace

int OpcodeOfRecordName(const char* name) { return OpcodeOfName(name); }

// Copies the text and adds the brackets that make it an array; the extra 2 in the reserve is for
// them. With no records the text is "[]", so it is not empty and still counts as unparsed.
JSONSource::JSONSource(const std::string& records) {
  records_.reserve(records.size() + 2);
  records_ += '[';
  records_ += records;
  records_ += ']';
  Rewind();
}

void JSONSource::Parse() const {
  // Empty text means the items are already in place, parsed earlier or loaded from a file.
  if (records_.empty()) return;
  // Text that does not parse leaves null items, which have nothing to walk: NextOpcode then
  // returns -1 at once.
  if (!ParseJsonDocument(records_.data(), records_.data() + records_.size(), items_)) items_ = Json::Value();
  // The swap gives the memory back, which clear need not do, and the emptied string marks the
  // items as parsed.
  std::string().swap(records_);
  // Rewind leaves the cursor alone while the text is unparsed, so it has to be set here.
  cursor_ = static_cast<const Json::Value&>(items_).begin();
}

const Json::Value& JSONSource::Items() const {
  Parse();
  return items_;
}

void JSONSource::Rewind() {
  // The record last read is forgotten; a Perform before the next NextOpcode sees a null value.
  current_ = &kNoValue;
  if (!records_.empty()) return;  // parsed at the first record, with the cursor at it
  const Json::Value& items = items_;  // the const iterators: walking never changes the items
  cursor_ = items.begin();
}

// Returns -1 at the end and -99 for an item it cannot name; the cursor has passed that item, so a
// caller can simply go on.
int JSONSource::NextOpcode() {
  Parse();
  if (cursor_ == static_cast<const Json::Value&>(items_).end()) return -1;
  const Json::Value& item = *cursor_;
  // Moved on before the item is examined, so each return below leaves the cursor at the next one.
  // The reference stays valid, since it refers to the item and not to the cursor.
  ++cursor_;
  // Tested first because a record is known by its first member, and such an item has none.
  if (!item.isObject() || item.empty()) {
    current_ = &kNoValue;
    return -99;
  }
  // The record's first member in name order, read in place (the items do not change while walked).
  const Json::Value::const_iterator member = item.begin();
  const char* end = nullptr;
  // The library gives the name as a start and an end, so it can be compared without making a copy.
  const char* name = member.memberName(&end);
  current_ = &*member;
  return OpcodeOfName(std::string_view(name, static_cast<std::size_t>(end - name)));
}

void JSONSource::Perform(int op) {
  try {
    // Only exceptions of the JSON library end here; others, such as a failed allocation, reach the
    // caller.
    PerformChecked(op);
  } catch (const Json::Exception&) {
    // a value the checks let through (a calendar's own members) drops its record
  }
}

// Each case reads all its members, tests f.ok and only then calls the player or a Deliver method.
// New cases should keep that order, or a bad record would be drawn in part. player_ must be set,
// as it is dereferenced for every opcode.
void JSONSource::PerformChecked(int op) {
  Fields f(*current_);
  GraphPlayer& p = *player_;
  const Json::Value& v = *current_;
  switch (op) {
    case kOpViewportShrink: {
      Transform t;
      const char* keys[] = {"a", "b", "c", "d", "e", "f"};
      // A missing coefficient reads as 0, even where the identity has 1.
      for (int i = 0; i < 6; ++i) t[i] = f.Number(keys[i]);
      if (f.ok) p.ComposeViewport(t);
      break;
    }
    case kOpViewMode:
      break;  // the binary form carries the page turn; the JSON form is played unturned
    case kOpMoveTo: case kOpLineTo: case kOpDotAt: case kOpSymbolAt: {
      const PlotPoint a = f.Point(v);
      if (!f.ok) break;
      if (op == kOpMoveTo) p.MoveTo(a.x, a.y);
      else if (op == kOpLineTo) p.LineTo(a.x, a.y);
      else if (op == kOpDotAt) p.DotAt(a.x, a.y);
      else p.SymbolAt(a.x, a.y);
      break;
    }
    case kOpPaintBox: case kOpShadeBox: {
      // TL holds the first corner given to the recorder and BR the second, so the box is passed on
      // with its corners in that order.
      const PlotPoint a = f.Point("TL"), b = f.Point("BR");
      if (!f.ok) break;
      if (op == kOpPaintBox) p.Box(a.x, a.y, b.x, b.y, 0);
      else DeliverShadeBox(a.x, a.y, b.x, b.y);
      break;
    }
    case kOpHairLine: {
      const PlotPoint a = f.Point("from"), b = f.Point("to");
      if (f.ok) p.DrawHairLine(a, b);
      break;
    }
    case kOpPaintPolygon: {
      PlotPoint q[4] = {f.Point("v0"), f.Point("v1"), f.Point("v2"), f.Point("v3")};
      if (f.ok) p.Polygon(q);
      break;
    }
    case kOpFontSize: case kOpFontOrientation: case kOpSetHeaviness: case kOpSymbolSetDot:
    case kOpGraphFrame: {
      // These records hold a bare number in place of an object.
      const int n = f.Value();
      if (!f.ok) break;
      if (op == kOpFontSize) p.SetFontSize(n);
      else if (op == kOpFontOrientation) p.SelectFont(n);
      else if (op == kOpSetHeaviness) p.SetHeaviness(n);
      else if (op == kOpSymbolSetDot) p.SetSymbolDot(n);
      else p.DrawGraphFrame(n);
      break;
    }
    case kOpFontStyle: {
      const int bold = f.Int("bold"), italic = f.Int("italics");
      if (f.ok) p.SetFontStyle(bold, italic);
      break;
    }
    case kOpDrawString: {
      const std::string s = f.Text("string");
      const int h = f.Int("hjust"), vj = f.Int("vjust");
      const double x = f.Number("xmap"), y = f.Number("ymap");
      if (f.ok) p.DrawText(s.c_str(), h, vj, 2, x, y);
      break;
    }
    case kOpVAxisInit: {
      VAxisInitItem item;
      item.font = f.Font();
      item.position = f.Code(SCALEPOSITION(), "position");
      item.style = f.Code(TICKSTYLE(), "style");
      item.standardize = f.Int("standardize");
      item.min_value = f.Text("minValue");
      item.max_value = f.Text("maxValue");
      // Tested before the font is delivered, so a dropped record does not change the player's font
      // either.
      if (!f.ok) break;
      DeliverFont(item.font, 0);
      p.VAxisMargin(item);
      break;
    }
    case kOpVAxisDraw: case kOpHAxisDraw: {
      AxisItem item;
      item.vertical = op == kOpVAxisDraw;
      item.font = f.Font();
      // A vertical axis keeps the item's default type; the one in its record is not read.
      if (!item.vertical) item.type = f.Code(SCALETYPE(), "type");
      item.categories = f.Int("categories");
      item.where = f.Code(SCALEPOSITION(), "where");
      item.what = f.Code(TICKSTYLE(), "what");
      item.min_string = f.Text("minString");
      item.max_string = f.Text("maxString");
      // The recorder writes base and range under this same condition.
      if (item.vertical && IsPartialPosition(item.where)) {
        item.partial = true;
        item.base = f.Number("base");
        item.range = f.Number("range");
      }
      f.Strings("strings", item.strings);
      item.axis = f.Int("axis") != 0;
      // Read only when the flag is set, as the recorder leaves it out otherwise.
      if (item.axis) item.axis_at = f.Number("axisAt");
      if (f.ok) Deliver(item);
      break;
    }
    case kOpVAxisDrawUser: case kOpHAxisDrawUser: {
      UserAxisItem item;
      item.vertical = op == kOpVAxisDrawUser;
      item.font = f.Font();
      if (!item.vertical) item.type = f.Code(SCALETYPE(), "type");
      item.where = f.Code(SCALEPOSITION(), "where");
      item.what = f.Code(TICKSTYLE(), "what");
      if (item.vertical && IsPartialPosition(item.where)) {
        item.partial = true;
        item.base = f.Number("base");
        item.range = f.Number("range");
      }
      f.Strings("strings", item.strings);
      if (const Json::Value* a = f.Array(v, "values"))
        for (const Json::Value& x : *a) {
          if (!x.isNumeric()) f.ok = false;
          else item.values.push_back(x.asDouble());
        }
      // Strings and values belong together by index; three strings with two values drop the
      // record.
      if (item.values.size() != item.strings.size()) f.ok = false;
      if (f.ok) Deliver(item);
      break;
    }
    case kOpTSAxis: {
      TimeAxisItem item;
      item.font = f.Font();
      item.ticks = f.Int("ticks");
      // The recorder writes both ends as 64-bit numbers; one that does not fit in 32 bits fails
      // the record.
      item.start = f.Int("start");
      item.end = f.Int("end");
      const Json::Value* basedate = f.Member(v, "basedate");
      // An axis cannot do without its calendar, so here a missing member drops the record instead
      // of reading as a default.
      if (!f.ok || !basedate || !basedate->isObject()) break;
      if (const Json::Value* map = f.Array(*basedate, "mapping"))
        for (const Json::Value& d : *map) {
          if (!d.isNumeric()) f.ok = false;
          else item.mapping.push_back(d.asDouble());
        }
      if (!f.ok) break;
      // A copy, because the member is removed from it while the source's items must stay as they
      // are for the next walk.
      Json::Value without_map = *basedate;
      without_map.removeMember("mapping");  // the table is kept by the item, not in temporary memory
      item.calendar.ReadJSON(without_map);
      if (item.calendar.calendar_class == runtime::kMapped) {
        // A start beyond the table drops the record: with 10 table values, 10 passes and 11 does
        // not. The size is cast to a signed type so that a negative start is not compared as a
        // huge unsigned number.
        if (item.start > static_cast<std::int64_t>(item.mapping.size())) break;
        // The calendar points into the item's own vector, so this comes after the vector is full,
        // and the vector must not grow or go away while the calendar is used.
        item.calendar.mapping_table = item.mapping.data();
        item.calendar.mapping_count = static_cast<std::int64_t>(item.mapping.size());
      }
      Deliver(item);
      break;
    }
    case kOpHighlights: {
      HighlightsItem item;
      if (const Json::Value* a = f.Array(v, "shading"))
        for (const Json::Value& s : *a) item.shading.emplace_back(f.Int(s, "start"), f.Int(s, "end"));
      if (const Json::Value* a = f.Array(v, "grid"))
        for (const Json::Value& g : *a) {
          // A number too large for 64 bits makes asInt64 throw, and Perform then drops the record.
          if (!g.isNumeric()) f.ok = false;
          else item.grid.push_back(static_cast<std::int32_t>(g.asInt64()));
        }
      if (f.ok) p.DrawHighlights(item);
      break;
    }
    case kOpHAxisStrings: {
      AxisStringsItem item;
      item.font = f.Font();
      item.type = f.Code(SCALETYPE(), "type");
      item.pos = f.Code(SCALEPOSITION(), "pos");
      item.ticks = f.Code(TICKSTYLE(), "ticks");
      item.centered = f.Int("centered");
      item.cells = f.Int("cells");
      // The number of strings is the length of this array; the record's count member is not read.
      f.Strings("strings", item.strings);
      if (!f.ok) break;
      DeliverFont(item.font, 0);
      p.DrawHAxisStrings(item);
      break;
    }
    case kOpMatrixLabels: {
      MatrixLabelsItem item;
      item.font = f.Font();
      // The counts come from the record and not from the lists, which are absent when empty.
      item.vcount = f.Int("vcount");
      item.vcells = f.Int("vcells");
      item.vpos = f.Code(SCALEPOSITION(), "vpos");
      item.hcount = f.Int("hcount");
      item.hcells = f.Int("hcells");
      item.hpos = f.Code(SCALEPOSITION(), "hpos");
      f.Strings("vstrings", item.vstrings);
      f.Strings("hstrings", item.hstrings);
      if (!f.ok) break;
      DeliverFont(item.font, 0);
      p.DrawMatrixLabels(item);
      break;
    }
    case kOpHeader: case kOpSubheader: case kOpFooter: case kOpHLabel: {
      LabelItem item;
      // Four kinds of label share this form; the opcode in the item tells them apart.
      item.opcode = op;
      item.font = f.Font();
      item.label = f.Text("label");
      if (f.ok) Deliver(item);
      break;
    }
    case kOpVLabels: {
      VLabelsItem item;
      item.font = f.Font();
      item.position = f.Code(SCALEPOSITION(), "position");
      item.vlabel = f.Text("vlabel");
      item.ovlabel = f.Text("ovlabel");
      if (f.ok) Deliver(item);
      break;
    }
    case kOpScatter: {
      ScatterItem item;
      item.style = f.Code(SCATTERSTYLE(), "style");
      item.mode = f.Code(GENERALMODE(), "mode");
      item.pts = f.Int("pts");
      item.pair_count = f.Int("pairs");
      // Number gives 0 for a missing member, and 0 is also a possible value, so presence has to be
      // noted separately.
      item.has_zero = f.Member(v, "zero") != nullptr;
      item.zero = f.Number("zero");
      if (const Json::Value* a = f.Array(v, "xydata"))
        for (const Json::Value& pair : *a) {
          ScatterPair sp;
          // A pair that is neither an object nor null fails here.
          sp.id = f.Int(pair, "mapping");
          if (const Json::Value* d = f.Array(pair, "data"))
            for (const Json::Value& q : *d) sp.points.push_back(f.Point(q));
          item.pairs.push_back(std::move(sp));
        }
      if (f.ok) p.DrawScatter(item);
      break;
    }
    // Both families have the same header. The first kind lists values by series, the second by
    // entry.
    case kOpFamily1: case kOpFamily2: {
      FamilyHeader h;
      h.number = f.Int("number");
      h.start = f.Int("start");
      h.end = f.Int("end");
      h.style = f.Code(LINESTYLE(), "style");
      h.mode = f.Code(GENERALMODE(), "mode");
      h.modifier = f.Code(BARTYPE(), "modifier");
      h.zero_at = f.Number("zeroAt");
      if (op == kOpFamily1) {
        SeriesFamilyItem item;
        item.header = h;
        if (const Json::Value* a = f.Array(v, "series"))
          for (const Json::Value& s : *a) {
            SeriesFamilyItem::Series series;
            series.id = f.Int(s, "mapping");
            if (const Json::Value* d = f.Array(s, "data")) {
              // One allocation for the whole series, whose length is already known.
              series.values.reserve(d->size());
              for (const Json::Value& e : *d) series.values.push_back({f.Int(e, "entry"), f.Number(e, "ymap")});
            }
            item.series.push_back(std::move(series));
          }
        if (f.ok) p.DrawSeriesFamily(item);
      } else {
        EntryFamilyItem item;
        item.header = h;
        if (const Json::Value* a = f.Array(v, "mappings"))
          for (const Json::Value& id : *a) {
            // A null id fails too, so a family recorded with a gap in its mappings is dropped.
            if (!id.isNumeric()) f.ok = false;
            else item.ids.push_back(id.asInt());
          }
        if (const Json::Value* a = f.Array(v, "data"))
          for (const Json::Value& entry : *a) {
            std::vector<FamilyValue> values;
            // A null entry is kept as an entry without values, so the entries after it hold their
            // places; anything else that is not an array fails.
            if (!entry.isArray() && !entry.isNull()) f.ok = false;
            else
              for (const Json::Value& e : entry) values.push_back({f.Int(e, "mapping"), f.Number(e, "value")});
            item.entries.push_back(std::move(values));
          }
        if (f.ok) p.DrawEntryFamily(item);
      }
      break;
    }
    case kOpLegendDraw: {
      KeyItem item;
      item.font = f.Font();
      item.position = f.Code(KEYPOSITION(), "position");
      item.mode = f.Code(GENERALMODE(), "mode");
      item.box = f.Int("box");
      // A missing extent reads as 0, matching the recorder, which writes positive ones only.
      item.height = f.Number("height");
      item.width = f.Number("width");
      if (const Json::Value* a = f.Array(v, "keys"))
        for (const Json::Value& k : *a) {
          const std::string rep = f.Text(f.Member(k, "rep"));
          // The same rule as Code, done by hand because Code reads members of the record and not
          // of an array element. An empty name gives 0.
          item.keys.push_back({f.Int(k, "symbol"), rep.empty() ? 0 : KEYREP().CodeOfName(rep.c_str()),
                               f.Text(f.Member(k, "string"))});
        }
      if (f.ok) Deliver(item);
      break;
    }
    case kOpTextPlace: {
      TextPlaceItem item;
      item.font = f.Font();
      item.just = f.Int("just");
      item.at = {f.Number("xmap"), f.Number("ymap")};
      item.text = f.Text("s");
      if (!f.ok) break;
      DeliverFont(item.font, 0);
      p.PlaceText(item);
      break;
    }
    default:
      break;  // records with no source operation
  }
}

int JSONSource::Save(const char* path) {
  // The items are lent to the file's document for the write, not copied into it; records
  // not yet parsed are written as their text in the graph member's place.
  const bool text = !records_.empty();
  Json::Value document(Json::objectValue);
  // From here to the swap after the write this object has no items, so an early return in between
  // would lose the graph.
  if (!text) document["graph"].swap(items_);
  else document["graph"] = Json::Value();
  document["version"] = 11.0;
  // Load accepts a file only with this same value.
  document["filetype"] = JSONGraphFile().FileType();
  const std::time_t now = std::time(nullptr);
  const std::tm* t = std::localtime(&now);
  // Kept when the local time cannot be had.
  char date[16] = "01/01/1970";
  // tm_mon counts from 0 and tm_year from 1900: 0, 5 and 124 give 01/05/2024.
  if (t) runtime::FormatString(date, sizeof date, "%02d/%02d/%04d", t->tm_mon + 1, t->tm_mday, t->tm_year + 1900);
  document["modified"] = date;
  // Unparsed records go out without being parsed, and the source stays in its text state.
  const bool written = text ? JSONGraphFile().Write(path, document, "graph", records_)
                            : JSONGraphFile().Write(path, document);
  if (!text) items_.swap(document["graph"]);
  // The read status also serves as success for a write; any failed write gives
  // kGraphFileNotOpened, whatever the cause.
  return written ? kGraphFileRead : kGraphFileNotOpened;
}

// Reads into a local document and replaces the source's records only after the file type is
// checked, so a failed load leaves the earlier graph in place.
int JSONSource::Load(const char* path) {
  Json::Value document;
  const int status = JSONGraphFile().Read(path, document);
  if (status != kGraphFileRead) return status;
  static constexpr char kKey[] = "filetype";
  // The type is tested first because find accepts only an object or null. The 1 taken off leaves
  // out the terminator.
  const Json::Value* type = document.isObject() ? document.find(kKey, kKey + sizeof kKey - 1) : nullptr;
  if (!type || !type->isString() || type->asString() != JSONGraphFile().FileType()) return kGraphFileBadDocument;
  // A file without a graph member gives null here, which plays as a graph with no records.
  items_ = std::move(document["graph"]);
  // Must come before Rewind: leftover text would count as unparsed, so Rewind would not set the
  // cursor and the next Parse would overwrite the loaded items.
  std::string().swap(records_);
  Rewind();
  return kGraphFileRead;
}

}  // namespace quob::graphics
