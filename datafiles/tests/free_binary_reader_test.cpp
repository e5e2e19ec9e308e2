// Free-format and native binary data: the table shape from the target, and the value cursor.
#include <gtest/gtest.h>

#include <cstring>

#include "datafiles/binary_data.h"
#include "datafiles/format_codes.h"
#include "datafiles/free_format.h"
#include "datafiles/labeled_text.h"
#include "datafiles/reader_factory.h"
#include "reader_test_support.h"

namespace quob::datafiles {
namespace {

using testing::BytesUnit;
using testing::RecordingTarget;

// Feeds bytes held in memory to the free-format and binary readers and checks the values that
// arrive. ReadAll goes through a target, whose requested series give the width of a row, while the
// cursor calls take one item after another straight from the opened unit. Both need SetUnit first,
// and the cursor also needs Open. The cursor answers 0 for an item, -1 at the end of a line and -2
// at the end of the data; malformed items are reported as errors instead. The last tests check
// which reader the factory makes for a code.
std::string Doubles(const std::vector<double>& values) {
  std::string bytes(values.size() * 8, '\0');
  std::memcpy(bytes.data(), values.data(), bytes.size());  // this machine is little-endian
  return bytes;
}

void ReadWith(EBaseRead& reader, BytesUnit& unit, RecordingTarget& target) {
  reader.SetUnit(&unit.unit);
  // Two names and three entries make a table of 3 rows by 2 columns, which the data itself does
  // not state.
  target.requested = {"A", "B"};
  target.entries = 3;
  target.wanted = 2;
  target.last_entry = 3;
  reader.ReadAll(target);
}

TEST(FreeFormatTest, RowsRunOverLinesAndExtraValuesAreLost) {
  // Row 1 needs two values and takes them from two lines. Row 2 is full after 3 and 4, so 99 is
  // dropped and row 3 starts on the next line.
  BytesUnit unit("1\n2\n3 4 99\n5 6\n");
  DataFree reader;
  RecordingTarget target;
  ReadWith(reader, unit, target);
  EXPECT_DOUBLE_EQ(target.At("A", 1), 1);
  EXPECT_DOUBLE_EQ(target.At("B", 1), 2);
  EXPECT_DOUBLE_EQ(target.At("A", 2), 3);
  EXPECT_DOUBLE_EQ(target.At("B", 2), 4);
  EXPECT_DOUBLE_EQ(target.At("A", 3), 5);
  EXPECT_DOUBLE_EQ(target.At("B", 3), 6);
}

TEST(FreeFormatTest, TopSkipsTheLinesBeforeTheData) {
  BytesUnit unit("header one\nheader two\n1 2\n3 4\n5 6\n");
  DataFree reader;
  // Counted from 0, so 2 skips two header lines and starts at the third.
  reader.options.first_row = 2;  // TOP=3
  RecordingTarget target;
  ReadWith(reader, unit, target);
  EXPECT_DOUBLE_EQ(target.At("A", 1), 1);
  EXPECT_DOUBLE_EQ(target.At("B", 3), 6);
}

TEST(FreeFormatTest, CursorReadsKindsAndReportsWrongOnes) {
  BytesUnit unit("7 2.5 name\n1 x\nthe rest of a line\n");
  DataFree reader;
  reader.SetUnit(&unit.unit);
  reader.Open();
  std::int64_t i = 0;
  double real = 0, imaginary = 0;
  char name[17];
  char text[256];
  EXPECT_EQ(reader.NextInteger(i), 0);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(reader.NextReal(real), 0);
  EXPECT_DOUBLE_EQ(real, 2.5);
  EXPECT_EQ(reader.NextName(name), 0);
  EXPECT_STREQ(name, "name");
  // The cursor does not go on to the next line by itself; NextRow must be called after -1.
  EXPECT_EQ(reader.NextReal(real), -1);  // end of the line
  reader.NextRow();
  // The pair reads 1 and then meets x, which is no number: an error, not an answer code.
  EXPECT_EQ(testing::ErrorOf([&] { reader.NextPair(real, imaginary); }), 1840);
  reader.NextRow();
  EXPECT_EQ(reader.NextText(text), 0);
  EXPECT_STREQ(text, "the rest of a line");
  reader.NextRow();
  EXPECT_EQ(reader.NextReal(real), -2);
}

TEST(BinaryDataTest, TwoNumbersPerRowReadAsTwoSeries) {
  std::string bytes = Doubles({1, 10, 2, 20, 3, 30});
  // 51 bytes hold six values of 8 bytes and 3 left over, which gives three rows of two.
  bytes += "abc";  // an incomplete last value is not read
  BytesUnit unit(bytes);
  DataBinary reader;
  RecordingTarget target;
  ReadWith(reader, unit, target);
  EXPECT_DOUBLE_EQ(target.At("A", 3), 3);
  EXPECT_DOUBLE_EQ(target.At("B", 2), 20);
  EXPECT_EQ(reader.Grid()->Rows(), 3);
}

TEST(BinaryDataTest, CursorItemsAndALongText) {
  std::string bytes;
  const std::int64_t integer = -5;
  bytes.append(reinterpret_cast<const char*>(&integer), 8);
  bytes += Doubles({1.5, -2.5});
  // A name takes a fixed 16 bytes filled up with zeros, and a text has a two-byte length in front,
  // low byte first. The length is given to std::string explicitly because the bytes contain a
  // zero.
  bytes += std::string("LABEL") + std::string(11, '\0');
  bytes += std::string("\x03\x00", 2) + "abc";
  // 0x2C + 256 * 0x01 = 300, more than the 255 characters and closing zero that text can hold.
  bytes += std::string("\x2C\x01", 2);  // length 300
  BytesUnit unit(bytes);
  DataBinary reader;
  reader.SetUnit(&unit.unit);
  reader.Open();
  std::int64_t i = 0;
  double re = 0, im = 0;
  char name[17];
  char text[256];
  ASSERT_EQ(reader.NextInteger(i), 0);
  EXPECT_EQ(i, -5);
  ASSERT_EQ(reader.NextPair(re, im), 0);
  EXPECT_DOUBLE_EQ(im, -2.5);
  ASSERT_EQ(reader.NextName(name), 0);
  EXPECT_STREQ(name, "LABEL");
  ASSERT_EQ(reader.NextText(text), 0);
  EXPECT_STREQ(text, "abc");
  EXPECT_EQ(testing::ErrorOf([&] { reader.NextText(text); }), 1842);
  EXPECT_EQ(reader.NextReal(re), -2);
}

TEST(ReaderFactoryTest, CodesGiveTheirReaders) {
  struct Case {
    int code;
    const char* keyword;
    bool labels_optional;
    bool across;
  };
  const Case cases[] = {{121, "PRN", true, true},    {122, "PRN", true, true}, {123, "PRN", true, true},
                        {2, "PRN", true, true},      {141, "FREE", false, true}, {142, "BINARY", false, true},
                        {128, nullptr, false, false}, {109, "JSON", false, true}};
  for (const Case& c : cases) {
    // The factory hands over ownership, so the reader is held in a unique_ptr at once.
    std::unique_ptr<EBaseRead> reader(CreateDataReader(c.code));
    ASSERT_NE(reader, nullptr) << c.code;
    if (c.keyword != nullptr) {
      EXPECT_STREQ(reader->Keyword(), c.keyword) << c.code;
    }
    EXPECT_EQ(reader->LabelsOptional(), c.labels_optional) << c.code;
    EXPECT_EQ(reader->CanAcrossPage(), c.across) << c.code;
  }
  for (int code : {105, 129, 130, 131, 136, 0, 999}) EXPECT_EQ(CreateDataReader(code), nullptr) << code;
  // The temporary unique_ptr lives to the end of the full expression, so the reader still exists
  // when Variant is called.
  EXPECT_EQ(dynamic_cast<DataPRN*>(std::unique_ptr<EBaseRead>(CreateDataReader(123)).get())->Variant(), 2);
}

TEST(ReaderFactoryTest, FormatsNotBuiltYetReport1843AndJsonDeliversNothing) {
  // One target serves all three readers, so the empty order at the end shows that none of them
  // delivered a series.
  RecordingTarget target;
  std::unique_ptr<EBaseRead> fame(CreateDataReader(kFormatFAME));
  // The factory does make a reader for this format; the error comes only when it is asked to read.
  EXPECT_EQ(testing::ErrorOf([&] { fame->ReadAll(target); }), 1843);
  std::unique_ptr<EBaseRead> json(CreateDataReader(109));
  EXPECT_EQ(testing::ErrorOf([&] { json->ReadAll(target); }), 0);
  std::unique_ptr<EBaseRead> crsp(CreateDataReader(104));
  EXPECT_EQ(testing::ErrorOf([&] { crsp->ReadAll(target); }), 0);
  EXPECT_TRUE(target.order.empty());
}

}  // namespace
}  // namespace quob::datafiles
