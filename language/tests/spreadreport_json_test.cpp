// SPREADREPORT JSON form: the written members, reading back, and the library
// errors of malformed forms.
#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <sstream>
#include <string>

#include "language/spreadreport.h"
#include "language/spreadreport_json.h"
#include "runtime/missing_value.h"

namespace quob::language {
namespace {

// Checks that a report survives being written to JSON and read back, and how reading treats odd,
// malformed or oversized forms. ToJson fills a Json::Value and FromJson stores the form's title,
// styles, cells and pictures in a report. The tests compare whole forms as well as single cells,
// so writer and reader are checked both separately and against each other. Reading works piece by
// piece: an error leaves in place what was stored before it.
struct ReportDeleter {
  void operator()(SPREADREPORT* r) const { DeleteObject(r); }
};
using ReportPtr = std::unique_ptr<SPREADREPORT, ReportDeleter>;

ReportPtr NewReport() { return ReportPtr(SPREADREPORT::Create(runtime::kPermanentKind, false)); }

// A parse error is recorded as a test failure but does not stop the caller, which goes on with
// whatever value was read.
Json::Value Parse(const std::string& text) {
  Json::Value value;
  Json::CharReaderBuilder builder;
  std::string errors;
  std::istringstream in(text);
  EXPECT_TRUE(Json::parseFromStream(builder, in, &value, &errors)) << errors;
  return value;
}

// An empty indentation puts the form on one line. Json::Value keeps object members in key order,
// so equal forms give equal strings.
std::string Serialised(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return Json::writeString(builder, value);
}

std::string Shown(const SPREADREPORT& r, std::int64_t row, std::int64_t column) {
  CellDisplay d;
  r.CellText(row, column, d);
  return d.text;
}

// One spanning text cell in a new column, written out by hand.
constexpr const char* kOneCellForm = R"({
  "rows": 1, "cols": 1, "title": "",
  "headers": [{"title": "", "col": 0, "width": -1, "typical": 78, "dwidth": 0, "lwidth": 0,
               "modifiers": {"box": 0, "justify": "^"}}],
  "contents": [{"row": 0, "col": 0, "modifiers": {"box": 0, "justify": "-"}, "toCol": 0, "str": "Sample"}],
  "formats": []
})";

// In the form, 78 is the character code of 'N', "^" stands for centre and "-" for left.
TEST(SpreadReportJson, OneSpanningTextCellMatchesTheHandWrittenForm) {
  ReportPtr r = NewReport();
  r->PutTextSpan(0, 0, 0, kFlagSpan | kFlagLeft, "Sample");
  Json::Value written;
  r->ToJson(written);
  const Json::Value expected = Parse(kOneCellForm);
  // Json::Value equality looks at the stored type as well as the number, so an integer written as
  // a real would fail here.
  EXPECT_EQ(written, expected) << Serialised(written);

  ReportPtr back = NewReport();
  // Reads the hand-written form, not the writer's output, so matching mistakes in writer and
  // reader cannot hide each other.
  back->FromJson(expected);
  CellRecord cell;
  ASSERT_TRUE(back->GetCell(0, 0, cell));
  EXPECT_EQ(cell.Type(), kCellText);
  // The modifiers have no mark for spanning; the toCol member alone brings kFlagSpan back.
  EXPECT_EQ(cell.flags, kFlagSpan | kFlagLeft);
  EXPECT_EQ(cell.span_end, 0);
  EXPECT_STREQ(cell.text, "Sample");
  StyleRecord style;
  ASSERT_TRUE(back->GetColumnStyle(0, style));
  EXPECT_EQ(style.width, -1);
  EXPECT_EQ(style.typical, 'N');
  EXPECT_EQ(style.flags, kFlagCentre);
  Json::Value again;
  EXPECT_EQ(back->ToJson(again), expected);
}

TEST(SpreadReportJson, RicherReportRoundTripsThroughText) {
  ReportPtr r = NewReport();
  r->SetTitle("Estimates");
  r->SetPrintTitle(true);
  r->SetColumnHeader(0, 10, 'm', "Variable", kFlagLeft | kFlagBox1);
  r->SetColumnHeader(1, 9, '0', "Coeff", kFlagRight);
  r->PutText(0, 0, kFlagLeft, "Constant");
  r->PutReal(0, 1, kFlagDecimal | kFlagStar3, -0.123456789);
  r->SetCellPicture(0, 1, "%9.4lf");
  r->PutInteger(1, 1, kFlagRight, INT64_MAX - 1);  // beyond 53 and 32 bits
  r->PutReal(2, 1, kFlagBrackets, runtime::MissingValue());
  r->SetAffixes(0, 0, 1, 1, "$", "%");
  r->PutText(3, 0, kFlagSpan | kFlagBox1, "note");
  // Fitting replaces default widths with computed ones, so the width checks at the end compare
  // more than defaults.
  r->FitColumnWidth(kReportAllColumns);

  Json::Value first;
  r->ToJson(first);
  const Json::Value& contents = first["contents"];
  // Cells are written row by row, then by column: entries 0 and 1 are row 0, entry 2 is the
  // integer of row 1, entry 3 the real of row 2 and entry 4 the note of row 3.
  EXPECT_EQ(contents[2]["int"].asInt64(), INT64_MAX - 1);
  EXPECT_FALSE(contents[3].isMember("toCol"));
  // PutText with the span flag names no end column, and the form carries kReportLast for it.
  EXPECT_EQ(contents[4]["toCol"].asInt64(), kReportLast);
  EXPECT_EQ(first["formats"][0].asString(), "%9.4lf");

  ReportPtr back = NewReport();
  back->FromJson(Parse(Serialised(first)));
  // Whether the title is printed is not part of the form: it was set on the first report and is
  // off after reading.
  EXPECT_FALSE(back->PrintTitle());
  EXPECT_STREQ(back->Title(), "Estimates");
  Json::Value second;
  back->ToJson(second);
  // The missing value is written as null; everything else reads back the same.
  EXPECT_EQ(Serialised(second), Serialised(first));
  // The picture pads -0.1235 to nine characters. The prefix goes before that padding, and the
  // suffix after the stars.
  EXPECT_EQ(Shown(*back, 0, 1), "$  -0.1235***%");
  CellRecord cell;
  back->GetCell(1, 1, cell);
  EXPECT_EQ(cell.value.integer, INT64_MAX - 1);
  back->GetCell(2, 1, cell);
  // The null comes back as a missing real, not as an absent cell.
  EXPECT_FALSE(runtime::IsValidValue(cell.value.real));
  StyleRecord style, original;
  back->GetColumnStyle(1, style);
  r->GetColumnStyle(1, original);
  EXPECT_EQ(style.width, original.width);
  EXPECT_EQ(style.decimal_width, original.decimal_width);
  EXPECT_STREQ(style.header, "Coeff");
  EXPECT_TRUE(back->HasHeader());
}

TEST(SpreadReportJson, ModifierMarks) {
  struct Case {
    std::uint32_t flags;
    int box;
    const char* justify;
    const char* special;  // null: absent
  };
  // A form has one justify and one special mark, so one flag wins when several are set: right over
  // centre, parentheses over brackets. Only the two lower box bits are written, so kFlagBox4 with
  // kFlagBox8 gives 0.
  const Case cases[] = {
      {0, 0, "-", nullptr},
      {kFlagRight | kFlagCentre | kFlagParentheses | kFlagBrackets, 0, "+", "("},
      {kFlagCentre | kFlagStar2 | kFlagBox1, 1, "^", "2"},
      {kFlagDecimal | kFlagStar3 | kFlagBox2, 2, ".", "3"},
      {kFlagLeft | kFlagBrackets | kFlagBox4 | kFlagBox8, 0, "-", "["},
  };
  for (const Case& c : cases) {
    Json::Value m;
    ModifiersToJson(c.flags, m);
    EXPECT_EQ(m["box"].asInt(), c.box) << c.flags;
    EXPECT_EQ(m["justify"].asString(), c.justify) << c.flags;
    EXPECT_EQ(m.isMember("special"), c.special != nullptr) << c.flags;
    if (c.special != nullptr) {
      EXPECT_EQ(m["special"].asString(), c.special);
    }
  }
  // Reading takes all four box bits: 12 is 4 + 8. An unknown or empty justify mark falls back to
  // left.
  EXPECT_EQ(ModifiersFromJson(Parse(R"({"box": 12, "justify": "x"})")), kFlagLeft | kFlagBox4 | kFlagBox8);
  EXPECT_EQ(ModifiersFromJson(Parse(R"({"justify": "", "special": "1"})")), kFlagLeft | kFlagStar1);
  EXPECT_EQ(ModifiersFromJson(Parse(R"({"box": 3, "justify": "."})")), kFlagDecimal | kFlagBox1 | kFlagBox2);
}

TEST(SpreadReportJson, CellsOnTheCurrentRowAndUpperBoxBits) {
  ReportPtr r = NewReport();
  // The current row must be set before reading, because the form's row -32764 is the marker for it
  // and puts the first cell in row 3.
  r->SetCurrentRow(3);
  r->FromJson(Parse(R"({"title": "t", "rows": 9, "cols": 2, "contents": [
      {"row": -32764, "col": 2, "real": 1.5, "modifiers": {"justify": "+"}, "formatLookup": 0},
      {"row": 0, "col": 0, "int": 5, "modifiers": {"box": 12, "justify": "-"}},
      {"row": -999, "col": 0, "modifiers": {"justify": "-"}, "prefix": "#"}],
      "formats": ["%4.2lf"]})"));
  CellRecord cell;
  // Column 2 lies beyond the two declared columns, and the cell is stored all the same.
  ASSERT_TRUE(r->GetCell(3, 2, cell));
  EXPECT_EQ(cell.value.real, 1.5);
  EXPECT_EQ(Shown(*r, 3, 2), "1.50");
  // The declared row count holds even though no cell lies below row 3.
  EXPECT_EQ(r->UsedRows(), 9);
  ASSERT_TRUE(r->GetCell(0, 0, cell));
  // The third entry has no value member; it adds its prefix to the integer cell and leaves the
  // value and box flags alone.
  EXPECT_EQ(cell.flags, kFlagLeft | kFlagBox4 | kFlagBox8 | kFlagPrefix);
  EXPECT_EQ(Shown(*r, 0, 0), "#5");  // -999: the prefix reached every row
  Json::Value out;
  r->ToJson(out);
  // Box 12 was read in full, but both its bits lie above the two that are written.
  EXPECT_EQ(out["contents"][0]["modifiers"]["box"].asInt(), 0);
}

TEST(SpreadReportJson, MalformedFormsRaiseTheLibraryErrorAndKeepWhatWasRead) {
  // Each form has a number, or nothing at all, where a string is required. An absent member reads
  // as null, so it ends in the same library error.
  const char* message = "in Json::Value::asCString(): requires stringValue";
  const char* forms[] = {
      R"({"title": 5})",
      R"({"rows": 1})",
      R"({"title": "", "headers": [{"title": 1, "col": 0, "modifiers": {"justify": "-"}}]})",
      R"({"title": "", "contents": [{"row": 0, "col": 0, "modifiers": {"box": 1}, "int": 1}]})",
      R"({"title": "", "contents": [{"row": 0, "col": 0, "modifiers": {"justify": "-"}, "int": 1},
                                    {"row": 1, "col": 0, "modifiers": {"justify": "-"}, "str": 7}]})",
      R"({"title": "", "contents": [{"row": 0, "col": 0, "int": 1,
                                    "modifiers": {"justify": "-", "special": 2}}]})",
      R"({"title": "", "contents": [{"row": 0, "col": 0, "int": 1, "modifiers": {"justify": "-"}}],
          "formats": ["%lf", 3]})",
  };
  for (const char* form : forms) {
    ReportPtr r = NewReport();
    try {
      r->FromJson(Parse(form));
      ADD_FAILURE() << "no error for " << form;
    } catch (const Json::LogicError& e) {
      EXPECT_STREQ(e.what(), message) << form;
    }
  }
  ReportPtr r = NewReport();
  // This form has a good integer cell followed by a bad text cell. A caller that catches the error
  // is left with a partly filled report.
  EXPECT_THROW(r->FromJson(Parse(forms[4])), Json::LogicError);
  EXPECT_EQ(Shown(*r, 0, 0), "1");  // the cell read before the error stays
}

TEST(SpreadReportJson, HostileFormsStayBounded) {
  ReportPtr r = NewReport();
  const std::string long_text(600, 'q');
  r->FromJson(Parse(R"({"title": ")" + long_text + R"(", "contents": [
      {"row": 0, "col": 0, "real": 2, "modifiers": {"justify": "+"}, "formatLookup": 0},
      {"row": 0, "col": 1, "real": 2, "modifiers": {"justify": "+"}, "formatLookup": 99999},
      {"row": 1, "col": 0, "str": ")" + long_text + R"(", "modifiers": {"justify": "-"}, "prefix": ")" +
                    long_text + R"("}],
      "formats": ["%s%s%s%d%n and a long tail of text"]})"));
  EXPECT_EQ(std::string(r->Title()).size(), 255u);
  char picture[kReportPictureSize];
  r->FormatText(0, picture);
  // The picture is cut to 19 characters; with its terminator it takes up the 20 counted for the
  // pool.
  EXPECT_EQ(std::string(picture).size(), 19u);
  EXPECT_EQ(r->FormatPoolSize(), 20);
  EXPECT_EQ(Shown(*r, 0, 0), "2.000000");  // a picture that is not one real conversion is not used
  // Lookup 99999 points far past the pool, and the cell is shown as if it had no picture.
  EXPECT_EQ(Shown(*r, 0, 1), "2.000000");
  // The nine-character prefix counts towards the 255, so it does not lengthen the shown text.
  EXPECT_EQ(Shown(*r, 1, 0).size(), 255u);
  CellRecord cell;
  r->GetCell(1, 0, cell);
  EXPECT_EQ(std::string(cell.prefix), std::string(9, 'q'));
}

}  // namespace
}  // namespace quob::language
