// SET, CSET and SMPL: recursions, masks, default ranges, the panel rule and their errors.
#include "instructions/transform/series/set_instructions.h"
#include "instructions/transform/series/smpl_instruction.h"
#include "instructions/transform/tests/transform_test_util.h"
#include "interpreter/machine/expression_machine.h"
#include "language/reserved_variables.h"
#include "language/series_tables.h"
#include "language/working_calendar.h"

namespace quob::transform::testing {
namespace {

using language::GetSampleState;

// Runs SetSeries, SetComplexSeries and SetSmpl on small series whose results can be worked out by
// hand, and checks both the stored entries and the shared state they leave behind. A call may take
// its formula compiled from text or as a C++ lambda over the entry number. Ranges that are left
// out are filled from the sample state, which SetSmpl and earlier SET calls change, so the order
// of calls within a test is part of what it checks. Failures are compared by error number through
// ErrorOf, where 0 means that the call succeeded.
class SetTest : public TransformTest {};

TEST_F(SetTest, RecursionSeesValuesJustComputed) {
  // y(t) = 0.5 y(t-1) + 1 from y(1) = 0 has the closed form 2 (1 - 0.5^(t-1)).
  const language::SERIES* x = Series("X", std::vector<double>(20, 1.0));
  // Y starts without any values, so each lag that the formula reads has to come from an entry
  // stored earlier in the same call.
  language::SERIES* y = Series("Y");
  SetOptions options;
  // The first entry takes its value from this formula and not from the recursion, because Y{1} at
  // entry 1 would need an entry 0.
  options.first = &Formula("0.0");
  SetSeries(y, 1, 20, &Formula("0.5*Y{1}+X"), options);
  // The same recursion written in C++ gives the same series.
  language::SERIES* c = Series("C");
  // The lambda reads c while c is being filled, so the value of entry t - 1 must be in the series
  // itself before entry t is evaluated.
  SetSeries(c, 1, 20, Lambda([&](std::int64_t t) { return 0.5 * c->Value(t - 1) + x->Value(t); }), options);
  EXPECT_EQ(Values(c, 1, 20), Values(y, 1, 20));
  // At t = 2 the recursion gives 0.5 * 0 + 1 = 1 and the closed form 2 * (1 - 0.5) = 1; at t = 3
  // both give 1.5.
  for (std::int64_t t = 1; t <= 20; ++t) EXPECT_DOUBLE_EQ(y->Value(t), 2.0 * (1.0 - std::pow(0.5, t - 1))) << t;
  EXPECT_EQ(y->DefinedFirst(), 1);
  EXPECT_EQ(y->DefinedLast(), 20);
}

TEST_F(SetTest, ScratchBufferUsesOldValues) {
  language::SERIES* y = Series("Y", {10, 20, 30, 40, 50});
  SetOptions options;
  options.first = &Formula("1.0");
  SetSeries(y, 1, 5, &Formula("2*Y{1}"), options);
  // Each entry doubles the new value before it, so the old contents 10 to 50 have no effect on the
  // result.
  EXPECT_EQ(Values(y, 1, 5), (std::vector<double>{1, 2, 4, 8, 16}));
  language::SERIES* z = Series("Z", {10, 20, 30, 40, 50});
  // The options are reused, so the first-entry formula still applies and only the buffering
  // differs from the run on Y.
  options.scratch = true;
  SetSeries(z, 1, 5, &Formula("2*Z{1}"), options);
  // Entry 2 is twice the old entry 1, 2 * 10 = 20, although entry 1 has become 1 by then. Entry 5
  // is 2 * 40 = 80 in the same way.
  EXPECT_EQ(Values(z, 1, 5), (std::vector<double>{1, 20, 40, 60, 80}));
}

TEST_F(SetTest, SampleFormulaLeavesExcludedEntriesAlone) {
  Series("D", {1, 0, kNA, 1, 0, 1});
  // Y has three entries while the range runs to 6, so entries 1 to 3 show what exclusion does to
  // old values and entries 4 to 6 what it does to new ones.
  language::SERIES* y = Series("Y", {9, 9, 9});
  SetOptions options;
  options.sample = &Formula("D");
  SetSeries(y, 1, 6, Lambda([](std::int64_t t) { return 1.0 * t; }), options);
  const std::vector<double> v = Values(y, 1, 6);
  EXPECT_EQ(v[0], 1.0);
  EXPECT_EQ(v[1], 9.0);  // excluded: the old value stays
  EXPECT_EQ(v[2], 9.0);  // missing sample value: excluded as well
  EXPECT_EQ(v[3], 4.0);
  EXPECT_TRUE(IsNA(v[4]));  // a new entry that is excluded stays missing
  EXPECT_EQ(v[5], 6.0);
}

TEST_F(SetTest, FirstRangeFixesDefaultLengthAndSmplStartIsUsed) {
  language::SERIES* x = Series("X");
  SetSeries(x, kNotGiven, 8, Lambda([](std::int64_t t) { return 1.0 * t; }), {});
  // An explicit end, given while no default length exists, becomes the default length for later
  // calls.
  EXPECT_EQ(GetSampleState().default_length, 8);
  language::SERIES* z = Series("Z");
  // With neither end of the range given, the start falls back to 1 and the end to the default
  // length 8 set by the call on X.
  SetSeries(z, kNotGiven, kNotGiven, Lambda([](std::int64_t t) { return 2.0 * t; }), {});
  EXPECT_EQ(z->DefinedFirst(), 1);
  EXPECT_EQ(z->DefinedLast(), 8);
  // Only the start is set here. W therefore begins at 5 but still ends at 8, because the missing
  // end falls through to the default length.
  SetSmpl(5, kNotGiven, nullptr);
  language::SERIES* w = Series("W");
  SetSeries(w, kNotGiven, kNotGiven, Lambda([](std::int64_t t) { return 3.0 * t; }), {});
  EXPECT_EQ(w->DefinedFirst(), 5);
  EXPECT_EQ(w->DefinedLast(), 8);
  // 3 * 5 = 15 shows that the lambda receives the entry number itself and not an offset from the
  // start of the range.
  EXPECT_EQ(w->Value(5), 15.0);
}

TEST_F(SetTest, PanelRuleKeepsLagsInsideAnIndividual) {
  runtime::ECalendar& cal = language::WorkingCalendar();
  cal.panel_kind = runtime::kPanel;
  // Records of three entries split 1 to 6 into two individuals, 1 to 3 and 4 to 6.
  cal.panel_record_length = 3;
  const language::SERIES* x = Series("X", {1, 2, 3, 4, 5, 6});
  (void)x;
  // Both runs use the same compiled lag, so any difference between ON and OFF comes from the panel
  // option alone.
  const language::EntryFormula* lag = &Formula("X{1}");
  language::SERIES* on = Series("ON");
  SetSeries(on, 1, 6, lag, {});
  // Entry 1 has no predecessor at all, so it is missing whatever the panel rule says.
  EXPECT_TRUE(IsNA(on->Value(1)));
  EXPECT_EQ(on->Value(3), 2.0);
  EXPECT_TRUE(IsNA(on->Value(4)));  // first period of the second individual
  EXPECT_EQ(on->Value(5), 4.0);
  language::SERIES* off = Series("OFF");
  SetOptions options;
  options.panel = false;
  SetSeries(off, 1, 6, lag, options);
  EXPECT_EQ(off->Value(4), 3.0);  // sees the previous individual's last value
  // The confinement of lags is a flag in the shared machine state. It has to be off after the
  // calls, or later formulas would lose lags across individuals.
  EXPECT_FALSE(interp::GetMachineState().panel_confined);
}

TEST_F(SetTest, ErrorsAndEntryRestored) {
  // The current entry is kept in two places, the interpreter cells and the machine. The marker 77
  // lies outside the ranges used below, so a call that moved either one and did not put it back
  // would show.
  language::GetInterpreterCells().current_entry = 77;
  interp::CurrentEntry() = 77;
  language::SERIES* y = Series("Y");
  struct Case {
    const char* what;
    std::function<void()> call;
    int error;
  };
  // The first row needs a default length that is still unset, since otherwise the end would be
  // filled in and no error 513 would arise.
  const std::vector<Case> cases = {
      {"no end and no default length", [&] { SetSeries(y, 1, kNotGiven, &Formula("1.0"), {}); }, 513},
      {"no formula", [&] { SetSeries(y, 1, 4, nullptr, {}); }, 303},
      {"no target", [&] { SetSeries(nullptr, 1, 4, &Formula("1.0"), {}); }, 403},
      {"start below 1", [&] { SetSeries(y, 0, 4, &Formula("1.0"), {}); }, 505},
      {"empty start", [&] { SetSeries(y, kEmpty, 4, &Formula("1.0"), {}); }, 514},
      {"inverted range", [&] { SetSeries(y, 5, 4, &Formula("1.0"), {}); }, 511},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf(c.call), c.error) << c.what;
    EXPECT_EQ(language::GetInterpreterCells().current_entry, 77) << c.what;
    EXPECT_EQ(interp::CurrentEntry(), 77) << c.what;
  }
}

TEST_F(SetTest, FailingEntryGetsMissingValueAndCompiledFormulasRun) {
  language::SERIES* y = Series("Y", {5, 5, 5, 5});
  // The formula fails at entry 2: that entry gets the missing value, not entry 1's value.
  SetSeries(y, 1, 4, Lambda([](std::int64_t t) { return t == 2 ? kNA : 10.0 * t; }, true), {});
  EXPECT_EQ(y->Value(1), 10.0);
  // Neither the old value 5 nor the 10 just computed for entry 1 may be left here.
  EXPECT_TRUE(IsNA(y->Value(2)));
  EXPECT_EQ(y->Value(3), 30.0);
  Series("X", {1, kNA, 3, 4});
  language::SERIES* z = Series("Z");
  SetSeries(z, 1, 4, &Formula("0.5*X+T"), {});  // compiled code read at each entry
  const std::vector<double> v = Values(z, 1, 4);
  // T is the entry number: 0.5 * 1 + 1 = 1.5 at entry 1 and 0.5 * 4 + 4 = 6 at entry 4. The
  // missing X at entry 2 makes the whole result missing.
  EXPECT_EQ(v[0], 1.5);
  EXPECT_TRUE(IsNA(v[1]));
  EXPECT_EQ(v[3], 6.0);
}

TEST_F(SetTest, ComplexSetUsesOwnDefaultsAndStoresPairs) {
  DefaultComplexLength() = 4;
  language::CreateComplexSeriesTable();
  language::SERIES* z = static_cast<language::SERIES*>(
      language::DeclareGlobalVariable("CZ", language::kTypeSeriesComplex));
  const CompiledFormula& x = Formula("T*2.0");
  ASSERT_EQ(ErrorOf([&] { SetComplexSeries(z, kNotGiven, kNotGiven, &x, {}, nullptr); }), 0)
      << (Messages().empty() ? "" : Messages().back());
  // With no range given, the complex length 4 serves as the end, and it is also left behind as the
  // default length and the end of the sample.
  EXPECT_EQ(GetSampleState().default_length, 4);
  EXPECT_EQ(GetSampleState().smpl_end, 4);
  // A complex entry is two adjacent doubles, real part first. The real formula T*2.0 at entry 3 is
  // stored as the pair (6, 0).
  const auto* entry3 = static_cast<const double*>(language::SERIES::EntryAddress(z, 3));
  EXPECT_EQ(entry3[0], 6.0);
  EXPECT_EQ(entry3[1], 0.0);
  EXPECT_EQ(ErrorOf([&] { SetComplexSeries(z, 1, 4, nullptr, {}, nullptr); }), 303);
  // Its own sample formula: entry 2 is excluded and keeps its value.
  language::SERIES* w = static_cast<language::SERIES*>(
      language::DeclareGlobalVariable("CW", language::kTypeSeriesComplex));
  Series("D", {1, 0, 1, 1});
  SetOptions sampled;
  sampled.sample = &Formula("D");
  SetComplexSeries(w, 1, 4, &x, sampled, nullptr);
  // W is new and the test does not fix what an untouched entry holds. It only requires that the
  // value is not 4, which the formula would have stored at entry 2.
  EXPECT_NE(static_cast<const double*>(language::SERIES::EntryAddress(w, 2))[0], 4.0);
  EXPECT_EQ(static_cast<const double*>(language::SERIES::EntryAddress(w, 4))[0], 8.0);
  EXPECT_EQ(ErrorOf([&] { SetComplexSeries(w, 4, 2, &x, sampled, nullptr); }), 511);
}

TEST_F(SetTest, ComplexSetStoresMissingWhereTheFormulaHasNoValue) {
  DefaultComplexLength() = 3;
  language::CreateComplexSeriesTable();
  language::SERIES* z = static_cast<language::SERIES*>(
      language::DeclareGlobalVariable("CM", language::kTypeSeriesComplex));
  // The imaginary part divides by T - 2, so it is -1 at entry 1, has no value at entry 2 and is 1
  // at entry 3.
  const CompiledFormula& f = Formula("%CMPLX(T, 1.0/(T-2))", language::kTypeComplex);
  ASSERT_EQ(ErrorOf([&] { SetComplexSeries(z, 1, 3, &f, {}, nullptr); }), 0)
      << (Messages().empty() ? "" : Messages().back());
  auto at = [&](std::int64_t i) { return static_cast<const double*>(language::SERIES::EntryAddress(z, i)); };
  EXPECT_EQ(at(1)[1], -1.0);
  // Only the part that cannot be computed is missing; the real part of the same entry keeps its
  // value 2.
  EXPECT_EQ(at(2)[0], 2.0);
  EXPECT_TRUE(IsNA(at(2)[1]));  // never entry 1's value
  EXPECT_EQ(at(3)[1], 1.0);
}

class SmplTest : public TransformTest {};

TEST_F(SmplTest, PlainSmplRestoresFullRange) {
  GetSampleState().default_length = 40;
  SetSmpl(10, 20, nullptr);
  EXPECT_TRUE(GetSampleState().smpl_set);
  EXPECT_EQ(GetSampleState().smpl_start, 10);
  EXPECT_EQ(GetSampleState().smpl_end, 20);
  // Calling with nothing given clears the sample, and the range becomes 1 up to the default length
  // 40 and not the earlier 10 to 20.
  SetSmpl(kNotGiven, kNotGiven, nullptr);
  EXPECT_FALSE(GetSampleState().smpl_set);
  EXPECT_EQ(GetSampleState().smpl_start, 1);
  EXPECT_EQ(GetSampleState().smpl_end, 40);
  EXPECT_TRUE(GetSampleState().exclusion_list.empty());
  SetSmpl(7, kNotGiven, nullptr);  // only a start: the end stays not given
  EXPECT_EQ(GetSampleState().smpl_end, kNotGiven);
}

TEST_F(SmplTest, SeriesFormulaExcludesZeroAndMissingEntries) {
  Series("D", {1, 0, 1, kNA, 1, 1, 0, 0});
  SetSmpl(kNotGiven, 8, &Formula("D"));
  // An end given to SetSmpl fixes the default length just as an end given to SET does.
  EXPECT_EQ(GetSampleState().default_length, 8);
  language::SERIES* y = Series("Y");
  // The call passes no sample of its own, so the exclusions can only come from the state left by
  // SetSmpl. Y is new, so excluded entries show up as missing.
  SetSeries(y, kNotGiven, kNotGiven, Lambda([](std::int64_t t) { return 1.0 * t; }), {});
  const std::vector<double> v = Values(y, 1, 8);
  const bool included[] = {true, false, true, false, true, true, false, false};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(!IsNA(v[k]), included[k]) << k + 1;
  // After the reset there is no default length, so the formula has no end up to which it could be
  // evaluated, and the call fails with 513.
  EXPECT_EQ(ErrorOf([&] {
              language::ResetSampleState();
              SetSmpl(1, kNotGiven, &Formula("D"));
            }),
            513);
}

TEST_F(SmplTest, RegressorListStartsAfterLagAndSkipsMissing) {
  const language::SERIES* x = Series("X", {1, 2, 3, kNA, 5, 6, 7, 8});
  // The pair {x, 1} stands for x lagged once. Entry i then uses x(i - 1), so the eight values of X
  // serve entries 2 to 9.
  SetSmplFromSeries(kNotGiven, kNotGiven, {{x, 1}});
  const language::SampleState& g = GetSampleState();
  EXPECT_EQ(g.smpl_start, 2);
  EXPECT_EQ(g.smpl_end, 9);
  // Asking for the default range shows the sample as a later instruction would receive it, with
  // exclusions included.
  language::ESample s = DefaultRange(kNotGiven, kNotGiven);
  std::vector<std::int64_t> excluded;
  for (std::int64_t i = s.start; i <= s.end; ++i)
    if (!s.Included(i)) excluded.push_back(i);
  EXPECT_EQ(excluded, (std::vector<std::int64_t>{5}));  // x(4) is missing: entry 5 uses it
  EXPECT_EQ(ErrorOf([] { SetSmplFromSeries(1, 5, {{nullptr, 0}}); }), 506);
}

}  // namespace
}  // namespace quob::transform::testing
