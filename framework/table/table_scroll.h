// The table's two scroll directions: rows of one height, and columns each of its own
// width, which page by the columns that fit whole in the view.
#pragma once
#include <cstdint>

#include "framework/display/view_scroll.h"

namespace quob::framework::table {

class ETable;

//! Rows: one unit is the row height.
class VTableScroll : public display::VViewScroll {
 public:
  explicit VTableScroll(ETable* table);
};

//! Columns: distances are sums of the columns' widths.
class HTableScroll : public display::HViewScroll {
 public:
  explicit HTableScroll(ETable* table);
  //! The whole columns that fit from the position; 0 when its column is wider than the view.
  std::int64_t PageDownStep(std::int64_t position) const;
  //! position - the first column of the page that ends just before it.
  std::int64_t PageUpStep(std::int64_t position) const;
  std::int64_t PageStepForward(std::int64_t position) override { return PageDownStep(position); }
  std::int64_t PageStepBack(std::int64_t position) override { return PageUpStep(position); }
  std::int64_t ScrollDistance(std::int64_t to, std::int64_t from) const override;

 private:
  ETable* table_;
};

}  // namespace quob::framework::table
