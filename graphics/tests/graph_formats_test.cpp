// The binary and JSON recorders, the sources that play them back, and graph files.
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/writer.h>
#include <unzip.h>
#include <zip.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/json_graph.h"
#include "graphics/json_source.h"
#include "graphics/json_zip.h"
#include "graphics/qgf_graph.h"
#include "graphics/qgf_source.h"
#include "graphics/tests/recording_script.h"
#include "graphics/trace_player.h"
#include "graphics/zip_stream.h"
#include "runtime/tests/unit_test_support.h"

namespace quob::graphics {
namespace {

std::vector<int> BytesOf(const QGFGraph& g, std::size_t from, std::size_t n) {
  return std::vector<int>(g.Bytes() + from, g.Bytes() + from + n);
}

// The one entry of a zip archive, as stored.
std::string UnzippedEntry(const std::string& path) {
  unzFile zip = unzOpen64(path.c_str());
  if (zip == nullptr) return "";
  std::string bytes;
  if (unzLocateFile(zip, "Json", 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
    char block[4096];
    int n = 0;
    while ((n = unzReadCurrentFile(zip, block, sizeof block)) > 0) bytes.append(block, static_cast<std::size_t>(n));
    unzCloseCurrentFile(zip);
  }
  unzClose(zip);
  return bytes;
}

// The JSON library's text of a value without indentation.
std::string CompactText(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return Json::writeString(builder, value);
}

std::string Play(GraphSource& source) {
  TracePlayer player;
  PlaySource(source, player);
  return player.Text();
}

TEST(BinaryRecorder, HeaderAndPointBytes) {
  QGFGraph g;
  g.BeginGraph(6.5, 4);
  EXPECT_EQ(BytesOf(g, 0, 12), (std::vector<int>{0x56, 0x56, 0x12, 0x12, 0x8A, 0x02, 0, 0, 0x90, 0x01, 0, 0}));
  g.MoveTo(1.0, 0.5);
  EXPECT_EQ(BytesOf(g, 12, 5), (std::vector<int>{0x06, 0xFF, 0xFF, 0xFF, 0x7F}));
  struct Case {
    void (*record)(QGFGraph&);
    std::vector<int> bytes;
  };
  const Case cases[] = {
      {[](QGFGraph& r) { r.VLabels(nullptr, nullptr, SCALEPOSITION(1)); }, {}},
      {[](QGFGraph& r) { r.HighlightsBegin(); r.ShadingDone(); r.GridDone(); },
       {44, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {[](QGFGraph& r) { r.ViewportShrink(nullptr); },
       {4, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0}},
      {[](QGFGraph& r) { r.ScatterBegin(SCATTERSTYLE(1), GENERALMODE(1), 2, 0); }, {36, 1, 0, 1, 0, 2, 0, 0, 0, 0, 0}},
      {[](QGFGraph& r) { r.MoveTo(-0.25, 1.01625); }, {6, 0, 0, 0xFF, 0xFF}},  // clamped, not wrapped
  };
  for (const Case& c : cases) {
    QGFGraph r;
    c.record(r);
    if (c.bytes.empty()) {  // VLabels without labels: two empty texts, then viewport_towork
      ASSERT_GE(r.Size(), 4u);
      EXPECT_EQ(BytesOf(r, r.Size() - 3, 3), (std::vector<int>{0, 0, 31}));
    } else {
      EXPECT_EQ(BytesOf(r, 0, r.Size()), c.bytes);
    }
  }
}

TEST(BinaryRecorder, HeaderTextIsTrimmedAndFontWritten) {
  runtime::ResetGraphParameters();
  QGFGraph g;
  g.Header("  Title  ");
  const std::vector<int> expect = {32, 0x18, 0x01, 'A', 'r', 'i', 'a', 'l', 0, 'T', 'i', 't', 'l', 'e', 0, 31};
  EXPECT_EQ(BytesOf(g, 0, g.Size()), expect);
  g.Clear();
  std::unique_ptr<GraphSource> empty(g.MakeSource());
  EXPECT_EQ(Play(*empty), "");
}

// Lines of two traces compared: texts without the blanks the binary form trims, numbers
// within one step of the binary form's resolution.
void ExpectSameCalls(const std::string& a, const std::string& b) {
  std::istringstream sa(a), sb(b);
  std::string la, lb;
  int line = 0;
  while (std::getline(sa, la)) {
    ++line;
    ASSERT_TRUE(std::getline(sb, lb)) << "line " << line << ": " << la;
    std::vector<std::string> ta, tb;
    auto split = [](const std::string& s, std::vector<std::string>& out) {
      for (std::size_t i = 0; i < s.size();) {
        if (s[i] == ' ') { ++i; continue; }
        std::size_t j;
        if (s[i] == '"') {
          j = s.find('"', i + 1) + 1;
          std::string t = s.substr(i + 1, j - i - 2);
          const std::size_t x = t.find_first_not_of(' '), y = t.find_last_not_of(' ');
          out.push_back(x == std::string::npos ? "\"\"" : "\"" + t.substr(x, y - x + 1) + "\"");
        } else {
          j = s.find(' ', i);
          if (j == std::string::npos) j = s.size();
          out.push_back(s.substr(i, j - i));
        }
        i = j;
      }
    };
    split(la, ta), split(lb, tb);
    ASSERT_EQ(ta.size(), tb.size()) << la << "\n" << lb;
    for (std::size_t k = 0; k < ta.size(); ++k) {
      char* end_a = nullptr;
      char* end_b = nullptr;
      const double x = std::strtod(ta[k].c_str(), &end_a), y = std::strtod(tb[k].c_str(), &end_b);
      // the binary form keeps 16-bit fractions within 0..1
      const double y01 = y > 1 && x == 1 ? 1 : y;
      if (ta[k][0] != '"' && *end_a == '\0' && *end_b == '\0')
        EXPECT_NEAR(x, y01, 1.0 / 65535) << la << "\n" << lb;
      else
        EXPECT_EQ(ta[k], tb[k]) << la << "\n" << lb;
    }
  }
  EXPECT_FALSE(std::getline(sb, lb)) << "extra line: " << lb;
}

TEST(GraphSources, BothFormsPlayTheSameCalls) {
  runtime::ResetGraphParameters();
  QGFGraph binary;
  JSONGraph json;
  binary.BeginGraph(6.5, 4);
  json.BeginGraph(6.5, 4);
  testing::RecordScript(binary);
  testing::RecordScript(json);
  std::unique_ptr<GraphSource> a(binary.MakeSource()), b(json.MakeSource());
  const std::string trace = Play(*a);
  ExpectSameCalls(trace, Play(*b));
  EXPECT_NE(trace.find("DrawSeriesFamily 2 1 3 1 1 2"), std::string::npos) << trace;
  EXPECT_NE(trace.find("DrawKeyBox 3 1 1 1 0.2499"), std::string::npos) << trace;  // height limited to 1
  EXPECT_NE(trace.find("PlaceText 11 0.49999237 1 \"above\""), std::string::npos);  // drawn at the top
  EXPECT_NE(trace.find("DrawVAxis 2 1 1"), std::string::npos);
  EXPECT_EQ(Play(*a), trace);  // a source plays any number of times
}

TEST(GraphFiles, BinarySavedAgainKeepsTheRecords) {
  testing_support::TempFolder folder;
  QGFGraph g;
  g.BeginGraph(6.5, 4);
  testing::RecordScript(g);
  std::unique_ptr<GraphSource> source(g.MakeSource());
  const std::string first = folder.File("a.qgf"), second = folder.File("b.qgf");
  ASSERT_EQ(source->Save(first.c_str()), 1);
  std::FILE* file = std::fopen(first.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  QGFSource loaded(new QGFPictureFile(file));
  ASSERT_TRUE(loaded.Picture().ReadHeader());
  ASSERT_EQ(loaded.Save(second.c_str()), 1);
  const std::string a = folder.Read("a.qgf"), b = folder.Read("b.qgf");
  const std::string recorded(reinterpret_cast<const char*>(g.Bytes()), g.Size());
  EXPECT_EQ(a.substr(12), recorded.substr(12));
  EXPECT_EQ(b.substr(12), recorded.substr(12));
  auto word = [](const std::string& s, int at) {
    std::int32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
  };
  EXPECT_EQ(word(a, 4), 650000);  // 650 and 400, both small, times 1000
  EXPECT_EQ(word(a, 8), 400000);
  EXPECT_EQ(word(b, 4), 650000);  // large values are kept
  EXPECT_EQ(word(b, 8), 400000);
  ExpectSameCalls(Play(*source), Play(loaded));
}

TEST(GraphFiles, ZippedJsonSavesAndLoads) {
  testing_support::TempFolder folder;
  JSONGraph g;
  g.BeginGraph(6.5, 4);
  testing::RecordScript(g);
  std::unique_ptr<GraphSource> source(g.MakeSource());
  const std::string path = folder.File("g.qgfz");
  ASSERT_EQ(source->Save(path.c_str()), 1);
  JSONSource loaded;
  ASSERT_EQ(loaded.Load(path.c_str()), 1);
  EXPECT_EQ(loaded.Items(), g.Document());
  EXPECT_FALSE(loaded.page_size_flag);  // no page size in the JSON form
  ExpectSameCalls(Play(*source), Play(loaded));
  // Files written before the recorder wrote its text straight into the file: the document
  // indented, and the same document from the JSON library without indentation. Both read
  // back to the same records; a loaded file saved again (from its parsed records) too.
  Json::Value document(Json::objectValue);
  document["graph"] = g.Document();
  document["version"] = 11.0;
  document["filetype"] = "QUOBQGFZ";
  document["modified"] = "12/01/2026";
  const std::string indented = folder.File("indented.qgfz"), compact = folder.File("compact.qgfz"),
                    again = folder.File("again.qgfz");
  {
    Json::StreamWriterBuilder builder;
    const std::string text = Json::writeString(builder, document);
    ASSERT_NE(text.find("\n\t"), std::string::npos);
    zipFile zip = zipOpen64(indented.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    ASSERT_TRUE(WriteZipEntry(zip, "Json", ZipEntryDatedNow(), text, Z_DEFAULT_COMPRESSION));
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
  }
  ASSERT_TRUE(JSONGraphFile().Write(compact.c_str(), document));
  for (const std::string& old : {indented, compact}) {
    JSONSource s;
    ASSERT_EQ(s.Load(old.c_str()), 1) << old;
    EXPECT_EQ(s.Items(), g.Document()) << old;
    ExpectSameCalls(Play(*source), Play(s));
  }
  ASSERT_EQ(loaded.Save(again.c_str()), 1);
  JSONSource reloaded;
  ASSERT_EQ(reloaded.Load(again.c_str()), 1);
  EXPECT_EQ(reloaded.Items(), g.Document());
  // The text written straight from the records is the JSON library's own text of the
  // document, byte for byte but for the day it was saved.
  Json::Value saved;
  ASSERT_EQ(JSONGraphFile().Read(path.c_str(), saved), 1);
  document["modified"] = saved["modified"];
  EXPECT_EQ(UnzippedEntry(path), CompactText(document));
  folder.Write("text.qgfz", "not a zip");
  const std::pair<std::string, int> failures[] = {
      {folder.File("missing.qgfz"), 0}, {folder.File("text.qgfz"), -1}};
  for (const auto& [file, status] : failures) {
    JSONSource s;
    EXPECT_EQ(s.Load(file.c_str()), status) << file;
  }
  // A zip whose document is not a graph file.
  Json::Value other(Json::objectValue);
  other["filetype"] = "QUOBQRFZ";
  ASSERT_TRUE(JSONGraphFile().Write(folder.File("report.qgfz").c_str(), other));
  EXPECT_EQ(loaded.Load(folder.File("report.qgfz").c_str()), -2);
  EXPECT_EQ(loaded.Items(), g.Document());  // left unchanged
  // A document nested past any graph's depth is refused, not parsed until the stack ends
  // (the parser's own limit throws, which must not leave the load).
  Json::Value deep(Json::arrayValue);
  for (int i = 0; i < 2000; ++i) {
    Json::Value outer(Json::arrayValue);
    outer.append(std::move(deep));
    deep = std::move(outer);
  }
  Json::Value wrapped(Json::objectValue);
  wrapped["filetype"] = "QUOBQGFZ";
  wrapped["graph"] = std::move(deep);
  ASSERT_TRUE(JSONGraphFile().Write(folder.File("deep.qgfz").c_str(), wrapped));
  EXPECT_EQ(loaded.Load(folder.File("deep.qgfz").c_str()), -2);
}

// A text of several parts deflated apart (1 MiB each, the last one short) reads back whole,
// byte for byte.
TEST(GraphFiles, ZippedJsonOfManyPointsReadsBackWhole) {
  testing_support::TempFolder folder;
  JSONGraph g;
  for (int i = 0; i < 60000; ++i) g.LineTo(i / 60000.0, std::sin(i / 100.0));
  ASSERT_GT(g.Records().size(), 2u << 20);
  std::unique_ptr<GraphSource> source(g.MakeSource());
  const std::string path = folder.File("many.qgfz");
  ASSERT_EQ(source->Save(path.c_str()), 1);
  const std::string entry = UnzippedEntry(path);
  EXPECT_NE(entry.find("[" + g.Records() + "]"), std::string::npos);
  JSONSource loaded;
  ASSERT_EQ(loaded.Load(path.c_str()), 1);
  EXPECT_EQ(loaded.Items(), g.Document());
}

// Writes the script in both forms where the outside check reads them.
TEST(GraphFiles, WriteForOutsideCheck) {
  const char* out = std::getenv("QUOB_GRAPH_CHECK_DIR");
  if (out == nullptr) GTEST_SKIP() << "run by check_graph_files.py";
  runtime::ResetGraphParameters();
  QGFGraph binary;
  JSONGraph json;
  binary.BeginGraph(6.5, 4);
  json.BeginGraph(6.5, 4);
  testing::RecordScript(binary);
  testing::RecordScript(json);
  std::ofstream(std::string(out) + "/script.qgf", std::ios::binary)
      .write(reinterpret_cast<const char*>(binary.Bytes()), static_cast<std::streamsize>(binary.Size()));
  std::unique_ptr<GraphSource> s(json.MakeSource());
  ASSERT_EQ(s->Save((std::string(out) + "/script.qgfz").c_str()), 1);
}

TEST(JsonRecorder, RecordsAsTheFormatNamesThem) {
  JSONGraph g;
  g.MoveTo(0.25, 0.5);
  g.LineTo(0.75, 0.5);
  g.LineDone();
  g.ViewMode(65536);
  g.Header(" T ");
  Json::Value expect;
  std::istringstream(R"([{"move_to": {"xmap": 0.25, "ymap": 0.5}}, {"line_to": {"xmap": 0.75, "ymap": 0.5}},
      {"line_done": true}, {"view_mode": "Landscape"}])") >> expect;
  for (Json::ArrayIndex i = 0; i < expect.size(); ++i) EXPECT_EQ(g.Document()[i], expect[i]) << i;
  EXPECT_EQ(g.Document()[4]["header"]["label"].asString(), " T ");
  EXPECT_EQ(g.Document()[5]["viewport_towork"].asInt(), 1);
  JSONGraph family;
  family.FamilyBegin(0, 1, 3, LINESTYLE(1), GENERALMODE(1), BARTYPE(0), -1);
  family.FamilyEnd();
  EXPECT_FALSE(family.Document()[0]["tsfamily1"].isMember("series"));
}

// The recorder writes its records' text itself; it is the text the JSON library writes of
// the same records, byte for byte (so files read as before), whatever the values.
TEST(JsonRecorder, TextIsTheJsonLibrarysOwn) {
  runtime::ResetGraphParameters();
  JSONGraph g;
  g.BeginGraph(6.5, 4);
  testing::RecordScript(g);
  const double values[] = {0.0, -0.0, 1.0, -3.0, 0.1, 1.0 / 3, 1e-320, 4.9e-324, 1e300, -2.5e-17, 123456789012345678.0,
                           std::nan(""), HUGE_VAL, -HUGE_VAL};
  g.ScatterBegin(SCATTERSTYLE(1), GENERALMODE(1), 14, 2);
  g.ScatterZero(0.5);
  for (int pair = 0; pair < 2; ++pair) {
    g.ScatterMapping(pair + 7);
    for (double v : values) g.ScatterMap(v, -v);
    g.ScatterData();
  }
  g.ScatterEnd();
  g.ScatterBegin(SCATTERSTYLE(1), GENERALMODE(1), 0, 0);  // no pair
  g.ScatterEnd();
  g.FamilyBegin(1, -2, 12, LINESTYLE(1), GENERALMODE(1), BARTYPE(0), 1e-9);
  g.FamilyMapping(3);
  for (int e = 0; e < 14; ++e) g.FamilyEntry(e - 2, values[e]);
  g.FamilySeriesData();
  g.FamilyMapping(4);  // a series without entries
  g.FamilySeriesData();
  g.FamilyEnd();
  g.Family2Begin(1, 1, 2, LINESTYLE(1), GENERALMODE(1), BARTYPE(0), 0);
  g.Family2EntryBegin();
  g.Family2ValueBegin();  // an entry without values
  g.Family2EntryEnd();
  g.Family2End();
  g.PaintPolygon(0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8);
  g.PaintBox(0.1, 0.2, 0.3, 0.4);
  g.ShadeBox(0.3, 0.2, 0.1, 0.4);
  g.HairLine(0, 1.0 / 7, 1, 2.0 / 7);
  g.DotAt(1e-5, 0.99999999999999989);
  g.SymbolAt(0.5, 0.25);
  g.DrawString("\xc3\xa9t\xc3\xa9 \"q\"\\", 1, 2, 0.5, 0.5);
  const Json::Value document = g.Document();
  ASSERT_TRUE(document.isArray());
  // An infinity is written as null, as NaN is: the library's 1e+9999 is refused by its reader.
  const std::string library = CompactText(document);
  EXPECT_EQ(library, "[" + g.Records() + "]");
  const Json::Value& family = document[document.size() - 9]["tsfamily1"];
  EXPECT_TRUE(family["series"][1]["data"].isArray() && family["series"][1]["data"].empty());
  EXPECT_TRUE(std::isnan(values[11]) && family["series"][0]["data"][11]["ymap"].isNull());
  for (int e = 11; e < 14; ++e) EXPECT_TRUE(family["series"][0]["data"][e]["ymap"].isNull()) << e;
  EXPECT_EQ(document[document.size() - 10]["scatter"]["pts"].asInt(), 0);
  EXPECT_FALSE(document[document.size() - 10]["scatter"].isMember("xydata"));
  EXPECT_EQ(document[document.size() - 11]["scatter"]["xydata"][1]["data"][6]["ymap"].asDouble(), -1e-320);
  EXPECT_TRUE(document[document.size() - 8]["tsfamily2"]["data"][0].empty());
}

// A document from outside with values of the wrong types: those records are dropped, the
// others play.
TEST(JsonSource, WrongTypesDropTheirRecord) {
  Json::Value items;
  std::istringstream(R"([
      {"header": {"label": 7}},
      {"move_to": {"xmap": "left", "ymap": 0.5}},
      {"line_to": [1, 2]},
      {"haxis_strings": {"strings": ["a", 3]}},
      {"tsfamily1": {"series": [{"mapping": 1, "data": [{"entry": "x", "ymap": 0.5}]}]}},
      {"tsfamily2": {"data": 5}},
      {"TSAxis": {"basedate": {"class": 5}}},
      {"TSAxis": {"start": 9, "basedate": {"class": "Mapped", "mapping": [1, 2]}}},
      {"legend_draw": {"keys": [{"string": {}}]}},
      {"vaxis_draw_user": {"strings": ["1"], "values": ["x"]}},
      {"font_size": "big"},
      {"Header": {"label": "unknown name"}},
      3,
      {"dot_at": {"xmap": 0.5, "ymap": 0.25}}])") >> items;
  JSONSource source(items);
  EXPECT_EQ(Play(source), "DotAt 0.5 0.25\n");
}

TEST(JsonSource, ItemsThatAreNotAListPlayNothingOrTheirMembers) {
  JSONSource number(Json::Value(5)), text(Json::Value("graph"));
  EXPECT_EQ(Play(number), "");
  EXPECT_EQ(Play(text), "");
  Json::Value object(Json::objectValue);
  object["first"]["dot_at"]["xmap"] = 0.5;
  JSONSource members(object);
  EXPECT_EQ(Play(members), "DotAt 0.5 0\n");  // a missing member reads as 0
}

// Binary recordings whose counts promise more than the bytes left end the play cleanly.
TEST(QgfSource, CountsAreCheckedAgainstTheBytesLeft) {
  const std::vector<std::uint8_t> header = {0x56, 0x56, 0x12, 0x12, 0, 0, 0, 0, 0, 0, 0, 0};
  struct Case {
    const char* what;
    std::vector<std::uint8_t> record;
  };
  const Case cases[] = {
      {"label list", {42, 0x12, 0, 'A', 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x7F, 'x', 0}},
      {"axis labels", {27, 0x12, 0, 'A', 0, 0xFE, 0x7F, 1, 0, 1, 0, 0, 0}},
      {"mapped calendar table", {29, 0x12, 0, 'A', 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 6, 0, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"series count", {37, 0xFF, 0x7F, 1, 0, 0, 0, 3, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"entry blocks", {38, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"key entries", {40, 0x12, 0, 'A', 0, 0xFF, 0x7F, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"scatter pairs", {36, 1, 0, 1, 0, 5, 0, 0, 0, 0xFF, 0x7F}},
      {"unterminated text", {32, 0x12, 0, 'A', 'r', 'i', 'a', 'l', 0, 'T', 'i', 't', 'l', 'e'}},
      {"unknown opcode", {9}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = header;
    bytes.insert(bytes.end(), c.record.begin(), c.record.end());
    if (std::string(c.what) != "unterminated text")
      bytes.insert(bytes.end(), {8, 0, 0, 0, 0});  // a dot that must not be reached
    QGFSource source(new QGFPictureMem(bytes.data(), bytes.size()));
    EXPECT_EQ(Play(source), "") << c.what;
    EXPECT_TRUE(source.Damaged()) << c.what;
  }
}

// Records that no source operation performs still have their operands read past.
TEST(QgfSource, RecordsWithoutAnOperationAreSkippedWhole) {
  QGFGraph g;
  g.BeginGraph(0, 0);
  g.SymbolNo(3);
  g.SymbolColor(0x38);  // 0x38 read as an opcode would be a different record
  g.FontSelect(2);
  g.DotAt(0.5, 0.5);
  std::unique_ptr<GraphSource> s(g.MakeSource());
  EXPECT_EQ(Play(*s), "DotAt 0.49999237 0.49999237\n");
}

TEST(QgfSource, MappedCalendarStartingBeyondItsTableIsRefused) {
  runtime::ECalendar cal;
  cal.calendar_class = runtime::kMapped;
  const double days[] = {100, 101, 105};
  cal.mapping_table = days;
  cal.mapping_count = 3;
  for (auto [first, drawn] : {std::pair{3, true}, std::pair{4, false}}) {
    QGFGraph g;
    g.BeginGraph(0, 0);
    GraphRange() = {first, first + 2};
    g.TSAxis(cal, 0);
    g.DotAt(0.5, 0.5);
    std::unique_ptr<GraphSource> s(g.MakeSource());
    const std::string trace = Play(*s);
    EXPECT_EQ(trace.find("DrawTimeAxis") != std::string::npos, drawn) << trace;
    EXPECT_NE(trace.find("DotAt"), std::string::npos);  // the records after it still play
  }
}

}  // namespace
}  // namespace quob::graphics
