// The plain-callback form of panel groupings: for each dimension a triple (group of an
// entry, first entry of a group, next entry) working on the panel statistics record.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/panel/panel_grouping.h"

namespace quob::estimation {

//! The fields of the panel statistics record that the callbacks read and remember.
struct PanelCallbackRecord {
  std::int64_t periods = 0;     //!< T (or B, the block length)
  std::int64_t block_end = 0;   //!< remembered by BlockFirst
  struct Values {
    const double* values = nullptr;   //!< entry-indexed grouping values
    std::vector<ValueGroup>* groups = nullptr;
    GROUPSEARCH* search = nullptr;
    std::int64_t current = -1;        //!< remembered group
  } first, second;
};

using GroupOfCallback = std::int64_t (*)(std::int64_t entry, PanelCallbackRecord& record);
using FirstEntryCallback = std::int64_t (*)(std::int64_t group, PanelCallbackRecord& record);
using NextEntryCallback = std::int64_t (*)(std::int64_t entry, PanelCallbackRecord& record);

//! One dimension: group of an entry (-1 none), first entry, next entry (kGroupEnd: none).
struct CallbackTriple {
  GroupOfCallback group_of;
  FirstEntryCallback first;
  NextEntryCallback next;
};

std::int64_t BlockIndividualOf(std::int64_t e, PanelCallbackRecord& r);   //!< (e-1)/T
std::int64_t BlockPeriodOf(std::int64_t e, PanelCallbackRecord& r);       //!< (e-1) mod T
std::int64_t BlockFirst(std::int64_t g, PanelCallbackRecord& r);          //!< gT+1, remembers the block end
std::int64_t BlockNext(std::int64_t e, PanelCallbackRecord& r);           //!< e+1 inside the block
std::int64_t PositionFirst(std::int64_t g, PanelCallbackRecord& r);       //!< g+1
std::int64_t PositionNext(std::int64_t e, PanelCallbackRecord& r);        //!< e+T (no end test)
std::int64_t ValueGroupOf(std::int64_t e, PanelCallbackRecord& r);        //!< group of the entry's value
std::int64_t ValueGroupFirst(std::int64_t g, PanelCallbackRecord& r);     //!< first entry of group g
std::int64_t ValueGroupNext(std::int64_t e, PanelCallbackRecord& r);      //!< next entry of the group
std::int64_t SecondValueGroupOf(std::int64_t e, PanelCallbackRecord& r);  //!< the same on the second values
std::int64_t SecondValueGroupFirst(std::int64_t g, PanelCallbackRecord& r);
std::int64_t SecondValueGroupNext(std::int64_t e, PanelCallbackRecord& r);
std::int64_t NoGroupOf(std::int64_t e, PanelCallbackRecord& r);           //!< always -1

//! Layouts the panel instructions install.
enum class PanelLayout { kByIndividual, kByPeriod, kValueGroups };
//! The individual (first) and period (second) triples of a layout.
void PanelTriples(PanelLayout layout, CallbackTriple& individual, CallbackTriple& period);

}  // namespace quob::estimation
