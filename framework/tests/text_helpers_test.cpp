// String arrays, the XML attribute reader and the 1252 table, checked against Python's
// codecs (fixtures/make_fixtures.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/code_page_1252.h"
#include "framework/string_array.h"
#include "framework/xml_attribute.h"

namespace quob::framework {
namespace {

const std::string kFixtures = QUOB_SOURCE_DIR "/framework/tests/fixtures/";

TEST(StringArray, AddReplaceAndShortCopies) {
  StringArray a;
  a.Add("one");
  // A null text is stored as an empty entry and counted, so the entries after it keep their
  // expected indexes.
  a.Add(nullptr);
  a.AddFormatted("%d-%s", 7, "x");
  ASSERT_EQ(a.Count(), 3u);
  EXPECT_EQ(a.Get(1), "");
  EXPECT_EQ(a.Get(2), "7-x");
  // The new text is longer than the old one. The checks below make sure that neither the count nor
  // a later entry changes.
  a.Replace(0, "a longer first text");
  EXPECT_EQ(a.Count(), 3u);
  EXPECT_EQ(a.Get(0), "a longer first text");
  EXPECT_EQ(a.Get(2), "7-x");
  a.Add(std::string(300, 'z').c_str());
  EXPECT_EQ(a.Get(3).size(), 300u);
  // Only the copy is cut to 250 characters; the stored text keeps all 300.
  EXPECT_EQ(a.GetShort(3), std::string(250, 'z'));
  a.AddFormatted("%s", std::string(400, 'y').c_str());
  EXPECT_EQ(a.Get(4).size(), 255u);  // the formatting buffer holds 255 characters
  a.Clear();
  EXPECT_EQ(a.Count(), 0u);
}

TEST(CopyXmlAttribute, QuotesEntitiesAndLimits) {
  struct Case {
    const char* source;
    std::size_t n;
    const char* expected;
  };
  const Case cases[] = {
      {"\"a&amp;b\" more", 64, "a&b"},
      {"'it&apos;s' x", 64, "it's"},
      {"\"\" rest", 64, ""},
      {"plain text \" and ' kept", 64, "plain text \" and ' kept"},
      {"\"x&nbsp;y\"", 64, "x y"},
      {"\"&lt;&gt;&quot;\"", 64, "<>\""},
      {"\"abcdef\"", 4, "abc"},
      {"\"&amp\"", 64, " "},  // an entity without ";" runs to the end of the text: a blank
      {"\"&averyveryveryverylongentitynamethatgoesonandon;z\"", 64, " z"},
      {"", 64, ""},
  };
  // The limit includes the terminating null, so "abcdef" with 4 gives "abc". Text without an
  // opening quote is copied with its inner quotes, and an unknown entity becomes one blank.
  for (const Case& c : cases) {
    char out[64];
    CopyXmlAttribute(out, c.source, c.n);
    EXPECT_STREQ(out, c.expected) << c.source;
  }
}

TEST(CopyXmlAttribute, FiveEntitiesAsPythonUnescapesThem) {
  std::ifstream in(kFixtures + "xml_entities.txt");
  std::string name;
  int code = 0;
  int seen = 0;
  while (in >> name >> code) {
    char out[8];
    CopyXmlAttribute(out, ("\"&" + name + ";\"").c_str(), sizeof out);
    EXPECT_EQ(static_cast<unsigned char>(out[0]), code) << name;
    EXPECT_EQ(out[1], 0);
    ++seen;
  }
  // A missing fixture would skip the loop without a failure, so the count proves that all five
  // names were read.
  EXPECT_EQ(seen, 5);
}

TEST(CodePage1252, EveryByteAsPythonsCodecAndBack) {
  std::ifstream in(kFixtures + "cp1252.txt");
  int byte = 0;
  std::string hex;
  int defined = 0;
  // The bytes that the fixture marks with "-". The table maps each of them to the code of the same
  // value, so they survive the way back as well.
  const char16_t undefined_targets[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
  while (in >> byte >> hex) {
    const auto b = static_cast<unsigned char>(byte);
    if (hex == "-") {
      EXPECT_NE(std::find(std::begin(undefined_targets), std::end(undefined_targets), WideOf1252(b)),
                std::end(undefined_targets));
      EXPECT_EQ(WideOf1252(b), b);
    } else {
      ++defined;
      EXPECT_EQ(WideOf1252(b), static_cast<char16_t>(std::stoi(hex, nullptr, 16))) << byte;
    }
    EXPECT_EQ(NarrowOf1252(WideOf1252(b)), b) << byte;
  }
  // With the five undefined bytes this makes 256, so a shortened fixture is noticed.
  EXPECT_EQ(defined, 251);
  EXPECT_EQ(NarrowOf1252(u'\u4E2D'), '?');
  EXPECT_EQ(NarrowOf1252(u'\u0100'), '?');
  // The euro sign becomes 0x80 and the trade mark sign 0x99; the Greek letter has no byte in the
  // table and becomes a question mark.
  EXPECT_EQ(ToNarrow(u"\u20ACx\u2122\u0394"), "\x80x\x99?");
  EXPECT_EQ(ToWide("\x80\x9F\xFF"), u"\u20AC\u0178\u00FF");
}

}  // namespace
}  // namespace quob::framework
