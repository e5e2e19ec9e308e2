// Item lists of 1,000,000 items beside a std::vector (appending one at a time, selecting
// all, moving every second item down, sorting; appending goal: under 50 ms), and a one-line
// scroll of a 1920 x 1080 view, whose repaint is counted by the headless surface (goal:
// one line's strip, not the view).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "framework/display/headless_view_surface.h"
#include "framework/display/view_scroll.h"
#include "framework/selection/item_list.h"

namespace {

using Clock = std::chrono::steady_clock;
using quob::framework::selection::EList;
using quob::framework::selection::ListItem;
constexpr std::int64_t kItems = 1'000'000;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// A negative result puts a first, so larger keys lead. The keys are compared rather than
// subtracted, since a wide difference narrowed to int could lose its sign.
int DescendingKeys(const void* a, const void* b, void*) {
  const auto ka = static_cast<const ListItem*>(a)->key, kb = static_cast<const ListItem*>(b)->key;
  return ka > kb ? -1 : ka < kb ? 1 : 0;
}

template <typename F>
double Best(F&& run) {
  // The start value is far above a real timing in ms, so the first round replaces it; the minimum
  // then drops rounds slowed by other work.
  double best = 1e18;
  for (int round = 0; round < 5; ++round) best = std::min(best, run());
  return best;
}

}  // namespace

int main() {
  const double append = Best([] {
    EList list;
    const auto start = Clock::now();
    for (std::int64_t i = 0; i < kItems; ++i) list.AddItem(static_cast<std::uint64_t>(i), true);
    // The time is taken before the list is destroyed, so freeing the million items is not counted.
    return Ms(start);
  });
  const double vector_append = Best([] {
    // Nothing is reserved, so the vector's regrowth is part of its time.
    std::vector<ListItem> items;
    const auto start = Clock::now();
    for (std::int64_t i = 0; i < kItems; ++i) items.push_back({static_cast<std::uint64_t>(i), 0, 0, 0});
    return Ms(start);
  });
  EList list;
  for (std::int64_t i = 0; i < kItems; ++i) list.AddItem(static_cast<std::uint64_t>(i), true);
  auto start = Clock::now();
  list.SelectRange(0, kItems - 1, 1);
  const double select = Ms(start);
  // Keeps the selection of the timed call above from carrying over into the move.
  list.SelectAll(0);
  // Selects the even indices 0, 2, ... 999998. The last item, 999999, stays unselected, so the
  // lowest selected item still has one below it to move past.
  for (std::int64_t i = 0; i < kItems - 1; i += 2) list.SelectRange(i, i, 1);
  start = Clock::now();
  list.MoveSelectedDown();
  const double move = Ms(start);
  start = Clock::now();
  list.Sort(DescendingKeys, nullptr);
  const double sort = Ms(start);
  std::vector<ListItem> items(static_cast<std::size_t>(kItems));
  for (std::int64_t i = 0; i < kItems; ++i) items[static_cast<std::size_t>(i)].key = static_cast<std::uint64_t>(i);
  start = Clock::now();
  std::sort(items.begin(), items.end(), [](const ListItem& a, const ListItem& b) { return a.key > b.key; });
  const double vector_sort = Ms(start);

  std::printf("EList append of 10^6: %.2f ms (goal under 50 ms; std::vector %.2f ms)\n", append, vector_append);
  std::printf("EList SelectRange over all: %.2f ms\n", select);
  std::printf("EList MoveSelectedDown of every second item: %.2f ms\n", move);
  std::printf("EList Sort: %.2f ms (std::sort of a vector %.2f ms)\n", sort, vector_sort);

  using namespace quob::framework::display;
  // The vertical bound comes before the horizontal one: 1080 high, 1920 wide.
  const ZoneRect client{0, 0, 1080, 1920};
  HeadlessViewSurface surface(client);
  EEventZone zone;
  zone.surface = &surface;
  VViewScroll rows(&zone);
  // 60 lines of 18 pixels fill the height of 1080. One line's strip is 18 x 1920 = 34,560 pixels,
  // against 2,073,600 for the view.
  rows.pixels_per_unit = 18;
  rows.SetViewRect(client);
  rows.SetPageSize(60);
  rows.SetExtent(100000);
  start = Clock::now();
  for (int i = 0; i < 1000; ++i) rows.LineDown();
  const double scroll_us = Ms(start);  // 1000 scrolls: the total in ms is the mean in microseconds
  std::printf("One-line scroll of a 1920 x 1080 view: %lld pixels repainted a scroll (view %lld), %.3f us\n",
              surface.InvalidatedPixels() / 1000, static_cast<long long>(client.Height()) * client.Width(), scroll_us);
  // Only the append goal decides the exit code; the other figures are just reported.
  return append < 50 ? 0 : 1;
}
