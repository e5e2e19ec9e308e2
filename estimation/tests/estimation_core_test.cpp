// Series moments, value groups, the results record's counts and saved regressions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "estimation/panel/panel_grouping.h"
#include "estimation/least_squares/regression_results.h"
#include "estimation/least_squares/series_moments.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

// Checks series moments, value grouping, panel iteration and the life of a regression record
// against small cases worked by hand. Samples come from Range, whose bounds are inclusive, and the
// data vectors carry an unused element 0 because entries count from 1. The last test works on the
// shared last-regression state.
ESample Range(std::int64_t a, std::int64_t b) {
  ESample s;
  s.start = a;
  s.end = b;
  return s;
}

// Covers a missing entry, uncentred moments, weights that sum to zero and a series with no data.
TEST(SeriesMoments, CentredAndRawMomentsAgainstClosedForms) {
  const double na = runtime::MissingValue();
  const std::vector<double> v = {0, 1, 2, na, 4, 5};  // entry-indexed; mean of 1,2,4,5 = 3
  const ESample s = Range(1, 5);
  double out[5];
  EXPECT_EQ(SeriesMoments(v.data(), s, 4, true, out), 4);
  EXPECT_DOUBLE_EQ(out[0], 4.0);
  EXPECT_DOUBLE_EQ(out[1], 3.0);
  EXPECT_DOUBLE_EQ(out[2], 2.5);   // (4+1+1+4)/4
  EXPECT_DOUBLE_EQ(out[3], 0.0);
  // The fourth moment is neither divided by the squared variance nor reduced by 3; the ratio would
  // be 8.5 / 6.25 = 1.36.
  EXPECT_DOUBLE_EQ(out[4], 8.5);   // (16+1+1+16)/4
  SeriesMoments(v.data(), s, 2, false, out);
  EXPECT_DOUBLE_EQ(out[2], 11.5);  // mean of squares, not the variance
  const std::vector<double> w = {0, 1, -1, 0, 0, 0};
  ESample ws = Range(1, 2);
  // The weights 1 and -1 sum to 0, so no mean can be formed, and out[1] is 1 * 1 - 1 * 2 = -1.
  ws.weight = w.data();
  EXPECT_EQ(SeriesMoments(v.data(), ws, 3, true, out), 2);
  EXPECT_DOUBLE_EQ(out[0], 0.0);
  EXPECT_DOUBLE_EQ(out[1], -1.0);  // undivided weighted sum
  EXPECT_DOUBLE_EQ(out[2], 0.0);
  const std::vector<double> all_missing = {0, na, na};
  EXPECT_EQ(SeriesMoments(all_missing.data(), Range(1, 2), 2, true, out), 0);
  EXPECT_EQ(out[0] + out[1] + out[2], 0.0);
}

// Value 1 stands at entries 2 and 4, so its group must come first, with count 2 and those two
// entries as its ends.
TEST(ValueGroups, SortedGroupsWithCountsAndEntries) {
  const std::vector<double> v = {0, 3, 1, 2, 1};
  const std::vector<ValueGroup> g = GroupByValue(v.data(), Range(1, 4));
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].value, 1.0);
  EXPECT_EQ(g[0].count, 2);
  EXPECT_EQ(g[0].first, 2);
  EXPECT_EQ(g[0].last, 4);
  EXPECT_EQ(g[1].count, 1);
  EXPECT_EQ(g[2].value, 3.0);
  GROUPSEARCH counter = GROUPSEARCH::Create();
  std::vector<std::int64_t> seen;
  for (double x : {5.0, 5.0, 7.0, 5.0, runtime::MissingValue()}) seen.push_back(counter.FindValue(x));
  // FindValue returns how often the value has been seen so far, not a group number: the third 5
  // gives 3, and a missing value gives 0.
  EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2, 1, 3, 0}));
}

TEST(PanelGroupings, IndividualIterationStopsAtTheSampleEnd) {
  STDINDIVGROUPING g(4, 10);
  // Ten entries in blocks of 4 make 3 groups, the last one incomplete; group 2, counted from 0,
  // starts at entry 9.
  EXPECT_EQ(g.groups, 3);
  std::vector<std::int64_t> entries;
  for (std::int64_t e = g.FirstEntry(2); e != kGroupEnd && e <= 10; e = g.NextEntry(e)) entries.push_back(e);
  EXPECT_EQ(entries, (std::vector<std::int64_t>{9, 10}));
  STDDUMMYGROUPING none;
  EXPECT_EQ(none.FirstEntry(0), kGroupEnd);
}

TEST(RegressionResults, InitCountsAndSkippedEntriesWithoutAReport) {
  RegressionResults r;
  // A stale count shows that Init really clears the record.
  r.regressor_count = 99;
  RegressionResults::Init(r);
  EXPECT_EQ(r.sample.start, -32766);
  EXPECT_EQ(r.regressor_count, 0);
  EXPECT_EQ(r.covariance_switch, 0);
  r.sample.start = 1;
  r.sample.end = 10;
  std::int16_t mask[10] = {1, 1, 0, 1, 1, 1, 0, 1, 1, 1};
  r.sample.mask = mask;
  r.sample.mask_origin = 1;
  r.regressor_count = 2;
  r.observations_suppressed = true;  // PRINT off: the skipped count is still computed
  RegressionResults::CountObservations(r);
  EXPECT_EQ(r.Observations(), 8);
  EXPECT_EQ(r.Skipped(), 2);
  // 10 entries less 2 masked leave 8 observations, and 2 regressors leave 6 degrees of freedom.
  EXPECT_EQ(r.DegreesOfFreedom(), 6);
}

TEST(RegressionResults, RecordOwnsCopiesOfItsSampleArrays) {
  RegressionResults r;
  RegressionResults::Init(r);
  r.sample.start = 1;
  r.sample.end = 3;
  std::vector<double> weight = {0, 1, 2, 3};
  std::vector<std::int64_t> map = {0, 3, 2, 1};
  r.sample.weight = weight.data();
  r.sample.entry_map = map.data();
  RegressionResults::TakeSampleArrays(r, 3);
  // Overwriting the caller's arrays after the call would show through if the record still pointed
  // at them.
  weight.assign(4, -9.0);
  map.assign(4, 99);
  EXPECT_EQ(r.sample.weight[2], 2.0);
  EXPECT_EQ(r.sample.Mapped(1), 3);
}

TEST(SavedRegressions, LoadRestoresTheSavedRecordAndRefusesForeignVectors) {
  ResetLastRegression();
  RegressionResults r;
  RegressionResults::Init(r);
  r.sample.start = 3;
  r.sample.end = 7;
  r.rss = 12.5;
  RegressionResults::SaveAsLast(r);
  std::int64_t words[kSavedRegressionWords];
  SaveRegressionCopy(words);
  r.sample.start = 1;
  r.rss = 1.0;
  // The second save replaces the last regression, so the 3 and 12.5 found after loading can only
  // come from the copy.
  RegressionResults::SaveAsLast(r);
  LoadRegressionCopy(words, kSavedRegressionWords, 1);
  EXPECT_EQ(LastRegressionRecord().sample.start, 3);
  EXPECT_EQ(LastRegressionRecord().rss, 12.5);
  std::int64_t forged[kSavedRegressionWords] = {};
  // Copying just one genuine word must not be enough for a vector to be accepted.
  forged[1] = words[1];
  EXPECT_THROW(LoadRegressionCopy(forged, kSavedRegressionWords, 1), int);
  EXPECT_THROW(LoadRegressionCopy(words, 86, 1), int);
  // Clears the shared record again so that later tests do not inherit it.
  ResetLastRegression();
}

}  // namespace
}  // namespace quob::estimation
