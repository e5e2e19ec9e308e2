// The cell grid a table reader scans its source into: rows of numbers, missing cells and
// texts. A row's cells lie side by side in one array of values with a one-byte tag each, so
// that a number costs nine bytes; cells that need more (texts, flags, exact integers) are
// kept whole beside it. (It stands for the report grid of the language until that exists.)
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/memory/uninitialized_allocator.h"
#include "runtime/missing_value.h"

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
  //! Numbers outside this row and this column (either -1: none) keep no text: a reader
  //! that needs the texts of numbers only for labels and dates drops the rest. A number
  //! whose text was dropped reads back with an empty text. Clear keeps every text again.
  void KeepNumberTextsOnlyAt(std::int64_t row, std::int64_t column);
  //! Drops the texts of the numbers outside the row (those out of range keep theirs) and
  //! gives their memory back.
  void DropNumberTexts(std::int64_t kept_row);
  //! A number cell of the given kind, with its text when it came with one (null: none).
  void SetReal(std::int64_t row, std::int64_t column, double value, int kind, const char* text);
  //! An exact integer cell (kind 1).
  void SetInteger(std::int64_t row, std::int64_t column, std::int64_t value, const char* text);
  //! A missing cell keeping its kind.
  void SetMissing(std::int64_t row, std::int64_t column, int kind);
  //! A text cell with its flags and the kind it was classified as.
  void SetText(std::int64_t row, std::int64_t column, const char* text, std::uint16_t flags, int kind);
  //! Makes the row, which must come after every row that has cells, with count cells not
  //! set yet, as many calls of Slot would; the index of its first cell, for SetRealAt.
  std::size_t AppendRow(std::int64_t row, std::size_t count);
  //! SetReal of a number that came with its text, at the index AppendRow gave to its cell.
  void SetRealAt(std::size_t index, std::int64_t row, std::int64_t column, double value, int kind,
                 const char* text) {
    if (!SetCutNumberAt(index, row, column, value, kind)) SetReal(row, column, value, kind, text);
  }
  //! SetRealAt of a number in range whose text is dropped: it lies in the value array alone,
  //! tagged 1 or 2 (cell_grid.cpp); false, nothing set, for any other, which SetReal takes.
  //! Cells of different indices may be set so from several threads at once.
  bool SetCutNumberAt(std::size_t index, std::int64_t row, std::int64_t column, double value, int kind) {
    if (keep_all_texts_ || row == kept_row_ || column == kept_column_ || !runtime::IsValidValue(value)) return false;
    tags_[index] = kind == 1 ? 1 : 2;
    values_[index] = value;
    return true;
  }
  //! SetRealAt of a number (kind 1 or 2) whose text, length characters without a NUL, is
  //! kept (a cell SetCutNumberAt did not take): the text is not looked for its end nor
  //! copied first.
  void SetTextNumberAt(std::size_t index, double value, int kind, const char* text, std::size_t length);
  //! Makes count rows from row on, each of columns cells not set yet, as AppendRow would one
  //! after another; the index of the first row's first cell (each row's follow it in turn).
  std::size_t AppendRows(std::int64_t row, std::size_t count, std::size_t columns);
  //! AppendRows whose cells' memory is not written: every one of them must be set (SetRealAt,
  //! SetCutNumberAt, SetNumberAt, SetMissingAt) before the grid is read or grows, so that the
  //! memory is first touched where the cells are set.
  std::size_t AppendRowsToSet(std::int64_t row, std::size_t count, std::size_t columns);
  //! SetReal of a number (kind 1 or 2) that came without a text, at the index AppendRow gave.
  void SetNumberAt(std::size_t index, double value, int kind) {
    tags_[index] = kind == 1 ? 3 : 4;  // the tags of numbers without a text (cell_grid.cpp)
    values_[index] = value;
  }
  //! SetMissing at the index AppendRow gave to its cell.
  void SetMissingAt(std::size_t index, int kind) {
    tags_[index] = 5;  // the tag of a missing cell, whose value holds its kind
    values_[index] = static_cast<double>(static_cast<std::uint8_t>(kind));
  }
  //! Room for about this many cells and rows, so that a large grid is not copied as it grows;
  //! where numbers keep their texts in one column only, room for a text of a row too.
  void Reserve(std::size_t cells, std::size_t rows);
  //! Removes a cell.
  void Erase(std::int64_t row, std::int64_t column);
  //! The cell into cell; false (and cell left empty) outside the grid or where there is none.
  bool At(std::int64_t row, std::int64_t column, GridCell& cell) const;
  //! A number that lies in the value array (its text dropped, or none): its value, kind
  //! (1 or 2) and whether it came with a text; false for any other cell. At gives the same.
  bool NumberAt(std::int64_t row, std::int64_t column, double& value, int& kind, bool& had_text) const {
    if (row < released_rows_ || column < 0 || row >= Rows()) return false;
    const auto r = static_cast<std::size_t>(row);
    if (static_cast<std::uint64_t>(column) >= row_length_[r]) return false;
    const std::size_t i = static_cast<std::size_t>(row_start_[r]) + static_cast<std::size_t>(column);
    const std::uint8_t tag = tags_[i];
    if (tag < 1 || tag > 4) return false;  // the tags of such numbers (cell_grid.cpp)
    value = values_[i];
    kind = tag == 1 || tag == 3 ? 1 : 2;
    had_text = tag <= 2;
    return true;
  }
  //! Whether the cell is a number of kind 1 or 2, with its text or without, At giving it
  //! as kGridReal.
  bool IsPlainNumber(std::int64_t row, std::int64_t column) const {
    if (row < released_rows_ || column < 0 || row >= Rows()) return false;
    const auto r = static_cast<std::size_t>(row);
    if (static_cast<std::uint64_t>(column) >= row_length_[r]) return false;
    const std::uint8_t tag = tags_[static_cast<std::size_t>(row_start_[r]) + static_cast<std::size_t>(column)];
    return (tag >= 1 && tag <= 4) || tag == 7 || tag == 8;  // the tags of numbers (cell_grid.cpp)
  }
  //! The values of count cells of a row from a column on when NumberAt finds each of them;
  //! null otherwise. Kind and had_text are those of the last, as NumberAt gives them.
  const double* NumberRun(std::int64_t row, std::int64_t column, std::size_t count, int& kind,
                          bool& had_text) const {
    if (count == 0 || row < released_rows_ || column < 0 || row >= Rows()) return nullptr;
    const auto r = static_cast<std::size_t>(row);
    if (static_cast<std::uint64_t>(column) + count > row_length_[r]) return nullptr;
    const std::size_t i = static_cast<std::size_t>(row_start_[r]) + static_cast<std::size_t>(column);
    for (std::size_t j = 0; j < count; ++j)
      if (static_cast<std::uint8_t>(tags_[i + j] - 1) > 3) return nullptr;  // tags 1 to 4, as NumberAt
    const std::uint8_t tag = tags_[i + count - 1];
    kind = tag == 1 || tag == 3 ? 1 : 2;
    had_text = tag <= 2;
    return values_.data() + i;
  }
  //! Copies a cell (or its absence) to another place.
  void CopyCell(std::int64_t from_row, std::int64_t from_column, std::int64_t to_row,
                std::int64_t to_column);
  //! The text of a cell into the buffer (at most size - 1 characters); empty when none.
  void CellText(const GridCell& cell, char* buffer, std::size_t size) const;
  //! Puts rows first..last into reverse order.
  void ReverseRows(std::int64_t first, std::int64_t last);
  //! Rows before this one will not be read again: they read as having no cells, and the
  //! memory of their numbers goes back to the system where the rows lie in order (a grid
  //! whose rows were moved or reversed keeps it until Clear).
  void ReleaseRowsBefore(std::int64_t row);

  std::int64_t Rows() const { return static_cast<std::int64_t>(row_start_.size()); }
  std::int64_t Columns() const { return columns_; }

 private:
  //! The index of a cell's value and tag, the row made long enough (and moved to the end of
  //! the arrays when it is not the last one there).
  std::size_t Slot(std::int64_t row, std::int64_t column);
  //! Index of a cell, or -1 where there is none.
  std::int64_t Find(std::int64_t row, std::int64_t column) const;
  //! Stores a whole cell beside the arrays.
  void PutWhole(std::int64_t row, std::int64_t column, const GridCell& cell);
  //! Puts a text into the pool; false when the pool is full.
  bool StoreText(GridCell& cell, const char* text);
  bool KeepsText(std::int64_t row, std::int64_t column) const;

  std::vector<std::uint64_t> row_start_;  //!< index of each row's first cell
  std::vector<std::uint32_t> row_length_;
  std::vector<double, runtime::UninitializedAllocator<double>> values_;  //!< a number's value, or the index of a whole cell
  std::vector<std::uint8_t, runtime::UninitializedAllocator<std::uint8_t>> tags_;
  //! A number with its text (where labels and dates are read).
  struct TextNumber {
    double value;
    std::uint32_t text_offset;
    std::uint32_t text_length;
  };
  std::vector<GridCell> whole_;
  std::vector<TextNumber> text_numbers_;
  std::vector<char> pool_;
  std::int64_t columns_ = 0;
  std::int64_t kept_row_ = -1, kept_column_ = -1;
  bool keep_all_texts_ = true;
  bool rows_in_order_ = true;        //!< each row's cells lie after those of the rows before
  std::int64_t released_rows_ = 0;   //!< rows before this one read as having no cells
};

}  // namespace quob::datafiles
