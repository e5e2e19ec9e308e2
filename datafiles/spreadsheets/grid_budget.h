// The room a workbook's cells may take in the cell grid. The grid keeps each row's cells
// side by side up to its last one, and moves a row that grows after later rows: cells
// addressed far apart, or out of order, could make a small file fill the memory. The
// readers stop at the cell that would pass a room proportional to the file's size.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::datafiles {

class GridBudget {
 public:
  //! Room for slots_per_byte grid slots per byte of a source of the given size.
  void Reset(std::uint64_t source_bytes);
  //! Counts the cell's slots; false once the room is passed (warning 4532 the first time).
  bool Take(std::int64_t row, std::int64_t column);

 private:
  std::vector<std::uint32_t> lengths_;  //!< of each row as the grid holds it
  std::int64_t last_grown_ = -1;        //!< the row that grew last (it grows in place)
  std::uint64_t used_ = 0, room_ = 0;
  bool warned_ = false;
};

}  // namespace quob::datafiles
