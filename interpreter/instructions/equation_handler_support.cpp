// Reading the option and parameter blocks for the equation, formula and group handlers,
// and expanding regressor cards.
#include "interpreter/instructions/equation_handler_support.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "interpreter/blocks/supplementary_cards.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_values.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/series_tables.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::interp {
namespace {

constexpr int kNullArray = 615;
constexpr int kNoData = 601;
constexpr int kWrongSize = 605;
constexpr int kMisplacedBrace = 128;
constexpr int kUnclosedBrace = 129;
constexpr int kMisplacedTo = 508;
constexpr int kLagCountTooLarge = 4201;
constexpr int kLagCountOutside = 4511;
constexpr std::int64_t kMaxLagCount = 1000000;
// An item equal to one of these three values is taken as a marker before it can count as a series
// number or a lag.
constexpr std::int64_t kBraceOpen = -32763;
constexpr std::int64_t kBraceClose = -32764;
constexpr std::int64_t kTo = -32766;
constexpr std::int64_t kRegressorListKind = 8;

const ParameterRecord& Record(int k) { return CurrentParameters().Record(k); }
const OptionRecord& Option(int k) { return CurrentOptions()[k]; }

// The type is validated before its category is looked up. The test is a range, so it depends on
// the array categories having ids that run without a gap from kCatVector to kCatMatrix.
bool IsArrayValueType(std::int64_t type) {
  const language::TypeTable& types = language::GetTypeTable();
  if (type <= 0 || !types.IsValid(type)) return false;
  const std::int64_t c = types.Category(type);
  return c >= language::kCatVector && c <= language::kCatMatrix;
}

// A lag list from a value of a type: INTEGER inline, REAL behind a pointer, or an array.
LagSource LagFrom(std::int64_t type, std::int64_t value, bool real_inline) {
  // real_inline tells where a REAL lies: a parameter record keeps the bits of the double in the
  // value word, an option record keeps its address. Reading one as the other would follow a number
  // as a pointer.
  LagSource lags;
  lags.given = true;
  if (IsArrayValueType(type)) {
    lags.array = reinterpret_cast<language::MATRIX*>(value);
    if (lags.array == nullptr) runtime::ReportError(kNullArray, 0L, 0L);
    return lags;
  }
  if (type == language::kTypeReal) {
    const double v = real_inline ? std::bit_cast<double>(value) : *reinterpret_cast<const double*>(value);
    // Refused before the conversion: a count beyond the 64-bit range has no integer value.
    if (v > static_cast<double>(kMaxLagCount) || v < 0.0)
      runtime::ReportError(kLagCountOutside, v, static_cast<long>(kMaxLagCount));
    // The fraction is cut off, so 2.9 gives 2 lags. A NaN passes the range test above, since both
    // comparisons are false for it, and becomes a count of 0.
    lags.count = std::isfinite(v) ? static_cast<std::int64_t>(v) : 0;
    return lags;
  }
  // Only a negative integer is refused here. One above kMaxLagCount is refused in ExpandLags.
  if (value < 0) runtime::ReportError(kLagCountOutside, static_cast<double>(value), static_cast<long>(kMaxLagCount));
  lags.count = value;
  return lags;
}

// What the walk in ExpandRegressorItems remembers between items. While has_item is true, the term
// made from pending is the last one in the output, and AddRange relies on this when it removes
// that term.
struct ListState {
  bool after_to = false;
  bool in_braces = false;
  bool has_item = false;        // an item precedes (for TO)
  language::SERIES* last = nullptr;
  std::int64_t pending = 0;     // the item a TO range starts from
};

void AddRange(std::vector<language::EquationTerm>& out, ListState& s, std::int64_t a, std::int64_t b) {
  if (a == 1 && b == 0) {
    // "1 TO 0" produces nothing, the 1 included: drop the term the 1 made.
    out.pop_back();
    return;
  }
  // The ends may come in either order, and the terms always ascend: 5 TO 2 gives 2, 3, 4, 5. The
  // term of the starting item is removed first because the loop makes it again.
  const std::int64_t lo = std::min(a, b), hi = std::max(a, b);
  out.pop_back();
  for (std::int64_t v = lo; v <= hi; ++v) {
    if (s.in_braces) out.push_back({s.last, v});
    else out.push_back({language::GetSeriesByNumber(v), 0});
  }
  if (!s.in_braces && hi >= lo) s.last = out.back().series;
}

// Returns a reference to the function's static, so the setter can assign through it. It is null
// until a reader is installed.
CoefficientFileReader& FileReader() {
  static CoefficientFileReader reader = nullptr;
  return reader;
}

}  // namespace

// Hands back the reader it replaces, which lets a caller put that one back later.
CoefficientFileReader SetCoefficientFileReader(CoefficientFileReader reader) {
  CoefficientFileReader previous = FileReader();
  FileReader() = reader;
  return previous;
}

CoefficientFileReader InstalledCoefficientFileReader() { return FileReader(); }

// The count is tested first, so Record is not asked for a parameter past the end. A record of type
// 0 counts as absent.
bool ParameterPresent(int k) { return k <= CurrentParameters().Count() && Record(k).type != 0; }

void* ParameterObject(int k) { return ParameterPresent(k) ? Record(k).Object() : nullptr; }

LagSource LagParameter(int k) {
  if (!ParameterPresent(k)) return LagSource{};
  return LagFrom(Record(k).type, Record(k).value[0], true);
}

bool OptionWritten(int k) { return OptionGiven(k); }

bool OptionOn(int k) { return OptionSwitch(k); }

std::int64_t OptionCount(int k) { return OptionInteger(k); }

double OptionRealValue(int k) { return OptionReal(k); }

void* OptionPointer(int k) { return OptionObject(k); }

language::MATRIX* OptionArray(int k) {
  if (!IsArrayValueType(OptionValueType(k))) return nullptr;
  return static_cast<language::MATRIX*>(OptionObject(k));
}

// The wrapped type is resolved before comparing. The category alone decides except for kCatBasic,
// where basic_id must match too. Any mismatch gives null, the same as a value type that is not
// valid.
void* OptionObjectOf(int k, std::int64_t category, std::int64_t basic_id) {
  const language::TypeTable& types = language::GetTypeTable();
  const std::int64_t value_type = OptionValueType(k);
  if (value_type <= 0 || !types.IsValid(value_type)) return nullptr;
  const std::int64_t type = types.Unwrap(value_type);
  if (types.Category(type) != category) return nullptr;
  if (category == language::kCatBasic && type != basic_id) return nullptr;
  return OptionObject(k);
}

const char* OptionString(int k) {
  return static_cast<const char*>(OptionObjectOf(k, language::kCatBasic, language::kTypeString));
}

LagSource LagOption(int k) {
  const OptionRecord& o = Option(k);
  if (o.given == 0) return LagSource{};
  return LagFrom(o.type_id, o.value, false);
}

// A count n becomes the lags 1 to n, so 3 gives 1, 2, 3 and 0 gives none. An array gives its
// elements in stored order, repeats included, with REAL elements cut to whole numbers and
// non-finite ones read as 0.
std::vector<std::int64_t> ExpandLags(const LagSource& source) {
  std::vector<std::int64_t> lags;
  if (!source.given) return lags;
  if (source.array == nullptr) {
    // Every lag is a term of the equation: a count beyond any series is refused before the
    // terms are made.
    if (source.count > kMaxLagCount)
      runtime::ReportError(kLagCountTooLarge, static_cast<double>(source.count),
                          static_cast<double>(kMaxLagCount));
    for (std::int64_t l = 1; l <= source.count; ++l) lags.push_back(l);
    return lags;
  }
  language::MATRIX* a = source.array;
  if (a->RawData() == nullptr) runtime::ReportError(kNoData, a->Name());
  const std::int64_t n = a->ElementCount();
  const void* data = a->RawData();
  for (std::int64_t i = 0; i < n; ++i) {
    if (a->ElementType() == language::kTypeReal) {
      const double v = static_cast<const double*>(data)[i];
      lags.push_back(std::isfinite(v) ? static_cast<std::int64_t>(v) : 0);
    } else {
      lags.push_back(static_cast<const std::int64_t*>(data)[i]);
    }
  }
  return lags;
}

// Each plain item becomes a term at once, and a later marker may take it back. For 5 { 1 TO 3 } 7,
// series 5 is added at lag 0, removed at the brace, then added at lags 1, 2 and 3; series 7
// follows at lag 0.
std::vector<language::EquationTerm> ExpandRegressorItems(const std::int64_t* items, std::int64_t count) {
  std::vector<language::EquationTerm> out;
  ListState s;
  for (std::int64_t i = 0; i < count; ++i) {
    // The item is the low 32 bits of the word, sign-extended, so 0xFFFF8005 reads as -32763
    // whatever the upper half holds. Without this the negative markers could be missed.
    const auto item = static_cast<std::int64_t>(static_cast<std::int32_t>(items[i] & 0xffffffff));
    if (item == kBraceOpen) {
      if (s.after_to) runtime::ReportError(kMisplacedTo);
      if (s.in_braces || s.last == nullptr || out.empty() || !s.has_item) runtime::ReportError(kMisplacedBrace, "{");
      out.pop_back();  // the series before the braces gives only its lags
      s.in_braces = true;
      // Cleared so that a TO directly after the opening brace is refused.
      s.has_item = false;
      continue;
    }
    if (item == kBraceClose) {
      if (s.after_to) runtime::ReportError(kMisplacedTo);
      if (!s.in_braces) runtime::ReportError(kMisplacedBrace, "}");
      s.in_braces = false;
      s.has_item = false;
      continue;
    }
    if (item == kTo) {
      if (!s.has_item || s.after_to) runtime::ReportError(kMisplacedTo);
      s.after_to = true;
      continue;
    }
    if (s.after_to) {
      AddRange(out, s, s.pending, item);
      s.after_to = false;
      // The finished range is not an item, so neither a second TO, as in 1 TO 3 TO 5, nor an
      // opening brace may follow it.
      s.has_item = false;
      continue;
    }
    if (s.in_braces) {
      out.push_back({s.last, item});
    } else {
      s.last = language::GetSeriesByNumber(item);
      out.push_back({s.last, 0});
    }
    s.pending = item;
    s.has_item = true;
  }
  // A TO still waiting for its end is reported ahead of an unclosed brace.
  if (s.after_to) runtime::ReportError(kMisplacedTo);
  if (s.in_braces) runtime::ReportError(kUnclosedBrace);
  return out;
}

std::vector<language::EquationTerm> ReadRegressorCard(std::int64_t count) {
  const std::int64_t kind =
      language::GetTypeTable().Intern(language::kCatDescriptor, kRegressorListKind, language::kTypeInteger);
  const CardValues card = ReadSupplementaryCard(kind, count, false);
  return ExpandRegressorItems(card.words.data(), card.count);
}

// For n = 3 the accepted shapes are 3x1, 3x0 and 1x3. The result points into the matrix's own
// storage and is not a copy, so it must not be used after that storage is released.
const double* CoefficientValues(language::MATRIX* vector, std::int64_t n) {
  if (vector == nullptr) runtime::ReportError(kNullArray, 0L, 0L);
  if (vector->RawData() == nullptr) runtime::ReportError(kNoData, vector->Name());
  const std::int64_t r = vector->Rows(), c = vector->Cols();
  const bool fits = (r == n && (c == 1 || c == 0)) || (r == 1 && c == n);
  if (!fits) runtime::ReportError(kWrongSize, n, 1L, r, c);
  return static_cast<const double*>(vector->RawData());
}

}  // namespace quob::interp
