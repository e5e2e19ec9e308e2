// A table selection of independently selected cells, with two line modes (one cell per
// row, one per column) and a mode of one cell in the whole grid.
#pragma once
#include <cstdint>

#include "framework/selection/multiple_choice.h"

namespace quob::framework::selection {

//! Modes of the scattered selection (the constructor's type).
inline constexpr int kFreeCells = 0;
inline constexpr int kOnePerRow = 1;
inline constexpr int kOnePerColumn = 2;
inline constexpr int kOneCell = 3;  //!< one cell in the whole grid: a new pick replaces the old

//! One grid entry.
struct GridEntry {
  std::uint8_t state;  //!< bit 0 selected now, bit 1 at the last snapshot
  std::int64_t time;
  std::int32_t order;
};

//! A grid of selected cells stored column by column in a locked permanent block.
class EScatteredSelect : public EMultipleChoice {
 public:
  explicit EScatteredSelect(int type = kFreeCells) { SetMode(type); }
  EScatteredSelect(const EScatteredSelect&) = delete;
  EScatteredSelect& operator=(const EScatteredSelect&) = delete;
  ~EScatteredSelect() override;

  virtual bool HasSelection() const { return selected_ != 0; }
  virtual int CellChangeState(std::int64_t row, std::int64_t column) const;  //!< 0, 1 or 2
  //! The view's whole range of cells; false when it has none.
  virtual bool WholeRange(Cell&, Cell&) const { return false; }

  //! A cleared grid of rows x columns; error 1504 when refused (the old grid stays).
  void SetSize(std::int64_t rows, std::int64_t columns);
  void SetMode(int type);  //!< 1, 2 or 3; any other value gives free cells
  int Mode() const { return mode_; }

  void SaveSelectionState() override;
  std::int64_t SelectedCount() const override { return selected_; }
  std::int64_t TotalCount() const override;
  bool IsCellSelected(const Cell& cell) const override;
  void SelectAllCells(int flag) override;
  void SelectCellRange(const Cell& a, const Cell& b, int flag) override;
  bool ToggleCell(const Cell& cell) override;
  const GridEntry* Entry(std::int64_t row, std::int64_t column) const;  //!< none outside the grid

 private:
  GridEntry* At(std::int64_t row, std::int64_t column);
  void Set(std::int64_t row, std::int64_t column, bool on);
  void SelectRows(const Cell& a, const Cell& b);
  void SelectColumns(const Cell& a, const Cell& b);

  GridEntry* grid_ = nullptr;
  std::int64_t rows_ = 0;
  std::int64_t columns_ = 0;
  std::int64_t selected_ = 0;  //!< kept equal to the selected entries by every operation
  int mode_ = kFreeCells;
};

}  // namespace quob::framework::selection
