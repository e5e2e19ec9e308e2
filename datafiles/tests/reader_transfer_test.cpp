// A reader moving values into the target's calendar: a monthly CSV compacted to quarters
// through EDataTarget::Accumulate, checked against pandas.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "datafiles/reader_factory.h"
#include "datafiles/tests/reader_test_support.h"
#include "runtime/missing_value.h"

namespace quob::datafiles {
namespace {

// A target whose working calendar the reader must fill (as DATA's does): it keeps it.
class QuarterlyTarget : public testing::RecordingTarget {
 public:
  bool AcceptCalendar() override { return true; }
};

// The fixture made by make_monthly_to_quarterly.py: 36 months, then 12 quarters "sum,mean".
struct MonthsAndQuarters {
  // Kept as text so that the CSV repeats the fixture's digits unchanged; only the expected results
  // are parsed.
  std::vector<std::string> months;
  std::vector<double> sums, means;
};

// Each line starting with '#' opens the next section. Section 1 holds the months, and a line in
// any other section is split at its comma into a sum and a mean, so the two vectors stay equally
// long.
MonthsAndQuarters LoadFixture() {
  std::istringstream in(testing::ReadFixture("monthly_to_quarterly.csv"));
  MonthsAndQuarters f;
  std::string line;
  int section = 0;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] == '#') {
      ++section;
      continue;
    }
    if (section == 1) {
      f.months.push_back(line);
    } else {
      const std::size_t comma = line.find(',');
      f.sums.push_back(std::stod(line.substr(0, comma)));
      f.means.push_back(std::stod(line.substr(comma + 1)));
    }
  }
  return f;
}

TEST(ReaderTransfer, MonthlyCsvCompactedToQuarterlySumsAndMeans) {
  const MonthsAndQuarters f = LoadFixture();
  ASSERT_EQ(f.months.size(), 36u);
  ASSERT_EQ(f.sums.size(), 12u);
  std::string csv = "DATE,X\n";
  for (std::size_t i = 0; i < f.months.size(); ++i) {
    char date[16];
    // Index 13 gives 1991:02.
    std::snprintf(date, sizeof date, "%d:%02d", 1990 + static_cast<int>(i / 12), static_cast<int>(i % 12) + 1);
    csv += std::string(date) + "," + f.months[i] + "\n";
  }
  struct Case {
    int method;
    // Refers to a vector inside f, which outlives the cases.
    const std::vector<double>& expected;
  };
  const Case cases[] = {{kCompactSum, f.sums}, {kCompactAverage, f.means}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    testing::BytesUnit unit(csv);
    std::unique_ptr<EBaseRead> reader(CreateDataReader(122));
    reader->SetUnit(&unit.unit);
    // A reference into the reader's own options, so the assignments below set the calendar ReadAll
    // compacts to; they must come before that call.
    runtime::ECalendar& quarters = reader->options.target_calendar;
    quarters.calendar_class = runtime::kPerYear;
    quarters.frequency = 4;
    quarters.start_number = 0;
    quarters.start_year = 1990;
    quarters.start_period = 1;
    reader->options.compaction = c.method;
    // A new target for each method, since stored values would otherwise carry over from the sum to
    // the average.
    QuarterlyTarget target;
    reader->ReadAll(target);
    EXPECT_EQ(reader->options.transfer_mode, c.method);
    for (std::size_t q = 0; q < c.expected.size(); ++q) {
      // Entries count from 1 while q counts from 0: q = 0 is entry 1, 1990:1, made from January to
      // March 1990.
      EXPECT_NEAR(target.At("X", static_cast<std::int64_t>(q) + 1), c.expected[q], 1e-8) << q;
    }
    // 36 months fill 12 quarters, so nothing may be stored for entry 13, and At answers missing
    // for it.
    EXPECT_FALSE(runtime::IsValidValue(target.At("X", 13)));
  }
}

}  // namespace
}  // namespace quob::datafiles
