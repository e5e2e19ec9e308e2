// Value transfer between calendars: each mode on hand-computed cases, and monthly to quarterly
// sums and averages against pandas.
#include "datafiles/calendar_transfer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "datafiles/tests/calendar_cases.h"
#include "datafiles/tests/reader_test_support.h"
#include "runtime/calendar/day_number.h"
#include "runtime/missing_value.h"

namespace quob::datafiles {
namespace {

using runtime::ECalendar;
using testing::PerYear;

const double NA = runtime::MissingValue();

ECalendar DaysPer(int days, int year, int month, int day) {
  return testing::DayCalendar(runtime::kDaysPer, days, year, month, day);
}

ECalendar Panel(int periods_per_individual) {
  ECalendar c;
  c.panel_kind = runtime::kPanel;
  c.panel_record_length = periods_per_individual;
  return c;
}

// Target entries 1..n kept in a vector; entry 0 is never used.
class VectorEntries : public TransferEntries {
 public:
  explicit VectorEntries(std::int64_t n) : values(static_cast<std::size_t>(n) + 1, NA) {}
  bool HasEntry(std::int64_t n) override { return n >= 1 && n < static_cast<std::int64_t>(values.size()); }
  void StoreValue(std::int64_t n, double value) override {
    values[static_cast<std::size_t>(n)] = value;
    ++stores;
  }
  std::vector<double> values;
  int stores = 0;
};

// A target that has every entry, as the default target answers: counts how often it is asked.
class EndlessEntries : public TransferEntries {
 public:
  bool HasEntry(std::int64_t n) override {
    ++asked;
    return n >= 1;
  }
  void StoreValue(std::int64_t n, double value) override { stored[n] = value; }
  std::map<std::int64_t, double> stored;
  std::int64_t asked = 0;
};

// Drives the accumulation as the series driver does: each source value in turn, then the last entry.
std::vector<double> Transfer(const std::vector<double>& source_values, const ECalendar& source,
                             const ECalendar& target, std::int64_t target_entries, int mode,
                             std::int64_t selected = 1) {
  VectorEntries entries(target_entries);
  TransferSettings settings{mode, selected, &source, &target};
  TransferAccumulator r = NewTransferAccumulator();
  std::int64_t a = 1;
  for (std::size_t j = 0; j < source_values.size() && entries.HasEntry(a); ++j) {
    r.value = source_values[j];
    a = AccumulateValue(entries, settings, EntryPoint(source, static_cast<std::int64_t>(j) + 1), a, r);
  }
  if (entries.HasEntry(a)) StoreAccumulated(entries, settings, a, r);
  return {entries.values.begin() + 1, entries.values.end()};
}

void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    if (!runtime::IsValidValue(expected[i])) {
      EXPECT_FALSE(runtime::IsValidValue(actual[i])) << actual[i];
    } else {
      EXPECT_NEAR(actual[i], expected[i], 1e-9 * (1 + std::fabs(expected[i])));
    }
  }
}

TEST(CalendarTransfer, ComparesFrequencies) {
  struct Case {
    ECalendar a, b;
    int frequency, kinds;
  };
  const Case cases[] = {
      {PerYear(12, 1990, 1), PerYear(4, 1990, 1), 1, 0},
      {PerYear(4, 1990, 1), PerYear(12, 1990, 1), 9, 0},
      {PerYear(4, 1990, 1), PerYear(4, 1995, 3), 0, 0},
      {DaysPer(7, 1990, 1, 1), PerYear(12, 1990, 1), 1, 0},
      {ECalendar{}, PerYear(12, 1990, 1), -1, -1},
      {Panel(5), Panel(3), -2, -2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareCalendarFrequency(c.a, c.b), c.frequency);
    EXPECT_EQ(CompareCalendarKinds(c.a, c.b), c.kinds);
  }
  EXPECT_EQ(ChooseTransferMode(PerYear(12, 1990, 1), PerYear(4, 1990, 1), kCompactSum), kCompactSum);
  EXPECT_EQ(ChooseTransferMode(PerYear(4, 1990, 1), PerYear(12, 1990, 1), kCompactSum), kTransferExpand);
}

TEST(CalendarTransfer, CompactsMonthsIntoQuartersByEveryMethod) {
  const ECalendar months = PerYear(12, 1990, 1);
  const ECalendar quarters = PerYear(4, 1990, 1);
  const std::vector<double> v = {1, 2, 6, 4, 8, 3, 10, 11, 12};
  struct Case {
    int mode;
    std::int64_t selected;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {kCompactAverage, 1, {3, 5, 11}},
      {kCompactGeometric, 1, {std::cbrt(12.0), std::cbrt(96.0), std::cbrt(1320.0)}},
      {kCompactSum, 1, {9, 15, 33}},
      {kCompactMaximum, 1, {6, 8, 12}},
      {kCompactMinimum, 1, {1, 3, 10}},
      {kCompactFirst, 1, {1, 4, 10}},
      {kCompactLast, 1, {6, 3, 12}},
      {kCompactSelect, 2, {2, 8, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ExpectValues(Transfer(v, months, quarters, 3, c.mode, c.selected), c.expected);
  }
}

TEST(CalendarTransfer, MissingAndNonPositiveMonths) {
  const ECalendar months = PerYear(12, 1990, 1);
  const ECalendar quarters = PerYear(4, 1990, 1);
  const std::vector<double> v = {2, NA, 4, 1, -1, 1};
  ExpectValues(Transfer(v, months, quarters, 2, kCompactAverage), {3, 1.0 / 3});
  ExpectValues(Transfer(v, months, quarters, 2, kCompactGeometric), {std::sqrt(8.0), NA});
  // SELECT counts missing entries too: the second month of the first quarter is missing.
  ExpectValues(Transfer(v, months, quarters, 2, kCompactSelect, 2), {NA, -1});
}

TEST(CalendarTransfer, ExpansionCopiesTheQuarterIntoEachMonth) {
  ExpectValues(Transfer({5, 7}, PerYear(4, 1990, 1), PerYear(12, 1990, 1), 7, kTransferExpand),
               {5, 5, 5, 7, 7, 7, NA});
  // A quarterly source starting in the second quarter fills months from April on.
  ExpectValues(Transfer({5}, PerYear(4, 1990, 2), PerYear(12, 1990, 1), 6, kTransferExpand),
               {NA, NA, NA, 5, 5, 5});
}

TEST(CalendarTransfer, WeeksStraddlingMonthsAreSharedByTheirDays) {
  // A days-per-period entry is dated by its last day: the weeks ending Monday 1990:1:29
  // (23-29 January) and 1990:2:5 (30 January to 5 February: 2 days in January, 5 in February).
  const ECalendar weeks = DaysPer(7, 1990, 1, 29);
  const ECalendar months = PerYear(12, 1990, 1);
  ExpectValues(Transfer({7, 14}, weeks, months, 2, kCompactSum), {7 + 14 * 2.0 / 7, 14 * 5.0 / 7});
  ExpectValues(Transfer({7, 14}, weeks, months, 2, kCompactAverage),
               {(7 + 14 * 2.0 / 7) / (1 + 2.0 / 7), 14});
}

TEST(CalendarTransfer, UndatedSourceCopiesValueKToEntryK) {
  const ECalendar undated;
  const ECalendar months = PerYear(12, 1990, 1);
  ExpectValues(Transfer({1, NA, 3}, undated, months, 4, kTransferNoDates), {1, NA, 3, NA});
}

TEST(CalendarTransfer, PanelsWithoutDatesMatchIndividuals) {
  // Source: 2 individuals of 2 entries; target: 3 individuals of 3 entries.
  const ECalendar source = Panel(2);
  const ECalendar target = Panel(3);
  ExpectValues(Transfer({1, 2, 3, 4}, source, target, 9, kTransferPanelsNoDates),
               {1, 2, NA, 3, 4, NA, NA, NA, NA});
  // Three values of individual 1 in a target of 2 per individual: the third is dropped, and
  // individual 2 still starts at its first entry.
  const ECalendar long_source = Panel(3);
  ExpectValues(Transfer({1, 2, 3, 4, 5, 6}, long_source, Panel(2), 4, kTransferPanelsNoDates),
               {1, 2, 4, 5});
}

// A value dated far after the target's first entry lands at its entry in a few steps, also when
// the target answers that every entry exists.
TEST(CalendarTransfer, FarApartDatesAreReachedWithoutWalkingEveryEntry) {
  struct Case {
    const char* what;
    ECalendar source, target;
    int mode;
    std::int64_t first, last;  // target entries that receive the value
  };
  const Case cases[] = {
      // (9000 - 1800) * 12 + 1
      {"months", PerYear(12, 9000, 1), PerYear(12, 1800, 1), kTransferSameFrequency, 86401, 86401},
      // date(9000,1,1).toordinal() - date(1800,1,1).toordinal() + 1 (Python)
      {"days", DaysPer(1, 9000, 1, 1), DaysPer(1, 1800, 1, 1), kTransferSameFrequency, 2629747, 2629747},
      // the second quarter of 9000: months 4 to 6 of that year
      {"quarter into months", PerYear(4, 9000, 2), PerYear(12, 1800, 1), kTransferExpand, 86404, 86406},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EndlessEntries entries;
    TransferSettings settings{c.mode, 1, &c.source, &c.target};
    TransferAccumulator r = NewTransferAccumulator();
    r.value = 42;
    std::int64_t a = AccumulateValue(entries, settings, EntryPoint(c.source, 1), 1, r);
    StoreAccumulated(entries, settings, a, r);
    EXPECT_LT(entries.asked, 20);
    for (std::int64_t n = c.first; n <= c.last; ++n) EXPECT_EQ(entries.stored[n], 42) << n;
  }
}

// A target with a range of its own still gets the missing value in each entry the source passes over.
TEST(CalendarTransfer, PassedOverEntriesOfABoundedTargetAreStoredMissing) {
  class RangedEntries : public VectorEntries {
   public:
    using VectorEntries::VectorEntries;
    bool RangeKnown() override { return true; }
  };
  RangedEntries entries(16);
  for (double& v : entries.values) v = 7;  // old values that the read must replace
  const ECalendar months = PerYear(12, 1990, 1);
  const ECalendar source = PerYear(12, 1991, 1);  // entry 13 of the target
  TransferSettings settings{kTransferSameFrequency, 1, &source, &months};
  TransferAccumulator r = NewTransferAccumulator();
  r.value = 5;
  const std::int64_t a = AccumulateValue(entries, settings, EntryPoint(source, 1), 1, r);
  StoreAccumulated(entries, settings, a, r);
  for (int n = 1; n <= 12; ++n) EXPECT_FALSE(runtime::IsValidValue(entries.values[static_cast<std::size_t>(n)])) << n;
  EXPECT_EQ(entries.values[13], 5);
  EXPECT_EQ(entries.values[14], 7);
}

// A panel source cannot be related to a target that is not a panel: error 1838, not an endless walk.
TEST(CalendarTransfer, PanelIntoNonPanelIsError1838) {
  ECalendar panel = PerYear(12, 1990, 1);
  panel.panel_kind = runtime::kPanel;
  panel.panel_record_length = 3;
  const ECalendar months = PerYear(12, 1990, 1);
  EndlessEntries entries;
  TransferSettings settings{kTransferSameFrequency, 1, &panel, &months};
  TransferAccumulator r = NewTransferAccumulator();
  r.value = 1;
  EXPECT_EQ(testing::ErrorOf([&] { AccumulateValue(entries, settings, EntryPoint(panel, 4), 1, r); }), 1838);
  EXPECT_LT(entries.asked, 20);
}

TEST(CalendarTransfer, DescribesTheChoice) {
  char line[200];
  DescribeTransfer(line, sizeof line, kCompactSelect, 2, PerYear(12, 1990, 1), PerYear(4, 1990, 1));
  EXPECT_EQ(std::string(line), "Select entry 2 from Monthly 1990:01 to Quarterly 1990:01\n");
}

TEST(CalendarTransfer, MonthlyToQuarterlyMatchesPandas) {
  std::ifstream in(QUOB_SOURCE_DIR "/datafiles/tests/fixtures/monthly_to_quarterly.csv");
  ASSERT_TRUE(in.good());
  std::string line;
  std::vector<double> months, sums, means;
  int section = 0;
  while (std::getline(in, line)) {
    if (line[0] == '#') {
      ++section;
      continue;
    }
    if (section == 1) {
      months.push_back(line == "NA" ? NA : std::stod(line));
    } else {
      const std::size_t comma = line.find(',');
      sums.push_back(std::stod(line.substr(0, comma)));
      means.push_back(std::stod(line.substr(comma + 1)));
    }
  }
  ASSERT_EQ(months.size(), 36u);
  ASSERT_EQ(sums.size(), 12u);
  const ECalendar m = PerYear(12, 1990, 1);
  const ECalendar q = PerYear(4, 1990, 1);
  ExpectValues(Transfer(months, m, q, 12, kCompactSum), sums);
  ExpectValues(Transfer(months, m, q, 12, kCompactAverage), means);
}

}  // namespace
}  // namespace quob::datafiles
