// Item lists: a reference model under random operation sequences, then the capacities,
// the sorted search, the moves of the selection, duplicate keys and refused arrays.
#include "framework/selection/item_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"

namespace quob::framework::selection {
namespace {

// The defaulted equality covers key and flag, so comparing two vectors of these checks order, keys
// and selection at once.
struct RefItem {
  std::uint64_t key;
  bool selected;
  bool operator==(const RefItem&) const = default;
};

std::vector<RefItem> Contents(const EList& list) {
  std::vector<RefItem> out;
  for (std::int64_t i = 0; i < list.Count(); ++i) out.push_back({list.KeyAt(i), list.IsSelected(i)});
  return out;
}

// The walk ends at the first negative index. It goes through the list's own FirstSelected and
// NextSelected, so these are tested along with the result.
std::vector<std::int64_t> Selected(EList& list) {
  std::vector<std::int64_t> out;
  for (std::int64_t i = list.FirstSelected(); i >= 0; i = list.NextSelected()) out.push_back(i);
  return out;
}

// The reference of the move down: the items up to one past the last selected one, the
// unselected first and the selected after them, each in their order.
void RefMoveDown(std::vector<RefItem>& ref) {
  std::ptrdiff_t last = -1;
  for (std::size_t i = 0; i < ref.size(); ++i)
    if (ref[i].selected) last = static_cast<std::ptrdiff_t>(i);
  // Nothing moves when no item is selected or the last item is. Otherwise the partition covers
  // last + 2 items: with 2 and 5 selected of 8, the first seven become 0 1 3 4 6 2 5, and item 7
  // stays.
  if (last < 0 || last + 1 == static_cast<std::ptrdiff_t>(ref.size())) return;
  std::stable_partition(ref.begin(), ref.begin() + last + 2, [](const RefItem& r) { return !r.selected; });
}

// Compares instead of subtracting, because the difference of two 64-bit unsigned keys need not fit
// an int.
int CompareKeys(const void* a, const void* b, void*) {
  const auto ka = static_cast<const ListItem*>(a)->key, kb = static_cast<const ListItem*>(b)->key;
  return ka < kb ? -1 : ka > kb ? 1 : 0;
}

// Answers 1 while the sought key lies after the item and 0 from the first item that is equal or
// greater, so it never tells a hit from a near miss.
int KeyAfter(void*, const ListItem& item, std::int64_t sought) {
  return sought > static_cast<std::int64_t>(item.key) ? 1 : 0;
}

TEST(ItemList, MatchesAReferenceModelUnderRandomSequences) {
  // The fixed seed makes each run repeat the same operations, so a reported run and op can be
  // reached again.
  std::mt19937 random(64);
  for (int run = 0; run < 30; ++run) {
    EList list;
    std::vector<RefItem> ref;
    for (int op = 0; op < 400; ++op) {
      // Only twelve keys, so that duplicates and removals of present keys come up often.
      const std::uint64_t key = random() % 12;
      const auto n = static_cast<std::int64_t>(ref.size());
      // An empty list gives index 0, which avoids a modulo by zero and also hands the list an
      // index it does not have.
      const std::int64_t a = n ? static_cast<std::int64_t>(random() % n) : 0;
      const std::int64_t b = n ? static_cast<std::int64_t>(random() % n) : 0;
      switch (random() % 8) {
        case 0:
        case 1: {
          const bool dup = random() % 2;
          const bool present = std::any_of(ref.begin(), ref.end(), [&](const RefItem& r) { return r.key == key; });
          EXPECT_EQ(list.AddItem(key, dup), dup || !present);
          if (dup || !present) ref.push_back({key, false});
          break;
        }
        case 2: {
          // Of several items with the key, only the first is removed.
          auto it = std::find_if(ref.begin(), ref.end(), [&](const RefItem& r) { return r.key == key; });
          EXPECT_EQ(list.RemoveItem(key), it != ref.end());
          if (it != ref.end()) ref.erase(it);
          break;
        }
        case 3: {
          const bool any = std::any_of(ref.begin(), ref.end(), [](const RefItem& r) { return r.selected; });
          EXPECT_EQ(list.RemoveSelected(), any);
          std::erase_if(ref, [](const RefItem& r) { return r.selected; });
          break;
        }
        case 4:
        case 5: {
          const int flag = static_cast<int>(random() % 2);
          list.SelectRange(a, b, flag);
          // The range may come in either order. The test against n matters only for the empty
          // list, where a and b are 0 but ref[0] does not exist.
          for (std::int64_t i = std::min(a, b); i <= std::max(a, b) && i < n; ++i) ref[i].selected = flag;
          break;
        }
        case 6:
          list.MoveSelectedDown();
          RefMoveDown(ref);
          break;
        default: {
          std::int64_t first = -1;
          for (std::int64_t i = 0; i < n && first < 0; ++i)
            if (ref[i].selected) first = i;
          // SelectOnly returns the first index selected before the call, or -1, so the model looks
          // for it before its flags are cleared.
          EXPECT_EQ(list.SelectOnly(a), first);
          for (auto& r : ref) r.selected = false;
          if (n) ref[a].selected = true;
        }
      }
      // Asserts rather than expects: once list and model differ, each later operation would only
      // report the same difference again.
      ASSERT_EQ(Contents(list), ref) << "run " << run << " op " << op;
      ASSERT_EQ(list.SelectedCount(), std::count_if(ref.begin(), ref.end(), [](const RefItem& r) { return r.selected; }));
      ASSERT_EQ(list.Capacity() % 1000, 0);
    }
  }
}

TEST(ItemList, CapacitiesAndKeptRecords) {
  struct Case {
    std::int64_t reserve;
    bool keep;
    std::int64_t capacity;
  };
  // Capacities round up to whole thousands: 1 and 1000 give 1000, 1001 gives 2000. Without keep
  // the selection is lost, yet the count and the keys, which start out equal to the index, remain.
  for (const Case& c : {Case{1, false, 1000}, Case{1000, false, 1000}, Case{1001, true, 2000}}) {
    EList list(3);
    list.SelectRange(1, 1, 1);
    list.Reserve(c.reserve, c.keep);
    EXPECT_EQ(list.Capacity(), c.capacity) << c.reserve;
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.KeyAt(2), 2u);
    EXPECT_EQ(list.SelectedCount(), c.keep ? 1 : 0);
    EXPECT_EQ(list.IsSelected(1), c.keep);
  }
  // An empty list selects nothing.
  EList empty(0);
  empty.SelectAll(1);
  EXPECT_EQ(empty.SelectedCount(), 0);
  EXPECT_EQ(empty.SelectOnly(5), -1);
  EXPECT_EQ(empty.SelectedCount(), 0);
}

TEST(ItemList, SelectionOrderAndChangeStates) {
  EList list(4);
  list.SelectRange(0, 0, 1);
  list.SelectRange(2, 2, 1);
  const std::int32_t order = list.Item(0).order;
  EXPECT_LT(order, list.Item(2).order);
  // The states checked below compare with the selection saved here, {0, 2}: 1 is added and 2
  // dropped, while 0 and 3 stay as they were.
  list.SaveSelectionState();
  list.SelectRange(0, 1, 1);  // 0 stays selected with its order; 1 is new
  EXPECT_EQ(list.Item(0).order, order);
  list.SelectRange(2, 2, 0);
  EXPECT_EQ(list.ItemState(0), kUnchanged);
  EXPECT_EQ(list.ItemState(1), kNewlySelected);
  EXPECT_EQ(list.ItemState(2), kNewlyDeselected);
  EXPECT_EQ(list.ItemState(3), kUnchanged);
  list.SelectRange(2, 2, 1);  // reselected: a later order than every one before
  EXPECT_GT(list.Item(2).order, list.Item(1).order);
}

TEST(ItemList, FindSortedAndSort) {
  EList list;
  for (std::uint64_t key : {30u, 10u, 20u}) list.AddItem(key, false);
  list.Sort(CompareKeys, nullptr);
  ASSERT_EQ(Contents(list), (std::vector<RefItem>{{10, false}, {20, false}, {30, false}}));
  // The result is the first key not below the sought one: 15 lands on 20 at index 1. Past the end
  // it stays on the last item, so 40 gives 2, as 30 does.
  const std::pair<std::int64_t, std::int64_t> cases[] = {{5, 0}, {10, 0}, {15, 1}, {25, 2}, {30, 2}, {40, 2}};
  for (auto [sought, at] : cases) EXPECT_EQ(list.FindSorted(KeyAfter, nullptr, sought), at) << sought;
  // An empty list also answers 0, so the index alone does not prove that an item exists.
  EXPECT_EQ(EList().FindSorted(KeyAfter, nullptr, 7), 0);
}

TEST(ItemList, MovesOfTheSelection) {
  struct Case {
    std::vector<std::int64_t> selected;
    bool down;
    bool moved;
    std::vector<std::int64_t> after;
  };
  // A move gathers the selected items into one block, one place beyond the outermost: down, {1, 3,
  // 6} ends at 7 and becomes {5, 6, 7}; up, {2, 5} starts at 1. If the outermost item is already
  // at the edge, nothing moves, not even 3 in {0, 3}.
  const Case cases[] = {
      {{2, 5}, true, true, {5, 6}},
      {{7}, true, false, {7}},
      {{}, true, false, {}},
      {{2, 5}, false, true, {1, 2}},
      {{0, 3}, false, false, {0, 3}},
      {{1, 3, 6}, true, true, {5, 6, 7}},
  };
  for (const Case& c : cases) {
    EList list(8);
    for (std::int64_t i : c.selected) list.SelectRange(i, i, 1);
    EXPECT_EQ(c.down ? list.MoveSelectedDown() : list.MoveSelectedUp(), c.moved);
    EXPECT_EQ(Selected(list), c.after);
    EXPECT_EQ(list.BeginScan(), static_cast<std::int64_t>(c.after.size()));
  }
}

TEST(ItemList, RemoveSelectedTakesTheSelectedItemsOfDuplicateKeys) {
  EList list;
  list.AddItem(5, true);
  list.AddItem(5, true);
  list.AddItem(9, true);
  // Selects the second of the two 5s. A removal by key would take the first and leave a selected
  // 5, which the flags compared below would show.
  list.SelectRange(1, 1, 1);
  EXPECT_TRUE(list.RemoveSelected());
  EXPECT_EQ(Contents(list), (std::vector<RefItem>{{5, false}, {9, false}}));
  EXPECT_FALSE(list.RemoveSelected());
  EXPECT_FALSE(list.AddItem(9, false));
  EXPECT_EQ(list.Count(), 2);
}

TEST(ItemList, ARefusedArrayIsAMemoryErrorAndKeepsTheItems) {
  runtime::ErrorCallback previous = runtime::SetErrorCallback([](const char*) { return 0; });
  EList list(1000);
  list.SelectRange(10, 10, 1);
  // Two ways to outgrow the full array of 1000: an explicit Reserve, and adding one more item.
  for (int call = 0; call < 2; ++call) {
    // Set anew in each round, directly before the call that must fail, and back to 0 afterwards so
    // that later allocations succeed.
    runtime::SetAllocationFailureCountdown(1);
    runtime::LastErrorNumber = 0;
    bool raised = false;
    try {
      if (call == 0)
        list.Reserve(5000, true);
      else
        list.AddItem(1000, false);
    } catch (int) {
      raised = true;
    }
    runtime::SetAllocationFailureCountdown(0);
    EXPECT_TRUE(raised);
    EXPECT_EQ(runtime::LastErrorNumber, 1504);
    EXPECT_EQ(list.Count(), 1000);
    EXPECT_EQ(list.Capacity(), 1000);
    EXPECT_TRUE(list.IsSelected(10));
    EXPECT_EQ(list.KeyAt(999), 999u);
  }
  // The same addition now succeeds and grows the array by one step, so the refusals left the list
  // usable.
  EXPECT_TRUE(list.AddItem(1000, false));
  EXPECT_EQ(list.Capacity(), 2000);
  runtime::SetErrorCallback(previous);
  runtime::ResetErrorReporting();
}

}  // namespace
}  // namespace quob::framework::selection
