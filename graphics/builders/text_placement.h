// Where a placed text goes in a pane and the code that tells the layout how to justify it.
#pragma once
#include <cstdint>

namespace quob::graphics {

//! Named positions, as numbered by the choice (0 none).
enum class TextPosition : int {
  kNone = 0, kUpperLeft, kUpperRight, kLowerLeft, kLowerRight, kRight, kBottom, kLeft, kTop,
};

struct TextPlacementRequest {
  int align = 1;   //!< 1 centre, 2 right, 3 left
  int valign = 1;  //!< 1 centre, 2 top, 3 bottom
  bool box = false, transparent = false;
  TextPosition position = TextPosition::kNone;
  bool has_direction = false;
  double direction = 0;  //!< degrees clockwise from straight up
  double x = 0.5, y = 0.5;
};

struct TextPlacement {
  double x = 0.5, y = 0.5;
  int code = 11;  //!< h + 10 v + 100 box + 200 transparent, or a fitting code of the edges
};

//! The point and code of a text; a named position overrides the rest.
TextPlacement PlaceTextInPane(const TextPlacementRequest& request);

//! The horizontal position of an entry on a graph of entries first..last.
double EntryTextPosition(std::int64_t entry, std::int64_t first, std::int64_t last);

}  // namespace quob::graphics
