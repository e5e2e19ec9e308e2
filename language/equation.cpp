// EQUATION storage: sizing, validation, lag lists and deep copies.
#include "language/equation.h"

#include <algorithm>
#include <cstring>

#include "language/series_tables.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"
#include "runtime/sort_array.h"

namespace quob::language {

namespace {

// Keeps an equation's terms and coefficients in two parallel lists that grow together, while a
// linked outside array may stand in for the owned coefficients. SetSize makes room and does not
// carry old contents over when it reallocates, so callers fill the lists afterwards, as CopyFrom
// does. Coefficients and CoefficientCount decide which array is read and how far, and both depend
// on the flags and sizes set here. The lag queries return lists in temporary memory, which callers
// must not keep beyond its level.
constexpr int kUndefined = 803;
constexpr int kNoCoefficients = 804;
constexpr int kBorrowedLists = 809;

// Orders by the low 32 bits read as signed, so a lag of -1 comes before 0. Comparing instead of
// subtracting avoids overflow between distant values.
int CompareLagsLow32(const void* a, const void* b, void*) {
  const auto x = static_cast<std::int32_t>(*static_cast<const std::int64_t*>(a));
  const auto y = static_cast<std::int32_t>(*static_cast<const std::int64_t*>(b));
  return x < y ? -1 : (x > y ? 1 : 0);
}

void FillLagList(LagList* list, std::int64_t count) {
  *list = LagList{};
  list->count = count;
  if (count == 0) return;
  list->lags = static_cast<std::int64_t*>(runtime::MemAllocTemp8(static_cast<std::size_t>(count)));
  list->work = static_cast<std::int64_t*>(runtime::MemAllocTemp8(static_cast<std::size_t>(count)));
}

void SortLagList(LagList* list) {
  // An empty list has no array, and the last-element read below would use index -1.
  if (list->count == 0) return;
  runtime::SortArray(list->lags, static_cast<std::size_t>(list->count), sizeof(std::int64_t), CompareLagsLow32, nullptr);
  list->largest = list->lags[list->count - 1];
}

}  // namespace

EQUATION::~EQUATION() { ReleaseLists(); }

EQUATION* EQUATION::Create(int owner) { return NewObject<EQUATION>(owner, owner); }

void EQUATION::ReleaseLists() {
  // Borrowed lists belong to someone else and must not be freed here; a capacity of 0 means that
  // nothing was ever allocated.
  if (capacity <= 0 || borrowed_lists) return;
  ReleaseStorage(terms);
  ReleaseStorage(coefficients);
  terms = nullptr;
  coefficients = nullptr;
}

bool EQUATION::IsConstantTerm(std::int64_t i) const { return IsConstantSeries(terms[i].series); }

void EQUATION::SetSize(std::int64_t n) {
  // Linked storage holds the old size's values: a longer list would run past its end.
  if (linked != nullptr && n > CoefficientCount()) linked = nullptr;
  // Assigned only after the linked check, because CoefficientCount may read the old size.
  size = n;
  // A negative size marks the equation undefined and keeps its lists. A size that fits also keeps
  // them, contents included: with capacity 15, going from 5 to 12 terms allocates nothing, and the
  // added slots are not cleared.
  if (n < 0 || capacity >= n) return;
  if (borrowed_lists) {
    runtime::ReportWarning(kBorrowedLists, static_cast<long>(table_number));
    // The borrowed lists are left to their owner, and from here on the equation owns the new ones.
    borrowed_lists = false;
  } else {
    ReleaseLists();
  }
  const std::int64_t room = n + 10;
  auto* new_terms = static_cast<EquationTerm*>(Allocate(static_cast<std::size_t>(room) * sizeof(EquationTerm)));
  auto* new_coefficients = static_cast<double*>(Allocate(static_cast<std::size_t>(room) * sizeof(double)));
  if (new_terms == nullptr || new_coefficients == nullptr) ReportOutOfMemory(static_cast<std::size_t>(room) * 24);
  std::memset(new_terms, 0, static_cast<std::size_t>(room) * sizeof(EquationTerm));
  // Until a caller fills them, the missing values make Validate with check report error 804.
  std::fill(new_coefficients, new_coefficients + room, runtime::MissingValue());
  terms = new_terms;
  coefficients = new_coefficients;
  capacity = room;
  linked = nullptr;
}

void EQUATION::Validate(bool check) const {
  const char* label = Label();
  if (size == -1) runtime::ReportError(kUndefined, label);
  if (!check || size <= 0) return;
  const double* c = Coefficients();
  if (c == nullptr) runtime::ReportError(kNoCoefficients, label);
  // Runs over the coefficient count, which can differ from the number of terms when a separate
  // count is set.
  for (std::int64_t i = 0; i < CoefficientCount(); ++i)
    if (!runtime::IsValidValue(c[i])) runtime::ReportError(kNoCoefficients, label);
}

void EQUATION::ArmaLags(LagList* ar, LagList* ma) const {
  std::int64_t n_ar = 0, n_ma = 0;
  // The null test matters when no dependent variable is set: without it, terms with a null series
  // would count as AR terms.
  auto is_ar = [&](const EquationTerm& t) { return t.series != nullptr && t.series == dependent; };
  auto is_ma = [&](const EquationTerm& t) { return t.series != nullptr && t.series->Number() == kSeriesMovingAverage; };
  for (std::int64_t i = 0; i < size; ++i) {
    n_ar += is_ar(terms[i]);
    n_ma += is_ma(terms[i]);
  }
  FillLagList(ar, n_ar);
  FillLagList(ma, n_ma);
  std::int64_t a = 0, m = 0;
  for (std::int64_t i = 0; i < size; ++i) {
    if (is_ar(terms[i])) ar->lags[a++] = terms[i].lag;
    if (is_ma(terms[i])) ma->lags[m++] = terms[i].lag;
  }
  SortLagList(ar);
  SortLagList(ma);
}

std::int64_t EQUATION::LagsOf(const SERIES* series, std::int64_t** out) const {
  std::int64_t count = 0;
  for (std::int64_t i = 0; i < size; ++i) count += terms[i].series == series;
  auto* lags = static_cast<std::int64_t*>(runtime::MemAllocTemp8(static_cast<std::size_t>(count)));
  std::int64_t k = 0;
  for (std::int64_t i = 0; i < size; ++i)
    if (terms[i].series == series) lags[k++] = terms[i].lag;
  *out = lags;
  return count;
}

void EQUATION::CopyFrom(const EQUATION& other) {
  if (&other == this) return;
  SetSize(other.size);
  if (other.size > 0) std::memcpy(terms, other.terms, static_cast<std::size_t>(other.size) * sizeof(EquationTerm));
  separate_count = other.separate_count;
  coefficient_count = other.coefficient_count;
  const double* source = other.Coefficients();
  // The flags copied just above already shape CoefficientCount. Capacity caps the copy, since a
  // separate count may exceed the slots: capacity 13 and a count of 20 copy 13 values.
  const std::int64_t n = std::min(CoefficientCount(), std::max<std::int64_t>(capacity, 0));
  // Both equations may be linked to the same array, so the ranges can overlap and memcpy would not
  // do.
  if (source != nullptr && n > 0) std::memmove(Coefficients(), source, static_cast<std::size_t>(n) * sizeof(double));
  formula = other.formula;
  dependent = other.dependent;
  if (MemoryKind() < 0) CopyResiduals(other.residuals);
  else SetResiduals(nullptr, {0, 0});
  identity = other.identity;
  variance = other.variance;
  SetName(other.Name());
}

SERIES* GetConstantSeries() {
  // The table reports 501 when absent and 503 (0, count - 1) when empty.
  return GetSeriesByNumber(0);
}

}  // namespace quob::language
