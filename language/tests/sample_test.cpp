// Samples: defaults, checks, fitting to series, masks and the exclusion-list form.
#include "language/sample.h"

#include <gtest/gtest.h>

#include "language/language_hooks.h"
#include "language/language_reset.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/tests/test_support.h"
#include "language/working_calendar.h"
#include "runtime/missing_value.h"

namespace quob::language {
namespace {

using testing::ErrorNumberOf;

// Checks how a sample gets its bounds and which entries it leaves out. The ESample functions
// change the sample in place, and the tests read the outcome from its bounds, Included and Count.
// Entries drop out through missing series values, a formula or an exclusion list. Default lengths,
// the global list and the current entry are shared state, which is why setup resets it before each
// test.
class SampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLanguageHooks();
    ResetLanguageState();
  }
  void TearDown() override { ResetLanguageHooks(); }
  static ESample Range(std::int64_t start, std::int64_t end) {
    ESample s;
    s.start = start;
    s.end = end;
    return s;
  }
};

TEST_F(SampleTest, NormalizeAndCheck) {
  ESample s;
  EXPECT_EQ(ErrorNumberOf([&] { ESample::Normalize(s); }), 513);
  SERIES* x = SERIES::Create(-1);
  // Written data supplies the default range: an empty sample that failed a moment ago now becomes
  // 1 to 100.
  SERIES::BeginWrite(x, {1, 100});
  s = ESample{};
  ESample::Normalize(s);
  EXPECT_EQ(s.start, 1);
  EXPECT_EQ(s.end, 100);
  ResetSampleState();
  ESample backwards = Range(10, 5);
  EXPECT_EQ(ErrorNumberOf([&] { ESample::Check(backwards); }), 511);
  GetSampleState().default_length = 5;
  // The start of 10 lies past the default length of 5. This gets its own error, 510, apart from
  // the 511 for bounds that were both given backwards.
  ESample defaulted_end = Range(10, -32766);
  EXPECT_EQ(ErrorNumberOf([&] { ESample::Check(defaulted_end); }), 510);
}

TEST_F(SampleTest, FitToSeriesTrimsMissingEndsAndFollowsTheLag) {
  SERIES* x = SERIES::Create(-1);
  SERIES::Reserve(x, {1, 10}, "Writing");
  // Storage covers 1 to 10 but only 3 to 8 get values, so entries 1, 2, 9 and 10 are the missing
  // ends.
  for (int i = 3; i <= 8; ++i) *static_cast<double*>(SERIES::EntryAddress(x, i)) = i;
  ESample s;
  s.pending = true;
  ESample::FitToSeries(s, x, 0);
  EXPECT_EQ(s.start, 3);
  EXPECT_EQ(s.end, 8);
  ESample lagged;
  lagged.pending = true;
  // At lag 1, entry t reads the series at t - 1, so the usable range 3 to 8 moves to 4 to 9.
  ESample::FitToSeries(lagged, x, 1);
  EXPECT_EQ(lagged.start, 4);
  EXPECT_EQ(lagged.end, 9);
  ESample none;
  none.pending = true;
  ESample::FitToSeries(none, SERIES::Create(-1), 0);
  EXPECT_EQ(none.start, -32765);
  EXPECT_EQ(ErrorNumberOf([&] { ESample::FitToSeries(none, nullptr, 0); }), 506);
}

TEST_F(SampleTest, ExclusionListRoundTrip) {
  ESample s = Range(1, 15);
  ESample::AllocateMask(s);
  for (int i : {3, 7, 8, 9, 12}) s.Exclude(i);
  const auto list = ESample::ToExclusionList(s);
  // A single entry stands for itself, a run is its first entry and its negated last one (7, 8, 9
  // become 7, -9), and 0 closes the list.
  EXPECT_EQ(list, (std::vector<std::int64_t>{3, 7, -9, 12, 0}));
  ESample back = Range(1, 15);
  // The list goes in as a bare pointer, so the closing 0 is what ends the reading.
  ESample::FromExclusionList(back, list.data());
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(back.Included(i), s.Included(i)) << i;
  EXPECT_EQ(ESample::Count(back), 10);
  EXPECT_TRUE(ESample::IsMasked(back));
  // Runs at the ends and a pair of entries.
  ESample ends = Range(1, 10);
  ESample::AllocateMask(ends);
  for (int i : {1, 2, 5, 6, 9, 10}) ends.Exclude(i);
  EXPECT_EQ(ESample::ToExclusionList(ends), (std::vector<std::int64_t>{1, -2, 5, -6, 9, -10, 0}));
  // Without exclusions the list is empty and lacks even the closing 0.
  EXPECT_TRUE(ESample::ToExclusionList(Range(1, 10)).empty());
  ESample clipped = Range(4, 8);  // a list read over a narrower range
  ESample::FromExclusionList(clipped, list.data());
  EXPECT_EQ(ESample::Count(clipped), 3);  // 4, 5 and 6 stay; 7 and 8 are excluded
}

TEST_F(SampleTest, TrimExcludedDropsAMaskThatExcludesNothing) {
  ESample s = Range(1, 10);
  s.start_defaulted = s.end_defaulted = true;
  ESample::AllocateMask(s);
  for (int i : {1, 2, 10}) s.Exclude(i);
  // The excluded ends 1, 2 and 10 are cut off by moving the bounds, which leaves nothing for the
  // mask to mark.
  ESample::TrimExcluded(s, true);
  EXPECT_EQ(s.start, 3);
  EXPECT_EQ(s.end, 9);
  EXPECT_EQ(s.mask, nullptr);
  EXPECT_EQ(ErrorNumberOf([] { ESample bad = Range(5, 4); ESample::AllocateMask(bad); }), 511);
}

// Reads the current entry from the interpreter cells, so the evaluating code must set it for each
// entry. The values cover missing, zero, positive and negative.
class ValueAtT : public EntryFormula {
 public:
  bool Evaluate(double* value) const override {
    const std::int64_t t = GetInterpreterCells().current_entry;
    *value = t == 2 ? runtime::MissingValue() : t == 3 ? 0.0 : t == 4 ? 0.5 : -1.0;
    return true;
  }
};

TEST_F(SampleTest, SmplFormulaMasksMissingAndZero) {
  ESample s = Range(1, 5);
  // A value outside the range shows whether the evaluation puts the current entry back afterwards.
  GetInterpreterCells().current_entry = 77;
  ValueAtT formula;
  ESample::ApplySmpl(s, &formula);
  EXPECT_TRUE(s.Included(1));
  EXPECT_FALSE(s.Included(2));
  EXPECT_FALSE(s.Included(3));
  EXPECT_TRUE(s.Included(4));
  EXPECT_EQ(GetInterpreterCells().current_entry, 77);
  ESample positive = Range(1, 5);
  // With 3 as the last argument the negative entries 1 and 5 drop out too, whereas ApplySmpl keeps
  // them.
  double* values = ESample::EvaluateSeries(positive, &formula, 3);
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(values[3], 0.5);
  EXPECT_EQ(ESample::Count(positive), 1);  // only entry 4 is positive
  // With no formula given, the global list applies and takes out entry 2.
  GetSampleState().exclusion_list = {2, 0};
  ESample global = Range(1, 5);
  ESample::ApplySmpl(global, nullptr);
  EXPECT_EQ(ESample::Count(global), 4);
}

TEST_F(SampleTest, DropMissingUnderAPanel) {
  SERIES* x = SERIES::Create(-1);
  SERIES::BeginWrite(x, {1, 10});
  for (int i = 1; i <= 10; ++i) *static_cast<double*>(SERIES::EntryAddress(x, i)) = i;
  WorkingCalendar().panel_kind = runtime::kPanel;
  WorkingCalendar().panel_record_length = 5;
  ESample s = Range(1, 10);
  // Records are 5 long, so the lag of entry 6 is entry 5 of another individual. Entry 6 is dropped
  // although the series has a value there.
  ESample::DropMissing(s, x, 1);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(s.Included(i), i != 1 && i != 6) << i;
}

}  // namespace
}  // namespace quob::language
