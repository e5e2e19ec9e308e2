// A list whose lines are the items of an EList the owner keeps: their texts and their
// selection bits.
#pragma once
#include "framework/lists/scroll_list.h"
#include "framework/selection/item_list.h"

namespace quob::framework::lists {

class ESelectList : public EScrollList {
 public:
  ESelectList(int options, selection::EList& items) : EScrollList(options), items_(&items) {}

  //! The key's text into a buffer of kLineBufferSize bytes: the key read as the address
  //! of a zero-terminated text, or empty for key 0.
  virtual void GetLineText(std::uint64_t key, char* buffer);
  //! After the owner changed its list: the range, the focus and the scroll position again.
  virtual void Reload();

  std::int64_t LineCount() const override { return items_->Count(); }
  int LineChangeState(std::int64_t line) const override { return items_->ItemState(line); }
  bool GetLine(std::int64_t line, char* text, bool& selected) override;

  bool IsCellSelected(const selection::Cell& cell) const override { return items_->IsSelected(cell.row); }
  bool ToggleCell(const selection::Cell& cell) override;
  void SelectCellRange(const selection::Cell& a, const selection::Cell& b, int flag) override;
  void SelectAllCells(int flag) override { items_->SelectAll(flag); }
  void SaveSelectionState() override { items_->SaveSelectionState(); }
  std::int64_t SelectedCount() const override { return items_->SelectedCount(); }
  std::int64_t TotalCount() const override { return items_->Count(); }

  selection::EList& Items() const { return *items_; }

 protected:
  void SetItems(selection::EList& items) { items_ = &items; }

 private:
  selection::EList* items_;
};

}  // namespace quob::framework::lists
