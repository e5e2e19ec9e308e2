// The sparse cell grid of the table readers.
#include "datafiles/cell_grid.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace quob::datafiles {

void CellGrid::Clear() {
  rows_.clear();
  pool_.clear();
  columns_ = 0;
}

GridCell& CellGrid::Place(std::int64_t row, std::int64_t column) {
  const auto r = static_cast<std::size_t>(row);
  const auto c = static_cast<std::size_t>(column);
  if (rows_.size() <= r) rows_.resize(r + 1);
  std::vector<GridCell>& cells = rows_[r];
  if (cells.size() <= c) cells.resize(c + 1);
  columns_ = std::max(columns_, column + 1);
  cells[c] = GridCell{};
  return cells[c];
}

// Texts go into one pool; a pool that would pass 4 GiB keeps no more texts.
void CellGrid::StoreText(GridCell& cell, const char* text) {
  if (text == nullptr) return;
  const std::size_t n = std::strlen(text);
  if (pool_.size() + n > std::numeric_limits<std::uint32_t>::max()) return;
  cell.has_text = true;
  cell.text_offset = static_cast<std::uint32_t>(pool_.size());
  cell.text_length = static_cast<std::uint32_t>(n);
  pool_.insert(pool_.end(), text, text + n);
}

void CellGrid::SetReal(std::int64_t row, std::int64_t column, double value, int kind, const char* text) {
  GridCell& cell = Place(row, column);
  cell.type = kGridReal;
  cell.kind = static_cast<std::uint8_t>(kind);
  cell.value = value;
  StoreText(cell, text);
}

void CellGrid::SetInteger(std::int64_t row, std::int64_t column, std::int64_t value, const char* text) {
  GridCell& cell = Place(row, column);
  cell.type = kGridReal;
  cell.kind = 1;
  cell.is_integer = true;
  cell.integer = value;
  cell.value = static_cast<double>(value);
  StoreText(cell, text);
}

void CellGrid::SetMissing(std::int64_t row, std::int64_t column, int kind) {
  GridCell& cell = Place(row, column);
  cell.type = kGridMissing;
  cell.kind = static_cast<std::uint8_t>(kind);
}

void CellGrid::SetText(std::int64_t row, std::int64_t column, const char* text, std::uint16_t flags,
                       int kind) {
  GridCell& cell = Place(row, column);
  cell.type = kGridText;
  cell.kind = static_cast<std::uint8_t>(kind);
  cell.flags = flags;
  StoreText(cell, text == nullptr ? "" : text);
}

void CellGrid::Erase(std::int64_t row, std::int64_t column) {
  if (At(row, column) == nullptr) return;
  rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = GridCell{};
}

const GridCell* CellGrid::At(std::int64_t row, std::int64_t column) const {
  if (row < 0 || column < 0 || row >= Rows()) return nullptr;
  const std::vector<GridCell>& cells = rows_[static_cast<std::size_t>(row)];
  if (static_cast<std::size_t>(column) >= cells.size()) return nullptr;
  const GridCell& cell = cells[static_cast<std::size_t>(column)];
  return cell.type == kGridNone ? nullptr : &cell;
}

void CellGrid::CopyCell(std::int64_t from_row, std::int64_t from_column, std::int64_t to_row,
                        std::int64_t to_column) {
  const GridCell* from = At(from_row, from_column);
  if (from == nullptr) {
    Erase(to_row, to_column);
    return;
  }
  const GridCell copy = *from;
  Place(to_row, to_column) = copy;
}

void CellGrid::CellText(const GridCell& cell, char* buffer, std::size_t size) const {
  if (size == 0) return;
  std::size_t n = cell.has_text ? std::min<std::size_t>(cell.text_length, size - 1) : 0;
  if (n > 0) std::memcpy(buffer, pool_.data() + cell.text_offset, n);
  buffer[n] = '\0';
}

void CellGrid::ReverseRows(std::int64_t first, std::int64_t last) {
  first = std::max<std::int64_t>(first, 0);
  last = std::min(last, Rows() - 1);
  if (first >= last) return;
  std::reverse(rows_.begin() + first, rows_.begin() + last + 1);
}

}  // namespace quob::datafiles
