// Column distances and page steps come from the table's widths.
#include "framework/table/table_scroll.h"

#include "framework/table/table.h"

namespace quob::framework::table {

VTableScroll::VTableScroll(ETable* table) : display::VViewScroll(table) {}

HTableScroll::HTableScroll(ETable* table) : display::HViewScroll(table), table_(table) {}

std::int64_t HTableScroll::PageDownStep(std::int64_t position) const {
  // Both ends count: from position 2 with column 4 the last that fits, the step is 3.
  return table_->LastFittingColumn(position) - position + 1;
}

std::int64_t HTableScroll::PageUpStep(std::int64_t position) const {
  // The page ends at the column before the position: from 5, if columns 2 to 4 fit, the step is 3.
  return position - table_->FirstFittingColumnBefore(position - 1);
}

std::int64_t HTableScroll::ScrollDistance(std::int64_t to, std::int64_t from) const {
  return table_->ExtentBetween(to, from);
}

}  // namespace quob::framework::table
