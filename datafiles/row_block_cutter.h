// Cutting a block of whole lines of delimited text into cells, away from any source: the
// fields TextDataSource::ReadField gives line by line under the same delimiter rules, the
// plain numbers among them already converted. Blocks of one file are cut on several threads
// and their cells stored in order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "datafiles/delimited_text.h"

namespace quob::datafiles {

//! What a cell was found to be without the tokenizer.
inline constexpr std::uint8_t kBlockCellText = 0;   //!< anything: the tokenizer decides
inline constexpr std::uint8_t kBlockCellEmpty = 9;  //!< only blanks: no cell

//! One field of a block: 16 bytes, its line and column given by the line's first cell
//! (BlockLines::line_cells). Its text lies in the block's bytes, not copied; for a plain
//! number without the trailing blanks the tokenizer strips.
struct BlockCell {
  double value = 0;          //!< a plain number's value
  std::uint32_t text = 0;    //!< offset of the text in the block
  std::uint16_t length = 0;  //!< characters of the text
  std::uint8_t kind = kBlockCellText;  //!< kCellInteger or kCellReal for a plain number
  bool cut = false;          //!< the field ran over 255 characters
};

//! Where a line of a block ends: just after its CR or LF (the unit's position there) and
//! where the next line starts (after the LF of a CR LF); both -1 for a last line without
//! line end.
struct BlockLineEnd {
  std::int64_t position = -1;
  std::int64_t next = -1;
};

//! The cells of a block and its lines. The cells' texts point into the block's bytes,
//! which must outlive their use.
struct BlockLines {
  std::vector<BlockCell> cells;
  std::vector<BlockLineEnd> ends;         //!< one a line, offsets in the block
  std::vector<std::uint32_t> line_cells;  //!< each line's first cell, then the number of cells
  std::vector<std::uint8_t> plain;        //!< 1 a line: it has cells, all plain numbers
  const char* bytes = nullptr;            //!< the block
  std::uint32_t lines = 0;           //!< lines of the block, a last one without line end included
  std::int64_t line_ends = 0;        //!< CR, LF and CR LF passed
  std::int64_t last_line_end = -1;   //!< offset just after the last CR or LF (after the CR of a CR LF)
  void Clear();
  //! The text of a cell (cell.length characters, not ended by a NUL).
  const char* Text(const BlockCell& cell) const { return bytes + cell.text; }
};

//! Cuts bytes[0, size) into out (cleared first). Every line end ends a line; with final,
//! bytes after the last line end are one more line (the end of the file ends it).
void CutBlockLines(const char* bytes, std::size_t size, bool final, const DelimiterRules& rules,
                   BlockLines& out);
//! The end of the whole lines of bytes[0, size): just after the last line end, 0 when
//! there is none. A CR that ends the bytes is no line end unless final (a LF may follow).
std::size_t WholeLinesEnd(const char* bytes, std::size_t size, bool final);
//! Ends of at most that many slices of about equal size of bytes[0, size) (whole lines), each
//! just after a line end (a CR LF kept together); the last is size.
void SplitAtLineEnds(const char* bytes, std::size_t size, std::size_t slices, std::vector<std::size_t>& ends);

}  // namespace quob::datafiles
