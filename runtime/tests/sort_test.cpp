// Heap sort of records, and the order statistics checked against numpy and scipy values.
#include "runtime/sort_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/missing_value.h"
#include "runtime/order_statistics.h"
#include "runtime/progress_hooks.h"

namespace quob::runtime {
namespace {

// Twelve bytes wide, so SortArray must move elements that are not the size of a double. The name
// repeats the key, which reveals a record whose bytes were moved only in part.
struct Record {
  std::int32_t key;
  char name[8];
};

// user must point to an int, because it is written on every call; the nullptr given with
// CompareDoubles would not do here. The keys are compared rather than subtracted, so no pair of
// them can overflow.
int CompareRecords(const void* a, const void* b, void* user) {
  ++*static_cast<int*>(user);
  const int x = static_cast<const Record*>(a)->key;
  const int y = static_cast<const Record*>(b)->key;
  return x < y ? -1 : (x > y ? 1 : 0);
}

TEST(SortArray, SortsRecordsOfAnyWidth) {
  std::mt19937 random(7);
  // Zero and one element need no sorting. The pair 1000 and 1001 covers an even and an odd length,
  // on both sides of the length where the progress calls begin.
  for (std::size_t n : {0u, 1u, 2u, 3u, 17u, 1000u, 1001u}) {
    std::vector<double> values(n);
    // Only 101 different values can occur, so the longer runs contain many equal elements.
    for (double& v : values) v = std::uniform_int_distribution<int>(-50, 50)(random) * 0.5;
    std::vector<double> expected = values;
    std::sort(expected.begin(), expected.end());
    SortArray(values.data(), n, sizeof(double), CompareDoubles, nullptr);
    EXPECT_EQ(values, expected) << n;
    std::vector<Record> records(n);
    for (std::size_t k = 0; k < n; ++k) {
      records[k].key = static_cast<std::int32_t>(random() % 100);
      std::snprintf(records[k].name, sizeof records[k].name, "r%d", records[k].key);
    }
    int calls = 0;
    SortArray(records.data(), n, sizeof(Record), CompareRecords, &calls);
    for (std::size_t k = 1; k < n; ++k) ASSERT_LE(records[k - 1].key, records[k].key);
    // Heap sort does not keep equal records in their old order, so the check is only that each
    // name still belongs to its key.
    for (const Record& r : records) EXPECT_EQ(std::string(r.name), "r" + std::to_string(r.key));
  }
}

TEST(SortArray, Comparators) {
  const double one = 1, two = 2, nan = MissingValue();
  EXPECT_EQ(CompareDoubles(&one, &two, nullptr), -1);
  EXPECT_EQ(CompareDoubles(&two, &one, nullptr), 1);
  EXPECT_EQ(CompareDoubles(&one, &one, nullptr), 0);
  // A missing value gives -1 on either side, so swapping the arguments does not flip the sign as
  // it does for ordinary numbers.
  EXPECT_EQ(CompareDoubles(&nan, &one, nullptr), -1);
  EXPECT_EQ(CompareDoubles(&one, &nan, nullptr), -1);
  std::int64_t values[] = {30, -4, 12, 12, 0};
  std::int64_t* pointers[] = {&values[0], &values[1], &values[2], &values[3], &values[4]};
  // Only the pointers are moved and the integers stay where they are. The element size is
  // therefore that of a pointer, and the order is checked through the pointers.
  SortArray(pointers, 5, sizeof(std::int64_t*), CompareIntegerPointers, nullptr);
  for (int k = 1; k < 5; ++k) EXPECT_LE(*pointers[k - 1], *pointers[k]);
}

struct ProgressLog {
  int begins = 0, ends = 0, steps = 0;
  double range_end = 0, last_step = 0;
};
// The hooks below capture nothing, so what they record has to live outside the test body.
ProgressLog g_progress;

TEST(SortArray, ProgressBoxForLongSortsOnly) {
  ResetProgressHooks();
  auto& hooks = GetProgressHooks();
  // Only progress of kind 0 is counted; a call with another kind adds nothing.
  hooks.begin = [](int kind) { g_progress.begins += kind == 0; };
  hooks.range = [](double, double end) { g_progress.range_end = end; };
  hooks.step = [](double v) {
    ++g_progress.steps;
    g_progress.last_step = v;
  };
  hooks.end = [] { ++g_progress.ends; };
  std::vector<double> values(1001);
  // 7919 and 1001 have no common factor, so this is a shuffled run of 0 to 1000 without repeats: k
  // = 1 gives 912, k = 2 gives 823.
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = static_cast<double>((k * 7919) % 1001);
  SortArray(values.data(), 1001, 8, CompareDoubles, nullptr);
  EXPECT_EQ(g_progress.begins, 0);  // the display switch is off
  ProgressDisplaySwitch() = 1;
  // With the switch on, 1000 elements still stay silent; 1001 is the first length that reports.
  SortArray(values.data(), 1000, 8, CompareDoubles, nullptr);
  EXPECT_EQ(g_progress.begins, 0);
  SortArray(values.data(), 1001, 8, CompareDoubles, nullptr);
  EXPECT_EQ(g_progress.begins, 1);
  EXPECT_EQ(g_progress.ends, 1);
  EXPECT_EQ(g_progress.steps, 1000);
  // The range ends at n * sqrt(n), about 31670 for 1001 elements. The 1000 steps, one fewer than
  // the elements, must finish exactly there.
  EXPECT_DOUBLE_EQ(g_progress.range_end, 1001 * std::sqrt(1001.0));
  EXPECT_DOUBLE_EQ(g_progress.last_step, g_progress.range_end);
  // The hooks are shared by the whole process; left in place, later long sorts would go on writing
  // to g_progress.
  ResetProgressHooks();
}

// The sample, its fractiles and average ranks made by tests/fixtures/make_order_statistics.py.
struct Fixture {
  std::vector<double> values;
  std::vector<std::pair<double, double>> fractiles;
  std::vector<double> ranks;
};

// Each line is a tag followed by numbers, and unknown tags are skipped. A file that cannot be
// opened gives an empty fixture without an error, so callers have to check what they got.
Fixture ReadFixture() {
  Fixture f;
  std::ifstream in(QUOB_SOURCE_DIR "/runtime/tests/fixtures/order_statistics.txt");
  std::string line;
  while (std::getline(in, line)) {
    // A new stream for each line keeps the failed read that ends one list from blocking the next
    // line.
    std::istringstream s(line);
    std::string tag;
    s >> tag;
    double x, y;
    if (tag == "values") {
      while (s >> x) f.values.push_back(x);
    } else if (tag == "ranks") {
      while (s >> x) f.ranks.push_back(x);
    } else if (tag == "fractile" && s >> x >> y) {
      f.fractiles.emplace_back(x, y);
    }
  }
  return f;
}

// The result points into v, so v must outlive it and must not be resized. The stable sort leaves
// equal values in address order. Missing values must be kept out, since a NaN has no place in an
// ordering by <.
std::vector<const double*> SortedPointers(const std::vector<double>& v) {
  std::vector<const double*> p;
  for (const double& x : v) p.push_back(&x);
  std::stable_sort(p.begin(), p.end(), [](const double* a, const double* b) { return *a < *b; });
  return p;
}

TEST(Fractile, InterpolatesLikeTheLinearQuantile) {
  const std::vector<double> four = {4, 2, 1, 3};
  const auto p = SortedPointers(four);
  // The position is q * (n - 1) = 0.5 * 3 = 1.5, halfway between the sorted values 2 and 3. A
  // share of 1/3 lands on position 1, which is the value 2 itself.
  EXPECT_EQ(Fractile(p.data(), 4, 0.5), 2.5);
  EXPECT_EQ(Fractile(p.data(), 4, 1), 4);
  EXPECT_EQ(Fractile(p.data(), 4, 0), 1);
  EXPECT_EQ(Fractile(p.data(), 4, 1.0 / 3), 2);
  EXPECT_FALSE(IsValidValue(Fractile(p.data(), 0, 0.5)));
  EXPECT_EQ(Fractile(p.data(), 4, 1.5), 4);  // shares outside 0..1 stay inside the values
  EXPECT_EQ(Fractile(p.data(), 4, -1), 1);
  const Fixture f = ReadFixture();
  // This stops the test when the fixture was not read; the count 41 is used as a fixed number
  // below.
  ASSERT_EQ(f.values.size(), 41u);
  const auto sorted = SortedPointers(f.values);
  for (auto [q, expected] : f.fractiles) {
    EXPECT_NEAR(Fractile(sorted.data(), 41, q), expected, 1e-12) << q;
    EntryRange range;
    range.first = 0;
    // last is inclusive, so 0 to 40 covers the 41 values. SampleFractile gets them unsorted and,
    // here, without a work array.
    range.last = 40;
    EXPECT_NEAR(SampleFractile(f.values.data(), nullptr, range, q), expected, 1e-12) << q;
  }
}

TEST(SampleFractile, IncludedEntriesOnly) {
  // Ten included values among excluded missing ones, indexed by entry 3..22.
  std::vector<double> data(23, MissingValue());
  std::vector<std::int16_t> include(23, 0);
  const double ten[] = {5, 1, 9, 3, 3, 8, 2, 7, 10, 4};
  // The values land on entries 3, 5, ... 21. The entries between them stay missing and excluded,
  // so using one by mistake would show in the result.
  for (int k = 0; k < 10; ++k) {
    data[3 + 2 * k] = ten[k];
    include[3 + 2 * k] = 1;
  }
  std::vector<double> plain(ten, ten + 10);
  const auto sorted = SortedPointers(plain);
  EntryRange range;
  range.first = 3;
  range.last = 22;
  range.include = include.data();
  // Room for each entry from 3 to 22, although only ten of them are included.
  std::vector<const double*> work(20);
  for (double q : {0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0}) {
    // Both ways must agree to the last bit. For q = 0.1 the position is 0.9, between the sorted
    // values 1 and 2, which gives 1.9.
    EXPECT_EQ(SampleFractile(data.data(), work.data(), range, q), Fractile(sorted.data(), 10, q)) << q;
  }
  std::vector<std::int16_t> none(23, 0);
  range.include = none.data();
  EXPECT_FALSE(IsValidValue(SampleFractile(data.data(), work.data(), range, 0.5)));
  // Long constant and two-valued series select quickly.
  std::vector<double> dummy(200000, 0.0);
  // 120000 zeros are followed by 80000 ones. Share 0.5 falls at position 99999.5, among the zeros;
  // share 0.7 falls at 139999.3, among the ones.
  std::fill(dummy.begin() + 120000, dummy.end(), 1.0);
  EntryRange all;
  all.first = 0;
  all.last = 199999;
  EXPECT_EQ(SampleFractile(dummy.data(), nullptr, all, 0.5), 0.0);
  EXPECT_EQ(SampleFractile(dummy.data(), nullptr, all, 0.7), 1.0);
}

TEST(PartitionPointers, CountsValuesAtOrBelow) {
  std::vector<double> v = {5, 1, 9, 3, 7, 2};
  std::vector<const double*> p;
  for (const double& x : v) p.push_back(&x);
  // The values 1, 3 and 2 are at or below 4, so the result is 3 and their pointers come first, in
  // no promised order. The values themselves do not move.
  const std::int64_t h = PartitionPointers(p.data(), 6, 4);
  EXPECT_EQ(h, 3);
  for (std::int64_t k = 0; k < 6; ++k) EXPECT_EQ(*p[k] <= 4, k < h) << k;
  // The last element is only seen by the back scan.
  std::vector<double> w = {1, 2, 3, 10};
  std::vector<const double*> q = {&w[0], &w[1], &w[2], &w[3]};
  EXPECT_EQ(PartitionPointers(q.data(), 4, 5.5), 3);
  std::vector<double> all_low = {1, 1, 1};
  std::vector<const double*> r = {&all_low[0], &all_low[1], &all_low[2]};
  // With no value above the limit the result here is 2 for three values, so a caller cannot take
  // it as the full count in that case.
  EXPECT_EQ(PartitionPointers(r.data(), 3, 1), 2);
}

TEST(SortSamplePointers, ValidThenMissingThenExcluded) {
  const double na = MissingValue();
  const std::vector<double> data = {4, na, 7, 1, 7, 9, na, 3};
  const std::vector<std::int16_t> include = {1, 1, 1, 1, 1, 0, 1, 1};
  EntryRange range;
  range.first = 0;
  range.last = 7;
  range.include = include.data();
  std::int64_t included = 0, valid = 0;
  // With false the valid values run downwards. Seven entries are included, of which two are
  // missing, leaving five valid. The excluded 9 goes last although it is the largest value.
  const double** p = SortSamplePointers(data.data(), range, false, &included, &valid);
  EXPECT_EQ(included, 7);
  EXPECT_EQ(valid, 5);
  const double descending[] = {7, 7, 4, 3, 1};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(*p[k], descending[k]);
  EXPECT_LT(p[0], p[1]);  // equal values by address
  EXPECT_FALSE(IsValidValue(*p[5]));
  EXPECT_FALSE(IsValidValue(*p[6]));
  EXPECT_EQ(p[7], &data[5]);
  p = SortSamplePointers(data.data(), range, true, &included, &valid);
  const double ascending[] = {1, 3, 4, 7, 7};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(*p[k], ascending[k]);
  // The flag reverses the values but not the ties: the two sevens are in address order both ways.
  EXPECT_LT(p[3], p[4]);
  // Positions map entries to data.
  const std::int64_t positions[] = {7, 6, 5, 4, 3, 2, 1, 0};
  range.positions = positions;
  range.include = nullptr;
  // Without an include array all eight entries count, so the 9 at data[5] is now valid and comes
  // last in ascending order.
  p = SortSamplePointers(data.data(), range, true, &included, &valid);
  EXPECT_EQ(included, 8);
  EXPECT_EQ(valid, 6);
  EXPECT_EQ(*p[5], 9);
}

TEST(RankWithTies, AverageRanksAtOwnPositions) {
  const std::vector<double> v = {2, 3, 1, 2};
  const auto sorted = SortedPointers(v);
  std::vector<double> ranks(4);
  // In sorted order 1, 2, 2, 3 the two twos hold ranks 2 and 3, so both get 2.5. Ranks are written
  // where the values stand in v, not in sorted order.
  RankWithTies(sorted.data(), ranks.data(), v.data(), 4, 4);
  EXPECT_EQ(ranks, (std::vector<double>{2.5, 4, 1, 2.5}));
  const Fixture f = ReadFixture();
  const auto fs = SortedPointers(f.values);
  std::vector<double> r(41);
  RankWithTies(fs.data(), r.data(), f.values.data(), 41, 41);
  // Average ranks are whole or half numbers, which a double holds exactly, so no tolerance is
  // needed.
  EXPECT_EQ(r, f.ranks);
  // Positions beyond the valid count are missing.
  RankWithTies(sorted.data(), ranks.data(), v.data(), 4, 3);
  // With three valid pointers the fourth in sorted order, the value 3 at v[1], gets a missing
  // rank.
  EXPECT_FALSE(IsValidValue(ranks[1]));
  EXPECT_EQ(ranks[2], 1);
}

TEST(CumulativeShares, RisesToOne) {
  const std::vector<double> v = {0.3, 0.1, 0.7, 0.2, 0.9, 0.4};
  const std::vector<double> w = {1.5, 0.1, 2.25, 3, 0.7, 1.3};
  const auto sorted = SortedPointers(v);
  std::vector<double> out(6);
  // The shares follow the sorted values, while each weight is found by its value's place in v. The
  // weights add up to 8.85, so the second share is (0.1 + 3) / 8.85.
  CumulativeShares(sorted.data(), v.data(), w.data(), out.data(), 6);
  EXPECT_EQ(out[5], 1.0);
  for (int k = 1; k < 6; ++k) EXPECT_GE(out[k], out[k - 1]);
  EXPECT_DOUBLE_EQ(out[0], 0.1 / 8.85);  // the weight at the smallest value, 0.1
}

TEST(SortIndicesByKeys, SeveralKeys) {
  // Columns (column-major): c1 = 1 2 3 4 5, c2 = 9 7 9 7 8.
  const double m[] = {1, 2, 3, 4, 5, 9, 7, 9, 7, 8};
  // Keys are column numbers counted from 1, and a minus sign means descending. Column 2 puts rows
  // 1 and 3 first (both 7); column 1 descending then places row 3 before row 1.
  const int keys[] = {2, -1};
  std::int64_t* idx = SortIndicesByKeys(m, 5, 2, 2, keys);
  const std::int64_t expected[] = {3, 1, 4, 2, 0};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(idx[k], expected[k]);
  // The matrix has no column 3, so that key is skipped and only column 2, descending, decides.
  // Rows with equal values keep their original order.
  const int ignored[] = {3, -2};
  idx = SortIndicesByKeys(m, 5, 2, 2, ignored);
  const std::int64_t by_c2_desc[] = {0, 2, 4, 1, 3};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(idx[k], by_c2_desc[k]);
  // A missing key sorts last: row 2 holds 1, row 0 holds 2, and row 1 is missing.
  const double with_na[] = {2, MissingValue(), 1};
  const int one[] = {1};
  idx = SortIndicesByKeys(with_na, 3, 1, 1, one);
  EXPECT_EQ(idx[0], 2);
  EXPECT_EQ(idx[1], 0);
  EXPECT_EQ(idx[2], 1);
}

TEST(NewZeroedRange, IndexedByEntries) {
  // The pointer is shifted so that r[5] is the first element. Only indices 5 to 9 may be used;
  // r[0] lies outside the range.
  double* r = NewZeroedRange(5, 9);
  for (int t = 5; t <= 9; ++t) {
    EXPECT_EQ(r[t], 0.0);
    r[t] = t;
  }
  EXPECT_EQ(r[5] + r[9], 14);
}

}  // namespace
}  // namespace quob::runtime
