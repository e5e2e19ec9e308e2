// Series tables and the operations over them.
#include "language/series_tables.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "language/language_hooks.h"
#include "language/matrix.h"
#include "language/sample.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/text/name16.h"
#include "runtime/text/wildcard_match.h"

namespace quob::language {

namespace {

// Gives series their numbers and finds them again by number, list, pattern or iteration. REAL
// series sit at the index equal to their number, with the constant in slot 0, while COMPLEX
// numbers start at 1 and sit one index lower. A removed series leaves a shared placeholder marked
// deleted in its slot, so the numbers of the others never shift. ResetSeriesTables has to run
// before REAL series are registered or looked up, and CreateComplexSeriesTable before COMPLEX
// ones. The remaining functions store residuals and pass series data to arrays.
constexpr int kNoRealTable = 501;
constexpr int kNoComplexTable = 502;
constexpr int kBeyondTable = 503;
constexpr int kNegativeNumber = 504;
constexpr int kRangeBelowOne = 505;
constexpr int kMisplacedTo = 508;
constexpr int kBackwardRange = 509;
constexpr int kNoUsableEntries = 510;

struct SeriesTables {
  // Kept apart from the vectors so that a table not yet created can be told from an empty one.
  bool has_real = false;
  bool has_complex = false;
  std::vector<SERIES*> real;
  std::vector<SERIES*> complex;
  SERIES* garch = nullptr;
  SERIES* moving_average = nullptr;
  SERIES* residuals = nullptr;
  SERIES* placeholder = nullptr;
  // There is one cursor for the whole process, so starting a second walk inside another one
  // disturbs the outer walk.
  std::int64_t iter_slot = 0;  // next slot of the iteration cursor
};

SeriesTables& Tables() {
  static SeriesTables tables;
  return tables;
}

// Sets the number without registering the series, so these objects take no table slot by
// themselves.
SERIES* NewSpecial(const char* name, std::int64_t number, bool system) {
  SERIES* s = SERIES::Create(runtime::kPermanentKind);
  s->SetName(name);
  s->SetNumber(number);
  s->SetSystem(system);
  return s;
}

std::int64_t NumberOf(SERIES* s) {
  // The marker is not a real object, so it must be recognised before Number() is called on it.
  if (s == SeriesToMarker()) return kSeriesNotGiven;
  return s == nullptr ? kSeriesNone : s->Number();
}

// The walk shared by the series list forms: states after-range, after-element,
// after-TO, in-range; lookup gives the series of a number in a range.
template <typename Lookup>
std::vector<SERIES*> WalkList(SERIES* const* records, std::int64_t count, Lookup lookup,
                              std::vector<std::int64_t>* origins) {
  // Records 3, TO, 6 give series 3, 4, 5, 6. Series 3 is put out when it is read, and the range
  // then adds 4 to 6 through lookup.
  enum { kAfterRange, kAfterElement, kAfterTo } state = kAfterRange;
  std::vector<SERIES*> out;
  std::int64_t remembered = 0;
  for (std::int64_t k = 0; k < count; ++k) {
    const std::int64_t v = NumberOf(records[k]);
    const bool to = v == kSeriesNotGiven;
    if (state == kAfterTo) {
      if (to || v == kSeriesNone) runtime::ReportError(kMisplacedTo);
      // Equal ends are accepted: 3 TO 3 adds nothing to the 3 already put out.
      if (v < remembered) runtime::ReportError(kBackwardRange, static_cast<long>(remembered), static_cast<long>(v));
      // Origins also get a -1 before the range and the index of the end record after it. Records
      // 3, TO, 6 yield 0, -1, -1, -1, -1, 2, so the positions do not run parallel to the returned
      // series.
      if (origins != nullptr) origins->push_back(-1);
      for (std::int64_t n = remembered + 1; n <= v; ++n) {
        SERIES* s = lookup(n);
        // A number whose lookup gives null, such as a deleted REAL series, is left out of the
        // range without an error.
        if (s != nullptr && s != SeriesToMarker()) out.push_back(s);
        if (origins != nullptr) origins->push_back(-1);
      }
      if (origins != nullptr) origins->push_back(k);
      // A finished range cannot be continued: in 3 TO 6 TO 9 the second TO is reported as
      // misplaced.
      state = kAfterRange;
      continue;
    }
    if (to) {
      if (state == kAfterRange) runtime::ReportError(kMisplacedTo);
      state = kAfterTo;
      continue;
    }
    // An empty record is skipped at the start or after a range, but directly after an element it
    // is passed on like any other record.
    if (v == kSeriesNone && state == kAfterRange) continue;
    out.push_back(records[k]);
    if (origins != nullptr) origins->push_back(k);
    remembered = v;
    state = kAfterElement;
  }
  return out;
}

// Recognises the automatic names such as "No Label(12)" that CreateNumberedSeries hands out.
bool StartsWithNo(const char* name) { return std::strncmp(name, "No ", 3) == 0; }

// The array is indexed by entry number, so values must reach up to range.last. Clearing first
// leaves entries outside the range missing.
void CopyInto(SERIES* s, const double* values, EntryRange range) {
  s->Clear();
  SERIES::BeginWrite(s, range);
  if (range.last < range.first) return;
  // Storage of consecutive doubles takes the values in one copy.
  auto* first = static_cast<double*>(SERIES::EntryAddress(s, range.first));
  // Comparing the addresses of both ends tests the spacing: for entries 5..20 the last must lie 15
  // doubles after the first. Otherwise the loop below asks for each address separately.
  if (first != nullptr && static_cast<double*>(SERIES::EntryAddress(s, range.last)) == first + (range.last - range.first)) {
    std::copy(values + range.first, values + range.last + 1, first);
    return;
  }
  for (std::int64_t i = range.first; i <= range.last; ++i)
    *static_cast<double*>(SERIES::EntryAddress(s, i)) = values[i];
}

}  // namespace

// A sentinel address that must never be dereferenced; code that receives list records compares
// against it first.
SERIES* SeriesToMarker() { return reinterpret_cast<SERIES*>(static_cast<std::intptr_t>(-1)); }

// Only forgets the pointers; the series objects themselves are not deleted here.
void DropSeriesTables() {
  SeriesTables& t = Tables();
  t.has_real = t.has_complex = false;
  t.real.clear();
  t.complex.clear();
  t.garch = t.moving_average = t.residuals = t.placeholder = nullptr;
  t.iter_slot = 0;
}

void ResetSeriesTables() {
  DropSeriesTables();
  SeriesTables& t = Tables();
  t.has_real = true;
  t.real.reserve(500);
  SERIES* constant = NewSpecial("Constant", 0, true);
  // The registered flag together with number 0 is what makes EntryAddress answer 1.0 for every
  // entry. It must also be the first one pushed, so that its index matches its number.
  constant->SetRegistered(true);
  t.real.push_back(constant);
  t.garch = NewSpecial("GARCH-V", kSeriesGarchVariance, true);
  t.moving_average = NewSpecial("Mvg Avge", kSeriesMovingAverage, true);
  t.residuals = NewSpecial("%RESIDS", kSeriesResiduals, false);
  t.placeholder = NewSpecial("", kSeriesNone, false);
  // The deleted mark is what makes lookups and walks over the REAL table pass over each slot
  // holding the placeholder.
  t.placeholder->SetDeleted(true);
}

// Calling this again empties the table without deleting the series that were in it.
void CreateComplexSeriesTable() {
  Tables().has_complex = true;
  Tables().complex.clear();
}

bool HasComplexSeriesTable() { return Tables().has_complex; }

std::int64_t RealSeriesCount() { return static_cast<std::int64_t>(Tables().real.size()); }

SERIES* SpecialSeries(std::int64_t code) {
  switch (code) {
    case kSeriesMovingAverage: return Tables().moving_average;
    case kSeriesResiduals: return Tables().residuals;
    case kSeriesGarchVariance: return Tables().garch;
    default: return nullptr;
  }
}

std::int64_t RegisterSeries(SERIES* series) {
  SeriesTables& t = Tables();
  NotifyDocuments(516);
  const std::int64_t type = series->ElementType();
  // Series of other element types belong to no table and get kSeriesNone as their number.
  if (type != kTypeReal && type != kTypeComplex) {
    series->SetNumber(kSeriesNone);
    return kSeriesNone;
  }
  const bool real = type == kTypeReal;
  if (real && !t.has_real) runtime::ReportError(kNoRealTable);
  if (!real && !t.has_complex) runtime::ReportError(kNoComplexTable);
  std::vector<SERIES*>& table = real ? t.real : t.complex;
  // A series that is already registered returns to its own slot and keeps its number, so its
  // number must still be valid for the table.
  if (series->IsRegistered()) {
    table[real ? series->Number() : series->Number() - 1] = series;
    return series->Number();
  }
  table.push_back(series);
  // The number is taken from the size after the push. With 12 slots in use before it, a REAL
  // series gets 12 and a COMPLEX one 13.
  series->SetNumber(real ? static_cast<std::int64_t>(table.size()) - 1 : static_cast<std::int64_t>(table.size()));
  series->SetRegistered(true);
  return series->Number();
}

std::int64_t CreateNumberedSeries(std::int64_t count, std::int64_t element_type) {
  const bool real = element_type == kTypeReal;
  if (real && !Tables().has_real) runtime::ReportError(kNoRealTable);
  if (!real && !Tables().has_complex) runtime::ReportError(kNoComplexTable);
  // Taken before the loop, since every registration adds one slot. With 12 REAL slots and a count
  // of 3, the new numbers are 12, 13 and 14, and 12 is returned.
  const std::int64_t base = real ? RealSeriesCount() : static_cast<std::int64_t>(Tables().complex.size()) + 1;
  for (std::int64_t i = 0; i < count; ++i) {
    SERIES* s = SERIES::Create(runtime::kPermanentKind);
    // The type has to be set before RegisterSeries, which chooses the table by it.
    s->SetElementType(element_type);
    char name[32];
    runtime::FormatString(name, sizeof name, "No Label(%d)", static_cast<int>(base + i));
    s->SetName(name);
    RegisterSeries(s);
  }
  return base;
}

// The slot is refilled instead of erased, because erasing would renumber all later series. When
// the number fits no slot, only the registered flag is cleared.
void TakeOutOfTable(SERIES* series) {
  SeriesTables& t = Tables();
  const std::int64_t n = series->Number();
  if (series->ElementType() == kTypeReal && t.has_real && n >= 0 && n < RealSeriesCount())
    t.real[n] = t.placeholder;
  else if (series->ElementType() == kTypeComplex && t.has_complex && n >= 1 &&
           n <= static_cast<std::int64_t>(t.complex.size()))
    t.complex[n - 1] = t.placeholder;
  series->SetRegistered(false);
}

SERIES* GetSeriesByNumber(std::int64_t number) {
  if (number == kSeriesNotGiven) return SeriesToMarker();
  if (SeriesTables& t = Tables(); !t.has_real) runtime::ReportError(kNoRealTable);
  // The special codes are negative, so they have to be tried before the check that rejects
  // negative numbers.
  if (SERIES* special = SpecialSeries(number)) return special;
  if (number < 0) runtime::ReportError(kNegativeNumber, static_cast<long>(number));
  if (number >= RealSeriesCount())
    runtime::ReportError(kBeyondTable, static_cast<long>(number), static_cast<long>(RealSeriesCount() - 1));
  SERIES* s = Tables().real[number];
  // A deleted series gives null, whereas a number outside the table is an error.
  return s->IsDeleted() ? nullptr : s;
}

SERIES* GetComplexSeriesByNumber(std::int64_t number) {
  if (number == kSeriesNotGiven) return SeriesToMarker();
  SeriesTables& t = Tables();
  if (!t.has_complex) runtime::ReportError(kNoComplexTable);
  const auto count = static_cast<std::int64_t>(t.complex.size());
  if (number < 1) runtime::ReportError(kNegativeNumber, static_cast<long>(number));
  if (number > count) runtime::ReportError(kBeyondTable, static_cast<long>(number), static_cast<long>(count));
  return t.complex[number - 1];
}

// The two special series are shown under names other than the ones stored in the objects. A null
// series gives an empty name.
void SeriesNameOf(const SERIES* series, char buffer[17]) {
  const char* name = series == Tables().garch ? "%GARCHV"
                     : series == Tables().moving_average ? "%MVGAVGE"
                     : series != nullptr ? series->Name() : "";
  runtime::CopyName16(buffer, name);
}

std::vector<SERIES*> ExpandSeriesList(SERIES* const* records, std::int64_t count) {
  // A list without records stands for all live REAL series. Slot 0 is left out, so the constant is
  // not among them.
  if (count > 0) return WalkList(records, count, GetSeriesByNumber, nullptr);
  if (!Tables().has_real) runtime::ReportError(kNoRealTable);
  std::vector<SERIES*> all;
  for (std::size_t n = 1; n < Tables().real.size(); ++n)
    if (!Tables().real[n]->IsDeleted()) all.push_back(Tables().real[n]);
  return all;
}

std::vector<SERIES*> ExpandSeriesListWithOrigins(SERIES* const* records, std::int64_t count,
                                                 std::vector<std::int64_t>* origins) {
  origins->clear();
  // Unlike ExpandSeriesList, an empty list stays empty here, because there are no records for
  // origins to refer to.
  if (count <= 0) return {};
  return WalkList(records, count, GetSeriesByNumber, origins);
}

std::vector<SERIES*> ExpandComplexSeriesList(SERIES* const* records, std::int64_t count) {
  if (count >= 1) return WalkList(records, count, GetComplexSeriesByNumber, nullptr);
  if (!Tables().has_complex) runtime::ReportError(kNoComplexTable);
  return Tables().complex;
}

SERIES* SeriesIterFrom(std::int64_t slot) {
  if (!Tables().has_real) {
    runtime::ReportWarning(kNoRealTable);
    return nullptr;
  }
  // A negative slot starts at 0, which includes the constant; callers that do not want it start at
  // 1.
  Tables().iter_slot = slot < 0 ? 0 : slot;
  return SeriesIterNext();
}

SERIES* SeriesIterNext() {
  SeriesTables& t = Tables();
  if (!t.has_real) {
    runtime::ReportWarning(kNoRealTable);
    return nullptr;
  }
  while (t.iter_slot < RealSeriesCount()) {
    // The cursor moves on before the test, so the next call resumes behind the returned series.
    // The size is read again on each pass, so series registered during a walk are reached as well.
    SERIES* s = t.real[t.iter_slot++];
    if (!s->IsDeleted()) return s;
  }
  return nullptr;
}

SERIES* SeriesIterStart(std::int64_t k) {
  for (SERIES* s = SeriesIterFrom(1); s != nullptr; s = SeriesIterNext())
    if (!s->IsLocal() && k-- == 0) return s;
  return nullptr;
}

std::vector<std::int64_t> FindSeriesByPattern(const char* pattern) {
  std::vector<std::int64_t> numbers;
  if (!Tables().has_real) return numbers;
  char name[17];
  for (std::size_t n = 1; n < Tables().real.size(); ++n) {
    const SERIES* s = Tables().real[n];
    if (s->IsDeleted() || s->IsLocal()) continue;
    // The pattern is matched against the name as cut to the 16-character buffer, not against the
    // full one.
    SeriesNameOf(s, name);
    if (runtime::WildcardMatch(name, pattern, 0)) numbers.push_back(static_cast<std::int64_t>(n));
  }
  return numbers;
}

void StoreGlobalResiduals(const double* values, EntryRange range) { CopyInto(Tables().residuals, values, range); }

// The global residual series is filled even without a target. The returned address points into the
// target's storage and goes stale if that series grows.
void* StoreResiduals(const double* values, SERIES* target, EntryRange range, const char* dependent_name) {
  StoreGlobalResiduals(values, range);
  if (target == nullptr) return nullptr;
  CopyInto(target, values, range);
  // Only automatic names are replaced, so a name the user chose stays. "No Label(12)" with the
  // dependent GDP becomes "R_GDP", and without a dependent name it becomes "Residuals".
  if (StartsWithNo(target->Name())) {
    char name[40] = "Residuals";
    if (dependent_name != nullptr && dependent_name[0] != '\0')
      runtime::FormatString(name, sizeof name, "R_%s", dependent_name);
    target->SetName(name);
  }
  return SERIES::EntryAddress(target, range.first);
}

MATRIX* SeriesToVector(SERIES* series) {
  ESample s;
  s.pending = true;
  ESample::FitToSeries(s, series, 0);
  // kSeriesNone is itself below 1, so it has to be caught before the check for a range that starts
  // too early.
  if (s.start == kSeriesNone || s.end < s.start) runtime::ReportError(kNoUsableEntries);
  if (s.start < 1)
    runtime::ReportError(kRangeBelowOne, "Using", static_cast<long>(s.start), static_cast<long>(s.end), series->Name());
  SERIES::Reserve(series, {s.start, s.end}, "Using");
  MATRIX* v = MATRIX::Create(0);
  v->SetType(kShapeVector, kTypeReal);
  v->SetName(series->Name());
  // Attach receives the address inside the series' own storage, so it is fetched only after
  // Reserve, which may move the block. A range of 5..20 gives 16 rows.
  MATRIX::Attach(v, s.end - s.start + 1, 1, SERIES::EntryAddress(series, s.start));
  return v;
}

std::vector<void*> DimensionForOutput(MATRIX* array, std::int64_t rows, std::int64_t cols) {
  MATRIX::Dimension(array, rows, cols);
  std::vector<void*> addresses;
  // Read after Dimension, since sizing the array may change where its data lies. The collected
  // addresses are useful only until the array is dimensioned again.
  auto* data = static_cast<unsigned char*>(array->RawData());
  for (std::int64_t k = 0; k < array->ElementCount(); ++k) addresses.push_back(data + k * array->ElementSize());
  return addresses;
}

}  // namespace quob::language
