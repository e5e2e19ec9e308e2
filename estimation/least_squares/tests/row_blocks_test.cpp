// Rows fetched a block at a time give the same sums, bit for bit, as rows taken one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "estimation/least_squares/cross_products.h"
#include "estimation/least_squares/extended_least_squares.h"
#include "estimation/least_squares/row_block_reader.h"
#include "estimation/least_squares/row_pieces.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

constexpr std::int64_t kEntries = 300;  // more than two blocks of rows
constexpr std::int64_t kColumns = 3;

bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void DoubleRow(std::int64_t, double* row, std::int64_t n, const void*) {
  for (std::int64_t i = 0; i < n; ++i) row[i] *= 2.0;
}

// The constant, a column and the lag 1 of another, over entries 1..300 with every seventh
// entry masked out; optional WEIGHT and SPREAD; optionally a row transform, which sends
// the rows through the one-row fetch.
struct Data {
  std::vector<double> x1, x2, y, weight, spread;
  std::vector<std::int16_t> mask;
  ESample sample;
  ColumnRows rows;

  Data(bool weighted, bool transformed) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    for (auto* v : {&x1, &x2, &y, &weight, &spread}) v->resize(kEntries + 1);
    for (std::int64_t t = 0; t <= kEntries; ++t) {
      x1[t] = u(rng);
      x2[t] = u(rng) * 1e3;
      y[t] = u(rng) + 0.1;
      weight[t] = 1.0 + u(rng) * u(rng);
      spread[t] = 0.5 + std::fabs(u(rng));
    }
    sample.start = 2;
    sample.end = kEntries;
    mask.assign(kEntries, 1);
    for (std::int64_t t = 2; t <= kEntries; t += 7) mask[t - 1] = 0;
    sample.mask = mask.data();
    sample.mask_origin = 1;
    if (weighted) {
      sample.weight = weight.data();
      sample.spread = spread.data();
    }
    ColumnRows::BuildFromColumns(rows,
                                 {ColumnReader{}, ColumnReader::OfArray(x1.data(), 1, kEntries, 0),
                                  ColumnReader::OfArray(x2.data(), 1, kEntries, 1)},
                                 &sample);
    if (transformed) rows.source.transform = DoubleRow;
  }
};

TEST(RowBlocks, ExtendedCrossProductsMatchRowByRowSums) {
  for (const bool weighted : {false, true})
    for (const bool transformed : {false, true}) {
      Data d(weighted, transformed);
      std::vector<long double> s(6), xy(3), want_s(6, 0.0L), want_xy(3, 0.0L);
      std::vector<double> row(kColumns);
      std::int64_t want_rows = 0;
      for (std::int64_t t = d.sample.start; t <= d.sample.end; ++t) {
        if (!d.sample.Included(t) || !RowSource::FetchRow(d.rows.source, t, row.data())) continue;
        const long double f = d.sample.Factor(t);
        const long double fy = f * d.y[t];
        for (std::int64_t i = 0, p = 0; i < kColumns; ++i) {
          const long double a = f * row[i];
          for (std::int64_t j = 0; j <= i; ++j) want_s[p++] += a * row[j];
          want_xy[i] += fy * row[i];
        }
        ++want_rows;
      }
      EXPECT_EQ(AccumulateCrossProductsExtended(s.data(), xy.data(), d.rows.source, kColumns, d.sample, d.y.data()),
                want_rows);
      for (std::size_t i = 0; i < s.size(); ++i) EXPECT_TRUE(SameBits(s[i], want_s[i])) << weighted << transformed << i;
      for (std::size_t i = 0; i < xy.size(); ++i)
        EXPECT_TRUE(SameBits(xy[i], want_xy[i])) << weighted << transformed << i;
    }
}

TEST(RowBlocks, ResidualsMatchRowByRowFitsAndMarkSkippedEntries) {
  for (const bool transformed : {false, true}) {
    Data d(false, transformed);
    const std::vector<double> b = {0.25, -1.5, 3e-3};
    std::vector<double> u(kEntries + 1, 42.0), row(kColumns + 1);
    ComputeResiduals(u.data(), d.y.data(), d.rows.source, b.data(), kColumns, row.data(), d.sample);
    EXPECT_TRUE(SameBits(u[1], 42.0));  // before the sample: untouched
    for (std::int64_t t = d.sample.start; t <= d.sample.end; ++t) {
      if (!d.sample.Included(t)) {
        EXPECT_FALSE(runtime::IsValidValue(u[t])) << t;
        continue;
      }
      ASSERT_TRUE(RowSource::FetchRow(d.rows.source, t, row.data()));
      double fit = 0.0;
      for (std::int64_t i = 0; i < kColumns; ++i) fit += b[i] * row[i];
      EXPECT_TRUE(SameBits(u[t], d.y[t] - fit)) << transformed << " entry " << t;
    }
  }
}

// The block reader hands out exactly the rows and values of FetchRow, in entry order, for
// plain columns and for a transformed source, over ranges ending on and around block edges.
TEST(RowBlocks, BlockReaderGivesTheRowsOfFetchRow) {
  for (const bool transformed : {false, true})
    for (const std::int64_t last : {std::int64_t{3}, std::int64_t{129}, std::int64_t{130}, std::int64_t{131},
                                    std::int64_t{258}, kEntries}) {
      Data d(false, transformed);
      d.x1[100] = runtime::MissingValue();  // a missing value is handed out as FetchRow gives it
      RowBlockReader reader(d.rows.source, d.sample.start, last);
      std::vector<double> got(kColumns), want(kColumns);
      std::int64_t t = d.sample.start, entry = 0, count = 0;
      while (reader.Next(entry, got.data())) {
        while (!RowSource::FetchRow(d.rows.source, t, want.data())) ++t;
        ASSERT_EQ(entry, t) << last;
        for (std::int64_t i = 0; i < kColumns; ++i) EXPECT_TRUE(SameBits(got[i], want[i])) << entry << " " << i;
        ++t;
        ++count;
      }
      for (; t <= last; ++t) EXPECT_FALSE(RowSource::FetchRow(d.rows.source, t, want.data())) << t;
      EXPECT_GT(count, 0);
    }
}

// The pieces cover the range once, in order, and depend on the range alone; a short range
// or a source threads may not share stays one piece.
TEST(RowPieces, CutCoversTheRangeInOrder) {
  struct Case {
    std::int64_t first, last, pieces;
  };
  const Case cases[] = {{1, 0, 1}, {5, 5, 1}, {1, 2 * RowPieces::kLeastEntries - 1, 1},
                        {1, 2 * RowPieces::kLeastEntries, 2}, {7, 7 + 5 * RowPieces::kLeastEntries + 3, 5},
                        {1, 100 * RowPieces::kLeastEntries, RowPieces::kMostPieces}};
  for (const Case& c : cases) {
    const RowPieces p = RowPieces::Of(c.first, c.last);
    ASSERT_EQ(p.count, c.pieces) << c.last;
    std::int64_t next = c.first;
    for (std::int64_t k = 0; k < p.count; ++k) {
      EXPECT_EQ(p.First(k), next);
      next = p.Last(k) + 1;
    }
    EXPECT_EQ(next, c.last + 1);  // an empty range: one piece of no entries
    EXPECT_EQ(RowPieces::Of(c.first, c.last, false).count, 1);
  }
  ColumnRows rows;
  ColumnRows::BuildFromColumns(rows, {ColumnReader{}}, nullptr);
  EXPECT_TRUE(ReadableInParallel(rows.source));
  rows.source.transform = DoubleRow;
  EXPECT_FALSE(ReadableInParallel(rows.source));
}


}  // namespace
}  // namespace quob::estimation
