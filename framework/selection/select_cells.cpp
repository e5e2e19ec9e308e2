// The range test every form of cell shares.
#include "framework/selection/select_cells.h"

#include <algorithm>

namespace quob::framework::selection {

bool CellBetween(const Cell& c1, const Cell& c2, const Cell& cell) {
  return cell.row >= std::min(c1.row, c2.row) && cell.row <= std::max(c1.row, c2.row) &&
         cell.column >= std::min(c1.column, c2.column) && cell.column <= std::max(c1.column, c2.column);
}

}  // namespace quob::framework::selection
