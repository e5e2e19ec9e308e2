// Weighted cross products, residuals and the entry-map check.
#include "estimation/least_squares/cross_products.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

TEST(CrossProducts, SpreadWeightAndMaskScaleEachRow) {
  const std::vector<double> x = {0, 1, 2, 3, 4};
  const std::vector<double> spread = {0, 1, 4, 1, 1}, weight = {0, 1, 1, 0, 1};
  // With mask_origin 1, mask[0] belongs to entry 1 and mask[3] to entry 4.
  std::int16_t mask[4] = {1, 1, 1, 0};  // entry 4 excluded
  ESample s;
  s.start = 1;
  s.end = 4;
  s.mask = mask;
  s.mask_origin = 1;
  s.spread = spread.data();
  s.weight = weight.data();
  ColumnRows rows;
  ColumnRows::BuildFromColumns(rows, {ColumnReader{}, ColumnReader::OfArray(x.data(), 1, 4, 0)}, &s);
  std::vector<double> xx(3), row(2);
  EXPECT_EQ(AccumulateCrossProducts(xx.data(), nullptr, rows.source, 2, row.data(), s, 0), 3);  // weight 0 still counted
  // Entry 1: 1 x (1,1)(1,1)'; entry 2: a quarter of (1,2)(1,2)'; entry 3: weight 0.
  EXPECT_DOUBLE_EQ(xx[0], 1.25);
  EXPECT_DOUBLE_EQ(xx[1], 1.5);
  EXPECT_DOUBLE_EQ(xx[2], 2.0);
  std::vector<double> u(5), b = {1.0, 1.0};
  // x also serves as the dependent variable, so with b = (1, 1) entry 1 leaves 1 - (1 + 1) = -1.
  ComputeResiduals(u.data(), x.data(), rows.source, b.data(), 2, row.data(), s);
  EXPECT_DOUBLE_EQ(u[1], -1.0);
  // The masked entry must end up as a missing value, not as the 0 that u started with.
  EXPECT_FALSE(runtime::IsValidValue(u[4]));
}

TEST(EstimationSample, EntryMapOutsideTheDataIsAnError) {
  // Entries 1 to 3 map to 2, 1, 3 in the first array; in the second, entry 2 maps to 9, past the
  // last data entry 3.
  const std::vector<std::int64_t> inside = {0, 2, 1, 3}, outside = {0, 2, 9, 3};
  ESample s;
  s.start = 1;
  s.end = 3;
  s.entry_map = inside.data();
  EXPECT_NO_THROW(ESample::CheckEntryMap(s, 1, 3));
  s.entry_map = outside.data();
  EXPECT_THROW(ESample::CheckEntryMap(s, 1, 3), int);
}

}  // namespace
}  // namespace quob::estimation
