// The token source of the text readers: fields under the three delimiter rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/delimited_text.h"
#include "datafiles/text_data_source.h"
#include "runtime/errors/error_report.h"
#include "reader_test_support.h"

namespace quob::datafiles {
namespace {

// The fields of the first line under a variant's rules.
std::vector<std::string> FieldsOfLine(const std::string& line, int variant) {
  testing::BytesUnit unit(line);
  TextDataUnitSource source;
  ApplyDelimiterRules(source, variant);
  // SetUnit comes before Rewind, since Rewind works on the unit the source already holds and puts
  // it at its start.
  source.SetUnit(&unit.unit);
  source.Rewind();
  // ReadToken hands back the old text while reuse_token is set, and the buffer is shared by all
  // sources, so it is reset before the first field.
  ResetSharedText();
  // An empty field counts when a separator ended it, so "1,,3" gives three fields. After the last
  // comma of "1,2," only the line end follows: ReadToken is false and the list stays at two.
  std::vector<std::string> fields;
  while (source.ReadToken(false)) fields.push_back(SharedText().text);
  return fields;
}

struct FieldCase {
  const char* line;
  int variant;
  std::vector<std::string> fields;
};

TEST(TextDataSourceTest, FieldsOfALineUnderEachRule) {
  const FieldCase cases[] = {
      {"1, 2 ,3\n", kVariantLabeled, {"1", "2", "3"}},
      {"1,,3\n", kVariantLabeled, {"1", "", "3"}},
      {"1   2\t3\n", kVariantLabeled, {"1", "2", "3"}},
      {"New York, 5\n", kVariantComma, {"New York", "5"}},
      {"  a b,c\n", kVariantComma, {"a b", "c"}},
      {"a\t\tb\n", kVariantTab, {"a", "", "b"}},
      {"a b,c\td\n", kVariantTab, {"a b,c", "d"}},
      {"\"x, y\" 2\n", kVariantLabeled, {"\"x, y\"", "2"}},
      {"^a b^ c\n", kVariantLabeled, {"^a b^", "c"}},
      {"1,2,\n", kVariantComma, {"1", "2"}},
  };
  for (const FieldCase& c : cases) EXPECT_EQ(FieldsOfLine(c.line, c.variant), c.fields) << c.line;
}

// A long field keeps its first 255 characters; its rest is passed over, never read as the
// next field, under every rule and inside quotes.
TEST(TextDataSourceTest, ALongFieldIsCutAndItsRestSkipped) {
  const std::string x(300, 'x');
  const std::string cut(255, 'x');
  // The line stays empty in these cases because the loop builds the text; only the variant and the
  // fields are used.
  const FieldCase cases[] = {
      {"", kVariantLabeled, {cut, "b"}},
      {"", kVariantComma, {cut, "b"}},
      {"", kVariantTab, {cut, "b"}},
  };
  // Each separator belongs to the case of the same index, as it must end a field under that
  // variant.
  const char* separators[] = {" ", ",", "\t"};
  for (std::size_t i = 0; i < 3; ++i) {
    runtime::LastErrorNumber = 0;
    EXPECT_EQ(FieldsOfLine(x + separators[i] + "b\n", cases[i].variant), cases[i].fields) << i;
    EXPECT_EQ(runtime::LastErrorNumber, 4140) << i;
  }
  // The comma inside the quotes comes after 301 characters, past the 255 that are kept. The quote
  // must therefore still be tracked while characters are passed over, or " y" would become a third
  // field.
  const std::vector<std::string> quoted = FieldsOfLine("\"" + x + ", y\",b\n", kVariantComma);
  ASSERT_EQ(quoted.size(), 2u);
  EXPECT_EQ(quoted[1], "b");
}

TEST(TextDataSourceTest, NextTokenSkipsBlankLinesAndStopsAtTheEnd) {
  testing::BytesUnit unit("\n   \n\nword\n");
  TextDataUnitSource source;
  source.SetUnit(&unit.unit);
  source.Rewind();
  ASSERT_TRUE(source.NextToken(false));
  EXPECT_STREQ(SharedText().text, "word");
  EXPECT_FALSE(source.NextToken(false));
}

TEST(TextDataSourceTest, CountAndRestOfLine) {
  testing::BytesUnit unit("a b c\n\nrest of it\nnext\n");
  TextDataUnitSource source;
  source.SetUnit(&unit.unit);
  source.Rewind();
  EXPECT_EQ(source.CountLineTokens(), 3);
  // Counting leaves the line end unread. Without this skip the next call would meet it and answer
  // for the first line instead of the empty one.
  source.SkipLine(false);
  EXPECT_FALSE(source.ReadRestOfLine());  // an empty line, passed over
  ASSERT_TRUE(source.ReadRestOfLine());
  EXPECT_STREQ(SharedText().text, "rest of it");
  ASSERT_TRUE(source.ReadRestOfLine());
  EXPECT_STREQ(SharedText().text, "next");
}

TEST(TextDataSourceTest, AReusedTokenIsAnsweredAgain) {
  testing::BytesUnit unit("one two\n");
  TextDataUnitSource source;
  source.SetUnit(&unit.unit);
  source.Rewind();
  ASSERT_TRUE(source.ReadToken(false));
  // The mark makes the next ReadToken return true without reading and is cleared by it, so "one"
  // is seen twice and "two" is not lost.
  SharedText().reuse_token = true;
  ASSERT_TRUE(source.ReadToken(false));
  EXPECT_STREQ(SharedText().text, "one");
  ASSERT_TRUE(source.ReadToken(false));
  EXPECT_STREQ(SharedText().text, "two");
}

}  // namespace
}  // namespace quob::datafiles
