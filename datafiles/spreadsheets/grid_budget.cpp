// The room a workbook's cells may take in the cell grid.
#include "datafiles/spreadsheets/grid_budget.h"

#include "runtime/errors/error_report.h"

namespace quob::datafiles {
namespace {

inline constexpr int kWarningCellsTooSparse = 4532;
inline constexpr std::uint64_t kSlotsPerByte = 16;
inline constexpr std::uint64_t kLeastRoom = std::uint64_t{1} << 20;

}  // namespace

void GridBudget::Reset(std::uint64_t source_bytes) {
  lengths_.clear();
  last_grown_ = -1;
  used_ = 0;
  room_ = kLeastRoom + kSlotsPerByte * source_bytes;
  warned_ = false;
}

bool GridBudget::Take(std::int64_t row, std::int64_t column) {
  if (row < 0 || column < 0) return true;
  const auto r = static_cast<std::size_t>(row);
  const auto wanted = static_cast<std::uint64_t>(column) + 1;
  if (r >= lengths_.size()) lengths_.resize(r + 1, 0);
  const std::uint64_t length = lengths_[r];
  if (wanted > length) {
    // A row that grows after another one has grown is copied whole to the grid's end.
    used_ += row == last_grown_ ? wanted - length : wanted;
    lengths_[r] = static_cast<std::uint32_t>(wanted);
    last_grown_ = row;
  }
  if (used_ <= room_) return true;
  if (!warned_) runtime::ReportWarning(kWarningCellsTooSparse, static_cast<long>(row + 1));
  warned_ = true;
  return false;
}

}  // namespace quob::datafiles
