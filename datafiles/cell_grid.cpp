// The cell grid of the table readers: values and tags row by row, whole cells beside them.
#include "datafiles/cell_grid.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "numerics/kernel_team.h"
#include "platform/page_release.h"
#include "runtime/missing_value.h"

namespace quob::datafiles {
namespace {

// Tags of the value array (NumberAt in the header knows 1 to 4, SetRealAt 1 and 2).
constexpr std::uint8_t kTagNone = 0;
constexpr std::uint8_t kTagCutInteger = 1;  // kind 1 number whose text was dropped
constexpr std::uint8_t kTagCutReal = 2;     // kind 2 number whose text was dropped
constexpr std::uint8_t kTagInteger = 3;     // kind 1 number that came without a text
constexpr std::uint8_t kTagReal = 4;        // kind 2 number that came without a text
constexpr std::uint8_t kTagMissing = 5;     // a missing cell; the value holds its kind
constexpr std::uint8_t kTagWhole = 6;       // the value holds the index of a whole cell
constexpr std::uint8_t kTagTextInteger = 7;  // kind 1 number with its text: the value holds
constexpr std::uint8_t kTagTextReal = 8;     // the index of a TextNumber (kind 2)

double IndexValue(std::size_t index) { return std::bit_cast<double>(static_cast<std::uint64_t>(index)); }
std::size_t ValueIndex(double value) { return static_cast<std::size_t>(std::bit_cast<std::uint64_t>(value)); }

// Room for at least size elements, at least doubling the room when it must grow, so that
// appending rows a block at a time copies each row a bounded number of times.
template <typename Vector>
void ReserveGrowing(Vector& v, std::size_t size) {
  if (size > v.capacity()) v.reserve(std::max(size, 2 * v.capacity()));
}

}  // namespace

void CellGrid::Clear() {
  row_start_.clear();
  row_length_.clear();
  values_.clear();
  tags_.clear();
  whole_.clear();
  text_numbers_.clear();
  pool_.clear();
  columns_ = 0;
  kept_row_ = kept_column_ = -1;
  keep_all_texts_ = true;
  rows_in_order_ = true;
  released_rows_ = 0;
}

void CellGrid::Reserve(std::size_t cells, std::size_t rows) {
  values_.reserve(cells);
  tags_.reserve(cells);
  row_start_.reserve(rows);
  row_length_.reserve(rows);
  if (!keep_all_texts_ && kept_column_ >= 0) {
    text_numbers_.reserve(rows);
    pool_.reserve(rows * 16);
  }
}

// The numbers that lose their texts are found and changed on a team, a run of rows to a
// member; then the texts that stay are copied into a new pool and the numbers that keep
// theirs into a new list, in the grid's order, over the runs of rows that hold any.
void CellGrid::DropNumberTexts(std::int64_t kept_row) {
  if (text_numbers_.empty()) return;
  const auto rows = static_cast<std::int64_t>(row_start_.size());
  numerics::KernelTeam team(numerics::KernelTeam::MembersFor(static_cast<double>(values_.size()), 1 << 18));
  const std::int64_t pieces = std::min<std::int64_t>(numerics::KernelTeam::kMaxPieces, 4 * team.Members());
  std::vector<std::uint8_t> keeps(static_cast<std::size_t>(pieces), 0);  // a run of rows keeps a text
  team.Run(pieces, [&](std::int64_t piece) {
    std::int64_t begin = 0, end = 0;
    numerics::EvenRange(rows, piece, pieces, &begin, &end);
    bool keep = false;
    for (auto r = static_cast<std::size_t>(begin); r < static_cast<std::size_t>(end); ++r) {
      const std::size_t first = static_cast<std::size_t>(row_start_[r]);
      for (std::size_t i = first; i < first + row_length_[r]; ++i) {
        if (tags_[i] == kTagWhole) {
          keep = keep || whole_[ValueIndex(values_[i])].has_text;
        } else if (tags_[i] == kTagTextInteger || tags_[i] == kTagTextReal) {
          const TextNumber& number = text_numbers_[ValueIndex(values_[i])];
          if (static_cast<std::int64_t>(r) != kept_row && runtime::IsValidValue(number.value)) {
            tags_[i] = tags_[i] == kTagTextInteger ? kTagCutInteger : kTagCutReal;
            values_[i] = number.value;
          } else {
            keep = true;
          }
        }
      }
    }
    keeps[static_cast<std::size_t>(piece)] = keep ? 1 : 0;
  });
  std::vector<char> pool;
  std::vector<TextNumber> numbers;
  auto keep = [&](std::uint32_t& offset, std::uint32_t length) {
    const auto moved = static_cast<std::uint32_t>(pool.size());
    pool.insert(pool.end(), pool_.begin() + offset, pool_.begin() + offset + length);
    offset = moved;
  };
  for (std::int64_t piece = 0; piece < pieces; ++piece) {
    if (keeps[static_cast<std::size_t>(piece)] == 0) continue;
    std::int64_t begin = 0, end = 0;
    numerics::EvenRange(rows, piece, pieces, &begin, &end);
    for (auto r = static_cast<std::size_t>(begin); r < static_cast<std::size_t>(end); ++r) {
      const std::size_t first = static_cast<std::size_t>(row_start_[r]);
      for (std::size_t i = first; i < first + row_length_[r]; ++i) {
        if (tags_[i] == kTagWhole) {
          GridCell& cell = whole_[ValueIndex(values_[i])];
          if (cell.has_text) keep(cell.text_offset, cell.text_length);
        } else if (tags_[i] == kTagTextInteger || tags_[i] == kTagTextReal) {
          TextNumber number = text_numbers_[ValueIndex(values_[i])];
          keep(number.text_offset, number.text_length);
          values_[i] = IndexValue(numbers.size());
          numbers.push_back(number);
        }
      }
    }
  }
  pool_.swap(pool);
  text_numbers_.swap(numbers);
  std::vector<char>().swap(pool);
  std::vector<TextNumber>().swap(numbers);
}

void CellGrid::KeepNumberTextsOnlyAt(std::int64_t row, std::int64_t column) {
  keep_all_texts_ = false;
  kept_row_ = row;
  kept_column_ = column;
}

bool CellGrid::KeepsText(std::int64_t row, std::int64_t column) const {
  return keep_all_texts_ || row == kept_row_ || column == kept_column_;
}

std::size_t CellGrid::Slot(std::int64_t row, std::int64_t column) {
  const auto r = static_cast<std::size_t>(row);
  const auto c = static_cast<std::size_t>(column);
  if (row_start_.size() <= r) {
    row_start_.resize(r + 1, values_.size());
    row_length_.resize(r + 1, 0);
  }
  columns_ = std::max(columns_, column + 1);
  std::uint64_t start = row_start_[r];
  const std::uint32_t length = row_length_[r];
  if (c < length) return static_cast<std::size_t>(start + c);
  if (c == length && start + length == values_.size()) {  // the next cell of the last row
    values_.push_back(0.0);
    tags_.push_back(kTagNone);
    row_length_[r] = length + 1;
    return values_.size() - 1;
  }
  if (start + length != values_.size()) {  // an earlier row grows: it moves to the end
    const std::size_t moved = values_.size();
    values_.resize(moved + length);
    tags_.resize(moved + length);
    std::copy_n(values_.begin() + static_cast<std::ptrdiff_t>(start), length, values_.begin() + moved);
    std::copy_n(tags_.begin() + static_cast<std::ptrdiff_t>(start), length, tags_.begin() + moved);
    std::fill_n(tags_.begin() + static_cast<std::ptrdiff_t>(start), length, kTagNone);
    start = row_start_[r] = moved;
    rows_in_order_ = false;
  }
  values_.resize(static_cast<std::size_t>(start) + c + 1, 0.0);
  tags_.resize(static_cast<std::size_t>(start) + c + 1, kTagNone);
  row_length_[r] = static_cast<std::uint32_t>(c + 1);
  return static_cast<std::size_t>(start + c);
}

std::int64_t CellGrid::Find(std::int64_t row, std::int64_t column) const {
  if (row < released_rows_ || column < 0 || row >= Rows()) return -1;
  const auto r = static_cast<std::size_t>(row);
  if (static_cast<std::uint64_t>(column) >= row_length_[r]) return -1;
  return static_cast<std::int64_t>(row_start_[r]) + column;
}

void CellGrid::PutWhole(std::int64_t row, std::int64_t column, const GridCell& cell) {
  const std::size_t i = Slot(row, column);
  if (tags_[i] == kTagWhole) {  // the place's whole cell is reused
    whole_[ValueIndex(values_[i])] = cell;
    return;
  }
  tags_[i] = kTagWhole;
  values_[i] = IndexValue(whole_.size());
  whole_.push_back(cell);
}

// Texts go into one pool; a pool that would pass 4 GiB keeps no more texts.
bool CellGrid::StoreText(GridCell& cell, const char* text) {
  const std::size_t n = std::strlen(text);
  if (pool_.size() + n > std::numeric_limits<std::uint32_t>::max()) return false;
  cell.has_text = true;
  cell.text_offset = static_cast<std::uint32_t>(pool_.size());
  cell.text_length = static_cast<std::uint32_t>(n);
  pool_.insert(pool_.end(), text, text + n);
  return true;
}

void CellGrid::SetReal(std::int64_t row, std::int64_t column, double value, int kind, const char* text) {
  // A number out of range keeps its text, which its warning shows.
  if ((kind == 1 || kind == 2) && (text == nullptr || (!KeepsText(row, column) && runtime::IsValidValue(value)))) {
    const std::size_t i = Slot(row, column);
    tags_[i] = text != nullptr ? (kind == 1 ? kTagCutInteger : kTagCutReal) : (kind == 1 ? kTagInteger : kTagReal);
    values_[i] = value;
    return;
  }
  if (kind == 1 || kind == 2) {  // a number with its text: value and text beside the arrays
    GridCell cell;
    if (!StoreText(cell, text)) {  // the pool is full: the number keeps no text
      SetReal(row, column, value, kind, nullptr);
      return;
    }
    const std::size_t i = Slot(row, column);
    tags_[i] = kind == 1 ? kTagTextInteger : kTagTextReal;
    values_[i] = IndexValue(text_numbers_.size());
    text_numbers_.push_back(TextNumber{value, cell.text_offset, cell.text_length});
    return;
  }
  GridCell cell;
  cell.type = kGridReal;
  cell.kind = static_cast<std::uint8_t>(kind);
  cell.value = value;
  if (text != nullptr) StoreText(cell, text);
  PutWhole(row, column, cell);
}

void CellGrid::SetTextNumberAt(std::size_t index, double value, int kind, const char* text, std::size_t length) {
  if (pool_.size() + length > std::numeric_limits<std::uint32_t>::max()) {  // the pool is full: no text
    tags_[index] = kind == 1 ? kTagInteger : kTagReal;
    values_[index] = value;
    return;
  }
  tags_[index] = kind == 1 ? kTagTextInteger : kTagTextReal;
  values_[index] = IndexValue(text_numbers_.size());
  text_numbers_.push_back(
      TextNumber{value, static_cast<std::uint32_t>(pool_.size()), static_cast<std::uint32_t>(length)});
  pool_.insert(pool_.end(), text, text + length);
}

std::size_t CellGrid::AppendRow(std::int64_t row, std::size_t count) {
  const auto r = static_cast<std::size_t>(row);
  row_start_.resize(r + 1, values_.size());  // the rows between have no cells
  row_length_.resize(r + 1, 0);
  row_length_[r] = static_cast<std::uint32_t>(count);
  const std::size_t first = values_.size();
  values_.resize(first + count, 0.0);
  tags_.resize(first + count, kTagNone);
  columns_ = std::max(columns_, static_cast<std::int64_t>(count));
  return first;
}

std::size_t CellGrid::AppendRows(std::int64_t row, std::size_t count, std::size_t columns) {
  const std::size_t first = AppendRowsToSet(row, count, columns);
  std::fill(values_.begin() + static_cast<std::ptrdiff_t>(first), values_.end(), 0.0);
  std::fill(tags_.begin() + static_cast<std::ptrdiff_t>(first), tags_.end(), kTagNone);
  return first;
}

std::size_t CellGrid::AppendRowsToSet(std::int64_t row, std::size_t count, std::size_t columns) {
  const auto r = static_cast<std::size_t>(row);
  const std::size_t first = values_.size();
  row_start_.resize(r, first);  // the rows between have no cells
  row_length_.resize(r, 0);
  ReserveGrowing(row_start_, r + count);
  ReserveGrowing(row_length_, r + count);
  for (std::size_t i = 0; i < count; ++i) {
    row_start_.push_back(first + i * columns);
    row_length_.push_back(static_cast<std::uint32_t>(columns));
  }
  values_.resize(first + count * columns);
  tags_.resize(first + count * columns);
  if (count > 0) columns_ = std::max(columns_, static_cast<std::int64_t>(columns));
  return first;
}

void CellGrid::SetInteger(std::int64_t row, std::int64_t column, std::int64_t value, const char* text) {
  GridCell cell;
  cell.type = kGridReal;
  cell.kind = 1;
  cell.is_integer = true;
  cell.integer = value;
  cell.value = static_cast<double>(value);
  if (text != nullptr) StoreText(cell, text);
  PutWhole(row, column, cell);
}

void CellGrid::SetMissing(std::int64_t row, std::int64_t column, int kind) {
  const std::size_t i = Slot(row, column);
  tags_[i] = kTagMissing;
  values_[i] = static_cast<double>(static_cast<std::uint8_t>(kind));
}

void CellGrid::SetText(std::int64_t row, std::int64_t column, const char* text, std::uint16_t flags,
                       int kind) {
  GridCell cell;
  cell.type = kGridText;
  cell.kind = static_cast<std::uint8_t>(kind);
  cell.flags = flags;
  StoreText(cell, text == nullptr ? "" : text);
  PutWhole(row, column, cell);
}

void CellGrid::Erase(std::int64_t row, std::int64_t column) {
  const std::int64_t i = Find(row, column);
  if (i >= 0) tags_[static_cast<std::size_t>(i)] = kTagNone;
}

bool CellGrid::At(std::int64_t row, std::int64_t column, GridCell& cell) const {
  cell = GridCell{};
  const std::int64_t found = Find(row, column);
  if (found < 0) return false;
  const auto i = static_cast<std::size_t>(found);
  const double v = values_[i];
  switch (tags_[i]) {
    case kTagNone:
      return false;
    case kTagCutInteger:
    case kTagCutReal:
    case kTagInteger:
    case kTagReal:
      cell.type = kGridReal;
      cell.kind = tags_[i] == kTagCutInteger || tags_[i] == kTagInteger ? 1 : 2;
      cell.has_text = tags_[i] == kTagCutInteger || tags_[i] == kTagCutReal;
      cell.value = v;
      return true;
    case kTagMissing:
      cell.type = kGridMissing;
      cell.kind = static_cast<std::uint8_t>(v);
      return true;
    case kTagTextInteger:
    case kTagTextReal: {
      const TextNumber& number = text_numbers_[ValueIndex(v)];
      cell.type = kGridReal;
      cell.kind = tags_[i] == kTagTextInteger ? 1 : 2;
      cell.has_text = true;
      cell.value = number.value;
      cell.text_offset = number.text_offset;
      cell.text_length = number.text_length;
      return true;
    }
    default:
      cell = whole_[ValueIndex(v)];
      return cell.type != kGridNone;
  }
}

void CellGrid::CopyCell(std::int64_t from_row, std::int64_t from_column, std::int64_t to_row,
                        std::int64_t to_column) {
  const std::int64_t from = Find(from_row, from_column);
  if (from < 0 || tags_[static_cast<std::size_t>(from)] == kTagNone) {
    Erase(to_row, to_column);
    return;
  }
  const auto f = static_cast<std::size_t>(from);
  if (tags_[f] == kTagWhole) {
    const GridCell copy = whole_[ValueIndex(values_[f])];
    PutWhole(to_row, to_column, copy);
    return;
  }
  const double value = values_[f];
  const std::uint8_t tag = tags_[f];
  const std::size_t i = Slot(to_row, to_column);
  if (tags_[i] == kTagWhole) whole_[ValueIndex(values_[i])] = GridCell{};
  tags_[i] = tag;
  values_[i] = value;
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
  rows_in_order_ = false;
  std::reverse(row_start_.begin() + first, row_start_.begin() + last + 1);
  std::reverse(row_length_.begin() + first, row_length_.begin() + last + 1);
}

// The values and tags of the released rows lie before the first kept row's cells; their
// whole pages are given back (they read as zero, which no released row is asked for).
void CellGrid::ReleaseRowsBefore(std::int64_t row) {
  row = std::min(row, Rows());
  if (row <= released_rows_) return;
  const std::int64_t from = released_rows_;
  released_rows_ = row;
  if (!rows_in_order_) return;
  const std::size_t first = static_cast<std::size_t>(row_start_[static_cast<std::size_t>(from)]);
  const std::size_t end = row < Rows() ? static_cast<std::size_t>(row_start_[static_cast<std::size_t>(row)]) : values_.size();
  if (end <= first) return;
  platform::ReleasePages(values_.data() + first, (end - first) * sizeof(double));
  platform::ReleasePages(tags_.data() + first, end - first);
}

}  // namespace quob::datafiles
