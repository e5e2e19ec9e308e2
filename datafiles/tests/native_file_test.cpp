// The native data file: byte layout read back independently, lists, reuse, old files,
// damaged input and failed writes.
#include "datafiles/native_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "datafiles/tests/calendar_cases.h"
#include "datafiles/tests/native_byte_unit.h"
#include "runtime/calendar/calendar.h"
#include "runtime/calendar/day_number.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::datafiles {
namespace {

using testing::At;
using testing::ByteUnit;
using testing::F64;
using testing::I16;
using testing::I32;

runtime::ECalendar Quarterly(int year, int quarter) { return testing::PerYear(4, year, quarter, 0); }

// Each value is its 1-based position times scale, so Ramp(5, 0.5) is 0.5, 1, 1.5, 2, 2.5. A value
// read from the wrong slot or record therefore shows up as a mismatch.
std::vector<double> Ramp(int n, double scale) {
  std::vector<double> v(n);
  for (int i = 0; i < n; ++i) v[i] = scale * (i + 1);
  return v;
}

// Adds a series with values through the streaming interface, as a writer does.
void AddStreamed(QUOBCore& core, const char* name, const std::vector<double>& values) {
  // The number of values is not given in advance; it results from the AppendValue calls. Flush is
  // left to the caller, who must call it before looking at the device's bytes.
  core.AddSeries(0);
  core.SetSeriesName(name);
  core.SetCalendar(Quarterly(1990, 1));
  for (double x : values) core.AppendValue(x);
  core.FlushData();
  core.WriteDirectoryRecord();
}

// Every series of a file in list order: name and values.
std::vector<std::pair<std::string, std::vector<double>>> ReadAll(std::vector<unsigned char> bytes) {
  // The image is taken by value, so the reading core works on its own copy and cannot alter the
  // bytes a test goes on to check.
  ByteUnit u(std::move(bytes));
  QUOBCore core;
  // An ASSERT cannot be used here, because it returns without a value and this function returns
  // one.
  EXPECT_TRUE(core.CheckFormat(&u.unit));
  std::vector<std::pair<std::string, std::vector<double>>> out;
  while (core.NextSeries()) {
    char name[17];
    core.GetSeriesName(name);
    // The vector is sized from the count in the file. A negative count would make the vector throw
    // a standard exception, which ErrorOf does not catch, so the damage test needs the core to
    // refuse such a count before this point.
    std::vector<double> v(core.ObservationCount());
    core.ReadSeriesData(core.ObservationCount(), v.data());
    out.emplace_back(name, v);
  }
  return out;
}

int ErrorOf(const std::function<void()>& f) {
  // Cleared first, so that a number left by an earlier failure is not taken for this one. The
  // result is 0 when f returns normally; exceptions other than int pass through and fail the test.
  runtime::LastErrorNumber = 0;
  try {
    f();
  } catch (int) {
    return static_cast<int>(runtime::LastErrorNumber);
  }
  return 0;
}

class NativeFile : public ::testing::Test {
 protected:
  // The cursor is state outside any one core, so it is reset before each test. Tests that build
  // several files in a loop reset it again themselves, since SetUp runs only once per test.
  void SetUp() override { ResetDefaultQUOBCursor(); }
};

TEST_F(NativeFile, EmptyFileIsOneHeaderRecord) {
  ByteUnit u;
  QUOBCore core;
  core.AttachUnit(&u.unit, false);
  core.InitHeader(kNativeVersion);
  core.Flush();
  const auto& b = u.device->bytes;
  ASSERT_EQ(b.size(), 256u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "QUO4");
  EXPECT_EQ(I16(b, 4), 0);
  EXPECT_EQ(I32(b, 6), 0);   // series
  // The record count includes the header itself, so it is 1 and not 0 in an empty file.
  EXPECT_EQ(I32(b, 22), 1);  // records
  // Offsets 30, 34 and 38 hold the record numbers of the first series, the head of the free list
  // and the last series. Records are numbered from 1, which leaves 0 to mean none.
  EXPECT_EQ(I32(b, 30), 0);
  EXPECT_EQ(I32(b, 34), 0);
  EXPECT_EQ(I32(b, 38), 0);
  for (std::size_t i = 42; i < 256; ++i) ASSERT_EQ(b[i], 0) << i;
}

TEST_F(NativeFile, FirstSeriesLayout) {
  ByteUnit u;
  QUOBCore core;
  core.AttachUnit(&u.unit, false);
  core.InitHeader(kNativeVersion);
  core.AddSeries(0);
  core.SetSeriesName("gdp");
  runtime::ECalendar cal = Quarterly(1987, 3);
  core.SetCalendar(cal);
  // The initializer fills the rest of the array with zeros, so both lines end in a terminator. The
  // second line starts at a fixed distance, whatever the length of the first.
  char block[2 * kNativeCommentSlot] = "First line";
  std::strcpy(block + kNativeCommentSlot, "Second");
  core.SetComments(2, block);
  std::vector<double> v = Ramp(5, 0.5);
  // The third value is missing, to check further down that its exact bit pattern reaches the file.
  v[2] = runtime::MissingValue();
  core.WriteSeriesData(5, v.data());
  core.Flush();
  const auto& b = u.device->bytes;
  // One record each for the header, the directory entry and the five values.
  ASSERT_EQ(b.size(), 3 * 256u);
  EXPECT_EQ(I32(b, 6), 1);
  EXPECT_EQ(I32(b, 22), 3);
  EXPECT_EQ(I32(b, 30), 2);
  EXPECT_EQ(I32(b, 38), 2);
  // Directory record 2.
  EXPECT_EQ(I32(b, At(2, 0)), 0);
  EXPECT_EQ(I32(b, At(2, 4)), 0);
  EXPECT_EQ(I32(b, At(2, 12)), 3);
  // The name is stored in capitals and padded with blanks to 16 characters, without a terminator:
  // "gdp" becomes GDP and 13 blanks.
  EXPECT_EQ(std::string(b.begin() + At(2, 16), b.begin() + At(2, 32)), "GDP             ");
  EXPECT_EQ(I16(b, At(2, 42)), 2);
  EXPECT_EQ(I32(b, At(2, 44)), 4);
  EXPECT_EQ(I16(b, At(2, 50)), 1987);
  EXPECT_EQ(I16(b, At(2, 52)), 3);
  EXPECT_EQ(I32(b, At(2, 56)), 5);
  EXPECT_EQ(I16(b, At(2, 68)), 2);
  // The string is built up to the first zero byte, so this also checks that a short comment is
  // followed by a zero in its field.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[At(2, 86)])), "First line");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[At(2, 166)])), "Second");
  // The second comment field starts at 166 and is 80 bytes long, so bytes 246 to 255 are the
  // unused tail of the record.
  for (int i = 246; i < 256; ++i) ASSERT_EQ(b[At(2, i)], 0);
  // Data record 3.
  EXPECT_EQ(I32(b, At(3, 0)), 0);
  EXPECT_EQ(I32(b, At(3, 4)), 0);
  // Values follow the two 4-byte links, from offset 8 on. The fifth is at 8 + 8 * 4 = 40 and holds
  // 5 * 0.5 = 2.5.
  EXPECT_EQ(F64(b, At(3, 8)), 0.5);
  EXPECT_EQ(F64(b, At(3, 8 + 8 * 4)), 2.5);
  std::uint64_t bits;
  double missing = F64(b, At(3, 8 + 16));
  // Compared as bits, because comparing doubles would not prove that the exact stored pattern is
  // the one for a missing value.
  std::memcpy(&bits, &missing, 8);
  EXPECT_EQ(bits, runtime::kMissingBits);
}

// Value counts, the data records they take and the links of the chain.
TEST_F(NativeFile, DataChainsByCount) {
  struct Case {
    int count;
    int records;
  };
  // A data record has room for (256 - 8) / 8 = 31 values. The counts lie on both sides of that
  // limit: 31 fills one record and 32 opens a second, 62 fills two and 63 opens a third.
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{31, 1}, Case{32, 2}, Case{62, 2}, Case{63, 3}}) {
    ResetDefaultQUOBCursor();
    ByteUnit u;
    QUOBCore core;
    core.AttachUnit(&u.unit, false);
    core.InitHeader(kNativeVersion);
    AddStreamed(core, "X", Ramp(c.count, 1.0));
    core.Flush();
    const auto& b = u.device->bytes;
    SCOPED_TRACE(c.count);
    // The 2 stands for the header and the directory record; a series without values takes no data
    // record, and its link at offset 12 stays 0.
    EXPECT_EQ(I32(b, 22), 2 + c.records);
    EXPECT_EQ(I32(b, At(2, 12)), c.records ? 3 : 0);
    for (int r = 0; r < c.records; ++r) {
      // The chain is linked both ways, with 0 at either end. For 63 values, records 3, 4 and 5
      // have the previous links 0, 3, 4 and the next links 4, 5, 0.
      EXPECT_EQ(I32(b, At(3 + r, 0)), r ? 3 + r - 1 : 0);
      EXPECT_EQ(I32(b, At(3 + r, 4)), r + 1 < c.records ? 3 + r + 1 : 0);
    }
    if (c.records) {
      // Finds the last value by its place in the last record. For 63 values that is record 5, slot
      // 62 % 31 = 0; for 62 it is record 4, slot 30.
      EXPECT_EQ(F64(b, At(2 + c.records, 8 + 8 * ((c.count - 1) % 31))), c.count);
    }
    auto all = ReadAll(b);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].second, Ramp(c.count, 1.0));
  }
}

TEST_F(NativeFile, SeriesListOrderAndLinks) {
  ByteUnit u;
  QUOBCore core;
  core.AttachUnit(&u.unit, false);
  core.InitHeader(kNativeVersion);
  AddStreamed(core, "A", Ramp(3, 1));
  AddStreamed(core, "B", Ramp(40, 2));
  AddStreamed(core, "C", Ramp(1, 3));
  core.Flush();
  const auto& b = u.device->bytes;
  // A: dir 2 data 3; B: dir 4 data 5,6; C: dir 7 data 8.
  EXPECT_EQ(I32(b, 6), 3);
  // The header names both ends of the series list, while the directory records link to their
  // neighbours at offsets 0 (previous) and 4 (next).
  EXPECT_EQ(I32(b, 30), 2);
  EXPECT_EQ(I32(b, 38), 7);
  EXPECT_EQ(I32(b, At(2, 4)), 4);
  EXPECT_EQ(I32(b, At(4, 0)), 2);
  EXPECT_EQ(I32(b, At(4, 4)), 7);
  EXPECT_EQ(I32(b, At(7, 0)), 4);
  auto all = ReadAll(b);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].first, "A");
  EXPECT_EQ(all[1].first, "B");
  EXPECT_EQ(all[1].second, Ramp(40, 2));
  EXPECT_EQ(all[2].first, "C");
}

TEST_F(NativeFile, DeletedRecordsAreReused) {
  ByteUnit u;
  QUOBCore core;
  core.AttachUnit(&u.unit, false);
  core.InitHeader(kNativeVersion);
  AddStreamed(core, "A", Ramp(3, 1));
  AddStreamed(core, "B", Ramp(40, 2));  // dir 4, data 5, 6
  AddStreamed(core, "C", Ramp(1, 3));
  core.Flush();
  // A series is selected by the number of its directory record, not by its place in the list, so 4
  // is B.
  core.SelectSeries(4);
  core.DeleteSeries();
  EXPECT_EQ(core.CurrentRecord(), 7);  // the following series
  core.Flush();
  // A reference to the device's own vector: the checks after the second Flush see the new contents
  // through the same name.
  const auto& b = u.device->bytes;
  EXPECT_EQ(I32(b, 6), 2);
  EXPECT_EQ(I32(b, 34), 4);          // directory record heads the free list
  EXPECT_EQ(I32(b, At(4, 4)), 5);    // then its data records
  EXPECT_EQ(I32(b, At(6, 4)), 0);
  // The neighbours of the deleted series now point at each other, A forward to 7 and C back to 2.
  EXPECT_EQ(I32(b, At(2, 4)), 7);
  EXPECT_EQ(I32(b, At(7, 0)), 2);
  // A new series of 40 values takes the three freed records: the file does not grow.
  AddStreamed(core, "D", Ramp(40, 5));
  core.Flush();
  // D needs one directory record and two data records, just the three that B gave back, so the
  // count stays at 8 and the free list is empty again.
  EXPECT_EQ(I32(b, 22), 8);
  EXPECT_EQ(b.size(), 8 * 256u);
  EXPECT_EQ(I32(b, 34), 0);
  // D reuses record 4 but is last in the list. The order of series comes from the links and not
  // from the record numbers, which is why ReadAll finds D after C.
  EXPECT_EQ(I32(b, 38), 4);
  auto all = ReadAll(b);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2].first, "D");
  EXPECT_EQ(all[2].second, Ramp(40, 5));
  EXPECT_EQ(all[1].second, Ramp(1, 3));
}

TEST_F(NativeFile, DeletingTheOnlySeries) {
  ByteUnit u;
  QUOBCore core;
  core.AttachUnit(&u.unit, false);
  core.InitHeader(kNativeVersion);
  AddStreamed(core, "ONLY", Ramp(2, 1));
  core.Flush();
  core.SelectSeries(2);
  core.DeleteSeries();
  core.Flush();
  const auto& b = u.device->bytes;
  EXPECT_EQ(I32(b, 6), 0);
  EXPECT_EQ(I32(b, 30), 0);
  EXPECT_EQ(I32(b, 38), 0);
  // Deleting does not shorten the file. The directory and data records stay in it and go on the
  // free list, headed by record 2.
  EXPECT_EQ(I32(b, 22), 3);
  EXPECT_EQ(I32(b, 34), 2);
  EXPECT_TRUE(ReadAll(b).empty());
}

TEST_F(NativeFile, ReplacingValuesKeepsOtherSeries) {
  ByteUnit u;
  QUOBCore core;
  core.AttachUnit(&u.unit, false);
  core.InitHeader(kNativeVersion);
  AddStreamed(core, "A", Ramp(35, 1));
  AddStreamed(core, "B", Ramp(3, 2));
  core.Flush();
  core.SelectSeries(2);
  // The series grows from two data records to three (31 + 31 + 8 values). The negative scale makes
  // each new value differ from the old one, so leftover data cannot pass for the replacement.
  std::vector<double> v = Ramp(70, -1);
  core.WriteSeriesData(70, v.data());
  core.Flush();
  auto all = ReadAll(u.device->bytes);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].second, v);
  EXPECT_EQ(all[1].second, Ramp(3, 2));
  // The two old data records went on the free list.
  EXPECT_NE(I32(u.device->bytes, 34), 0);
}

TEST_F(NativeFile, NamesAndComments) {
  // No unit is attached: names and comments are set and read in the core's current directory entry
  // alone.
  QUOBCore core;
  char buffer[96];
  struct NameCase {
    const char* given;
    const char* stored;
    const char* read;
  };
  for (NameCase c : {NameCase{"abc", "ABC             ", "ABC"},
                     NameCase{"abcdefghijklmnopqrst", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
                     NameCase{nullptr, "                ", ""}}) {
    // Twenty letters are cut to 16, and a null name is stored as 16 blanks, which read back as an
    // empty string.
    core.SetSeriesName(c.given);
    EXPECT_EQ(std::string(core.Entry().name, 16), c.stored);
    core.GetSeriesName(buffer);
    EXPECT_STREQ(buffer, c.read);
  }
  std::string eighty(80, 'x');
  core.SetComments(1, nullptr);
  // 84 characters go in and the first 80 come back.
  core.SetComment(0, (eighty + "tail").c_str());
  // The line count set above is 1, so this second line is stored but not counted. GetComment then
  // returns an empty string for it, while GetComments still copies its text and reports 1.
  core.SetComment(1, "hidden");
  core.GetComment(0, buffer);
  EXPECT_EQ(std::string(buffer), eighty);
  core.GetComment(1, buffer);
  EXPECT_STREQ(buffer, "");
  char block[2 * kNativeCommentSlot];
  EXPECT_EQ(core.GetComments(block), 1);
  EXPECT_EQ(std::string(block), eighty);
  EXPECT_STREQ(block + kNativeCommentSlot, "hidden");
}

TEST_F(NativeFile, UndatedCalendarNormalisedOnReading) {
  ByteUnit u;
  QUOBCore core;
  core.AttachUnit(&u.unit, false);
  core.InitHeader(kNativeVersion);
  runtime::ECalendar c;
  c.calendar_class = runtime::kUndated;
  // The frequency and start date differ from the values expected back, so a reader that passed
  // them through unchanged would fail.
  c.frequency = 12;
  c.start_year = 1999;
  c.start_period = 4;
  c.start_day = 9;
  core.AddSeries(0);
  core.SetCalendar(c);
  core.Flush();
  QUOBCore reader;
  ASSERT_TRUE(reader.CheckFormat(&u.unit));
  ASSERT_TRUE(reader.NextSeries());
  runtime::ECalendar back;
  reader.GetCalendar(back);
  EXPECT_EQ(back.frequency, 1);
  EXPECT_EQ(back.start_year, 1);
  EXPECT_EQ(back.start_period, 0);
  EXPECT_EQ(back.start_day, 0);
}

std::vector<unsigned char> Fixture(const char* name) {
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/datafiles/tests/fixtures/" + name, std::ios::binary);
  // A file that cannot be opened gives an empty vector and no error, so callers check the size or
  // contents.
  return {std::istreambuf_iterator<char>(in), {}};
}

// Reads the old-layout fixture, checks each series against the script's expectations, and
// converts the file by copying it into a new one.
TEST_F(NativeFile, OldVersionReadAndConverted) {
  ByteUnit u(Fixture("old_native_v3.quo"));
  ASSERT_EQ(u.device->bytes.size(), 11 * 256u);
  QUOBCore old;
  ASSERT_TRUE(old.CheckFormat(&u.unit));
  EXPECT_EQ(old.Version(), 3);
  EXPECT_EQ(old.SeriesCount(), 4);
  EXPECT_EQ(old.Header().reserved4, 77);
  std::istringstream expected(std::string(
      [] { auto v = Fixture("old_native_v3_expected.txt"); return std::string(v.begin(), v.end()); }()));
  std::vector<std::pair<std::string, std::vector<double>>> want;
  while (old.NextSeries()) {
    std::string name;
    int cls, freq, start, pk, rl, dg, year, period, day, count, ncom;
    // The script's text has, for each series, this line of name and numbers, then the values, then
    // the comment lines. It is read in step with the list, so both must have the same order.
    expected >> name >> cls >> freq >> start >> pk >> rl >> dg >> year >> period >> day >> count >> ncom;
    SCOPED_TRACE(name);
    char got[17];
    old.GetSeriesName(got);
    EXPECT_EQ(name, got);
    runtime::ECalendar c;
    old.GetCalendar(c);
    EXPECT_EQ(c.calendar_class, cls);
    EXPECT_EQ(c.frequency, freq);
    EXPECT_EQ(c.start_number, start);
    EXPECT_EQ(c.panel_kind, pk);
    EXPECT_EQ(c.panel_record_length, rl);
    EXPECT_EQ(c.digits, dg);
    EXPECT_EQ(c.start_year, year);
    EXPECT_EQ(c.start_period, period);
    EXPECT_EQ(c.start_day, day);
    // Fatal, because v is sized by the expected count and then filled from the file.
    ASSERT_EQ(old.ObservationCount(), count);
    std::vector<double> v(count), w(count);
    for (double& x : w) expected >> x;
    old.ReadSeriesData(count, v.data());
    EXPECT_EQ(v, w);
    std::string line;
    // Reading numbers with >> leaves the line end behind. This takes the rest of that line, so
    // that the next getline starts at the first comment.
    std::getline(expected, line);
    char comment[96];
    for (int i = 0; i < ncom; ++i) {
      std::getline(expected, line);
      old.GetComment(i, comment);
      EXPECT_EQ(line, comment);
    }
    want.emplace_back(name, w);
  }
  // Without this, a list that ended early would pass, since the checks above run only for the
  // series found.
  EXPECT_EQ(want.size(), 4u);
  // Conversion: copy every series into a new version-4 file.
  ByteUnit fresh;
  QUOBCore converted;
  converted.AttachUnit(&fresh.unit, false);
  converted.InitHeader(kNativeVersion);
  // The loop above has already run old to the end of its list, yet the copy must bring over all
  // four series. No Flush follows, so the copy must also leave the new file complete.
  old.CopyAllSeries(converted);
  EXPECT_EQ(fresh.device->bytes[3], '4');
  EXPECT_EQ(ReadAll(fresh.device->bytes), want);
  EXPECT_EQ(u.device->bytes, Fixture("old_native_v3.quo"));  // the old file is not written
}

// A file with the header and three series, used by the damage and failure tests.
std::vector<unsigned char> ThreeSeries() {
  ByteUnit u;
  QUOBCore core;
  core.AttachUnit(&u.unit, false);
  core.InitHeader(kNativeVersion);
  // The notes give directory / data records. Later tests address these records by number, so
  // changing a value count or the order here moves the fields they damage and the series they
  // select.
  AddStreamed(core, "A", Ramp(3, 1));   // 2 / 3
  AddStreamed(core, "B", Ramp(40, 2));  // 4 / 5 6
  AddStreamed(core, "C", Ramp(1, 3));   // 7 / 8
  core.Flush();
  return u.device->bytes;
}

void Put32(std::vector<unsigned char>& b, std::size_t at, std::int32_t v) {
  // Lowest byte first, the reverse of I32. The shift is done on the unsigned value, so -5 is
  // stored as FB FF FF FF.
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * i));
}

TEST_F(NativeFile, NotNativeFiles) {
  std::vector<unsigned char> good = ThreeSeries();
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
  };
  // One byte less than a header record, otherwise intact.
  std::vector<unsigned char> letters = good, zero = good, shortfile(good.begin(), good.begin() + 255);
  letters[0] = 'X';
  zero[3] = '0';
  for (const Case& c : {Case{"letters", letters}, Case{"version 0", zero}, Case{"short", shortfile},
                        Case{"empty", {}}}) {
    ByteUnit u(c.bytes);
    QUOBCore core;
    EXPECT_FALSE(core.CheckFormat(&u.unit)) << c.what;
  }
}

// Damaged links and counts end in error 1828 (or 1811 for the free list), never a crash.
TEST_F(NativeFile, DamagedFilesRaiseNumberedErrors) {
  struct Case {
    const char* what;
    std::size_t at;
    std::int32_t value;
    int error;
  };
  // The offsets refer to the layout of ThreeSeries. Cutting the chain at record 5, for example,
  // leaves 31 of the 40 values B claims, and setting the link at record 7 to 2 leads from C back
  // to A.
  const Case cases[] = {
      {"series list in a circle", At(7, 4), 2, kErrorNativeDamaged},
      {"first series beyond the file", 30, 99, kErrorNativeDamaged},
      {"first series is the header", 30, 1, kErrorNativeDamaged},
      {"value count beyond the file", At(4, 56), 1 << 30, kErrorNativeDamaged},
      {"negative value count", At(4, 56), -5, kErrorNativeDamaged},
      {"data chain cut short", At(5, 4), 0, kErrorNativeDamaged},
      {"data chain leaves the file", At(5, 4), 1000, kErrorNativeDamaged},
      {"zero frequency", At(4, 44), 0, kErrorNativeDamaged},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> b = ThreeSeries();
    Put32(b, c.at, c.value);
    EXPECT_EQ(ErrorOf([&] { ReadAll(b); }), c.error) << c.what;
  }
  std::vector<unsigned char> b = ThreeSeries();
  Put32(b, 34, 500);  // free list head beyond the file
  ByteUnit u(b);
  QUOBCore core;
  ASSERT_TRUE(core.CheckFormat(&u.unit));
  // The bad head does not stop CheckFormat; it comes to light only when a new series needs a
  // record.
  EXPECT_EQ(ErrorOf([&] { core.AddSeries(0); }), kErrorNativeReadRecord);
}

// Each update of an existing file is run with its Nth write failing, for every N: the
// error is numbered and the file still reads, holding either the old or the new state.
TEST_F(NativeFile, FailedWritesLeaveTheFileReadable) {
  const std::vector<unsigned char> base = ThreeSeries();
  const auto before = ReadAll(base);
  struct Update {
    const char* what;
    std::function<void(QUOBCore&)> run;
  };
  // Each update ends with Flush, so that writes held back until then can also be made to fail.
  const Update updates[] = {
      {"add", [](QUOBCore& c) { AddStreamed(c, "NEW", Ramp(45, 7)); c.Flush(); }},
      {"delete first", [](QUOBCore& c) { c.SelectSeries(2); c.DeleteSeries(); c.Flush(); }},
      {"delete middle", [](QUOBCore& c) { c.SelectSeries(4); c.DeleteSeries(); c.Flush(); }},
      {"delete last", [](QUOBCore& c) { c.SelectSeries(7); c.DeleteSeries(); c.Flush(); }},
      {"replace", [](QUOBCore& c) {
         c.SelectSeries(4);
         std::vector<double> v = Ramp(33, -2);
         c.WriteSeriesData(33, v.data());
         c.Flush();
       }},
      {"delete then add", [](QUOBCore& c) {
         // B gives back three records and NEW needs three (45 = 31 + 14 values), so a write can
         // fail while the freed records are being filled again.
         c.SelectSeries(4);
         c.DeleteSeries();
         AddStreamed(c, "NEW", Ramp(45, 7));
         c.Flush();
       }},
  };
  for (const Update& up : updates) {
    for (bool shortened : {true, false}) {
      // There is no upper limit: n rises until an update finishes before its nth write. The device
      // fails that write and those after it, so the core cannot count on a later write to repair
      // the damage.
      for (int n = 1;; ++n) {
        ResetDefaultQUOBCursor();
        ByteUnit u(base);
        u.device->fail_at = n;
        u.device->short_write = shortened;
        QUOBCore core;
        ASSERT_TRUE(core.CheckFormat(&u.unit));
        int error = ErrorOf([&] { up.run(core); });
        SCOPED_TRACE(std::string(up.what) + " failing write " + std::to_string(n));
        // Reads only what reached the device, through a new unit on which no write fails.
        auto after = ReadAll(u.device->bytes);
        // Every series that is still listed has its values whole; old series keep theirs.
        for (const auto& [name, values] : after) {
          if (name == "NEW") {
            EXPECT_EQ(values, Ramp(45, 7));
          } else if (name == "B" && values.size() == 33) {
            EXPECT_EQ(values, Ramp(33, -2));
          } else {
            bool found = false;
            // Name and values must match together, so a series holding another's data or a mix of
            // old and new is not accepted.
            for (const auto& old : before) found = found || (old.first == name && old.second == values);
            EXPECT_TRUE(found) << name;
          }
        }
        if (error == 0) break;  // this update needs fewer than n writes
        EXPECT_EQ(error, kErrorNativeWrite);
        // A second, unhindered try on the result still works and the series are complete.
        ResetDefaultQUOBCursor();
        // Starts from the bytes the failed update left, on a device that does not fail.
        ByteUnit again(u.device->bytes);
        QUOBCore retry;
        ASSERT_TRUE(retry.CheckFormat(&again.unit));
        AddStreamed(retry, "LATER", Ramp(2, 1));
        retry.Flush();
        auto final_state = ReadAll(again.device->bytes);
        ASSERT_FALSE(final_state.empty());
        EXPECT_EQ(final_state.back().first, "LATER");
        for (const auto& [name, values] : final_state) {
          // A and C may be absent, as some updates delete them, but when listed they must have
          // their original values. B is left out because one update replaces its values.
          if (name == "A" || name == "C") {
            for (const auto& old : before) {
              if (old.first == name) {
                EXPECT_EQ(values, old.second);
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace quob::datafiles
