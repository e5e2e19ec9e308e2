// SERIES storage and the series tables: allocation, entry addressing, lists
// with TO ranges, freeing, pattern search, residuals.
#include "language/series.h"

#include <gtest/gtest.h>

#include "language/language_hooks.h"
#include "language/language_reset.h"
#include "language/series_tables.h"
#include "language/tests/test_support.h"
#include "language/working_calendar.h"
#include "language/type_table.h"
#include "runtime/missing_value.h"

namespace quob::language {
namespace {

using testing::ErrorNumberOf;

// Covers series from their storage up to the tables that find them by number, list or pattern.
// Most tests register series through NewSeries and then refer to them by number, which works
// because setup resets the tables first. Write stores 10 * t at entry t, so a value read back
// shows which entry it belongs to even after the storage has been laid out again. Panel settings
// and hooks are shared state that changes what an entry lookup returns.
class SeriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLanguageHooks();
    ResetLanguageState();
  }
  void TearDown() override { ResetLanguageHooks(); }
  // Numbers follow the order of registration, starting at 1 after a reset. Names need not be
  // unique.
  static SERIES* NewSeries(const char* name) {
    SERIES* s = SERIES::Create(-1);
    s->SetName(name);
    RegisterSeries(s);
    return s;
  }
  static void Write(SERIES* s, std::int64_t first, std::int64_t last) {
    // Storage must be there before the loop, since EntryAddress returns null for entries outside
    // it.
    SERIES::BeginWrite(s, {first, last});
    for (std::int64_t i = first; i <= last; ++i) *static_cast<double*>(SERIES::EntryAddress(s, i)) = 10.0 * i;
  }
};

TEST_F(SeriesTest, StorageStartsAtOneForEarlyStarts) {
  SERIES* s = NewSeries("A");
  Write(s, 5, 20);
  // A start of 5 is early enough for storage to begin at 1, with entries 1 to 4 missing; the start
  // of 10 below is kept as it is.
  EXPECT_EQ(s->StorageFirst(), 1);
  EXPECT_EQ(s->StorageLast(), 20);
  EXPECT_FALSE(runtime::IsValidValue(s->Value(3)));
  EXPECT_EQ(s->DefinedFirst(), 5);
  EXPECT_EQ(s->DefinedLast(), 20);
  SERIES* b = NewSeries("B");
  Write(b, 10, 20);
  EXPECT_EQ(b->StorageFirst(), 10);
  // Writing ahead of the storage lays it out again from 1. The old values must come along, and the
  // gap from 6 to 9 reads as missing.
  Write(b, 3, 5);
  EXPECT_EQ(b->StorageFirst(), 1);
  EXPECT_EQ(b->Value(15), 150.0);
  EXPECT_EQ(b->Value(4), 40.0);
  EXPECT_FALSE(runtime::IsValidValue(b->Value(7)));
  EXPECT_EQ(SERIES::EntryAddress(b, 21), nullptr);
  std::int64_t first, last;
  // The range runs between the outermost defined entries and takes no notice of the gap inside it.
  b->DefinedRange(&first, &last);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 20);
}

TEST_F(SeriesTest, ConstantSeriesAnswersOneEverywhere) {
  SERIES* constant = GetSeriesByNumber(0);
  for (std::int64_t entry : {1, 500, 1000000}) EXPECT_EQ(constant->Value(entry), 1.0);
}

TEST_F(SeriesTest, ReserveErrors) {
  SERIES* s = NewSeries("S");
  EXPECT_EQ(ErrorNumberOf([&] { SERIES::Reserve(nullptr, {1, 2}, "Using"); }), 506);
  EXPECT_EQ(ErrorNumberOf([&] { SERIES::Reserve(s, {0, 2}, "Using"); }), 505);
  // An unset bound gets a different error from the out-of-range entry 0.
  EXPECT_EQ(ErrorNumberOf([&] { SERIES::Reserve(s, {kSeriesNone, 2}, "Using"); }), 514);
  EXPECT_EQ(ErrorNumberOf([&] { SERIES::EntryAddress(nullptr, 3); }), 615);
}

TEST_F(SeriesTest, NumberLookupAndFreeing) {
  for (int k = 1; k <= 6; ++k) NewSeries("X");
  EXPECT_EQ(GetSeriesByNumber(kSeriesNotGiven), SeriesToMarker());
  EXPECT_EQ(GetSeriesByNumber(kSeriesResiduals)->Name(), std::string("%RESIDS"));
  EXPECT_EQ(ErrorNumberOf([] { GetSeriesByNumber(-3); }), 504);
  EXPECT_EQ(ErrorNumberOf([] { GetSeriesByNumber(7); }), 503);
  SERIES* five = GetSeriesByNumber(5);
  SERIES* six = GetSeriesByNumber(6);
  // Freeing empties slot 5 without closing the gap, so later series keep their numbers and
  // pointers.
  five->FreeData(true);
  EXPECT_EQ(GetSeriesByNumber(5), nullptr);
  EXPECT_EQ(GetSeriesByNumber(6), six);
  EXPECT_EQ(six->Number(), 6);
  // The complex table has to be created before any lookup, and until then each number fails with
  // 502.
  EXPECT_EQ(ErrorNumberOf([] { GetComplexSeriesByNumber(1); }), 502);
  CreateComplexSeriesTable();
  // The return value is the first new number, so two series get 1 and 2. Number 0 is an error
  // here, while in the real table it is the constant.
  EXPECT_EQ(CreateNumberedSeries(2, kTypeComplex), 1);
  EXPECT_STREQ(GetComplexSeriesByNumber(2)->Name(), "No Label(2)");
  EXPECT_EQ(ErrorNumberOf([] { GetComplexSeriesByNumber(0); }), 504);
  EXPECT_EQ(ErrorNumberOf([] { GetComplexSeriesByNumber(3); }), 503);
  DropSeriesTables();
  EXPECT_EQ(ErrorNumberOf([] { GetSeriesByNumber(1); }), 501);
}

TEST_F(SeriesTest, ListsWithToRanges) {
  SERIES* s[6];
  for (auto& x : s) x = NewSeries("L");
  SERIES* to = SeriesToMarker();
  auto numbers = [](const std::vector<SERIES*>& v) {
    std::vector<std::int64_t> n;
    for (SERIES* x : v) n.push_back(x->Number());
    return n;
  };
  // The marker stands for the series numbered between its neighbours, so 1 TO 3 brings in 2
  // although it is not in the array.
  SERIES* one_to_three[] = {s[0], to, s[2]};
  EXPECT_EQ(numbers(ExpandSeriesList(one_to_three, 3)), (std::vector<std::int64_t>{1, 2, 3}));
  // The range covers 1 and 2 only, and the null entry is skipped.
  SERIES* mixed[] = {s[4], s[0], to, s[1], nullptr, s[5]};
  EXPECT_EQ(numbers(ExpandSeriesList(mixed, 6)), (std::vector<std::int64_t>{5, 1, 2, 6}));
  // A marker at the end is dropped silently, but one at the front has no lower end and raises 508.
  SERIES* trailing[] = {s[0], to};
  EXPECT_EQ(numbers(ExpandSeriesList(trailing, 2)), (std::vector<std::int64_t>{1}));
  SERIES* backwards[] = {s[2], to, s[0]};
  EXPECT_EQ(ErrorNumberOf([&] { ExpandSeriesList(backwards, 3); }), 509);
  SERIES* leading[] = {to, s[0]};
  EXPECT_EQ(ErrorNumberOf([&] { ExpandSeriesList(leading, 2); }), 508);
  // No list at all means every registered series.
  EXPECT_EQ(ExpandSeriesList(nullptr, 0).size(), 6u);
  std::vector<std::int64_t> origins;
  SERIES* with_origins[] = {s[3], s[0], to, s[2]};
  EXPECT_EQ(numbers(ExpandSeriesListWithOrigins(with_origins, 4, &origins)), (std::vector<std::int64_t>{4, 1, 2, 3}));
  EXPECT_EQ(origins, (std::vector<std::int64_t>{0, 1, -1, -1, -1, 3}));
}

TEST_F(SeriesTest, PatternSearchSkipsConstantAndLocals) {
  NewSeries("GDPUS");
  NewSeries("GDP");
  NewSeries("GNP");
  NewSeries("GDPLOCAL")->SetLocal(true);
  NewSeries("X1");
  // Matching ignores case, and the local GDPLOCAL, number 4, is left out although its name fits.
  EXPECT_EQ(FindSeriesByPattern("gdp*"), (std::vector<std::int64_t>{1, 2}));
  // The question mark takes exactly one character, so GDP and GNP match and GDPUS does not.
  EXPECT_EQ(FindSeriesByPattern("G?P"), (std::vector<std::int64_t>{2, 3}));
  EXPECT_EQ(FindSeriesByPattern("X#"), (std::vector<std::int64_t>{5}));
  EXPECT_EQ(FindSeriesByPattern("*").size(), 4u);
  EXPECT_EQ(SeriesIterStart(3)->Number(), 5);
}

TEST_F(SeriesTest, ResidualsAndNeverNamedTargets) {
  const double values[] = {0, 1, 2, 3, 4};  // indexed by entry
  CreateNumberedSeries(1, kTypeReal);
  SERIES* target = GetSeriesByNumber(1);
  EXPECT_STREQ(target->Name(), "No Label(1)");
  // The target still has its placeholder name, so it is renamed after the dependent variable. The
  // same values also go to the %RESIDS series.
  StoreResiduals(values, target, {2, 4}, "Y");
  EXPECT_STREQ(target->Name(), "R_Y");
  EXPECT_EQ(target->Value(3), 3.0);
  EXPECT_EQ(SpecialSeries(kSeriesResiduals)->Value(4), 4.0);
  auto* u = NewObject<Univariate>(-1, -1);
  u->SetResiduals(values, {1, 3});
  EXPECT_EQ(u->residuals->Value(2), 2.0);
  // Copying replaces the earlier residuals completely: entry 1 held a value after SetResiduals,
  // but the target starts at 2, so it is now missing.
  u->CopyResiduals(target);
  EXPECT_EQ(u->residuals->Value(4), 4.0);
  EXPECT_FALSE(runtime::IsValidValue(u->residuals->Value(1)));
  DeleteObject(u);
}

// The entry that the test's hook reports, with 0 for no evaluation under way. It is global because
// the hook lambda captures nothing.
std::int64_t g_t = 0;
TEST_F(SeriesTest, PanelGuardDuringFormulaEvaluation) {
  SERIES* s = NewSeries("P");
  Write(s, 1, 8);
  WorkingCalendar().panel_kind = runtime::kPanel;
  WorkingCalendar().panel_record_length = 4;
  GetLanguageHooks().formula_entry = [](std::int64_t* t) { *t = g_t; return g_t != 0; };
  g_t = 5;  // first period of individual 2
  // Records are 4 long, so entry 4 belongs to individual 1 and entry 5 to individual 2. A formula
  // at entry 5 may not reach back across that border, although entry 4 is in storage.
  EXPECT_EQ(SERIES::EntryAddress(s, 4), nullptr);
  EXPECT_EQ(s->Value(5), 50.0);
  g_t = 0;  // outside formula evaluation
  EXPECT_EQ(s->Value(4), 40.0);
}

}  // namespace
}  // namespace quob::language
