// SERIES storage, writing, entry addressing and the Univariate residual series.
#include "language/series.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "language/language_hooks.h"
#include "language/overlay_registry.h"
#include "language/sample.h"
#include "language/series_tables.h"
#include "language/type_table.h"
#include "language/variable_factory.h"
#include "language/working_calendar.h"
#include "language/object_base.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::language {

namespace {

// Holds each series' values in one contiguous block indexed by entry number, and keeps apart the
// range that has storage and the range declared as written. Writers pass through Reserve, which
// grows the block with Allocate, and then widen the defined range; readers pass through
// EntryAddress, where null stands for an entry with no value to read. Growing moves the block, so
// an address obtained earlier must be fetched again after any write that may extend the series.
// The residual holder at the end is built on these same calls.
constexpr int kNoSeries = 506;
constexpr int kRangeBelowOne = 505;
constexpr int kEmptyRange = 514;
constexpr int kNoSeriesForEntry = 615;
constexpr int kConstantNotStored = 4202;

// EntryAddress gives out this one address for every entry of the constant series with the const
// cast away, so callers must only read through it.
const double kConstantOne = 1.0;

std::vector<void*>& SharedBlocks() {
  static std::vector<void*> blocks;
  return blocks;
}

}  // namespace

void* NewSharedStorage(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  SharedBlocks().reserve(SharedBlocks().size() + 1);  // so that recording the block cannot fail
  void* block = runtime::MemAllocPerm(bytes, 1);
  if (block == nullptr) ReportOutOfMemory(bytes);
  std::memset(block, 0, bytes);
  SharedBlocks().push_back(block);
  return block;
}

// Pointers into the blocks are dead after this call. Emptying the list keeps a second call from
// freeing the same blocks again.
void ReleaseSharedStorage() {
  for (void* block : SharedBlocks()) runtime::MemFreePerm(block);
  SharedBlocks().clear();
}

std::size_t SharedStorageCount() { return SharedBlocks().size(); }

SERIES::~SERIES() { FreeData(false); }

SERIES* SERIES::Create(int owner) {
  SERIES* s = NewObject<SERIES>(owner);
  s->SetElementType(kTypeReal);
  return s;
}

// Drops the storage pointer without releasing it, so storage the series owns has to go through
// FreeData first, as SetResiduals does. The number is left as it was.
void SERIES::SetElementType(std::int64_t element_type) {
  element_type_ = element_type;
  element_reference_type_ = GetTypeTable().Intern(kCatDescriptor, 2, element_type);
  element_size_ = static_cast<std::int64_t>(TypeValueSize(element_type));
  // A type without a positive value size still needs a nonzero stride, because entry addresses are
  // computed by multiplying with it.
  if (element_size_ <= 0) element_size_ = 8;
  registered_ = system_ = local_ = deleted_ = outside_ = false;
  defined_first_ = defined_last_ = 0;
  storage_first_ = storage_last_ = 0;
  entry_function_ = nullptr;
  storage_ = nullptr;
}

// Writes doubles without checking bounds: the series must be REAL and first..last must lie inside
// the storage. Nothing happens when last is below first.
void SERIES::SetMissing(std::int64_t first, std::int64_t last) {
  auto* values = static_cast<double*>(storage_);
  for (std::int64_t i = first; i <= last; ++i) values[i - storage_first_] = runtime::MissingValue();
}

// "%s(%ld)" from the series name and the entry, cut to 16 characters.
void SERIES::NameEntry(void* element, std::int64_t entry) const {
  char name[64];
  runtime::FormatString(name, sizeof name, "%s(%ld)", Name(), static_cast<long>(entry));
  static_cast<LanguageObject*>(element)->SetName(name);
}

// The new block covers exactly the adjusted start..last, and old entries outside it are not
// carried over. A caller that wants to grow the series therefore passes the union of the old and
// new ranges.
void* SERIES::Allocate(std::int64_t first, std::int64_t last) {
  // With first 5 and last 20 the block starts at 1 and holds 20 entries; with first 10 it starts
  // at 10 and holds 11.
  const std::int64_t start = first >= 2 && first <= 9 ? 1 : first;
  const std::int64_t count = last - start + 1;
  const auto bytes = static_cast<std::size_t>(count * element_size_);
  auto* block = static_cast<unsigned char*>(Allocate(bytes));  // under the series' own policy
  if (block == nullptr) ReportOutOfMemory(bytes);
  const bool old = storage_ != nullptr;
  auto* old_block = static_cast<unsigned char*>(storage_);
  // Relies on the storage range still describing the old block, which is why those fields are
  // updated only after the copy loop.
  auto covered = [&](std::int64_t i) { return old && i >= storage_first_ && i <= storage_last_; };
  const bool named = element_type_ != kTypeReal && CarriesObjectName(element_type_);
  if (!old && element_type_ == kTypeReal) {  // new REAL storage: missing values in one fill
    // When the entries are to stay unset, only the ones added in front are filled: a first of 5
    // moved to 1 fills entries 1 to 4.
    const std::int64_t filled = leave_unset_ ? first - start : count;
    std::fill_n(reinterpret_cast<double*>(block), filled, runtime::MissingValue());
  }
  // The fill above has already dealt with new REAL storage, so for that case the loop starts past
  // last and does nothing.
  for (std::int64_t i = old || element_type_ != kTypeReal ? start : last + 1; i <= last; ++i) {
    unsigned char* slot = block + (i - start) * element_size_;
    if (covered(i)) {
      std::memcpy(slot, old_block + (i - storage_first_) * element_size_, static_cast<std::size_t>(element_size_));
    } else if (element_type_ == kTypeReal) {
      *reinterpret_cast<double*>(slot) = runtime::MissingValue();
    } else {
      // Construction comes before naming because NameEntry treats the slot as a finished object.
      ConstructValue(slot, element_type_, MemoryKind());
      if (named) NameEntry(slot, i);
    }
  }
  // Outside storage belongs to someone else, so it is neither reported as released nor freed once
  // its values have been copied.
  if (old && !outside_) {
    // Arrays laid over the old entries lose them as they move.
    StorageReleased(old_block, static_cast<std::size_t>((storage_last_ - storage_first_ + 1) * element_size_));
    ReleaseStorage(old_block);
  }
  outside_ = false;
  storage_ = block;
  storage_first_ = start;
  storage_last_ = last;
  return storage_;
}

// The checks depend on ReportError not returning, since the code below them dereferences the
// series and uses the range.
void* SERIES::Reserve(SERIES* series, EntryRange range, const char* purpose) {
  if (series == nullptr) runtime::ReportError(kNoSeries);
  // The constant series answers one shared 1.0 for every entry: it has no storage to hand out.
  if (series->element_type_ == kTypeReal && series->number_ == 0 && series->registered_)
    runtime::ReportError(kConstantNotStored, purpose);
  if (range.first != kSeriesNone) SetDefaultLengthFromSeries(range.last);
  if (range.first == kSeriesNone) runtime::ReportError(kEmptyRange, "Empty", series->Name());
  if (range.first < 1)
    runtime::ReportError(kRangeBelowOne, purpose, static_cast<long>(range.first), static_cast<long>(range.last),
                         series->Name());
  SERIES& s = *series;
  if (s.storage_ == nullptr) {
    s.Allocate(range.first, range.last);
  } else if (range.first < s.storage_first_ || range.last > s.storage_last_) {
    // Asks for the union of both ranges so that stored values survive. Storage 10..50 with a
    // request for 40..80 becomes 10..80.
    s.Allocate(range.first < s.storage_first_ ? range.first : s.storage_first_,
               range.last > s.storage_last_ ? range.last : s.storage_last_);
  }
  // Reserving storage brings a deleted series back into use; FreeData would otherwise skip
  // releasing the new block.
  s.deleted_ = false;
  return s.storage_;
}

void SERIES::WidenDefined(EntryRange range) {
  // The pair 0, 0 means that nothing is defined yet. Without this test a first range of 5..20
  // would leave the lower end at 0.
  const bool unset = defined_first_ == 0 && defined_last_ == 0;
  if (unset || range.first < defined_first_) defined_first_ = range.first;
  if (unset || range.last > defined_last_) defined_last_ = range.last;
}

void* SERIES::BeginWrite(SERIES* series, EntryRange range) {
  // Reserve runs first, so a null series or a rejected range is reported before the defined range
  // is touched.
  void* storage = Reserve(series, range, "Writing");
  series->WidenDefined(range);
  return storage;
}

bool SERIES::BeginWriteUnset(SERIES* series, EntryRange range) {
  // Limited to a first allocation, because existing storage has values to carry over. The constant
  // series and unusable ranges are left to the ordinary error path.
  const bool unset = series != nullptr && series->element_type_ == kTypeReal && series->storage_ == nullptr &&
                     !(series->number_ == 0 && series->registered_) && range.first >= 1 && range.last >= range.first;
  if (unset) series->leave_unset_ = true;
  try {
    BeginWrite(series, range);
  } catch (...) {
    // The flag has to be cleared on failure too, or a later unrelated Allocate would leave entries
    // uninitialised without its caller knowing.
    if (unset) series->leave_unset_ = false;
    throw;
  }
  if (unset) series->leave_unset_ = false;
  return unset;
}

void* SERIES::BeginOverwrite(SERIES* series, EntryRange range) {
  if (series == nullptr) runtime::ReportError(kNoSeries);
  // Resetting first makes the new range replace the old one: a series defined over 1..100 and
  // overwritten at 20..50 ends up defined over 20..50. The storage does not shrink.
  series->defined_first_ = series->defined_last_ = 0;
  if (series->element_type_ == kTypeReal && series->storage_ != nullptr)
    series->SetMissing(series->storage_first_, series->storage_last_);
  return BeginWrite(series, range);
}

void* SERIES::EntryAddress(const SERIES* series, std::int64_t entry) {
  if (series == nullptr) runtime::ReportError(kNoSeriesForEntry, static_cast<long>(entry), 1L);
  // An entry function takes precedence over everything below, so neither the storage bounds nor
  // the panel test applies to it.
  if (series->entry_function_ != nullptr) return series->entry_function_(series, entry);
  if (series->element_type_ == kTypeReal && series->number_ == 0 && series->registered_)
    return const_cast<double*>(&kConstantOne);
  if (series->storage_ == nullptr || entry < series->storage_first_ || entry > series->storage_last_) return nullptr;
  // While a formula is evaluated at entry T, lags and leads never reach into
  // another individual of a panel (asked in the cheaper order: most reads are outside one).
  std::int64_t t = 0;
  if (FormulaEntry(&t) && PanelPeriods() > 0 && !SamePanelIndividual(t, entry)) return nullptr;
  return static_cast<unsigned char*>(series->storage_) + (entry - series->storage_first_) * series->element_size_;
}

// Reads the entry as a double, so it is meant for REAL series.
double SERIES::Value(std::int64_t entry) const {
  const void* p = EntryAddress(this, entry);
  return p == nullptr ? runtime::MissingValue() : *static_cast<const double*>(p);
}

// Scans the stored values instead of using the defined range fields. With storage 1..6 holding
// missing, 3, missing, 5, missing, missing, the result is 2..4; the gap at entry 3 stays inside.
// The values must be REAL.
void SERIES::DefinedRange(std::int64_t* first, std::int64_t* last) const {
  *first = *last = kSeriesNone;
  if (storage_ == nullptr) return;
  const auto* values = static_cast<const double*>(storage_);
  std::int64_t lo = storage_first_, hi = storage_last_;
  while (lo <= hi && !runtime::IsValidValue(values[lo - storage_first_])) ++lo;
  while (hi >= lo && !runtime::IsValidValue(values[hi - storage_first_])) --hi;
  // If all values are missing, lo has run past hi and both results keep kSeriesNone.
  if (lo > hi) return;
  *first = lo;
  *last = hi;
}

// The block itself is kept, so writing again within the same range needs no new allocation.
void SERIES::Clear() {
  defined_first_ = defined_last_ = 0;
  if (element_type_ == kTypeReal && storage_ != nullptr) SetMissing(storage_first_, storage_last_);
}

void SERIES::FreeData(bool take_out) {
  // The flag guards against a second release, for example when the destructor follows an explicit
  // call.
  if (!deleted_) {
    if (!outside_ && storage_ != nullptr) {
      // The size is computed from the storage range, so that range is zeroed only afterwards.
      StorageReleased(storage_, static_cast<std::size_t>((storage_last_ - storage_first_ + 1) * element_size_));
      ReleaseStorage(storage_);  // also reached from the destructor
    }
    outside_ = false;
    storage_ = nullptr;
    deleted_ = true;
    storage_first_ = storage_last_ = 0;
  }
  // Stands outside the test above so that a series whose data was freed earlier can still leave
  // its table.
  if (take_out && registered_) TakeOutOfTable(this);
  if (take_out) NotifyDocuments(516);
}

// Here values counts from 0, so values[0] goes to entry 1. Stored entries beyond n keep their
// values, and the defined end only moves outward.
void SERIES::SetFromArray(const double* values, std::int64_t n) {
  SetDefaultLengthFromSeries(n);
  const std::int64_t last = storage_ != nullptr && storage_last_ > n ? storage_last_ : n;
  // Storage starting at 0 or below keeps its start, while storage starting above 1 is extended
  // down to 1. Storage 10..50 with n = 20 is reallocated as 1..50.
  const std::int64_t first = storage_ != nullptr && storage_first_ <= 0 ? storage_first_ : 1;
  if (storage_ == nullptr || first < storage_first_ || last > storage_last_) Allocate(first, last);
  deleted_ = false;
  defined_first_ = 1;
  if (n > defined_last_) defined_last_ = n;
  auto* out = static_cast<double*>(storage_);
  for (std::int64_t i = 1; i <= n; ++i) out[i - storage_first_] = values[i - 1];
}

void SERIES::UseOutsideStorage(double* values, std::int64_t first, std::int64_t last) {
  const bool real = element_type_ == kTypeReal;
  if ((!real && element_type_ != kTypeComplex) || values == nullptr || last < first)
    runtime::ProgramBug(__FILE__, __LINE__);
  if (!outside_) ReleaseStorage(storage_);
  storage_ = values;
  outside_ = true;
  deleted_ = false;
  storage_first_ = first;
  storage_last_ = last;
  defined_first_ = defined_last_ = 0;
  // For a REAL series this overwrites the caller's block, so values have to be put there after
  // this call.
  if (real) SetMissing(first, last);  // COMPLEX entries keep the block's values
}

Univariate::Univariate(int owner) {
  residuals = SERIES::Create(owner == runtime::kLockedKind ? runtime::kPermanentKind : owner);
}

// The residual series is owned here; the dependent variable is not and is left alone.
Univariate::~Univariate() { DeleteObject(residuals); }

// The array is indexed by entry number, unlike in SetFromArray: a range of 5..20 reads values[5]
// to values[20].
void Univariate::SetResiduals(const double* values, EntryRange range) {
  if (values == nullptr) {
    residuals->FreeData(false);
    // Besides setting the type, this clears the deleted mark left by FreeData, giving an empty but
    // live series.
    residuals->SetElementType(kTypeReal);
    return;
  }
  residuals->Clear();
  SERIES::BeginWrite(residuals, range);
  for (std::int64_t i = range.first; i <= range.last; ++i)
    *static_cast<double*>(SERIES::EntryAddress(residuals, i)) = values[i];
}

void Univariate::CopyResiduals(const SERIES* source) {
  // Clearing comes first, so a null or empty source leaves the residuals empty. The source must
  // not be this same residual series, whose values would already be gone.
  residuals->Clear();
  if (source == nullptr || !source->HasStorage()) return;
  std::int64_t first = 0, last = 0;
  source->DefinedRange(&first, &last);
  if (first == kSeriesNone) return;
  SERIES::BeginWrite(residuals, {first, last});
  for (std::int64_t i = first; i <= last; ++i)
    *static_cast<double*>(SERIES::EntryAddress(residuals, i)) = source->Value(i);
}

}  // namespace quob::language
