// The default-range helper: SMPL defaults, the default length, per-instruction rules,
// exclusions, fitting to series and the range checks.
#include "instructions/transform/default_range.h"
#include "instructions/transform/series/smpl_instruction.h"
#include "instructions/transform/tests/transform_test_util.h"

namespace quob::transform::testing {
namespace {

using language::GetSampleState;

// Exercises the range helper by setting the sample state, requesting a range and comparing the
// ends, the defaulted flags and the state left behind. The tests go from filling in omitted ends,
// through exclusions and error codes, to trimming a range to the data of one or two series. The
// sample state is shared by these calls, so a test resets it wherever an earlier request could
// affect the next.
class DefaultRangeTest : public TransformTest {};

TEST_F(DefaultRangeTest, OmittedEndsByRule) {
  struct Case {
    const char* what;
    std::int64_t smpl_start, smpl_end, length, complex_length;  // the state before
    std::int64_t start, end;                                    // the request
    RangeRules rules;
    std::int64_t want_start, want_end, want_length;
  };
  // With SMPL switched off, the SMPL range 5 to 9 is ignored and the default length 20 decides:
  // the range is 1 to 20.
  const RangeRules no_smpl{false, false, false, true};
  const RangeRules complex{false, true, true, true};
  const Case cases[] = {
      {"nothing set, explicit end fixes the length", kNotGiven, kNotGiven, kNotGiven, 0, kNotGiven, 12, kSmplRules,
       1, 12, 12},
      {"SMPL start and end", 5, 9, 20, 0, kNotGiven, kNotGiven, kSmplRules, 5, 9, 20},
      {"SMPL start, default length", 5, kNotGiven, 20, 0, kNotGiven, kNotGiven, kSmplRules, 5, 20, 20},
      {"given ends win", 5, 9, 20, 0, 2, 30, kSmplRules, 2, 30, 20},
      {"rules without SMPL", 5, 9, 20, 0, kNotGiven, kNotGiven, no_smpl, 1, 20, 20},
      {"complex length", 5, 9, kNotGiven, 16, kNotGiven, kNotGiven, complex, 1, 16, 16},
  };
  for (const Case& c : cases) {
    // A request can fix the default length, as the first case does with 12, so each case must
    // start from a fresh state.
    language::ResetSampleState();
    GetSampleState().smpl_start = c.smpl_start;
    GetSampleState().smpl_end = c.smpl_end;
    GetSampleState().default_length = c.length;
    DefaultComplexLength() = c.complex_length;
    const language::ESample s = DefaultRange(c.start, c.end, c.rules);
    EXPECT_EQ(s.start, c.want_start) << c.what;
    EXPECT_EQ(s.end, c.want_end) << c.what;
    EXPECT_EQ(s.start_defaulted, c.start == kNotGiven) << c.what;
    EXPECT_EQ(s.end_defaulted, c.end == kNotGiven) << c.what;
    EXPECT_EQ(GetSampleState().default_length, c.want_length) << c.what;
  }
  // Fixing the length with the reset rule also resets SMPL to 1 .. end.
  EXPECT_EQ(GetSampleState().smpl_start, 1);
  // These values come from the last case, whose complex length is 16; a case added after it would
  // change them.
  EXPECT_EQ(GetSampleState().smpl_end, 16);
  // Without this reset the length of 16 would supply the omitted end and no error would arise.
  language::ResetSampleState();
  EXPECT_EQ(ErrorOf([] { DefaultRange(1, kNotGiven); }), 513);
}

TEST_F(DefaultRangeTest, ExclusionsAndChecks) {
  Series("D", {1, 0, 0, 1, 1, 0});
  SetSmpl(kNotGiven, 6, &Formula("D"));
  const language::ESample s = DefaultRange(kNotGiven, kNotGiven);
  // D is nonzero at entries 1, 4 and 5 of the range 1 to 6.
  EXPECT_EQ(language::ESample::Count(s), 3);
  EXPECT_FALSE(s.Included(2));
  EXPECT_FALSE(s.Included(6));
  const language::ESample plain = DefaultRange(kNotGiven, kNotGiven, RangeRules{true, false, false, false});
  // The formula is still in force, but under these rules the range comes back without exclusions.
  EXPECT_EQ(plain.mask, nullptr);
  struct Case {
    const char* what;
    std::int64_t start, end;
    bool end_defaulted;
    int error;
  };
  // An inverted range is error 511 when its end was given and 510 when it was defaulted. Entries 2
  // and 3 are both zero in D, so that range has nothing left and counts as empty.
  const Case cases[] = {{"fine", 1, 4, false, 0},      {"empty", kEmpty, kEmpty, false, 510},
                        {"inverted, given", 5, 2, false, 511}, {"inverted, defaulted", 5, 2, true, 510},
                        {"only excluded entries", 2, 3, false, 510}};
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf([&] {
                language::ESample r = DefaultRange(c.start, c.end);
                // DefaultRange marks a given end as not defaulted, so the flag is overwritten to
                // reach the other branch of the check.
                r.end_defaulted = c.end_defaulted;
                CheckRange(r);
              }),
              c.error)
        << c.what;
  }
}

TEST_F(DefaultRangeTest, FittingToSeries) {
  language::SERIES* x = Series("X", {kNA, 2, 3, kNA, 5, kNA}, 3);  // stored 3..8, values at 4..7
  const language::ESample s = FitRangeToSeries(kNotGiven, kNotGiven, x);
  // Only missing values at the two ends are trimmed; the one at entry 6 stays inside the range.
  EXPECT_EQ(s.start, 4);
  EXPECT_EQ(s.end, 7);
  const language::ESample half = FitRangeToSeries(kNotGiven, 6, x);
  EXPECT_EQ(half.start, 4);
  // A given end is kept as it is, although entry 6 is missing.
  EXPECT_EQ(half.end, 6);
  EXPECT_TRUE(half.start_defaulted);
  EXPECT_FALSE(half.end_defaulted);
  EXPECT_EQ(FitRangeToSeries(kNotGiven, kNotGiven, Series("NONE")).start, kEmpty);
  language::SERIES* y = Series("Y", {1, 1, 1}, 6);
  const language::ESample both = FitRangeToSeries(kNotGiven, kNotGiven, x, y);
  // The result is the overlap: X has values over 4 to 7 and Y over 6 to 8, which leaves 6 to 7.
  EXPECT_EQ(both.start, 6);
  EXPECT_EQ(both.end, 7);
  EXPECT_EQ(ErrorOf([] { FitRangeToSeries(kNotGiven, 4, nullptr); }), 506);
}

}  // namespace
}  // namespace quob::transform::testing
