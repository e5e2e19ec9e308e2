// The variable factory: objects and cells by type category, their initial
// state, registration and object names; sizes of values and argument slots.
#include "language/variable_factory.h"

#include <cstring>

#include "language/hash.h"
#include "language/language_hooks.h"
#include "language/list.h"
#include "language/matrix.h"
#include "language/parmset.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/type_table.h"
#include "language/object_base.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"
#include "runtime/text/name16.h"
#include "runtime/text/string_utils.h"

namespace quob::language {

namespace {

// Stand-in value of the classes later subsystems own (models, reports,
// regression records, memory blocks) until they install their hooks.
class PlaceholderValue : public LanguageObject {};

constexpr std::size_t kDlmBytes = 32;  // stand-in state block; first word 3

// Returns null and leaves *out unset for other codes, so callers use the result as a test before
// reading the kind. Formulas are a category, not a basic code, and are passed as kFrml directly.
ForeignValue* ForeignKind(std::int64_t basic, ForeignValue* out) {
  switch (basic) {
    case kTypeEquation: *out = ForeignValue::kEquation; return out;
    case kTypeModel: *out = ForeignValue::kModel; return out;
    case kTypeRegression: *out = ForeignValue::kRegression; return out;
    case kTypeDlm: *out = ForeignValue::kDlm; return out;
    case kTypeReport: *out = ForeignValue::kReport; return out;
    case kTypeMemoryBlock: *out = ForeignValue::kMemoryBlock; return out;
    default: return nullptr;
  }
}

// Must agree with what ConstructForeign places when no construct hook is installed, because
// storage is reserved from this size.
std::size_t StandInSize(ForeignValue kind) {
  switch (kind) {
    case ForeignValue::kEquation:
    case ForeignValue::kFrml: return PlacedSize<Univariate>();
    case ForeignValue::kDlm: return kDlmBytes;
    default: return PlacedSize<PlaceholderValue>();
  }
}

std::size_t ForeignSize(ForeignValue kind) {
  const ForeignValueHooks& h = ForeignHooks(kind);
  return h.size != 0 ? h.size : StandInSize(kind);
}

// Builds a foreign value in place through its hook, or the stand-in.
void ConstructForeign(ForeignValue kind, void* place, int owner) {
  const ForeignValueHooks& h = ForeignHooks(kind);
  std::memset(place, 0, ForeignSize(kind));
  if (h.construct != nullptr) return h.construct(place, owner);
  if (kind == ForeignValue::kEquation || kind == ForeignValue::kFrml)
    PlaceObject<Univariate>(place, owner, owner);
  else if (kind == ForeignValue::kDlm)
    *static_cast<std::int64_t*>(place) = 3;
  else
    PlaceObject<PlaceholderValue>(place, owner);
}

// The kDlm state block is raw storage without a LanguageObject, so CreateVariable must treat it as
// a cell and never call object methods on it.
bool IsForeignObject(ForeignValue kind) { return kind != ForeignValue::kDlm; }

void* AllocateCell(std::size_t bytes, int owner) {
  void* cell = nullptr;
  if (owner == kOwnerPermanent)
    cell = runtime::MemAllocSub(1, bytes);
  else if (owner == kOwnerLocked)
    cell = runtime::MemAllocPerm(1, bytes);
  else
    cell = runtime::MemAllocTempBytes(bytes);
  // The null check has to precede both the locking and the clearing, which use the block. Clearing
  // gives integers their initial 0, as InitValue writes nothing for them.
  if (cell == nullptr) ReportOutOfMemory(bytes);
  if (owner == kOwnerLocked) runtime::LockPermBlock(cell);
  std::memset(cell, 0, bytes);
  return cell;
}

// Objects constructed in place for categories 1 to 9 and the object basic types.
void ConstructObject(void* place, const TypeTriple& t, int owner) {
  switch (t.category) {
    case kCatVector: case kCatRectangular: case kCatSymmetric: case kCatPacked: case kCatMatrix:
      PlaceObject<MATRIX>(place, owner);
      return;
    case kCatSeries: PlaceObject<SERIES>(place, owner); return;
    case kCatFrml: ConstructForeign(ForeignValue::kFrml, place, owner); return;
    case kCatList: PlaceObject<LIST>(place, owner); return;
    case kCatHash: PlaceObject<HASH>(place, owner); return;
    default: break;
  }
  // Callers get here with basic types only, so the element is a basic code. Plain ones such as
  // reals match neither branch and need no constructor.
  ForeignValue kind;
  if (t.element == kTypeParmset) PlaceObject<PARMSET>(place, owner);
  else if (ForeignKind(t.element, &kind)) ConstructForeign(kind, place, owner);
}

// The range test relies on the category constants from kCatVector to kCatHash being contiguous and
// all built as objects.
bool IsPlacedObject(const TypeTriple& t) {
  if (t.category >= kCatVector && t.category <= kCatHash) return true;
  ForeignValue kind;
  return t.category == kCatBasic && (t.element == kTypeParmset || (ForeignKind(t.element, &kind) && IsForeignObject(kind)));
}

}  // namespace

// Allocation, clearing and aggregate stride share this result, so it must cover whatever
// ConstructObject and InitValue write. A basic code without a size here gives 0, which
// CreateVariable raises to 8.
std::size_t TypeValueSize(std::int64_t type) {
  const TypeTriple& t = GetTypeTable().Triple(type);
  ForeignValue kind;
  switch (t.category) {
    case kCatBasic:
      switch (t.element) {
        case kTypeInteger: case kTypeReal: return 8;
        case kTypeComplex: case kTypeLabel: return 16;
        case kTypeString: return 256;
        case kTypeParmset: return PlacedSize<PARMSET>();
        case kBasicPol: return 32;
        default: return ForeignKind(t.element, &kind) ? ForeignSize(kind) : 0;
      }
    case kCatSeries: return PlacedSize<SERIES>();
    case kCatFrml: return ForeignSize(ForeignValue::kFrml);
    case kCatList: return PlacedSize<LIST>();
    case kCatHash: return PlacedSize<HASH>();
    case kCatPointer: return 8;
    default: return PlacedSize<MATRIX>();
  }
}

// Descriptors are unwrapped first, so a parameter takes the slot size of the type it describes.
// Only the slot is measured: a string value occupies 256 bytes, but its argument slot is 8.
std::size_t TypeArgumentSize(std::int64_t type) {
  const std::int64_t described = GetTypeTable().Unwrap(type);
  return described == kTypeComplex || described == kTypeLabel ? 16 : 8;
}

// Narrower than IsPlacedObject: regressions and memory blocks are objects too, yet carry no name.
// SetObjectName relies on this test before casting to LanguageObject.
bool CarriesObjectName(std::int64_t type) {
  const TypeTriple& t = GetTypeTable().Triple(type);
  if (t.category >= kCatVector && t.category <= kCatHash) return true;
  return t.category == kCatBasic && (t.element == kTypeEquation || t.element == kTypeModel ||
                                     t.element == kTypeParmset || t.element == kTypeReport);
}

// Sets state only and never constructs, so objects must already exist at place. Reals start as the
// missing value, and labels and strings become empty through their first byte. Integers are left
// untouched and depend on the caller having cleared the storage.
void InitValue(std::int64_t category, std::int64_t element, void* place) {
  ForeignValue kind;
  switch (category) {
    case kCatBasic:
      if (element == kTypeReal) *static_cast<double*>(place) = runtime::MissingValue();
      else if (element == kTypeComplex) std::memset(place, 0, 16);
      else if (element == kTypeLabel || element == kTypeString) static_cast<char*>(place)[0] = '\0';
      else if (element == kTypeParmset) static_cast<PARMSET*>(place)->Clear();
      else if (ForeignKind(element, &kind) && ForeignHooks(kind).initialize != nullptr) ForeignHooks(kind).initialize(place);
      return;
    case kCatVector: case kCatRectangular: case kCatSymmetric: case kCatPacked: case kCatMatrix:
      // Construction received only the place and owner, so this is where a matrix learns its
      // category and element type.
      static_cast<MATRIX*>(place)->SetType(category, element);
      return;
    case kCatSeries: static_cast<SERIES*>(place)->SetElementType(element); return;
    case kCatFrml:
      if (ForeignHooks(ForeignValue::kFrml).initialize != nullptr) ForeignHooks(ForeignValue::kFrml).initialize(place);
      return;
    case kCatList: static_cast<LIST*>(place)->SetElementType(element); return;
    case kCatHash: static_cast<HASH*>(place)->SetElementType(element); return;
    case kCatFunction: case kCatPointer: *static_cast<void**>(place) = nullptr; return;
    default: return;
  }
}

void ConstructValue(void* place, std::int64_t type, int owner) {
  // A copy, not a reference: interning a type while the value is being built could reallocate the
  // table's triples and leave a reference dangling.
  const TypeTriple t = GetTypeTable().Triple(type);
  // Categories beyond the hash have no object to construct; functions and pointers simply become
  // null.
  if (t.category > kCatHash && t.category != kCatBasic) return InitValue(t.category, t.element, place);
  // Clear, construct, initialise is the required order, since clearing later would wipe the
  // constructed object. Unlike CreateVariable, nothing is registered for a value built inside an
  // aggregate.
  std::memset(place, 0, TypeValueSize(type));
  ConstructObject(place, t, owner);
  InitValue(t.category, t.element, place);
}

void* CreateVariable(std::int64_t type, int owner) {
  const TypeTriple t = GetTypeTable().Triple(type);
  // An invalid id has category -1 and is turned away here as well, so callers must expect a null
  // result.
  if (t.category >= kCatAlternative || t.category < 0) return nullptr;  // not values
  void* value = nullptr;
  if (IsPlacedObject(t)) {
    // Objects get a block of their own, while everything else becomes a plain cell.
    // ConstructObject also serves elements inside aggregates, hence the placed mark is taken off
    // afterwards. The cast from void* requires LanguageObject to sit at the start of every placed
    // class.
    const int kind = KindForOwner(owner);
    value = AllocateObjectBlock(kind, TypeValueSize(type));
    std::memset(value, 0, TypeValueSize(type));
    ConstructObject(value, t, kind);
    static_cast<LanguageObject*>(value)->MarkPlaced(false);  // it owns its block
  } else {
    const std::size_t size = t.category == kCatBasic && t.element == kTypeString ? 256 : TypeValueSize(type);
    value = AllocateCell(size > 0 ? size : 8, owner);
    if (t.category == kCatBasic) {
      ForeignValue kind;
      // Only kDlm reaches this point, because the other foreign kinds were handled as placed
      // objects above.
      if (ForeignKind(t.element, &kind)) ConstructForeign(kind, value, owner);
    }
  }
  // Registration comes last so that the tables and hooks receive a value whose element type and
  // initial state are already set.
  InitValue(t.category, t.element, value);
  RegisterValue(type, value);
  return value;
}

void RegisterValue(std::int64_t type, void* value) {
  // Just these two series types enter the series tables; a series of labels, for example, is not
  // entered.
  if (type == kTypeSeriesReal || type == kTypeSeriesComplex) {
    RegisterSeries(static_cast<SERIES*>(value));
    return;
  }
  ForeignValue kind;
  // The type id is passed where a basic code is expected, which relies on basic types having ids
  // equal to their codes.
  if (ForeignKind(type, &kind) && ForeignHooks(kind).register_value != nullptr) ForeignHooks(kind).register_value(value);
}

void SetObjectName(void* object, std::int64_t type, const char* name) {
  // Callers may pass any value: a null object or a type without a name is skipped, which also
  // keeps the cast below off plain cells.
  if (object == nullptr || !CarriesObjectName(type)) return;
  static_cast<LanguageObject*>(object)->SetName(name);
}

void UnpackName16(const void* object, char out[17]) {
  runtime::CopyName16(out, object != nullptr ? static_cast<const LanguageObject*>(object)->Name() : "");
}

void UnpackLabel18(const char* label, char out[19]) { runtime::CopyStringN(out, label, 18); }

}  // namespace quob::language
