// A regressor list of a wizard field: series with lags, in groups of one series each, one
// row per group, and the field's text syntax (X{1 to 4} Y).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/lists/dialog_select_list.h"
#include "framework/selection/item_list.h"
#include "language/equation.h"
#include "wizards/wizard_text.h"

namespace quob::language {
class SERIES;
}

namespace quob::wizards {

struct RegressItem {
  language::SERIES* series;
  std::int64_t lag;    //!< 0 the current value, n the value n periods back, negative a lead
  std::int64_t group;  //!< kRemovedGroup once removed
};

inline constexpr std::int64_t kRemovedGroup = -1;

//! The items and, as the list's rows, one key per group (the group number).
class RegressItemList : public framework::selection::EList {
 public:
  using EList::AddItem;
  //! Nothing when the item is present; else it joins its series' group or starts one.
  void AddItem(language::SERIES* series, std::int64_t lag);
  //! Appends pairs in order, a new group at each change of series.
  void LoadPairs(const language::EquationTerm* pairs, std::size_t count);
  //! Removes every group (all) or those of the selected rows.
  void RemoveGroups(bool all);
  //! Groups numbered 0 to n-1 in their order, one row each.
  void Renumber();
  //! The series name, with the lags in braces when any is not 0 (X{1 to 3 6}).
  std::string GroupText(std::int64_t group) const;
  //! The text of each group in row order.
  void AddTexts(TextList& texts) const;
  //! Replaces the items by those of a regressor text; on a fault its message is shown and
  //! error_position is the offset of the fault.
  bool Parse(const std::string& text, std::size_t& error_position);
  //! Empties the list.
  void Clear();
  //! The live (series, lag) pairs group by group.
  std::vector<language::EquationTerm> Pairs() const;
  const std::vector<RegressItem>& Entries() const { return items_; }
  std::int64_t GroupCount() const { return groups_; }

 private:
  std::vector<RegressItem> items_;
  std::unordered_map<const language::SERIES*, std::int64_t> group_of_;  // live groups by series
  std::int64_t groups_ = 0;
};

//! The rows of a regressor list in a dialog: each row a group's text.
class RegressItemSelect : public framework::lists::DialogSelectList {
 public:
  explicit RegressItemSelect(RegressItemList& list);
  void GetLineText(std::uint64_t key, char* buffer) override;

 private:
  RegressItemList& list_;
};

}  // namespace quob::wizards
