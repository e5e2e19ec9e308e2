// Array options read as plain values.
#include "instructions/graphs/graph_arrays.h"

#include <cstring>

#include "instructions/transform/handler_arguments.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::graphinstr {
namespace {

// Turns array options of the graph instructions into standard vectors and raises the errors they
// share. The array readers all go through ArrayOf, which returns null and leaves the given flag
// false when an option is unset or is not an array. A caller can therefore tell an absent option
// from an array with no elements. Elements are copied out, so results do not depend on the array's
// storage afterwards.
constexpr int kNoData = 601;
constexpr int kWrongForm = 603;
constexpr int kTooSmall = 605;

// The array of option k, checked to hold data; null when the option is not an array.
const language::MATRIX* ArrayOf(int k, bool* given) {
  *given = false;
  if (!transform::OptionSet(k)) return nullptr;
  const std::int64_t type = interp::OptionValueType(k);
  // A plain number is turned away before the cast below, since its option object is not a MATRIX.
  if (type == language::kTypeInteger || type == language::kTypeReal) return nullptr;
  const auto* array = static_cast<const language::MATRIX*>(transform::OptionObject(k));
  if (array == nullptr) return nullptr;
  if (array->RawData() == nullptr) runtime::ReportError(kNoData, array->Name());
  *given = true;
  return array;
}

// The array must hold INTEGER or REAL elements: whatever is not INTEGER is read as a double.
double ElementAsReal(const language::MATRIX* a, std::int64_t i) {
  if (a->ElementType() == language::kTypeInteger)
    return static_cast<double>(static_cast<const std::int64_t*>(a->RawData())[i]);
  return static_cast<const double*>(a->RawData())[i];
}

}  // namespace

std::vector<std::string> TextArrayOption(int k, bool* given) {
  std::vector<std::string> out;
  const language::MATRIX* a = ArrayOf(k, given);
  if (a == nullptr) return out;
  const auto* data = static_cast<const char*>(a->RawData());
  const std::size_t size = static_cast<std::size_t>(a->ElementSize());
  for (std::int64_t i = 0; i < a->ElementCount(); ++i) {
    const char* text = data + static_cast<std::size_t>(i) * size;
    // An element that fills its whole field has no terminating zero, so the scan stops at the
    // element size. Trailing blanks then go; an all-blank element still yields an empty string,
    // which keeps later texts at their positions.
    std::size_t n = strnlen(text, size);
    while (n > 0 && text[n - 1] == ' ') --n;
    out.emplace_back(text, n);
  }
  return out;
}

std::vector<double> RealArrayOption(int k, bool* given) {
  std::vector<double> out;
  const language::MATRIX* a = ArrayOf(k, given);
  if (a == nullptr) return out;
  out.reserve(static_cast<std::size_t>(a->ElementCount()));
  for (std::int64_t i = 0; i < a->ElementCount(); ++i) out.push_back(ElementAsReal(a, i));
  return out;
}

std::vector<std::int32_t> IntegerArrayOption(int k, bool* given) {
  std::vector<std::int32_t> out;
  const language::MATRIX* a = ArrayOf(k, given);
  if (a == nullptr) return out;
  for (std::int64_t i = 0; i < a->ElementCount(); ++i) {
    const double v = ElementAsReal(a, i);
    // The bounds keep the cast within 32 bits. A missing or huge value becomes 0 instead of being
    // dropped, so positions still match the series; 2.9 becomes 2.
    out.push_back(runtime::IsValidValue(v) && v > -2e9 && v < 2e9 ? static_cast<std::int32_t>(v) : 0);
  }
  return out;
}

void CheckArrayLength(std::size_t available, std::int64_t needed) {
  if (static_cast<std::int64_t>(available) < needed)
    runtime::ReportError(kTooSmall, static_cast<long>(needed), 1L, 1L, static_cast<long>(available));
}

// More ticks than this no axis can show apart.
constexpr std::int64_t kMostTicks = 1000;

TickOption TickOptionOf(int k, int default_most) {
  TickOption t;
  t.most = default_most;
  if (!transform::OptionSet(k)) return t;
  const std::int64_t type = interp::OptionValueType(k);
  if (type == language::kTypeInteger || type == language::kTypeReal || type == 0) {
    t.most = static_cast<int>(transform::OptionCount(k, 0, kMostTicks));
  } else {
    bool given = false;
    // With tick values given, most keeps the caller's default.
    t.values = RealArrayOption(k, &given);
  }
  if (t.most < 3) t.most = 3;
  return t;
}

std::vector<std::array<double, 2>> PairRowsOption(int k, const char* word, bool column_as_row, bool* given) {
  std::vector<std::array<double, 2>> rows;
  const language::MATRIX* a = ArrayOf(k, given);
  if (a == nullptr) return rows;
  const std::int64_t r = a->Rows(), c = a->Cols();
  if (column_as_row && c == 1 && r == 2) {
    rows.push_back({ElementAsReal(a, 0), ElementAsReal(a, 1)});
    return rows;
  }
  if (c != 2) runtime::ReportError(kWrongForm, static_cast<long>(r), static_cast<long>(c), word, "Nx2");
  // Elements are stored column by column, so the second column starts at index r: in a 3x2 array,
  // row 1 pairs elements 1 and 4.
  for (std::int64_t i = 0; i < r; ++i) rows.push_back({ElementAsReal(a, i), ElementAsReal(a, r + i)});
  return rows;
}

bool RealOptionValue(int k, double* value) {
  if (!transform::OptionSet(k)) return false;
  const double v = transform::OptionReal(k);
  // On false the caller's variable is untouched, so a default already in it survives.
  if (!runtime::IsValidValue(v)) return false;
  *value = v;
  return true;
}

}  // namespace quob::graphinstr
