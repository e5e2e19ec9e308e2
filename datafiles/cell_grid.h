// The cell grid a table reader scans its source into: rows of numbers, missing cells and
// texts, stored sparsely so that its size follows what the source holds. (It stands for the
// report grid of the language until that exists.)
#pragma once
#include <cstdint>
#include <vector>

namespace quob::datafiles {

// Cell types of the grid.
inline constexpr std::uint8_t kGridNone = 0;     //!< no cell
inline constexpr std::uint8_t kGridReal = 2;     //!< a number
inline constexpr std::uint8_t kGridText = 7;     //!< a text (or a date)
inline constexpr std::uint8_t kGridMissing = 8;  //!< a missing or blank cell
// Cell flags.
inline constexpr std::uint16_t kGridJustifyLabel = 0x04;  //!< label justification
inline constexpr std::uint16_t kGridSpan = 0x20;          //!< spans to the last column

//! One cell; texts live in the grid's text pool.
struct GridCell {
  std::uint8_t type = kGridNone;
  std::uint8_t kind = 0;       //!< cell kind of the table reader
  std::uint16_t flags = 0;
  bool has_text = false;
  bool is_integer = false;     //!< the value is held exactly as a 64-bit integer
  double value = 0;
  std::int64_t integer = 0;
  std::uint32_t text_offset = 0;
  std::uint32_t text_length = 0;
};

//! A grid of cells addressed by 0-based row and column.
class CellGrid {
 public:
  void Clear();
  //! A number cell of the given kind, with its text when it came with one (null: none).
  void SetReal(std::int64_t row, std::int64_t column, double value, int kind, const char* text);
  //! An exact integer cell (kind 1).
  void SetInteger(std::int64_t row, std::int64_t column, std::int64_t value, const char* text);
  //! A missing cell keeping its kind.
  void SetMissing(std::int64_t row, std::int64_t column, int kind);
  //! A text cell with its flags and the kind it was classified as.
  void SetText(std::int64_t row, std::int64_t column, const char* text, std::uint16_t flags, int kind);
  //! Removes a cell.
  void Erase(std::int64_t row, std::int64_t column);
  //! The cell, or null outside the grid or where there is none.
  const GridCell* At(std::int64_t row, std::int64_t column) const;
  //! Copies a cell (or its absence) to another place.
  void CopyCell(std::int64_t from_row, std::int64_t from_column, std::int64_t to_row,
                std::int64_t to_column);
  //! The text of a cell into the buffer (at most size - 1 characters); empty when none.
  void CellText(const GridCell& cell, char* buffer, std::size_t size) const;
  //! Puts rows first..last into reverse order.
  void ReverseRows(std::int64_t first, std::int64_t last);

  std::int64_t Rows() const { return static_cast<std::int64_t>(rows_.size()); }
  std::int64_t Columns() const { return columns_; }

 private:
  GridCell& Place(std::int64_t row, std::int64_t column);
  void StoreText(GridCell& cell, const char* text);

  std::vector<std::vector<GridCell>> rows_;
  std::vector<char> pool_;
  std::int64_t columns_ = 0;
};

}  // namespace quob::datafiles
