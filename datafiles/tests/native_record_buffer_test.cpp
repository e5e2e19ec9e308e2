// Block input and output of the native data file: a new file written with its records held
// is byte for byte the file that appending to an existing one gives, reads see what is held,
// and an existing file sees its writes in the order that keeps it readable.
#include "datafiles/native_record_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "datafiles/native_file.h"
#include "datafiles/tests/native_byte_unit.h"

namespace quob::datafiles {
namespace {

using testing::ByteUnit;

// A byte device that logs where each write went.
class LoggingDevice : public testing::ByteDevice {
 public:
  std::vector<std::pair<std::int64_t, std::size_t>> log;  // offset and length of each write
  std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override {
    log.emplace_back(pos_, size * count);
    return ByteDevice::Write(buffer, size, count);
  }
};

std::vector<double> Values(int series, int n) {
  std::vector<double> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = series * 1000.0 + i * 0.25;
  return v;
}

void AddSeries(QUOBCore& core, int k, int n) {
  core.AddSeries(0);
  core.SetSeriesName(("S" + std::to_string(k)).c_str());
  runtime::ECalendar c;
  c.calendar_class = runtime::kPerYear;
  c.frequency = 12;
  c.start_year = 1960;
  core.SetCalendar(c);
  for (double x : Values(k, n)) core.AppendValue(x);
  core.FlushData();
  core.WriteDirectoryRecord();
}

std::vector<unsigned char> NewFile(int series, int values, int first = 0) {
  ResetDefaultQUOBCursor();
  ByteUnit u;
  QUOBCore core;
  core.InitHeader(kNativeVersion);
  core.AttachUnit(&u.unit, false);
  for (int k = first; k < first + series; ++k) AddSeries(core, k, values);
  core.Flush();
  core.AttachUnit(nullptr, false);
  return u.device->bytes;
}

// The series of a file appended one by one to an existing file of none.
std::vector<unsigned char> AppendedFile(int series, int values) {
  ByteUnit u(NewFile(0, 0));
  QUOBCore core;
  EXPECT_TRUE(core.CheckFormat(&u.unit));
  for (int k = 0; k < series; ++k) AddSeries(core, k, values);
  core.Flush();
  core.AttachUnit(nullptr, false);
  return u.device->bytes;
}

TEST(NativeRecordBuffer, NewFileHasTheBytesOfAppendingToAnExistingOne) {
  // Windows of 256 held records: series that end inside, on and across their edges.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {1, 1}, {3, 31}, {3, 32}, {40, 700}, {300, 5}, {2, 20000}};
  for (const auto& [series, values] : cases) {
    SCOPED_TRACE(std::to_string(series) + " x " + std::to_string(values));
    const std::vector<unsigned char> fresh = NewFile(series, values);
    EXPECT_EQ(fresh, AppendedFile(series, values));
    ByteUnit u(fresh);
    QUOBCore core;
    ASSERT_TRUE(core.CheckFormat(&u.unit));
    EXPECT_EQ(core.SeriesCount(), series);
    int k = 0;
    while (core.NextSeries()) {
      std::vector<double> v(static_cast<std::size_t>(core.ObservationCount()));
      core.ReadSeriesData(core.ObservationCount(), v.data());
      EXPECT_EQ(v, Values(k, values));
      ++k;
    }
    EXPECT_EQ(k, series);
  }
}

// While a new file is being written its held records read back as written, before and after
// the window moves on, and a link patched into a held record lands in it.
TEST(NativeRecordBuffer, ReadsSeeHeldRecords) {
  ResetDefaultQUOBCursor();
  ByteUnit u;
  QUOBCore core;
  core.InitHeader(kNativeVersion);
  core.AttachUnit(&u.unit, false);
  for (int k = 0; k < 30; ++k) {
    AddSeries(core, k, 100);
    core.SelectSeries(0);
    std::int32_t n = 0;
    for (core.ReleaseSeries(); core.NextSeries(); ++n) {
      char name[17];
      core.GetSeriesName(name);
      ASSERT_EQ(std::string(name), "S" + std::to_string(n));
      std::vector<double> v(static_cast<std::size_t>(core.ObservationCount()));
      core.ReadSeriesData(core.ObservationCount(), v.data());
      ASSERT_EQ(v, Values(n, 100));
    }
    ASSERT_EQ(n, k + 1);
  }
  core.SelectSeries(core.Header().first_series);
  core.NextSeries();
  core.DeleteSeries();  // patches links in held records and frees a chain
  core.Flush();
  core.AttachUnit(nullptr, false);
  ByteUnit back(u.device->bytes);
  QUOBCore reader;
  ASSERT_TRUE(reader.CheckFormat(&back.unit));
  EXPECT_EQ(reader.SeriesCount(), 29);
  std::vector<std::string> names;
  while (reader.NextSeries()) {
    char name[17];
    reader.GetSeriesName(name);
    names.emplace_back(name);
  }
  ASSERT_EQ(names.size(), 29u);
  EXPECT_EQ(names[0], "S0");
  EXPECT_EQ(names[1], "S2");
}

// Appending to an existing file: the new series' data go in one write, then its directory
// record, then the header, and only then the link from the series before it.
TEST(NativeRecordBuffer, ExistingFileSeesItsWritesInOrder) {
  const std::vector<unsigned char> base = NewFile(2, 10);
  ResetDefaultQUOBCursor();
  runtime::UNIT unit{"TESTQUO"};
  auto* device = new LoggingDevice();
  device->bytes = base;
  unit.SetDevice(device);
  QUOBCore core;
  ASSERT_TRUE(core.CheckFormat(&unit));
  const std::int32_t previous = core.Header().last_series;
  AddSeries(core, 9, 100);  // 4 data records
  core.Flush();
  const std::int32_t added = core.Header().last_series;
  const std::int64_t record = kRecordSize;
  ASSERT_EQ(device->log.size(), 4u);
  EXPECT_EQ(device->log[0], std::make_pair((added) * record, std::size_t{4 * 256}));
  EXPECT_EQ(device->log[1], std::make_pair((added - 1) * record, std::size_t{256}));
  EXPECT_EQ(device->log[2], std::make_pair(std::int64_t{0}, std::size_t{256}));
  EXPECT_EQ(device->log[3], std::make_pair((previous - 1) * record + 4, std::size_t{4}));
}

}  // namespace
}  // namespace quob::datafiles
