// An ordered list of items, each a 64-bit key with its selection state, kept in a locked
// permanent array that grows in multiples of 1000 records.
#pragma once
#include <cstdint>

namespace quob::framework::selection {

//! One item of a list.
struct ListItem {
  std::uint64_t key;        //!< the caller's value (an index, a pointer or a code)
  std::uint8_t state;       //!< bit 0 selected now, bit 1 selected at the last snapshot
  std::int64_t time;        //!< clock reading when the item last became selected
  std::int32_t order;       //!< selection order counter when the item last became selected
};

//! Change states of an item or cell since the last snapshot.
inline constexpr int kUnchanged = 0;
inline constexpr int kNewlySelected = 1;
inline constexpr int kNewlyDeselected = 2;
//! The change state of a state byte.
constexpr int ChangeState(std::uint8_t state) {
  return (state & 3) == 1 ? kNewlySelected : (state & 3) == 2 ? kNewlyDeselected : kUnchanged;
}

//! Answers > 0 when the sought key sorts after the item.
using FindCompare = int (*)(void* context, const ListItem& item, std::int64_t extra);
//! Three-way comparison of two item records.
using ItemCompare = int (*)(const void* a, const void* b, void* user_data);

//! A list of keyed items with a selection; refused arrays are error 1504.
class EList {
 public:
  EList() = default;
  explicit EList(std::int64_t n);  //!< n items with keys 0 … n-1, none selected
  EList(const EList&) = delete;
  EList& operator=(const EList&) = delete;
  virtual ~EList();

  virtual int ItemState(std::int64_t index) const;        //!< change state; 0 outside the list
  virtual std::uint64_t KeyAt(std::int64_t index) const;  //!< the item's key; 0 outside the list
  virtual void ListHook() {}                              //!< for derived lists

  //! Capacity at least n, rounded up to 1000; keep the items, or clear every selection.
  void Reserve(std::int64_t n, bool keep);
  void SetCount(std::int64_t n, bool keep);  //!< Reserve, then the item count := n
  void SetItem(std::int64_t index, std::uint64_t key);  //!< sets a key, deselecting the item
  void ResetKeys();  //!< each item's key := its index
  //! Appends an unselected item; false when duplicates are not allowed and the key is present.
  bool AddItem(std::uint64_t key, bool allow_duplicates);
  bool RemoveItem(std::uint64_t key);  //!< removes the first item of the key
  bool RemoveSelected();               //!< removes the selected items
  void SelectRange(std::int64_t a, std::int64_t b, int flag);  //!< flag 1 selects, 0 deselects
  void SelectAll(int flag);
  std::int64_t SelectOnly(std::int64_t index);  //!< the first item selected before, or -1
  void SaveSelectionState();                    //!< the snapshot of the change states
  std::int64_t FirstSelected();
  std::int64_t NextSelected();
  bool NextSelectedKey(std::uint64_t& key);
  std::uint64_t NextSelectedKeyOrFail();  //!< a program bug when no selected item is left
  std::uint64_t FirstSelectedKey();
  std::int64_t BeginScan();  //!< cursor before the first item; answers the selected count
  bool MoveSelectedUp();    //!< the selection closes up into a block one place higher
  bool MoveSelectedDown();  //!< the selection closes up into a block one place lower
  //! The first item not sorting before the sought key, limited to the last item; 0 when empty.
  std::int64_t FindSorted(FindCompare compare, void* context, std::int64_t extra) const;
  void Sort(ItemCompare compare, void* user_data);

  std::int64_t Count() const { return count_; }
  std::int64_t SelectedCount() const { return selected_; }
  std::int64_t Capacity() const { return capacity_; }
  std::int64_t ScanCursor() const { return cursor_; }
  bool IsSelected(std::int64_t index) const { return InList(index) && (items_[index].state & 1); }
  const ListItem& Item(std::int64_t index) const { return items_[index]; }  //!< index in the list

 private:
  bool InList(std::int64_t index) const { return index >= 0 && index < count_; }
  void Reallocate(std::int64_t capacity, std::int64_t copied);
  void Select(ListItem& item);

  std::int64_t count_ = 0;
  std::int64_t selected_ = 0;
  std::int64_t cursor_ = -1;
  std::int64_t capacity_ = 0;
  ListItem* items_ = nullptr;
};

}  // namespace quob::framework::selection
