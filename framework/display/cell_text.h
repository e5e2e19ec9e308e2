// Where a cell's text starts for each alignment of its format.
#pragma once
#include <functional>
#include <string_view>

namespace quob::framework::display {

//! Alignments of a cell format.
inline constexpr int kAlignLeft = 0;
inline constexpr int kAlignRight = 1;
inline constexpr int kAlignCentre = 2;
inline constexpr int kAlignDecimal = 5;  //!< the point lies the width of the decimals' zeros from the right

//! The x of a cell's text between left and right; width measures a text in the display font.
int CellTextX(int alignment, int decimals, int left, int right, std::string_view text,
              const std::function<int(std::string_view)>& width);

}  // namespace quob::framework::display
