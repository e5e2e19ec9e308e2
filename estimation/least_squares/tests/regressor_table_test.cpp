// Regressor-list encoding and table operations.
#include "estimation/least_squares/regressor_table.h"

#include <gtest/gtest.h>

#include "estimation/least_squares/instrument_list.h"
#include "runtime/errors/error_report.h"

namespace quob::estimation {
namespace {

using Pairs = std::vector<NumberPair>;
using Ints = std::vector<std::int64_t>;
constexpr std::int64_t O = kListBraceOpen, C = kListBraceClose, TO = kListTo;

int ErrorOf(const Ints& items) {
  try {
    ExpandRegressorNumbers(items);
  } catch (int) {
    return static_cast<int>(runtime::LastErrorNumber);
  }
  return 0;
}

TEST(RegressorListTest, ExpandsSeriesLagsAndRanges) {
  struct Case {
    Ints items;
    Pairs expected;
  };
  // A lag range from 2 down to 0 yields 0, 1, 2 in rising order, while 1 down to 0 yields nothing.
  // Outside braces, TO runs over series numbers: 2 TO 4 gives series 2, 3 and 4 at lag 0.
  const Case cases[] = {
      {{3, 4}, {{3, 0}, {4, 0}}},
      {{3, O, 1, TO, 3, C}, {{3, 1}, {3, 2}, {3, 3}}},
      {{3, O, 2, TO, 0, C}, {{3, 0}, {3, 1}, {3, 2}}},
      {{3, O, 1, TO, 0, C}, {}},
      {{2, TO, 4, 7}, {{2, 0}, {3, 0}, {4, 0}, {7, 0}}},
      {{5, O, 0, 2, C, 6}, {{5, 0}, {5, 2}, {6, 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandRegressorNumbers(c.items), c.expected);
}

// 508 marks a TO without a number on both sides, 128 a brace with no series before it or no open
// partner, and 129 a list that ends inside a brace.
TEST(RegressorListTest, MisplacedMarkersAreNumberedErrors) {
  EXPECT_EQ(ErrorOf({TO, 3}), 508);
  EXPECT_EQ(ErrorOf({3, TO}), 508);
  EXPECT_EQ(ErrorOf({O, 1, C}), 128);
  EXPECT_EQ(ErrorOf({3, C}), 128);
  EXPECT_EQ(ErrorOf({3, TO, O}), 508);
  EXPECT_EQ(ErrorOf({3, O, 1}), 129);
}

TEST(RegressorListTest, RoundTripWritesSingleLagItems) {
  const Pairs pairs = ExpandRegressorNumbers(Ints{3, O, 1, TO, 3, C});
  const Ints list = PairsToRegressorList(pairs);
  EXPECT_EQ(list, (Ints{3, O, 1, C, 3, O, 2, C, 3, O, 3, C}));
  EXPECT_EQ(ExpandRegressorNumbers(list), pairs);
  EXPECT_EQ(PairsToRegressorList(Pairs{{4, 0}}), (Ints{4}));
}

TEST(RegressorTableTest, SetOperations) {
  // The pair (1, 1) stands at positions 1 and 4 to show which operations keep duplicates.
  const Pairs t = {{1, 1}, {1, 2}, {2, 0}, {1, 1}};
  const Pairs u = {{2, 0}, {3, 0}};
  EXPECT_EQ(TableMerge(t, t), t);
  // Only pairs of u absent from t are appended; the repeat inside t stays.
  EXPECT_EQ(TableMerge(t, u), (Pairs{{1, 1}, {1, 2}, {2, 0}, {1, 1}, {3, 0}}));
  EXPECT_TRUE(TableDiff(t, t).empty());
  EXPECT_EQ(TableDiff(t, u), (Pairs{{1, 1}, {1, 2}, {1, 1}}));
  // Positions count from 1, which leaves 0 to mean not found.
  EXPECT_EQ(TableFind(t, {1, 2}), 2);
  EXPECT_EQ(TableFind(t, {1, 3}), 0);
  EXPECT_EQ(TableFindIn(t, u, true), (Ints{3}));
  EXPECT_EQ(TableFindIn(t, u, false), (Ints{1, 2, 4}));
  EXPECT_EQ(TableFindLags(t, 1), (Ints{1, 2, 1}));
  // Positions 0 and 9 lie outside 1..4 and are skipped; the others come out in the order asked
  // for.
  EXPECT_EQ(TableExtract(t, Ints{3, 0, 9, 1}), (Pairs{{2, 0}, {1, 1}}));
  // One pair per series remains, with its lag set to 0.
  EXPECT_EQ(TableUnique(Pairs{{1, 1}, {1, 2}, {2, 0}}), (Pairs{{1, 0}, {2, 0}}));
}

TEST(InstrumentListTest, DuplicatesAreSkipped) {
  // Both series are null, so the lag alone tells the terms apart.
  const language::EquationTerm a{nullptr, 0}, b{nullptr, 1};
  SetInstrumentList({a, b, a, b});
  EXPECT_EQ(InstrumentList().size(), 2u);
  ResetInstrumentList();
  EXPECT_TRUE(InstrumentList().empty());
}

}  // namespace
}  // namespace quob::estimation
