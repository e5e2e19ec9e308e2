// Callback triples of the panel layouts: blocks, positions and value groups.
#include "estimation/panel/panel_callbacks.h"

namespace quob::estimation {
namespace {

// A lookup is not read-only: GroupIndex also raises the work counter of the group it finds.
std::int64_t GroupOfValues(std::int64_t e, PanelCallbackRecord::Values& v) {
  return v.search != nullptr && v.values != nullptr ? v.search->GroupIndex(v.values[e]) : -1;
}

std::int64_t FirstOfValues(std::int64_t g, PanelCallbackRecord::Values& v) {
  // A group number out of range ends the walk before it starts and leaves the remembered group as
  // it was.
  if (v.groups == nullptr || g < 0 || g >= static_cast<std::int64_t>(v.groups->size())) return kGroupEnd;
  v.current = g;
  return (*v.groups)[static_cast<std::size_t>(g)].first;
}

// Continues the group last opened by FirstOfValues, so two walks over the same Values cannot be
// interleaved. The scan compares values only and stops at the group's last entry; it does not
// consult the sample.
std::int64_t NextOfValues(std::int64_t e, PanelCallbackRecord::Values& v) {
  if (v.groups == nullptr || v.current < 0) return kGroupEnd;
  const ValueGroup& group = (*v.groups)[static_cast<std::size_t>(v.current)];
  for (std::int64_t t = e + 1; t <= group.last; ++t)
    if (v.values[t] == group.value) return t;
  return kGroupEnd;
}

}  // namespace

// Entries count from 1: with T = 10, entries 1 to 10 give individual 0 and entry 11 gives 1.
std::int64_t BlockIndividualOf(std::int64_t e, PanelCallbackRecord& r) { return (e - 1) / r.periods; }
std::int64_t BlockPeriodOf(std::int64_t e, PanelCallbackRecord& r) { return (e - 1) % r.periods; }
std::int64_t BlockFirst(std::int64_t g, PanelCallbackRecord& r) {
  // BlockNext tests this bound, so BlockFirst must open a block before it is stepped through. For
  // T = 10 and g = 1 the walk runs from 11 to 20.
  r.block_end = (g + 1) * r.periods;
  return g * r.periods + 1;
}
std::int64_t BlockNext(std::int64_t e, PanelCallbackRecord& r) { return e < r.block_end ? e + 1 : kGroupEnd; }
std::int64_t PositionFirst(std::int64_t g, PanelCallbackRecord&) { return g + 1; }
// This never returns kGroupEnd, so the caller has to stop at its sample end: T = 10 and group 2
// give 3, 13, 23 and so on.
std::int64_t PositionNext(std::int64_t e, PanelCallbackRecord& r) { return e + r.periods; }
std::int64_t ValueGroupOf(std::int64_t e, PanelCallbackRecord& r) { return GroupOfValues(e, r.first); }
std::int64_t ValueGroupFirst(std::int64_t g, PanelCallbackRecord& r) { return FirstOfValues(g, r.first); }
std::int64_t ValueGroupNext(std::int64_t e, PanelCallbackRecord& r) { return NextOfValues(e, r.first); }
// The second values remember their own current group, so a walk over them can be nested inside a
// walk over the first.
std::int64_t SecondValueGroupOf(std::int64_t e, PanelCallbackRecord& r) { return GroupOfValues(e, r.second); }
std::int64_t SecondValueGroupFirst(std::int64_t g, PanelCallbackRecord& r) { return FirstOfValues(g, r.second); }
std::int64_t SecondValueGroupNext(std::int64_t e, PanelCallbackRecord& r) { return NextOfValues(e, r.second); }
std::int64_t NoGroupOf(std::int64_t, PanelCallbackRecord&) { return -1; }

void PanelTriples(PanelLayout layout, CallbackTriple& individual, CallbackTriple& period) {
  // Both panel layouts use the same two triples and differ only in which dimension gets the
  // consecutive blocks.
  const CallbackTriple blocks{BlockIndividualOf, BlockFirst, BlockNext};
  const CallbackTriple positions{BlockPeriodOf, PositionFirst, PositionNext};
  switch (layout) {
    case PanelLayout::kByIndividual:
      individual = blocks;
      period = positions;
      break;
    case PanelLayout::kByPeriod:
      individual = positions;
      period = blocks;
      break;
    case PanelLayout::kValueGroups:
      individual = {ValueGroupOf, ValueGroupFirst, ValueGroupNext};
      // This layout has no period dimension. Its first and next are null and must not be called;
      // group_of answers -1 for each entry.
      period = {NoGroupOf, nullptr, nullptr};
      break;
  }
}

}  // namespace quob::estimation
