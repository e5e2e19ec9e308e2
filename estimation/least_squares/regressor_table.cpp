// Regressor-list encoding and regressor-table set operations on number pairs.
#include "estimation/least_squares/regressor_table.h"

#include <algorithm>

#include "runtime/errors/error_report.h"

namespace quob::estimation {
namespace {

constexpr int kMisplacedTo = 508;
constexpr int kMisplacedBrace = 128;
constexpr int kUnclosedBrace = 129;

bool Contains(std::span<const NumberPair> t, NumberPair p) { return std::find(t.begin(), t.end(), p) != t.end(); }

// Reads the list left to right: a pending value waits for a possible TO behind it.
struct ListExpander {
  // Finished pairs in list order. Inside braces the latest one may still be taken back when a TO
  // follows it.
  std::vector<NumberPair> out;
  bool inside = false;       // inside braces
  std::int64_t current = 0;  // series whose lags the braces give
  bool have_item = false;    // the last word was an item (series or lag)
  bool after_to = false;
  // The latest single item, kept as the start of a range in case TO comes next.
  std::int64_t range_from = 0;

  void Emit(std::int64_t value) {
    if (inside) out.push_back({current, value});
    else out.push_back({value, 0});
  }
  void EmitRange(std::int64_t a, std::int64_t b) {
    if (a == 1 && b == 0) return;  // "1 TO 0" stands for nothing
    for (std::int64_t v = std::min(a, b); v <= std::max(a, b); ++v) Emit(v);
  }
  // A finished item: a series (outside) is held back until we know no "{" follows.
  std::vector<std::int64_t> held;
  void FlushHeld() {
    for (std::int64_t v : held) Emit(v);
    held.clear();
  }
  // Outside braces an item waits in `held`; inside braces it is emitted at once. The item after a
  // TO must therefore first undo whichever of the two happened to the range's start.
  void Item(std::int64_t v) {
    if (after_to) {
      after_to = false;
      // In 5 { 1 TO 3 } the pair (5,1) is already out when TO arrives. It is removed here, and
      // EmitRange then gives (5,1), (5,2) and (5,3), so the start is not doubled.
      if (!held.empty()) held.pop_back();
      else if (inside && !out.empty()) out.pop_back();
      if (!inside) FlushHeld();
      EmitRange(range_from, v);
      have_item = false;  // a range ends no series for braces
      return;
    }
    if (inside) {
      Emit(v);
    } else {
      FlushHeld();
      held.push_back(v);
    }
    range_from = v;
    have_item = true;
  }
  void Open() {
    if (after_to) runtime::ReportError(kMisplacedTo);
    if (inside || held.empty()) runtime::ReportError(kMisplacedBrace, "{");
    // The held item becomes the series of the braces and is taken off the list, so it gives no lag
    // 0 pair of its own.
    current = held.back();
    held.pop_back();
    // Anything still held is a regressor in its own right and must go out before `inside` changes
    // what Emit makes of a value.
    FlushHeld();
    inside = true;
    have_item = false;
  }
  void Close() {
    if (after_to) runtime::ReportError(kMisplacedTo);
    if (!inside) runtime::ReportError(kMisplacedBrace, "}");
    inside = false;
    have_item = false;
  }
  void To() {
    // A TO needs a single item right before it, so 1 TO 3 TO 5 raises error 508, as does a TO
    // directly after a brace.
    if (!have_item || after_to) runtime::ReportError(kMisplacedTo);
    after_to = true;
  }
};

}  // namespace

// Each nonzero lag gets braces of its own, even when the series repeats: (5,0), (5,2), (5,3)
// becomes 5 5 { 2 } 5 { 3 }.
std::vector<std::int64_t> PairsToRegressorList(std::span<const NumberPair> pairs) {
  std::vector<std::int64_t> list;
  list.reserve(pairs.size());
  for (const NumberPair& p : pairs) {
    list.push_back(p.series);
    if (p.lag != 0) list.insert(list.end(), {kListBraceOpen, p.lag, kListBraceClose});
  }
  return list;
}

std::vector<NumberPair> ExpandRegressorNumbers(std::span<const std::int64_t> items) {
  ListExpander e;
  for (std::int64_t word : items) {
    const std::int64_t v = static_cast<std::int32_t>(word);  // the low 32 bits carry the item
    if (v == kListBraceOpen) e.Open();
    else if (v == kListBraceClose) e.Close();
    else if (v == kListTo) e.To();
    else e.Item(v);
  }
  // The list may end neither on TO nor inside braces. A last series that waited for a possible
  // brace is then emitted.
  if (e.after_to) runtime::ReportError(kMisplacedTo);
  if (e.inside) runtime::ReportError(kUnclosedBrace);
  e.FlushHeld();
  return e.out;
}

// Pairs of b are compared with a, not with the growing result, so a pair that occurs twice in b
// but not in a is appended twice.
std::vector<NumberPair> TableMerge(std::span<const NumberPair> a, std::span<const NumberPair> b) {
  std::vector<NumberPair> out(a.begin(), a.end());
  for (const NumberPair& p : b)
    if (!Contains(a, p)) out.push_back(p);
  return out;
}

// Positions count from 1, which leaves 0 free to mean that the pair is not in the table. Of equal
// pairs the first is found.
std::int64_t TableFind(std::span<const NumberPair> t, NumberPair p) {
  const auto it = std::find(t.begin(), t.end(), p);
  return it == t.end() ? 0 : (it - t.begin()) + 1;
}

// Returns positions in a, counted from 1 and rising, so they can be passed to TableExtract.
std::vector<std::int64_t> TableFindIn(std::span<const NumberPair> a, std::span<const NumberPair> b, bool present) {
  std::vector<std::int64_t> out;
  for (std::size_t j = 0; j < a.size(); ++j)
    if (Contains(b, a[j]) == present) out.push_back(static_cast<std::int64_t>(j) + 1);
  return out;
}

std::vector<std::int64_t> TableFindLags(std::span<const NumberPair> t, std::int64_t series) {
  std::vector<std::int64_t> out;
  for (const NumberPair& p : t)
    if (p.series == series) out.push_back(p.lag);
  return out;
}

// Positions outside 1 to n are skipped without an error. The result follows the order of the
// positions, and a repeated position repeats its pair.
std::vector<NumberPair> TableExtract(std::span<const NumberPair> t, std::span<const std::int64_t> positions) {
  std::vector<NumberPair> out;
  const auto n = static_cast<std::int64_t>(t.size());
  for (std::int64_t k : positions)
    if (k >= 1 && k <= n) out.push_back(t[static_cast<std::size_t>(k - 1)]);
  return out;
}

// Keeps the order of a, and also its repeats when b does not have the pair.
std::vector<NumberPair> TableDiff(std::span<const NumberPair> a, std::span<const NumberPair> b) {
  std::vector<NumberPair> out;
  for (const NumberPair& p : a)
    if (!Contains(b, p)) out.push_back(p);
  return out;
}

// Only the series number is compared and the lag is set to 0: (5,1), (7,2), (5,3) gives (5,0),
// (7,0), in order of first appearance.
std::vector<NumberPair> TableUnique(std::span<const NumberPair> t) {
  std::vector<NumberPair> out;
  for (const NumberPair& p : t)
    if (std::none_of(out.begin(), out.end(), [&](const NumberPair& q) { return q.series == p.series; }))
      out.push_back({p.series, 0});
  return out;
}

}  // namespace quob::estimation
