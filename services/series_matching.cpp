// Series matching by area (through the per-area lists), names and comments.
#include "services/series_matching.h"

#include <algorithm>
#include <cstring>

namespace quob::services {

namespace {

// Picks a series for a mapping row and builds its output name and comment lines.
// FindMatchingSeries turns the row's cells into state.filters, one required value number per
// dimension, and tests candidates from the per-area lists against them with Matches.
// BuildSeriesComments reads those same filters, so it has to run after the search it describes.
// BuildSeriesName and CompareMappingRows work on their arguments alone.
inline constexpr std::size_t kCommentWidth = 80;
inline constexpr std::size_t kFirstDimensionColumn = 5;

// Appends a word after one blank when the line stays within its width.
bool AppendWord(std::string& line, const char* word) {
  const std::size_t n = std::strlen(word);
  // The blank counts too: a line of 75 takes a word of 4 (75 + 1 + 4 = 80) but not one of 5. A
  // refused word leaves the line as it was, so the caller can try another.
  if (line.size() + 1 + n > kCommentWidth) return false;
  line += ' ';
  line += word;
  return true;
}

// Joins b to a: trailing blanks of a go, one being kept when there were any.
void JoinWord(std::string& a, const std::string& b) {
  // "AB   " and "C" give "AB C", while "AB" and "C" give "ABC"; a string of blanks alone shrinks
  // to one blank.
  const std::size_t end = a.find_last_not_of(' ');
  const std::size_t kept = end == std::string::npos ? 0 : end + 1;
  if (kept < a.size()) a.resize(kept + 1);
  a += b;
}

// A series passes unless one of its pairs contradicts a filter; a filter of -1 accepts any value.
// A filtered dimension for which the series has no pair does not reject it, which is how series
// without an area can match.
bool Matches(const OECDDownloadState& state, const SeriesEntry& s) {
  for (std::int64_t k = s.first_pair; k < s.first_pair + s.pair_count; ++k) {
    const KeyPair& p = state.pairs[static_cast<std::size_t>(k)];
    if (p.dimension >= state.dimension_count) continue;
    const std::int32_t filter = state.filters[static_cast<std::size_t>(p.dimension)];
    if (filter >= 0 && filter != p.value) return false;
  }
  return true;
}

}  // namespace

std::int64_t FindMatchingSeries(OECDDownloadState& state, std::int64_t first, const char* area, std::size_t row) {
  DimensionDictionary& dictionary = state.dictionary;
  state.filters.assign(static_cast<std::size_t>(dictionary.Size()), -1);
  const std::int32_t area_value = dictionary.FindValue(0, area);
  if (area_value < 0) return -1;
  state.filters[0] = area_value;
  const std::size_t header = state.header_row;
  const std::size_t columns = std::max(state.mapping.size() > header ? state.mapping[header].size() : 0,
                                       row < state.mapping.size() ? state.mapping[row].size() : 0);
  for (std::size_t c = kFirstDimensionColumn; c < columns; ++c) {
    const std::string* text = state.Cell(row, c);
    const std::string* name = state.Cell(header, c);
    // An empty cell, or one under no heading, requires nothing.
    if (text == nullptr || text->empty() || name == nullptr) continue;
    const std::int32_t dimension = dictionary.FindDimension(*name);
    if (dimension < 0) continue;
    const std::int32_t value = dictionary.FindValue(dimension, *text);
    if (value < 0) return -1;  // a value the dataflow does not hold: no series is that one
    state.filters[static_cast<std::size_t>(dimension)] = value;
  }
  // The series of the area and those without one, by frequency: the first monthly match
  // from first on, else the last quarterly one, else the first other one.
  const OECDDownloadState::FrequencyLists* lists[2] = {&state.series_by_area[static_cast<std::size_t>(area_value)],
                                                       &state.series_without_area};
  std::int64_t best = -1;
  // lower_bound needs each list in ascending order. The second list is walked only as far as it
  // can beat the first: after a match at 12 there, a match at 5 here wins and an entry of 20 ends
  // the loop.
  for (const auto* l : lists) {  // monthly: the earliest match
    const std::vector<std::int32_t>& m = (*l)[0];
    for (auto it = std::lower_bound(m.begin(), m.end(), first); it != m.end(); ++it) {
      if (best >= 0 && *it > best) break;
      if (Matches(state, state.series[static_cast<std::size_t>(*it)])) {
        best = *it;
        break;
      }
    }
  }
  if (best >= 0) return best;
  for (const auto* l : lists) {  // quarterly: the latest match
    const std::vector<std::int32_t>& q = (*l)[1];
    const auto stop = std::lower_bound(q.begin(), q.end(), first);
    // Walking back from the end makes the first hit the latest one; stop keeps out the indexes
    // below first.
    for (auto it = q.end(); it != stop;) {
      --it;
      if (*it < best) break;
      if (Matches(state, state.series[static_cast<std::size_t>(*it)])) {
        best = *it;
        break;
      }
    }
  }
  if (best >= 0) return best;
  for (const auto* l : lists) {  // any other: the earliest match
    const std::vector<std::int32_t>& o = (*l)[2];
    for (auto it = std::lower_bound(o.begin(), o.end(), first); it != o.end(); ++it) {
      if (best >= 0 && *it > best) break;
      if (Matches(state, state.series[static_cast<std::size_t>(*it)])) {
        best = *it;
        break;
      }
    }
  }
  return best;
}

void BuildSeriesComments(OECDDownloadState& state) {
  state.comment1.clear();
  state.comment2.clear();
  AppendWord(state.comment1, state.area_code.c_str());
  AppendWord(state.comment1, state.structure.c_str());
  for (std::int32_t d = 0; d < state.dictionary.Size() && d < static_cast<std::int32_t>(state.filters.size()); ++d) {
    const std::int32_t value = state.filters[static_cast<std::size_t>(d)];
    if (value < 0) continue;
    const char* label = state.dictionary.Label(d, value);
    if (label == nullptr) continue;
    // Each label tries the first line again, so a short one can still land there after a longer
    // one went to the second. A label that fits neither is left out.
    if (!AppendWord(state.comment1, label)) AppendWord(state.comment2, label);
  }
}

std::string BuildSeriesName(const char* area, const char* stem, const char* suffix) {
  std::string name = area;
  JoinWord(name, stem);
  std::string tail = std::string(suffix).substr(0, 15);
  // "IXOBSA" becomes "IXOBS" here and "XOBS" in the next step; anything after the first "SA" is
  // dropped as well.
  if (std::size_t at = tail.find("SA"); at != std::string::npos) tail = tail.substr(0, at) + "S";
  if (std::size_t at = tail.find("IX"); at != std::string::npos) tail.erase(at, 1);
  JoinWord(name, tail);
  if (name.size() > 255) name.resize(255);
  return name;
}

int CompareMappingRows(const MappingRow& a, const MappingRow& b) {
  for (std::size_t column : {std::size_t{3}, std::size_t{0}}) {
    const bool has_a = column < a.size() && a[column].has_value();
    const bool has_b = column < b.size() && b[column].has_value();
    // When both rows lack the cell, the next column decides.
    if (has_a != has_b) return has_a ? -1 : 1;
    if (!has_a) continue;
    const int order = a[column]->compare(*b[column]);
    if (order != 0) return order < 0 ? -1 : 1;
  }
  return 0;
}

}  // namespace quob::services
