// SERIES: values indexed by entry number, stored only over the entries that
// have been written or reserved.
#pragma once
#include <cstddef>
#include <cstdint>

#include "language/object_base.h"

namespace quob::language {

//! Special series codes.
inline constexpr std::int64_t kSeriesNotGiven = -32766;  //!< also the TO marker in lists
inline constexpr std::int64_t kSeriesNone = -32765;
inline constexpr std::int64_t kSeriesMovingAverage = -32762;
inline constexpr std::int64_t kSeriesResiduals = -32761;
inline constexpr std::int64_t kSeriesGarchVariance = -32760;

//! An entry range {first, last}.
struct EntryRange {
  std::int64_t first;
  std::int64_t last;
};

//! Abstract: made as SERIES_PERM or SERIES_TEMP (Create, or in place by the variable factory).
class SERIES : public LanguageObject {
 public:
  //! Computes the address of an entry (or null) in place of the storage.
  using EntryFunction = void* (*)(const SERIES* series, std::int64_t entry);

  SERIES() = default;
  ~SERIES() override;

  //! New empty series: owner -1 permanent, otherwise temporary at the current level.
  static SERIES* Create(int owner);

  //! Element type, reference type and size set; flags, ranges and storage cleared.
  void SetElementType(std::int64_t element_type);
  //! Storage for at least first..last (a start from 2 to 9 becomes 1); returns the entry base.
  void* Allocate(std::int64_t first, std::int64_t last);
  using LanguageObject::Allocate;
  //! Storage covering the range (errors 506, 514, 505); returns the entry base.
  static void* Reserve(SERIES* series, EntryRange range, const char* purpose);
  //! Reserve for "Writing" and widen the defined range.
  static void* BeginWrite(SERIES* series, EntryRange range);
  //! BeginWrite for a REAL series without storage that leaves the range's entries unset: the
  //! caller sets each of them (a missing value where it has none) before anything reads
  //! the series. False when the series was not such a one: BeginWrite was done as usual.
  static bool BeginWriteUnset(SERIES* series, EntryRange range);
  //! Reset the defined range (REAL entries missing), then BeginWrite.
  static void* BeginOverwrite(SERIES* series, EntryRange range);
  //! Address of an entry, or null (the caller reads missing); error 615 for no series.
  static void* EntryAddress(const SERIES* series, std::int64_t entry);
  //! First and last stored entries that are not missing (-32765 for none).
  void DefinedRange(std::int64_t* first, std::int64_t* last) const;
  //! Defined range 0, 0 and REAL storage set to missing.
  void Clear();
  //! Releases the storage; with take_out the table slot gets the placeholder.
  void FreeData(bool take_out);
  //! Entries 1..n from values.
  void SetFromArray(const double* values, std::int64_t n);
  //! REAL (set missing) or COMPLEX (kept, pairs) entries first..last become values[0..last-first],
  //! storage the series does not own:
  //! it is never freed through the series, and growing past it copies into storage of its own.
  void UseOutsideStorage(double* values, std::int64_t first, std::int64_t last);
  //! True while the entries lie in outside storage.
  bool HasOutsideStorage() const { return outside_; }

  //! REAL value of an entry, missing when not stored.
  double Value(std::int64_t entry) const;

  std::int64_t ElementType() const { return element_type_; }
  std::int64_t ElementReferenceType() const { return element_reference_type_; }
  std::int64_t ElementSize() const { return element_size_; }
  std::int64_t Number() const { return number_; }
  void SetNumber(std::int64_t number) { number_ = number; }
  bool IsRegistered() const { return registered_; }
  void SetRegistered(bool on) { registered_ = on; }
  bool IsSystem() const { return system_; }
  void SetSystem(bool on) { system_ = on; }
  bool IsLocal() const { return local_; }
  void SetLocal(bool on) { local_ = on; }
  bool IsDeleted() const { return deleted_; }
  void SetDeleted(bool on) { deleted_ = on; }
  bool HasStorage() const { return storage_ != nullptr; }
  std::int64_t StorageFirst() const { return storage_first_; }
  std::int64_t StorageLast() const { return storage_last_; }
  std::int64_t DefinedFirst() const { return defined_first_; }
  std::int64_t DefinedLast() const { return defined_last_; }
  void SetDefined(std::int64_t first, std::int64_t last) { defined_first_ = first; defined_last_ = last; }
  void SetEntryFunction(EntryFunction f) { entry_function_ = f; }

 private:
  void WidenDefined(EntryRange range);
  void NameEntry(void* element, std::int64_t entry) const;
  void SetMissing(std::int64_t first, std::int64_t last);

  std::int64_t element_type_ = 2;
  std::int64_t element_reference_type_ = 0;
  std::int64_t number_ = kSeriesNone;
  std::int64_t element_size_ = 8;
  bool registered_ = false;
  bool system_ = false;
  bool local_ = false;
  bool deleted_ = false;
  bool outside_ = false;  // storage_ points into a block someone else owns
  bool leave_unset_ = false;  // Allocate sets no entry from its first on (BeginWriteUnset)
  std::int64_t storage_first_ = 0;
  std::int64_t storage_last_ = 0;
  std::int64_t defined_first_ = 0;
  std::int64_t defined_last_ = 0;
  void* storage_ = nullptr;
  EntryFunction entry_function_ = nullptr;
};

//! A zeroed block of bytes (null for 0) that series, equations and arrays may view without
//! owning it; it lives until ReleaseSharedStorage, so no view outlasts it (error 1504 when refused).
void* NewSharedStorage(std::size_t bytes);
//! Frees every shared block (interpreter reset, tests).
void ReleaseSharedStorage();
//! Shared blocks alive.
std::size_t SharedStorageCount();

//! The common part of EQUATION and FRML: dependent variable, own residual
//! series, residual variance and identity flag.
class Univariate : public LanguageObject {
 public:
  //! The residual series is made with the object's owner code.
  explicit Univariate(int owner);
  ~Univariate() override;
  //! Without values the residuals become an empty REAL series; else entries of range copied.
  void SetResiduals(const double* values, EntryRange range);
  //! The residuals become a copy of the source's defined values.
  void CopyResiduals(const SERIES* source);

  SERIES* dependent = nullptr;  //!< the dependent variable, or none
  SERIES* residuals = nullptr;  //!< own REAL residual series (same owner as the object)
  double variance = 0.0;        //!< residual variance
  bool identity = false;        //!< identity flag
};

//! The policy variants.
using SERIES_PERM = PolicyVariant<SERIES, runtime::EPermObject>;
using SERIES_TEMP = PolicyVariant<SERIES, runtime::ETempObject>;

}  // namespace quob::language
