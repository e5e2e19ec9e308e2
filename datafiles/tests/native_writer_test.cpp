// The native writer: series written through the writer interface, read back byte by byte.
#include "datafiles/native_writer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "datafiles/tests/native_byte_unit.h"
#include "runtime/calendar/calendar.h"

namespace quob::datafiles {
namespace {

using testing::At;
using testing::ByteUnit;
using testing::F64;
using testing::I16;
using testing::I32;

// Drives CopyQUOB by hand and checks the bytes it leaves in a memory unit. The tests call
// BeginFile, then BeginSeries, WriteValue and EndSeries for each series, then EndFile, so the
// source given to BeginFile has nothing to deliver and reports zero series. WriteSeries wraps the
// middle three calls for a monthly series with values 10, 11, 12 and so on. The second test
// interleaves those calls with reads from another file.
class NoSource : public ECopySource {
 public:
  std::int64_t SeriesCount() override { return 0; }
  void NextSeries(CopyInfo&, SeriesInfo*) override {}
  void ValueAt(std::int64_t, CopyInfo&) override {}
};

// Writes one series of n values from entry `first` of a monthly calendar starting 1990:1.
void WriteSeries(CopyQUOB& writer, const char* name, int first, int n, const char* comment) {
  CopyInfo info;
  std::snprintf(info.name, sizeof info.name, "%s", name);
  info.calendar.calendar_class = runtime::kPerYear;
  info.calendar.frequency = 12;
  info.calendar.start_number = 0;
  info.calendar.start_year = 1990;
  info.calendar.start_period = 1;
  info.calendar.start_day = 0;
  info.first = first;
  // The range is inclusive: first 14 with 62 values ends at entry 75.
  info.last = first + n - 1;
  SeriesInfo comments;
  if (comment != nullptr) {
    std::snprintf(comments.comment1, sizeof comments.comment1, "%s", comment);
    comments.comment_lines = 1;
  }
  writer.BeginSeries(info, comments);
  for (int i = 0; i < n; ++i) {
    info.value = 10.0 + i;
    writer.WriteValue(info);
  }
  writer.EndSeries(info);
}

TEST(NativeWriter, WritesVersion4WithMovedStartAndTwoRecordsFor62Values) {
  ResetDefaultQUOBCursor();
  ByteUnit u;
  CopyQUOB writer;
  writer.unit = &u.unit;
  NoSource source;
  writer.BeginFile(source);
  WriteSeries(writer, "income", 14, 62, "Monthly income");  // entry 14 is 1991:2
  WriteSeries(writer, "x", 1, 1, nullptr);
  writer.EndFile();
  const auto& b = u.device->bytes;
  // A data record holds 31 doubles after 8 bytes of links (8 + 31 * 8 = 256), so 62 values fill
  // exactly two and no empty third may follow.
  ASSERT_EQ(b.size(), 6 * 256u);  // header, dir, 2 data, dir, data
  EXPECT_EQ(b[3], '4');
  EXPECT_EQ(I32(b, 6), 2);
  EXPECT_EQ(I32(b, 22), 6);
  EXPECT_EQ(I32(b, 30), 2);
  EXPECT_EQ(I32(b, 38), 5);
  EXPECT_EQ(std::string(b.begin() + At(2, 16), b.begin() + At(2, 32)), "INCOME          ");
  EXPECT_EQ(I16(b, At(2, 42)), 2);
  EXPECT_EQ(I32(b, At(2, 44)), 12);
  EXPECT_EQ(I16(b, At(2, 50)), 1991);
  EXPECT_EQ(I16(b, At(2, 52)), 2);
  EXPECT_EQ(I32(b, At(2, 56)), 62);
  EXPECT_EQ(I16(b, At(2, 68)), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(&b[At(2, 86)]), "Monthly income");
  // Records are numbered from 1 and linked by number, with 0 ending a chain: directory 2 leads to
  // directory 5 and to its data in 3, which leads on to 4.
  EXPECT_EQ(I32(b, At(2, 4)), 5);
  EXPECT_EQ(I32(b, At(2, 12)), 3);
  EXPECT_EQ(I32(b, At(3, 4)), 4);
  EXPECT_EQ(I32(b, At(4, 0)), 3);
  EXPECT_EQ(I32(b, At(4, 4)), 0);
  EXPECT_EQ(F64(b, At(3, 8)), 10.0);
  // The last slot of the second data record holds value 31 + 30 = 61 counting from 0, hence 10 +
  // 61 = 71.
  EXPECT_EQ(F64(b, At(4, 8 + 8 * 30)), 71.0);
  EXPECT_EQ(I32(b, At(5, 0)), 2);
  EXPECT_EQ(I32(b, At(5, 12)), 6);
}

// The writer's own cursor: a native file being read through the default cursor is not
// disturbed while another is written.
TEST(NativeWriter, WritingDoesNotDisturbAReader) {
  ResetDefaultQUOBCursor();
  ByteUnit source_unit;
  {
    CopyQUOB first;
    first.unit = &source_unit.unit;
    NoSource none;
    first.BeginFile(none);
    // Forty values spill past the 31 of one record, so the reader must fetch a second record while
    // the writer is busy.
    WriteSeries(first, "A", 1, 40, nullptr);
    first.EndFile();
  }
  QUOBCore reader;
  ASSERT_TRUE(reader.CheckFormat(&source_unit.unit));
  ASSERT_TRUE(reader.NextSeries());
  ByteUnit out;
  CopyQUOB writer;
  writer.unit = &out.unit;
  NoSource none;
  writer.BeginFile(none);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(reader.ReadNextValue(), 10.0 + i);
    if (i == 0) {
      CopyInfo info;
      std::snprintf(info.name, sizeof info.name, "B");
      info.first = 1;
      SeriesInfo c;
      writer.BeginSeries(info, c);
    }
    CopyInfo v;
    v.value = i;
    writer.WriteValue(v);
  }
  CopyInfo end;
  writer.EndSeries(end);
  writer.EndFile();
  // B was begun without setting info.last, so this count has to come from the WriteValue calls.
  EXPECT_EQ(I32(out.device->bytes, At(2, 56)), 40);
}

}  // namespace
}  // namespace quob::datafiles
