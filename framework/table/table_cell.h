// What a table provider answers for one cell: its kind, its text and its format record.
#pragma once
#include <cstdint>

namespace quob::framework::table {

//! Bytes of a cell or header text buffer: at most 255 characters and the terminator.
inline constexpr int kCellTextSize = 256;

//! Span ends of a cell format.
inline constexpr std::int64_t kSpanNone = -32764;       //!< the cell covers its own column
inline constexpr std::int64_t kSpanToViewEdge = -999;  //!< to the right edge of the view

//! Cell kinds GetCell answers; 2 and above draw nothing but keep the column's width.
inline constexpr int kCellAlternate = 0;  //!< a text cell in the alternate style (read-only)
inline constexpr int kCellText = 1;
inline constexpr int kCellAbsent = -2;    //!< drawn empty in the absent style
inline constexpr int kCellCovered = 2;

//! Drawing styles of cells (the display's colour kinds).
inline constexpr int kStyleNormal = 0;
inline constexpr int kStyleAlternate = 1;
inline constexpr int kStyleSelected = 2;
inline constexpr int kStyleAbsent = 3;

//! The format record of a cell, preset by the table before each query.
struct TableCellFormat {
  std::uint64_t reserved = 0;
  std::uint16_t preset = 32;
  std::uint16_t highlight = 0;  //!< 1 when drawn as selected
  std::uint32_t alignment = 0;  //!< 0 left, 1 right, 2 centred, 5 decimal point aligned
  std::int32_t decimals = 0;    //!< digits after the point for alignment 5
  std::uint8_t borders = 0;     //!< bit 0 bottom, 1 left, 2 right, 3 top
  std::int64_t span_end = kSpanNone;  //!< the last column the text covers
};

}  // namespace quob::framework::table
