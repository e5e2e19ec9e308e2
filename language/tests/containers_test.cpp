// LIST, HASH, PARMSET and the TO-range expansion of value lists.
#include <gtest/gtest.h>

#include <cstring>

#include "language/hash.h"
#include "language/language_reset.h"
#include "language/list.h"
#include "language/matrix.h"
#include "language/parmset.h"
#include "language/range_expansion.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/tests/test_support.h"
#include "language/type_table.h"
#include "language/variable_factory.h"
#include "runtime/missing_value.h"

namespace quob::language {
namespace {

using testing::ErrorNumberOf;

// Exercises the containers through the objects that CreateVariable and the CreateOfType functions
// hand out, starting each test from a reset language state. RealList builds a list of reals and
// Values reads one back as a vector, so that whole contents can be compared at once. The range
// test also needs numbered series, which it creates itself after the reset.
class ContainersTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetLanguageState(); }
  // The list type is interned from its category and element type, and each number goes in through
  // a ValueRecord tagged as real.
  static LIST* RealList(std::initializer_list<double> values) {
    LIST* list = static_cast<LIST*>(CreateVariable(GetTypeTable().Intern(kCatList, kTypeReal, 0), -1));
    for (double v : values) {
      ValueRecord r{kTypeReal, {}};
      r.real = v;
      list->AppendValue(r);
    }
    return list;
  }
  static std::vector<double> Values(LIST* list) {
    std::vector<double> out;
    // Positions start at 1. The loop must stop at Count, because asking for an element beyond the
    // end lengthens the list.
    for (std::int64_t i = 1; i <= list->Count(); ++i) out.push_back(*static_cast<double*>(list->Element(i)));
    return out;
  }
};

TEST_F(ContainersTest, ElementGrowsTheList) {
  LIST* list = LIST::CreateOfType(kTypeInteger);
  list->Element(5);
  EXPECT_EQ(list->Count(), 5);
}

TEST_F(ContainersTest, RemoveMatchesValuesAndMissingOnlyWithMissing) {
  LIST* list = RealList({1, 3, 3, 5});
  const double three = 3;
  // One call takes out one match: of the two 3s, one stays.
  list->Remove(&three);
  EXPECT_EQ(Values(list), (std::vector<double>{1, 3, 5}));
  const double na = runtime::MissingValue();
  LIST* plain = RealList({2, 4});
  plain->Remove(&na);  // no missing element: nothing removed
  EXPECT_EQ(Values(plain), (std::vector<double>{2, 4}));
  LIST* with_na = RealList({2, na, 4});
  const double four = 4;
  with_na->Remove(&four);
  EXPECT_EQ(with_na->Count(), 2);  // 4 is not taken for the missing element
  with_na->Remove(&na);
  EXPECT_EQ(Values(with_na), (std::vector<double>{2}));
}

TEST_F(ContainersTest, BulkOperationsCopyWholeElements) {
  LIST* a = RealList({1, 2});
  LIST* b = RealList({3});
  a->AppendList(b);
  // Appending a list to itself has to work from its original length: three elements become six,
  // and the copying stops there.
  a->AppendList(a);
  EXPECT_EQ(Values(a), (std::vector<double>{1, 2, 3, 1, 2, 3}));
  MATRIX* v = MATRIX::CreateOfType(kTypeVectorReal);
  a->ToArray(v);
  EXPECT_EQ(v->Rows(), 6);
  b->AssignArray(v);
  EXPECT_EQ(b->Count(), 6);
  // Each listed value removes one occurrence, so {1, 1} takes both 1s out of {1, 2, 3, 1, 2, 3}.
  b->RemoveList(RealList({1, 1}));
  EXPECT_EQ(Values(b), (std::vector<double>{2, 3, 2, 3}));
  LIST* c = b->Clone();
  EXPECT_EQ(Values(c), Values(b));
  LIST* strings = LIST::CreateOfType(kTypeString);
  ValueRecord r{kTypeString, {}};
  r.text = "abc";
  strings->AppendValue(r);
  // A null text is stored as an empty string, so readers of the element get a valid pointer.
  r.text = nullptr;
  strings->AppendValue(r);
  EXPECT_STREQ(static_cast<char*>(strings->Element(1)), "abc");
  EXPECT_STREQ(static_cast<char*>(strings->Element(2)), "");
}

TEST_F(ContainersTest, HashKeysIgnoreCaseAndNameTheirObjects) {
  HASH* h = static_cast<HASH*>(CreateVariable(GetTypeTable().Intern(kCatHash, kTypeReal, 0), -1));
  void* alpha = h->Element("alpha");
  EXPECT_EQ(h->Element("ALPHA"), alpha);
  // A real element created by its first look-up starts as a missing value.
  EXPECT_FALSE(runtime::IsValidValue(*static_cast<double*>(alpha)));
  MATRIX* keys = h->Keys(nullptr);
  EXPECT_EQ(keys->Rows(), 1);
  // The key keeps the spelling that created it; the later look-up as "ALPHA" neither adds a key
  // nor changes this one.
  EXPECT_STREQ(static_cast<char*>(keys->RawData()), "alpha");
  HASH* hs = static_cast<HASH*>(CreateVariable(GetTypeTable().Intern(kCatHash, kTypeSeriesReal, 0), -1));
  // The hash is named before the element is created because the element's name is built from it:
  // "H" and "gdp" give "H{gdp}".
  SetObjectName(hs, GetTypeTable().Intern(kCatHash, kTypeSeriesReal, 0), "H");
  // Read before the element exists, since creating a series element registers it and this is the
  // number it should get.
  const std::int64_t next = RealSeriesCount();
  auto* gdp = static_cast<SERIES*>(hs->Element("gdp"));
  EXPECT_STREQ(gdp->Name(), "H{gdp}");
  EXPECT_EQ(gdp->Number(), next);
}

TEST_F(ContainersTest, ParmsetListsAreCreatedAndEmptied) {
  auto* p = static_cast<PARMSET*>(CreateVariable(kTypeParmset, -1));
  EXPECT_TRUE(p->HasLists());
  EXPECT_EQ(p->Members().Count(), 0u);
  EXPECT_GE(p->Entries().Capacity(), 500u);
  p->Entries().AppendWord(7);
  EXPECT_EQ(p->Entries().Count(), 1u);
  p->Clear();
  EXPECT_EQ(p->Entries().Count(), 0u);
}

TEST_F(ContainersTest, ExpandToRanges) {
  // This value stands for TO in an integer list, so {1, to, 4, 9} reads as 1 to 4, then 9. Series
  // lists below use -1 instead.
  const std::int64_t to = -32766;
  const std::int64_t ints[] = {1, to, 4, 9};
  EXPECT_EQ(ExpandToRanges(kTypeInteger, ints, 4, false), (std::vector<std::int64_t>{1, 2, 3, 4, 9}));
  const std::int64_t trailing[] = {1, to};
  EXPECT_EQ(ErrorNumberOf([&] { ExpandToRanges(kTypeInteger, trailing, 2, false); }), 508);
  // A marker with no value before or after it raises 508; a range that runs down, such as 5 to 2,
  // raises 509.
  const std::int64_t backwards[] = {5, to, 2};
  EXPECT_EQ(ErrorNumberOf([&] { ExpandToRanges(kTypeInteger, backwards, 3, false); }), 509);
  // Integers are walked as they are: -1 is a value, not an absent marker.
  const std::int64_t leads[] = {-1, to, 1};
  EXPECT_EQ(ExpandToRanges(kTypeInteger, leads, 3, false), (std::vector<std::int64_t>{-1, 0, 1}));
  const std::int64_t leading[] = {to, 2};
  EXPECT_EQ(ErrorNumberOf([&] { ExpandToRanges(kTypeInteger, leading, 2, false); }), 508);
  CreateNumberedSeries(4, kTypeReal);
  // Removing series 3 leaves a gap inside the range 1 to 4, which the last argument decides how to
  // treat.
  GetSeriesByNumber(3)->FreeData(true);
  // Series travel through the integer list as their addresses, not as their numbers.
  const auto s1 = reinterpret_cast<std::int64_t>(GetSeriesByNumber(1));
  const auto s4 = reinterpret_cast<std::int64_t>(GetSeriesByNumber(4));
  const std::int64_t series[] = {s1, -1, s4};
  EXPECT_EQ(ExpandToRanges(kTypeSeriesReal, series, 3, false).size(), 3u);  // 1, 2, 4
  const auto kept = ExpandToRanges(kTypeSeriesReal, series, 3, true);
  ASSERT_EQ(kept.size(), 4u);
  // With the last argument true the gap keeps its place as 0, giving four entries instead of
  // three.
  EXPECT_EQ(kept[2], 0);
}

}  // namespace
}  // namespace quob::language
