// The table joined with a selection model: a rectangle of cells, scattered cells, or a
// list of rows. Each answers the table's cell states, takes its keys and clicks, and
// repaints the cells whose state changed.
#pragma once
#include <cstdint>

#include "framework/selection/drag_drop.h"
#include "framework/selection/item_list.h"
#include "framework/selection/rect_select.h"
#include "framework/selection/scattered_select.h"
#include "framework/table/table.h"

namespace quob::framework::table {

//! What the three selections share: the table's cursor is the current cell, the whole
//! table is the range, and clicks and moves go through the click logic.
template <class Model>
class TableSelectionOf : public TableSelection, public Model, public selection::EDragDrop {
 public:
  template <class... Args>
  explicit TableSelectionOf(ETable& table, Args... args) : Model(args...), table_(table) {
    table_.AttachSelection(this);
    SetOptions(selection::kSelectOnDown);
  }
  ~TableSelectionOf() override { table_.AttachSelection(nullptr); }

  selection::Cell GetCurrentCell() const override { return {table_.Cursor().row, table_.Cursor().column}; }
  bool WholeRange(selection::Cell& a, selection::Cell& b) const override {
    if (table_.IsEmpty()) return false;
    a = {0, 0};
    b = {table_.RowCount() - 1, table_.ColumnCount() - 1};
    return true;
  }
  void ShowSelectionChanges() override { table_.InvalidateSelectedCells(); }

  bool IsSelected(std::int64_t row, std::int64_t column) const override { return this->IsCellSelected({row, column}); }
  void BeforeMove() override { EnsureAnchor(); }
  void AfterMove(bool shift, bool ctrl) override { this->ClickSelect(shift, ctrl); }
  void EnsureAnchor() override {
    if (this->anchor_state != selection::kNoAnchor) return;
    this->anchor = GetCurrentCell();
    this->anchor_state = selection::kAnchorSet;
  }
  bool TrackMouse(int event, display::ZonePoint point) override { return EDragDrop::TrackMouse(event, point); }
  bool ButtonUp(display::ZonePoint point, int keys) override { return OnButtonUp(point, keys); }
  void Click(display::ZonePoint point, int keys) override {
    OnButtonDown(point, keys, IsSelected(table_.Cursor().row, table_.Cursor().column));
  }
  bool Dragging() const override { return EDragDrop::Dragging(); }
  bool DoubleClickAccepts() const override { return EDragDrop::DoubleClickAccepts(); }
  void SelectAll() override {
    this->BeginChange();
    this->SelectAllCells(1);
    this->EndChange();
  }

 protected:
  void SelectAt(display::ZonePoint, int keys) override { this->UpdateSelection(keys, !ClickToggles()); }
  void DeferredSelect(display::ZonePoint, int keys) override { this->UpdateSelection(keys, !ClickToggles()); }
  ETable& table_;
};

class ETableRectSelect : public TableSelectionOf<selection::ERectSelect> {
 public:
  explicit ETableRectSelect(ETable& table) : TableSelectionOf(table) {}
  bool WholeRange(selection::Cell& a, selection::Cell& b) const override { return TableSelectionOf::WholeRange(a, b); }
  int ChangeState(std::int64_t row, std::int64_t column) const override { return CellChangeState(row, column); }
};

class ETableScatteredSelect : public TableSelectionOf<selection::EScatteredSelect> {
 public:
  ETableScatteredSelect(ETable& table, int type);
  bool WholeRange(selection::Cell& a, selection::Cell& b) const override { return TableSelectionOf::WholeRange(a, b); }
  int ChangeState(std::int64_t row, std::int64_t column) const override { return CellChangeState(row, column); }
  //! Space toggles the cursor cell and keeps the others.
  bool KeyHook(int code) override;
  //! The grid sized to the table again (the selection is cleared).
  void SyncSize();
};

//! The row list's selection: a cell stands for its row.
class RowListModel : public selection::EList, public selection::EMultipleChoice {
 public:
  RowListModel() = default;
  bool CellInRange(const selection::Cell& a, const selection::Cell& b, const selection::Cell& cell) const override {
    return cell.row >= std::min(a.row, b.row) && cell.row <= std::max(a.row, b.row);
  }
  bool IsCellSelected(const selection::Cell& cell) const override { return IsSelected(cell.row); }
  void SelectAllCells(int flag) override { EList::SelectAll(flag); }
  void SelectCellRange(const selection::Cell& a, const selection::Cell& b, int flag) override {
    SelectRange(a.row, b.row, flag);
  }
  bool ToggleCell(const selection::Cell& cell) override;
  void SaveSelectionState() override { EList::SaveSelectionState(); }
  std::int64_t SelectedCount() const override { return EList::SelectedCount(); }
  std::int64_t TotalCount() const override { return Count(); }
  //! The range Select All covers, as the other two selections answer it; the table's
  //! selection gives the whole table.
  virtual bool WholeRange(selection::Cell&, selection::Cell&) const { return false; }
};

class ETableLinearSelect : public TableSelectionOf<RowListModel> {
 public:
  explicit ETableLinearSelect(ETable& table);
  int ChangeState(std::int64_t row, std::int64_t) const override { return ItemState(row); }
  //! Space toggles the cursor row; Escape clears (unless it goes to the owner); Enter
  //! activates when double-clicks accept.
  bool KeyHook(int code) override;
  //! The owner's action on a row.
  virtual void Activate(std::int64_t, std::int64_t) {}
  //! One item per row of the table (the selection is cleared).
  void SyncSize();
};

}  // namespace quob::framework::table
