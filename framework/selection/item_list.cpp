// The item array is a locked permanent block, so it survives the interpreter's memory
// resets. Reserve keeps capacities to the next multiple of 1000; appending grows the
// array geometrically (in multiples of 1000) so that a long run of appends copies it
// only a logarithmic number of times.
#include "framework/selection/item_list.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "framework/selection/selection_order.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/sort_array.h"

namespace quob::framework::selection {
namespace {

constexpr std::int64_t kStep = 1000;

std::int64_t RoundUp(std::int64_t n) { return (std::max<std::int64_t>(n, 0) + kStep - 1) / kStep * kStep; }

}  // namespace

EList::EList(std::int64_t n) {
  SetCount(n, false);
  ResetKeys();
}

EList::~EList() { runtime::MemFreePerm(items_); }

void EList::Reallocate(std::int64_t capacity, std::int64_t copied) {
  auto* fresh = static_cast<ListItem*>(runtime::MemLockPerm(static_cast<std::size_t>(capacity), sizeof(ListItem)));
  if (fresh == nullptr)
    runtime::ReportError(1504, static_cast<double>(capacity) * static_cast<double>(sizeof(ListItem)));
  std::memset(static_cast<void*>(fresh), 0, static_cast<std::size_t>(capacity) * sizeof(ListItem));
  if (copied > 0) std::memcpy(static_cast<void*>(fresh), items_, static_cast<std::size_t>(copied) * sizeof(ListItem));
  runtime::MemFreePerm(items_);
  items_ = fresh;
  capacity_ = capacity;
}

void EList::Reserve(std::int64_t n, bool keep) {
  const std::int64_t needed = RoundUp(n);
  if (capacity_ < needed) Reallocate(needed, keep ? std::min(n, capacity_) : 0);
  if (keep) {
    for (std::int64_t i = count_; i < capacity_; ++i) items_[i].state = 0;
  } else {
    selected_ = 0;
    for (std::int64_t i = 0; i < capacity_; ++i) items_[i].state = 0;
  }
}

void EList::SetCount(std::int64_t n, bool keep) {
  Reserve(n, keep);
  if (n < count_) {  // the items cut off leave the selected count
    for (std::int64_t i = std::max<std::int64_t>(n, 0); i < count_; ++i)
    {
      if (items_[i].state & 1) --selected_;
      items_[i].state = 0;
    }
  }
  count_ = std::max<std::int64_t>(n, 0);
}

void EList::SetItem(std::int64_t index, std::uint64_t key) {
  if (index < 0) return;
  Reserve(index + 1, true);
  ListItem& item = items_[index];
  item.key = key;
  if (item.state & 1) {
    item.state &= ~1;
    if (index < count_) --selected_;
  }
}

void EList::ResetKeys() {
  for (std::int64_t i = 0; i < count_; ++i) items_[i].key = static_cast<std::uint64_t>(i);
}

bool EList::AddItem(std::uint64_t key, bool allow_duplicates) {
  if (!allow_duplicates) {
    for (std::int64_t i = 0; i < count_; ++i)
      if (items_[i].key == key) return false;
  }
  if (count_ == capacity_) Reallocate(std::max(kStep, RoundUp(capacity_ * 2)), count_);
  items_[count_] = ListItem{key, 0, 0, 0};
  ++count_;
  return true;
}

bool EList::RemoveItem(std::uint64_t key) {
  for (std::int64_t i = 0; i < count_; ++i) {
    if (items_[i].key != key) continue;
    if (items_[i].state & 1) --selected_;
    std::memmove(static_cast<void*>(items_ + i), items_ + i + 1, static_cast<std::size_t>(count_ - i - 1) * sizeof(ListItem));
    --count_;
    items_[count_].state = 0;
    if (cursor_ == i) --cursor_;
    return true;
  }
  return false;
}

bool EList::RemoveSelected() {
  if (selected_ == 0) return false;
  // The selected records themselves go, whatever keys the others share with them.
  std::int64_t kept = 0;
  for (std::int64_t i = 0; i < count_; ++i)
    if (!(items_[i].state & 1)) items_[kept++] = items_[i];
  const bool removed = kept < count_;
  for (std::int64_t i = kept; i < count_; ++i) items_[i].state = 0;
  count_ = kept;
  selected_ = 0;
  cursor_ = count_;
  return removed;
}

void EList::Select(ListItem& item) {
  item.state |= 1;
  item.time = SelectionTime();
  item.order = TakeSelectionOrder();
  ++selected_;
}

void EList::SelectRange(std::int64_t a, std::int64_t b, int flag) {
  const std::int64_t last = std::min(std::max(a, b), count_ - 1);
  const std::int64_t first = std::max<std::int64_t>(std::min(a, b), 0);
  if (flag == 1) {
    for (std::int64_t i = first; i <= last; ++i)
      if (!(items_[i].state & 1)) Select(items_[i]);
  } else if (flag == 0) {
    for (std::int64_t i = first; i <= last && selected_ > 0; ++i) {
      if (items_[i].state & 1) {
        items_[i].state &= ~1;
        --selected_;
      }
    }
  }
}

void EList::SelectAll(int flag) {
  if (count_ > 0) SelectRange(0, count_ - 1, flag);
}

std::int64_t EList::SelectOnly(std::int64_t index) {
  const std::int64_t first = FirstSelected();
  SelectAll(0);
  if (InList(index)) SelectRange(index, index, 1);
  return first;
}

void EList::SaveSelectionState() {
  for (std::int64_t i = 0; i < count_; ++i) items_[i].state = (items_[i].state & 1) ? 3 : 0;
}

int EList::ItemState(std::int64_t index) const {
  return InList(index) ? ChangeState(items_[index].state) : kUnchanged;
}

std::uint64_t EList::KeyAt(std::int64_t index) const { return InList(index) ? items_[index].key : 0; }

std::int64_t EList::FirstSelected() {
  cursor_ = -1;
  return NextSelected();
}

std::int64_t EList::NextSelected() {
  for (std::int64_t i = std::max<std::int64_t>(cursor_ + 1, 0); i < count_; ++i) {
    if (items_[i].state & 1) {
      cursor_ = i;
      return i;
    }
  }
  cursor_ = count_;
  return -1;
}

bool EList::NextSelectedKey(std::uint64_t& key) {
  const std::int64_t i = NextSelected();
  if (i < 0) return false;
  key = items_[i].key;
  return true;
}

std::uint64_t EList::NextSelectedKeyOrFail() {
  std::uint64_t key = 0;
  if (!NextSelectedKey(key)) runtime::ProgramBug("elist", 337);
  return key;
}

std::uint64_t EList::FirstSelectedKey() {
  cursor_ = -1;
  return NextSelectedKeyOrFail();
}

std::int64_t EList::BeginScan() {
  cursor_ = -1;
  return selected_;
}

bool EList::MoveSelectedDown() {
  std::int64_t last = -1;
  for (std::int64_t i = count_ - 1; i >= 0 && last < 0; --i)
    if (items_[i].state & 1) last = i;
  cursor_ = -1;
  if (last < 0 || last == count_ - 1) return false;
  // Each selected item slides down until the next place holds a selected item, the last
  // one by one place, so the selection closes up into a block ending at last + 1 and the
  // unselected items between keep their order: a stable partition, in linear time.
  std::stable_partition(items_, items_ + last + 2, [](const ListItem& item) { return !(item.state & 1); });
  return true;
}

bool EList::MoveSelectedUp() {
  std::int64_t first = -1;
  for (std::int64_t i = 0; i < count_ && first < 0; ++i)
    if (items_[i].state & 1) first = i;
  cursor_ = -1;
  if (first <= 0) return false;
  // The mirror: the selection closes up into a block starting at first - 1.
  std::stable_partition(items_ + first - 1, items_ + count_, [](const ListItem& item) { return (item.state & 1) != 0; });
  return true;
}

std::int64_t EList::FindSorted(FindCompare compare, void* context, std::int64_t extra) const {
  if (count_ == 0 || compare(context, items_[0], extra) <= 0) return 0;
  // Item 0 sorts before the key: bisect for the first item that does not.
  std::int64_t low = 0, high = count_;  // items_[low] sorts before; high does not (or is the end)
  while (high - low > 1) {
    const std::int64_t mid = low + (high - low) / 2;
    if (compare(context, items_[mid], extra) > 0)
      low = mid;
    else
      high = mid;
  }
  return std::min(high, count_ - 1);
}

void EList::Sort(ItemCompare compare, void* user_data) {
  if (count_ > 1) runtime::SortArray(items_, static_cast<std::size_t>(count_), sizeof(ListItem), compare, user_data);
}

}  // namespace quob::framework::selection
