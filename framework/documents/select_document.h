// The selection layer of list and table windows: an item list with its selection that
// answers the export interface, the cell protocol and the edit commands of the document.
#pragma once
#include <cstdint>

#include "framework/export/export_document.h"
#include "framework/selection/item_list.h"
#include "framework/selection/multiple_choice.h"

namespace quob::framework::documents {

//! Edit menu commands the selection layer enables or greys.
inline constexpr int kCmdCut = 10023;
inline constexpr int kCmdCopy = 10024;
inline constexpr int kCmdCopySpecial = 10025;
inline constexpr int kCmdPaste = 10026;
inline constexpr int kCmdDelete = 10027;
inline constexpr int kCmdSelectAll = 10028;

//! A document whose rows are the items of its list. The selection-present and
//! had-selection flags are EMultipleChoice's has_selection and had_selection.
class ESelectDocument : public virtual exporting::EExportDocument,
                        public virtual selection::EList,
                        public virtual selection::EMultipleChoice {
 public:
  // Export interface: the selected items in list order, or all of them.
  std::int64_t RowCount(bool selection) override { return selection ? EList::SelectedCount() : Count(); }
  bool RowIncluded(bool selection, std::int64_t row) override { return !selection || IsSelected(row); }
  std::int64_t SelectedItems() override { return EList::SelectedCount(); }
  std::int64_t TotalItems() override { return Count(); }

  // The selection model's counts and snapshot come from the item list.
  std::int64_t SelectedCount() const override { return EList::SelectedCount(); }
  std::int64_t TotalCount() const override { return Count(); }
  void SaveSelectionState() override { EList::SaveSelectionState(); }

  // Cell protocol: a cell's row is the item index; outside [0, count) nothing happens.
  void SelectCellRange(const selection::Cell& from, const selection::Cell& to, int state) override {
    SelectRange(from.row, to.row, state);
  }
  bool IsCellSelected(const selection::Cell& cell) const override { return IsSelected(cell.row); }
  bool ToggleCell(const selection::Cell& cell) override;
  void SelectAllCells(int state) override {
    if (Count() > 0) SelectRange(0, Count() - 1, state);
  }

  // Document operations.
  void SelectAll() override;
  bool CanPaste() const override { return ClipboardHasData(); }
  bool CanCut() const override { return has_selection; }
  bool CanCopy() const override { return has_selection; }
  bool CanDelete() const override { return has_selection; }
  void UpdateOwnMenus() override { UpdateEditMenu(); }
  void UpdateEditMenu();
};

}  // namespace quob::framework::documents
