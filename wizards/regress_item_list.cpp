/*
 * Keeps regressors as a flat vector of series, lag and group, and shows one list row per group.
 * AddItem, LoadPairs and Parse append items; removal only marks them with kRemovedGroup, so code
 * that walks items_ has to pass over the marked ones. Group numbers double as row keys, and
 * Renumber brings numbers, series map and rows back in step after a bulk change. Text goes out
 * through FormatGroup and comes in through Parse.
 */
#include "wizards/regress_item_list.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "language/series_tables.h"
#include "runtime/application_hooks.h"
#include "wizards/lag_list.h"
#include "wizards/series_choices.h"

namespace quob::wizards {
namespace {

constexpr int kSeveralRows = 35;
constexpr std::size_t kNameLength = 31;

bool IsNameChar(char c, bool first) {
  // std::isalnum needs a value in unsigned char range; a negative char would be undefined
  // behaviour.
  const unsigned char u = static_cast<unsigned char>(c);
  if (std::isalnum(u) || c == '%') return true;
  return !first && (c == '_' || c == '$');
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// CONSTANT is the first series of the table; the name is a reserved variable, not a SERIES
// symbol, so it is looked up by number.
language::SERIES* Constant() { return language::RealSeriesCount() > 0 ? language::GetSeriesByNumber(0) : nullptr; }

language::SERIES* RegressorSeries(const std::string& name) {
  if (name == "CONSTANT") {
    // With an empty series table this falls through to the ordinary name lookup.
    if (language::SERIES* constant = Constant()) return constant;
  }
  return FindSeriesByName(name);
}

std::string RegressorName(const language::SERIES* series) {
  // The counterpart of RegressorSeries: the series found by number is written with the name that
  // finds it again.
  return series != nullptr && series == Constant() ? std::string("CONSTANT") : SeriesName(series);
}

}  // namespace

void RegressItemList::AddItem(language::SERIES* series, std::int64_t lag) {
  const auto found = group_of_.find(series);
  if (found != group_of_.end()) {
    // Only the same series with the same lag counts as a duplicate, so X at lag 0 and X at lag 1
    // both stay.
    for (const RegressItem& item : items_)
      if (item.group == found->second && item.lag == lag) return;
    items_.push_back({series, lag, found->second});
    return;
  }
  items_.push_back({series, lag, groups_});
  group_of_.emplace(series, groups_);
  ++groups_;
  // The key must equal the group number given to the item. With two groups present the new one is
  // number 2, groups_ becomes 3 and the key is 3 - 1 = 2.
  EList::AddItem(static_cast<std::uint64_t>(groups_ - 1), true);
}

void RegressItemList::LoadPairs(const language::EquationTerm* pairs, std::size_t count) {
  // Starts one below the next free number because the first pair always steps it up. On an empty
  // list the pairs X, X, Y, X get groups 0, 0, 1, 2, so one series can own two groups.
  std::int64_t group = groups_ - 1;
  const language::SERIES* previous = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    if (i == 0 || pairs[i].series != previous) ++group;
    previous = pairs[i].series;
    items_.push_back({pairs[i].series, pairs[i].lag, group});
  }
  Renumber();
}

void RegressItemList::RemoveGroups(bool all) {
  std::vector<char> removed(static_cast<std::size_t>(groups_), all ? 1 : 0);
  if (!all) {
    // Selection belongs to rows and is translated to groups through the keys, so it has to be read
    // before Renumber resets them.
    for (std::int64_t row = 0; row < Count(); ++row)
      if (IsSelected(row)) removed[static_cast<std::size_t>(KeyAt(row))] = 1;
  }
  for (RegressItem& item : items_)
    if (item.group != kRemovedGroup && removed[static_cast<std::size_t>(item.group)]) item.group = kRemovedGroup;
  Renumber();
}

void RegressItemList::Renumber() {
  // The group numbers in use keep their order and close up.
  std::vector<std::int64_t> number;
  for (const RegressItem& item : items_)
    if (item.group != kRemovedGroup && static_cast<std::size_t>(item.group) >= number.size())
      number.resize(static_cast<std::size_t>(item.group) + 1, kRemovedGroup);
  for (const RegressItem& item : items_)
    if (item.group != kRemovedGroup) number[static_cast<std::size_t>(item.group)] = 0;
  // Groups 0, 2 and 3 in use give the table 0, -1, 0, 0 at this point, and the loop turns it into
  // 0, -1, 1, 2.
  std::int64_t next = 0;
  for (std::int64_t& n : number)
    if (n == 0) n = next++;
  group_of_.clear();
  for (RegressItem& item : items_) {
    if (item.group == kRemovedGroup) continue;
    item.group = number[static_cast<std::size_t>(item.group)];
    // emplace keeps an existing entry, so for a series with several groups later additions join
    // the group of its first live item.
    group_of_.emplace(item.series, item.group);
  }
  groups_ = next;
  SetCount(groups_, false);
  ResetKeys();
}

namespace {

// A group's text from its series and its lags in item order.
std::string FormatGroup(const language::SERIES* series, const std::vector<std::int64_t>& lags) {
  std::string text = RegressorName(series);
  // A group with lag 0 only is written as the bare name, without braces.
  if (std::all_of(lags.begin(), lags.end(), [](std::int64_t lag) { return lag == 0; })) return text;
  text += "{";
  // Each pass takes one run of consecutive lags, from i to j. Three or more are shortened and two
  // are written out: 1 2 3 6 7 becomes {1 to 3 6 7}. Lags are not sorted, so 3 2 1 stays as it is.
  for (std::size_t i = 0; i < lags.size();) {
    std::size_t j = i;
    while (j + 1 < lags.size() && lags[j + 1] == lags[j] + 1) ++j;
    if (i > 0) text += " ";
    text += std::to_string(lags[i]);
    if (j - i >= 2) {
      text += " to " + std::to_string(lags[j]);
    } else if (j == i + 1) {
      text += " " + std::to_string(lags[j]);
    }
    i = j + 1;
  }
  return text + "}";
}

}  // namespace

std::string RegressItemList::GroupText(std::int64_t group) const {
  const language::SERIES* series = nullptr;
  std::vector<std::int64_t> lags;
  for (const RegressItem& item : items_) {
    if (item.group != group) continue;
    series = item.series;
    lags.push_back(item.lag);
  }
  return lags.empty() ? std::string() : FormatGroup(series, lags);
}

void RegressItemList::AddTexts(TextList& texts) const {
  // One pass over the items gives every group's lags.
  std::vector<std::vector<std::int64_t>> lags(static_cast<std::size_t>(groups_));
  std::vector<const language::SERIES*> series(static_cast<std::size_t>(groups_), nullptr);
  for (const RegressItem& item : items_) {
    if (item.group == kRemovedGroup) continue;
    lags[static_cast<std::size_t>(item.group)].push_back(item.lag);
    series[static_cast<std::size_t>(item.group)] = item.series;
  }
  // Texts follow the rows, whose keys lead to the groups, and not the group numbers themselves.
  for (std::int64_t row = 0; row < Count(); ++row) {
    const auto group = static_cast<std::size_t>(KeyAt(row));
    if (group < lags.size() && !lags[group].empty()) texts.push_back(FormatGroup(series[group], lags[group]));
  }
}

void RegressItemList::Clear() {
  items_.clear();
  group_of_.clear();
  groups_ = 0;
  SetCount(0, false);
}

std::vector<language::EquationTerm> RegressItemList::Pairs() const {
  // Group by group, each group's items in their order.
  std::vector<const RegressItem*> live;
  for (const RegressItem& item : items_)
    if (item.group != kRemovedGroup) live.push_back(&item);
  // A lag added later sits at the end of items_, so X, Y, X{1} has to be gathered as X, X{1}, Y.
  // The sort must be stable or lags within a group could change places.
  std::stable_sort(live.begin(), live.end(), [](const RegressItem* a, const RegressItem* b) { return a->group < b->group; });
  std::vector<language::EquationTerm> pairs;
  for (const RegressItem* item : live) pairs.push_back({item->series, item->lag});
  return pairs;
}

bool RegressItemList::Parse(const std::string& text, std::size_t& error_position) {
  // The old items go before any text is read; after a fault the list holds what was parsed up to
  // there.
  Clear();
  std::vector<std::int64_t> values;
  std::size_t i = 0;
  while (true) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i == text.size()) return true;
    const std::size_t start = i;
    std::string name;
    while (i < text.size() && IsNameChar(text[i], i == start)) {
      // Characters beyond kNameLength are skipped but still consumed, so the rest of a long name
      // is not taken for another one.
      if (name.size() < kNameLength) name += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
      ++i;
    }
    language::SERIES* series = RegressorSeries(name);
    if (series == nullptr) {
      error_position = start;
      return false;
    }
    // A brace counts only directly after the name. After a blank, the series gets lag 0 and the
    // brace is tried as the start of the next name.
    if (i == text.size() || text[i] != '{') {
      AddItem(series, 0);
      continue;
    }
    const std::size_t close = text.find('}', i);
    if (close == std::string::npos) {
      runtime::AlertBox("{ is Never Closed");
      error_position = i;
      return false;
    }
    std::size_t at = 0;
    if (!ParseLagList(text.substr(i + 1, close - i - 1), values, at)) {
      // The parser counts from the first character inside the braces. In "Y X{1 z}" the brace is
      // at 3 and the fault at 2, which gives 3 + 1 + 2 = 6 in the full text.
      error_position = i + 1 + at;
      return false;
    }
    // Ranges that overlap do no harm, since AddItem drops repeated lags.
    for (std::int64_t lag : ExpandLags(values)) AddItem(series, lag);
    i = close + 1;
  }
}

RegressItemSelect::RegressItemSelect(RegressItemList& list) : DialogSelectList(kSeveralRows, list), list_(list) {}

void RegressItemSelect::GetLineText(std::uint64_t key, char* buffer) {
  const std::string text = list_.GroupText(static_cast<std::int64_t>(key));
  // One byte is kept for the terminating zero; longer texts are cut.
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(framework::lists::kLineBufferSize) - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
}

}  // namespace quob::wizards
