// Expansion of parsed regressor lists into (series, lag) pairs, regressor labels, the lag
// listing and the current list of distinct pairs.
#include "estimation/least_squares/regressor_list.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "language/series_tables.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/format_arguments.h"
#include "runtime/text/formatter.h"
#include "runtime/memory/memory_manager.h"

namespace quob::estimation {
namespace {

constexpr int kMisplacedBrace = 128;
constexpr int kUnclosedBrace = 129;
constexpr int kMisplacedTo = 508;

// Walks a parsed list with the states after-TO and inside-braces; emits pairs.
class ListWalker {
 public:
  ListWalker(std::vector<Pair>& out, bool append_form) : out_(out), append_form_(append_form) {}

  // The latest item is held back, because a following TO makes it the start of a range and a
  // following brace makes it a series with lags. Only the next item, a closing brace or the end of
  // the list turns it into a pair.
  void Walk(std::span<const std::int64_t> items) {
    for (std::int64_t word : items) {
      // Only the low 32 bits count, read with their sign, so that the negative markers compare
      // equal.
      const std::int64_t v = static_cast<std::int32_t>(word);
      if (v == kItemBraceOpen) Open();
      else if (v == kItemBraceClose) Close();
      else if (v == kItemTo) To();
      else Item(v);
    }
    // A list that ends on TO or inside braces is an error; otherwise the item still held is
    // emitted last.
    if (after_to_) runtime::ReportError(kMisplacedTo);
    if (inside_) runtime::ReportError(kUnclosedBrace);
    Flush();
  }

 private:
  void Open() {
    if (after_to_) runtime::ReportError(kMisplacedTo);
    if (inside_ || !held_) runtime::ReportError(kMisplacedBrace, "{");
    current_ = language::GetSeriesByNumber(held_value_);  // only its lags give pairs
    // Dropping the held item keeps the series itself from giving a lag 0 pair: 5 { 1 2 } expands
    // to (5,1) and (5,2) only.
    held_ = false;
    inside_ = true;
  }
  void Close() {
    if (after_to_) runtime::ReportError(kMisplacedTo);
    if (!inside_) runtime::ReportError(kMisplacedBrace, "}");
    // The last lag must be emitted while inside_ is still set, or Emit would take it for a series
    // number.
    Flush();
    inside_ = false;
  }
  void To() {
    if (after_to_ || !held_) runtime::ReportError(kMisplacedTo);
    // The held item stays in place as the start of the range, and Item picks it up when the other
    // end arrives.
    after_to_ = true;
  }
  void Item(std::int64_t v) {
    if (!after_to_) {
      Flush();
      held_ = true;
      held_value_ = v;
      return;
    }
    after_to_ = false;
    // The range loop emits the start itself, so the held copy is dropped to avoid a second pair.
    // It also means that neither a brace nor another TO can follow a range directly.
    held_ = false;
    const std::int64_t a = held_value_;
    if (a == 1 && v == 0 && (inside_ || !append_form_)) return;  // 1 TO 0: nothing at all
    // Ranges run upward whichever end comes first: 3 TO 1 gives 1, 2, 3.
    for (std::int64_t k = std::min(a, v); k <= std::max(a, v); ++k) Emit(k);
  }
  void Flush() {
    if (held_) Emit(held_value_);
    held_ = false;
  }
  void Emit(std::int64_t v) {
    if (inside_) out_.push_back({current_, v});
    else out_.push_back({language::GetSeriesByNumber(v), 0});
  }

  std::vector<Pair>& out_;
  // Set only by ExpandRegressorListAppend; it lets 1 TO 0 outside braces count as an ordinary
  // range.
  bool append_form_;
  bool inside_ = false, after_to_ = false, held_ = false;
  std::int64_t held_value_ = 0;
  language::SERIES* current_ = nullptr;
};

// One list for the whole process, shared by the functions that clear, extend and return it.
std::vector<Pair>& PairListStore() {
  static std::vector<Pair> list;
  return list;
}

using Emitter = void (*)(const char* format, ...);

// Formats onto the current target with the caller's arguments.
void EmitCurrent(const char* format, ...) {
  va_list args;
  va_start(args, format);
  runtime::ArgumentCursor cursor(&args);
  runtime::FormatCurrentWith(format, cursor);
  va_end(args);
}

// The lag listing through an emitter (the output line or a string target).
void EmitLagList(Emitter emit, const Pair* pairs, std::int64_t n) {
  // `last` is the latest lag seen and `run` the length of the current stretch of consecutive lags.
  // A stretch prints its first lag at once and its end when it breaks, so lags 1 2 3 5 come out as
  // "1 to 3 5".
  std::int64_t last = 0, run = 0;
  bool labelled = false;
  // A run of one has already been printed. A run of two prints as two numbers, a longer one with
  // "to".
  auto close_run = [&] {
    if (run == 2) emit(" %ld", static_cast<long>(last));
    else if (run > 2) emit(" to %ld", static_cast<long>(last));
  };
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t lag = pairs[i].lag;
    // Only neighbours are compared, so the lags of a series share a line only if its pairs are
    // adjacent.
    if (i == 0 || pairs[i].series != pairs[i - 1].series) {
      if (i > 0) close_run();
      char name[17];
      language::SeriesNameOf(pairs[i].series, name);
      if (lag != 0) emit("\n%s%17tLag(s) %ld", name, static_cast<long>(lag));
      else emit("\n%s", name);
      labelled = lag != 0;
      last = lag;
      run = 1;
      continue;
    }
    // A series that starts at lag 0 prints just its name; the heading and the 0 are added only
    // when a second lag turns up.
    if (!labelled) emit("%17tLag(s) 0");
    labelled = true;
    if (lag == last + 1) {
      last = lag;
      ++run;
      continue;
    }
    if (run == 1) emit(" %ld", static_cast<long>(lag));
    else if (run == 2) emit(" %ld %ld", static_cast<long>(last), static_cast<long>(lag));
    else emit(" to %ld %ld", static_cast<long>(last), static_cast<long>(lag));
    last = lag;
    run = 1;
  }
  if (n > 0) close_run();
  emit("\n");
}

}  // namespace

// Counts by doing the full expansion into a scratch vector, so it raises the same errors and
// cannot disagree with ExpandRegressorList.
std::int64_t CountRegressorList(std::span<const std::int64_t> items) {
  std::vector<Pair> pairs;
  ListWalker(pairs, false).Walk(items);
  return static_cast<std::int64_t>(pairs.size());
}

// Nothing is written to out until the whole list has been walked.
void ExpandRegressorList(Pair* out, std::span<const std::int64_t> items) {
  std::vector<Pair> pairs;
  ListWalker(pairs, false).Walk(items);
  std::copy(pairs.begin(), pairs.end(), out);
}

void ExpandRegressorListAppend(std::vector<Pair>& out, std::span<const std::int64_t> items) {
  ListWalker(out, true).Walk(items);
}

std::vector<Pair> PairsFromSeries(std::span<language::SERIES* const> series) {
  std::vector<Pair> out;
  out.reserve(series.size());
  for (language::SERIES* s : series) out.push_back({s, 0});
  return out;
}

std::vector<Pair>& CurrentPairList() { return PairListStore(); }

// Room for 25 pairs is set aside at the start, and AddUniqueSeriesLagPair asks for 25 more
// whenever the list is full.
void NewSeriesLagList() {
  PairListStore().clear();
  PairListStore().reserve(25);
}

void AddUniqueSeriesLagPair(language::SERIES* series, std::int64_t lag) {
  std::vector<Pair>& list = PairListStore();
  for (const Pair& p : list)
    if (p.series == series && p.lag == lag) return;
  if (list.size() == list.capacity()) list.reserve(list.size() + 25);
  list.push_back({series, lag});
}

void AddUniqueSeriesLag(std::span<const Pair> pairs) {
  for (const Pair& p : pairs) AddUniqueSeriesLagPair(p.series, p.lag);
}

void RegressorLabel(const Pair& pair, char* buffer) {
  char name[17];
  language::SeriesNameOf(pair.series, name);
  // snprintf cuts the text to the slot and always ends it with a terminator.
  if (pair.lag == 0) std::snprintf(buffer, kLabelSize, "%s", name);
  else std::snprintf(buffer, kLabelSize, "%s{%ld}", name, static_cast<long>(pair.lag));
}

char* FormatRegressorLabels(const Pair* pairs, std::int64_t n, char* buffer) {
  // Slots lie 33 bytes apart with one spare byte at the end: three labels take 100 bytes and the
  // third starts at byte 66.
  if (buffer == nullptr) buffer = static_cast<char*>(runtime::MemAllocTempBytes(static_cast<std::size_t>(n) * kLabelSize + 1));
  for (std::int64_t i = 0; i < n; ++i) RegressorLabel(pairs[i], buffer + i * static_cast<std::int64_t>(kLabelSize));
  return buffer;
}

void PrintLagList(const Pair* pairs, std::int64_t n) { EmitLagList(EmitCurrent, pairs, n); }

std::string LagListText(const Pair* pairs, std::int64_t n) {
  // The buffer grows with the number of pairs, 64 bytes each and 64 more. Between the Begin and
  // End calls the emitter's output goes into it, and the unused tail is cut off afterwards.
  std::string text(static_cast<std::size_t>(64 * n + 64), '\0');
  runtime::BeginStringFormat(text.data(), text.size());
  EmitLagList(EmitCurrent, pairs, n);
  runtime::EndStringFormat();
  text.resize(std::strlen(text.c_str()));
  return text;
}

namespace {

std::vector<std::int64_t>& LastParsedCard() {
  static std::vector<std::int64_t> items;
  return items;
}

}  // namespace

// Keeps a copy, so the caller's items need not outlive the call.
void SetLastParsedCard(std::span<const std::int64_t> items) { LastParsedCard().assign(items.begin(), items.end()); }

std::vector<Pair> CopyRegressorList(const language::EQUATION* equation, bool with_dependent) {
  std::vector<Pair> out;
  if (equation == nullptr) {
    const std::vector<std::int64_t>& items = LastParsedCard();
    // The card is walked twice, once for the size and once to fill, because ExpandRegressorList
    // needs an array that is already large enough.
    out.resize(static_cast<std::size_t>(CountRegressorList(items)));
    if (!out.empty()) ExpandRegressorList(out.data(), items);
    return out;
  }
  if (equation->size > 0) out.assign(equation->terms, equation->terms + equation->size);
  if (with_dependent) out.push_back({equation->dependent, 0});
  return out;
}

}  // namespace quob::estimation
