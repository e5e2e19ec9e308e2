// How a cell of printed output is laid out: its width in characters, justification and
// decimals.
#pragma once

namespace quob::framework::printing {

enum Justification {
  kJustifyLeft = 0,
  kJustifyRight = 1,
  kJustifyCentre = 2,
  kJustifyRightEdge = 3,  //!< flush with the printable area's right edge
  kJustifyDotLeader = 4,  //!< left, the rest of the cell filled with dots
  kJustifyDecimal = 5,    //!< the point `decimals` zero-widths before the cell's end
};

struct PrintCellFormat {
  int width = 0;          //!< in copies of width_char; 0: the text's own width
  char width_char = '0';
  int justification = kJustifyLeft;
  int decimals = 0;
};

}  // namespace quob::framework::printing
