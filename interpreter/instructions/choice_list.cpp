/*
 * Fills a store with choices taken from one of four sources and reports the length of the longest
 * text. BuildChoiceList tests the sources in a fixed order and returns after the first one
 * present, passing its entries through Add, which cuts the text to fit. Regressor labels come
 * through a function pointer shared by the process, which has to be installed before that source
 * is used. New choices go after those already in the store.
 */
#include "interpreter/instructions/choice_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "language/matrix.h"
#include "language/series_tables.h"
#include "runtime/errors/error_report.h"

namespace quob::interp {
namespace {

constexpr int kNoData = 601;
constexpr int kNoRegression = 1401;
constexpr int kNoChoiceSource = 1221;
constexpr std::size_t kChoiceRoom = 30;  // the store grows by this many

RegressorLabelSource regressor_labels = nullptr;

// Returns the length actually stored: a text of 300 characters is cut to 251 and counts as 251.
// The number is narrowed to 32 bits.
std::size_t Add(std::vector<ChoiceItem>& store, const char* text, std::size_t length, std::int64_t number) {
  // Reserving only when full makes the room grow in steps of 30 instead of by the library's own
  // rule.
  if (store.size() == store.capacity()) store.reserve(store.size() + kChoiceRoom);
  ChoiceItem& item = store.emplace_back();
  const std::size_t n = std::min(length, sizeof item.text - 1);
  std::memcpy(item.text, text, n);
  item.text[n] = '\0';
  item.number = static_cast<std::int32_t>(number);
  return n;
}

// How many elements of a vector are offered: all, or the limit when it is smaller.
std::int64_t Offered(const language::MATRIX& vector, std::int64_t limit) {
  // An array without data is an error; one whose data hold no elements offers nothing, as
  // an empty list does.
  if (vector.RawData() == nullptr) runtime::ReportError(kNoData, vector.Name());
  const std::int64_t count = vector.ElementCount();
  if (count <= 0) return 0;
  // With 3 elements, a limit of 2 offers 2, while limits of 0 or 5 offer 3.
  return limit > 0 && limit < count ? limit : count;
}

// Element i (0-based) of a vector's storage.
const void* ElementAt(const language::MATRIX& vector, std::int64_t i) {
  return static_cast<const unsigned char*>(vector.RawData()) + i * vector.ElementSize();
}

}  // namespace

RegressorLabelSource SetRegressorLabelSource(RegressorLabelSource source) {
  const RegressorLabelSource previous = regressor_labels;
  regressor_labels = source;
  return previous;
}

std::size_t BuildChoiceList(std::vector<ChoiceItem>& store, const ChoiceSources& sources) {
  std::size_t longest = 0;
  if (store.capacity() < kChoiceRoom) store.reserve(kChoiceRoom);
  if (sources.series) {
    // Sixteen characters of name and the terminator.
    char name[17];
    for (language::SERIES* s = language::SeriesIterFrom(1); s != nullptr; s = language::SeriesIterNext()) {
      if (s->IsLocal()) continue;
      language::SeriesNameOf(s, name);
      longest = std::max(longest, Add(store, name, std::strlen(name), s->Number()));
      // The limit is compared with the series number, not with how many choices were added, so
      // skipped local series do not extend it.
      if (sources.limit > 0 && s->Number() >= sources.limit) break;
    }
    return longest;
  }
  if (sources.strings != nullptr) {
    const language::MATRIX& v = *sources.strings;
    const std::int64_t n = Offered(v, sources.limit);
    for (std::int64_t i = 0; i < n; ++i) {
      const auto* text = static_cast<const char*>(ElementAt(v, i));
      // An element that fills its width may have no terminator, so the search stops at the element
      // size. The choice's number is the 1-based position.
      longest = std::max(longest, Add(store, text, strnlen(text, static_cast<std::size_t>(v.ElementSize())), i + 1));
    }
    return longest;
  }
  if (sources.integers != nullptr) {
    const language::MATRIX& v = *sources.integers;
    const std::int64_t n = Offered(v, sources.limit);
    for (std::int64_t i = 0; i < n; ++i) {
      const std::int64_t value = *static_cast<const std::int64_t*>(ElementAt(v, i));
      char text[32];
      // Right-aligned in 16 columns, so 42 yields a 16-character text. The choice's number is the
      // value itself, not its position.
      const int length = std::snprintf(text, sizeof text, "%16lld", static_cast<long long>(value));
      longest = std::max(longest, Add(store, text, static_cast<std::size_t>(length), value));
    }
    return longest;
  }
  if (sources.regressors) {
    if (regressor_labels == nullptr) {
      runtime::ReportError(kNoRegression);
      // Reached when the report returns; the null source must not be called.
      return 0;
    }
    const std::vector<std::string> labels = regressor_labels();
    for (std::size_t i = 0; i < labels.size(); ++i)
      longest = std::max(longest, Add(store, labels[i].c_str(), labels[i].size(), static_cast<std::int64_t>(i + 1)));
    return longest;
  }
  runtime::ReportError(kNoChoiceSource);
  return 0;
}

}  // namespace quob::interp
