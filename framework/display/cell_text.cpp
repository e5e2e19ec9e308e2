// Decimal alignment: with D the width of "0" times the decimals and T the width of the
// text from its first ".", x = T + right - D - width, so the point sits D from the edge.
#include "framework/display/cell_text.h"

#include <string>

namespace quob::framework::display {

int CellTextX(int alignment, int decimals, int left, int right, std::string_view text,
              const std::function<int(std::string_view)>& width) {
  const int w = text.empty() ? 0 : width(text);
  switch (alignment) {
    case kAlignRight: return right - w;
    case kAlignCentre: return (right - left - w) / 2 + left;
    case kAlignDecimal: {
      const int d = decimals > 0 ? width(std::string(static_cast<std::size_t>(decimals), '0')) : 0;
      const std::size_t point = text.find('.');
      const int t = point == std::string_view::npos ? 0 : width(text.substr(point));
      return t + right - d - w;
    }
    default: return left;
  }
}

}  // namespace quob::framework::display
