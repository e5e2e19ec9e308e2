// The cell grid: rows released after reading, with rows in order and with a row moved.
#include "datafiles/cell_grid.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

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

// A row made at once and its numbers set in it reads as the same numbers set one by one:
// texts kept in the kept row and column only, a number out of range keeping its text, rows
// without cells between, and a row stored one by one after it; so too the numbers that keep
// their texts given by length (what follows the text is no part of it).
TEST(CellGridTest, ARowMadeAtOnceReadsAsCellsSetOneByOne) {
  const double out_of_range = std::numeric_limits<double>::infinity();
  struct Number {
    std::int64_t row, column;
    double value;
    int kind;
    const char* text;
  };
  const std::vector<std::vector<Number>> lines = {
      {{0, 0, 1, 1, "1"}, {0, 1, 2.5, 2, "2.5"}},
      {{1, 0, 3, 1, "3"}, {1, 1, out_of_range, 2, "1e999"}, {1, 2, -0.0, 2, "-0"}},
      {{4, 0, 7.25, 2, "7.25"}},
      {{5, 0, 8, 1, "8"}, {5, 1, 9, 1, "9"}, {5, 2, 10, 1, "10"}, {5, 3, 11, 1, "11"}},
  };
  CellGrid one_by_one, at_once, by_length;
  for (CellGrid* grid : {&one_by_one, &at_once, &by_length}) grid->KeepNumberTextsOnlyAt(0, 0);
  for (const auto& line : lines) {
    for (const Number& n : line) one_by_one.SetReal(n.row, n.column, n.value, n.kind, n.text);
    const std::size_t first = at_once.AppendRow(line[0].row, line.size());
    for (std::size_t c = 0; c < line.size(); ++c) {
      const Number& n = line[c];
      at_once.SetRealAt(first + c, n.row, n.column, n.value, n.kind, n.text);
    }
    const std::size_t start = by_length.AppendRow(line[0].row, line.size());
    for (std::size_t c = 0; c < line.size(); ++c) {
      const Number& n = line[c];
      const std::string followed = std::string(n.text) + "99,x";
      if (!by_length.SetCutNumberAt(start + c, n.row, n.column, n.value, n.kind))
        by_length.SetTextNumberAt(start + c, n.value, n.kind, followed.data(), std::strlen(n.text));
    }
  }
  for (CellGrid* grid : {&one_by_one, &at_once, &by_length}) grid->SetReal(6, 1, 12, 1, "12");
  for (const CellGrid* grid : {&at_once, &by_length}) {
    ASSERT_EQ(grid->Rows(), one_by_one.Rows());
    ASSERT_EQ(grid->Columns(), one_by_one.Columns());
    for (std::int64_t r = 0; r < one_by_one.Rows() + 1; ++r) {
      for (std::int64_t c = 0; c < one_by_one.Columns() + 1; ++c) {
        GridCell want, got;
        const bool found = one_by_one.At(r, c, want);
        ASSERT_EQ(grid->At(r, c, got), found) << r << "," << c;
        EXPECT_EQ(got.type, want.type);
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.has_text, want.has_text);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got.value), std::bit_cast<std::uint64_t>(want.value));
        char want_text[32], got_text[32];
        one_by_one.CellText(want, want_text, sizeof want_text);
        grid->CellText(got, got_text, sizeof got_text);
        EXPECT_STREQ(got_text, want_text) << r << "," << c;
      }
    }
  }
}

}  // namespace
}  // namespace quob::datafiles
