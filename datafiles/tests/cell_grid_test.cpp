// The cell grid: rows released after reading, with rows in order and with a row moved.
#include "datafiles/cell_grid.h"

#include <gtest/gtest.h>

namespace quob::datafiles {
namespace {

// A grid of rows x 3 numbers, value 10 * row + column, large enough to span many pages.
void FillGrid(CellGrid& grid, std::int64_t rows) {
  for (std::int64_t r = 0; r < rows; ++r)
    for (std::int64_t c = 0; c < 3; ++c) grid.SetReal(r, c, 10.0 * static_cast<double>(r) + static_cast<double>(c), 2, nullptr);
}

void ExpectRows(const CellGrid& grid, std::int64_t first, std::int64_t rows) {
  for (std::int64_t r = first; r < rows; ++r)
    for (std::int64_t c = 0; c < 3; ++c) {
      GridCell cell;
      ASSERT_TRUE(grid.At(r, c, cell)) << r << "," << c;
      EXPECT_EQ(cell.value, 10.0 * static_cast<double>(r) + static_cast<double>(c));
    }
}

TEST(CellGridTest, ReleasedRowsReadAsEmptyAndTheRestAsBefore) {
  for (const bool moved : {false, true}) {
    CellGrid grid;
    FillGrid(grid, 20000);
    if (moved) grid.SetReal(5, 3, 53.0, 2, nullptr);  // row 5 grows: it moves to the end
    for (std::int64_t upto : {0, 7, 4000, 4000, 12345}) grid.ReleaseRowsBefore(upto);
    GridCell cell;
    double value = 0;
    int kind = 0;
    bool had_text = false;
    EXPECT_FALSE(grid.At(0, 0, cell));
    EXPECT_FALSE(grid.At(12344, 2, cell));
    EXPECT_FALSE(grid.NumberAt(5, 3, value, kind, had_text));
    ExpectRows(grid, 12345, 20000);
    grid.ReleaseRowsBefore(grid.Rows() + 5);
    EXPECT_FALSE(grid.At(19999, 2, cell));
    grid.Clear();
    FillGrid(grid, 10);
    ExpectRows(grid, 0, 10);
  }
}

}  // namespace
}  // namespace quob::datafiles
