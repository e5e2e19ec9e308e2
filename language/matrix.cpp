// MATRIX: dimensioning, outside data, checked data access and element addressing.
#include "language/matrix.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "language/overlay_registry.h"
#include "language/series.h"
#include "language/type_table.h"
#include "language/variable_factory.h"
#include "language/object_base.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::language {

namespace {

// Gives arrays their dimensions and storage and hands out checked addresses into them. SetType
// fixes shape and element size, after which Dimension allocates and fills elements, or Attach lays
// the array over memory it does not own. data_ is what readers use; owned_ is set only for storage
// the array allocated itself, and FreeData releases nothing else. Rectangular arrays are stored by
// columns, symmetric and packed ones as the lower triangle by rows, and the naming and address
// methods must agree on that.
constexpr int kNoData = 601;
constexpr int kWrongDimensions = 605;
constexpr int kNoArray = 615;

void CheckArray(const MATRIX* array, std::int64_t rows, std::int64_t cols) {
  if (array == nullptr) runtime::ReportError(kNoArray, static_cast<long>(rows), static_cast<long>(cols));
}

// Null array, a VECTOR asked as 1 x n, negative sizes.
constexpr double kLargestBlock = 4.6e18;  // 2^62 bytes

void NormalizeDimensions(const MATRIX* array, std::int64_t* rows, std::int64_t* cols) {
  CheckArray(array, *rows, *cols);
  if (*rows < 0 || *cols < 0) runtime::ReportError(kNoArray, static_cast<long>(*rows), static_cast<long>(*cols));
  if (array->Shape() == kShapeVector && *rows == 1 && *cols != 1) {
    *rows = *cols;
    *cols = 1;
  }
  // Dimensions whose byte count overflows are refused before their element count wraps.
  const double r = static_cast<double>(*rows), c = static_cast<double>(*cols);
  // The size is estimated in doubles, which cannot wrap: 4e9 x 4e9 REAL elements come to 1.28e20
  // bytes and are refused, while the same product in 64-bit integers would overflow.
  const std::int64_t shape = array->Shape();
  const double elements = shape == kShapeVector ? std::max(r, c)
                          : shape == kShapeSymmetric || shape == kShapePacked ? r * (r + 1) / 2
                                                                             : r * c;
  const double bytes = elements * static_cast<double>(array->ElementSize());
  if (bytes > kLargestBlock) runtime::ReportError(runtime::kMemoryErrorNumber, bytes);
}

void* RequireData(const MATRIX* array, std::int64_t rows, std::int64_t cols) {
  CheckArray(array, rows, cols);
  if (array->RawData() == nullptr) runtime::ReportError(kNoData, array->Name());
  return array->RawData();
}

void WrongDimensions(std::int64_t rows, std::int64_t cols, std::int64_t have_rows, std::int64_t have_cols) {
  runtime::ReportError(kWrongDimensions, static_cast<long>(rows), static_cast<long>(cols),
                       static_cast<long>(have_rows), static_cast<long>(have_cols));
}

}  // namespace

std::int64_t ElementCountOf(std::int64_t rows, std::int64_t cols, std::int64_t shape) {
  switch (shape) {
    // A vector is as long as its larger dimension, but empty when either is 0. Symmetric and
    // packed counts come from rows alone: 3 rows hold 6 elements.
    case kShapeVector: return rows == 0 || cols == 0 ? 0 : (rows > cols ? rows : cols);
    case kShapeSymmetric:
    case kShapePacked: return rows * (rows + 1) / 2;
    default: return rows * cols;
  }
}

MATRIX::~MATRIX() {
  if (outside_) ForgetOverlay(this);
  FreeData();
}

MATRIX* MATRIX::Create(int owner) { return NewObject<MATRIX>(owner); }

// The type's category serves as the array's shape.
MATRIX* MATRIX::CreateOfType(std::int64_t type_id) {
  MATRIX* m = Create(0);
  const TypeTriple& t = GetTypeTable().Triple(type_id);
  m->SetType(t.category, t.element);
  return m;
}

void MATRIX::SetType(std::int64_t shape, std::int64_t element_type) {
  shape_ = shape;
  element_type_ = element_type;
  element_size_ = TypeValueSize(element_type);
  element_reference_type_ = 0;
  // Pointers are cleared without releasing anything, so storage the array still owns must be freed
  // before the type is set.
  data_ = owned_ = nullptr;
  element_count_ = rows_ = cols_ = 0;
  transposed_ = outside_ = local_ = false;
}

void* MATRIX::Dimension(MATRIX* array, std::int64_t rows, std::int64_t cols) {
  NormalizeDimensions(array, &rows, &cols);
  MATRIX& m = *array;
  const std::int64_t count = ElementCountOf(rows, cols, m.shape_);
  // With an unchanged count, a permanent array or one over outside data keeps its storage and its
  // values; only the dimensions change. A permanent 2 x 6 array made 3 x 4 is therefore not reset
  // to defaults. Other arrays get new storage.
  if (count == m.element_count_ && ((m.IsPermanent() && m.owned_ != nullptr) || m.outside_)) {
    m.rows_ = rows;
    m.cols_ = cols;
  } else {
    if (m.outside_) ForgetOverlay(array);
    // Must run before element_count_ changes, because EmptyElements walks the old count.
    m.FreeData();
    m.rows_ = rows;
    m.cols_ = cols;
    const std::size_t bytes = static_cast<std::size_t>(count) * m.element_size_;
    m.data_ = m.owned_ = count > 0 ? m.Allocate(bytes) : nullptr;  // under the array's own policy
    if (count > 0 && m.data_ == nullptr) ReportOutOfMemory(bytes);
    m.element_count_ = count;
    // rows_ is already set here, as NameElement derives row and column from it.
    m.FillDefaults(count);
    m.outside_ = false;
  }
  m.transposed_ = false;
  m.element_count_ = count;
  return m.data_;
}

void MATRIX::Attach(MATRIX* array, std::int64_t rows, std::int64_t cols, void* data) {
  NormalizeDimensions(array, &rows, &cols);
  array->FreeData();
  array->rows_ = rows;
  array->cols_ = cols;
  array->element_count_ = ElementCountOf(rows, cols, array->shape_);
  array->data_ = data;
  // A null owned_ keeps FreeData from ever releasing the caller's memory, which must stay valid
  // while the array uses it.
  array->owned_ = nullptr;
  array->transposed_ = false;
}

// Lets go of the data without releasing it and leaves the array empty.
void MATRIX::Detach() {
  data_ = nullptr;
  rows_ = cols_ = element_count_ = 0;
  outside_ = transposed_ = false;
}

void MATRIX::FreeData() {
  // Storage of a temporary array is not released here.
  if (IsPermanent() && owned_ != nullptr) {
    // Arrays laid over these elements lose them with the storage.
    StorageReleased(owned_, static_cast<std::size_t>(DataBytes()));
    // Elements may hold storage of their own, so they are emptied while their bytes are still
    // readable.
    EmptyElements();
    ReleaseStorage(owned_);  // also reached from the destructor
    if (data_ == owned_) data_ = nullptr;
    owned_ = nullptr;
  }
}

// Strings emptied, series freed from their tables, nested arrays released.
void MATRIX::EmptyElements() {
  const std::int64_t category = GetTypeTable().Category(element_type_);
  auto* bytes = static_cast<unsigned char*>(owned_);
  for (std::int64_t k = 0; k < element_count_; ++k) {
    // Series and nested arrays free what they hold; for a string, clearing the first character is
    // enough to make it empty.
    void* element = bytes + k * element_size_;
    if (element_type_ == kTypeString)
      static_cast<char*>(element)[0] = '\0';
    else if (category == kCatSeries)
      static_cast<SERIES*>(element)->FreeData(true);
    else if (IsArrayCategory(category))
      static_cast<MATRIX*>(element)->FreeData();
  }
}

void MATRIX::FillDefaults(std::int64_t count) {
  auto* bytes = static_cast<unsigned char*>(data_);
  if (element_type_ == kTypeReal) {
    // REAL elements start as missing rather than zero and need no construction, name or
    // registration.
    for (std::int64_t k = 0; k < count; ++k) static_cast<double*>(data_)[k] = runtime::MissingValue();
    return;
  }
  const std::int64_t category = GetTypeTable().Category(element_type_);
  const bool named = CarriesObjectName(element_type_);
  for (std::int64_t k = 0; k < count; ++k) {
    void* element = bytes + k * element_size_;
    ConstructValue(element, element_type_, MemoryKind());
    if (named) NameElement(element, k);
    if (local_ && category == kCatSeries) static_cast<SERIES*>(element)->SetLocal(true);
    if (local_ && IsArrayCategory(category)) static_cast<MATRIX*>(element)->SetLocal(true);
    // Registration comes last, when the element is constructed, named and marked local.
    RegisterValue(element_type_, element);
  }
}

// "%s(%d)" for vectors, "%s(%d,%d)" with row and column otherwise, cut to 16 characters.
void MATRIX::NameElement(void* element, std::int64_t k) const {
  char name[64];
  if (shape_ == kShapeVector) {
    runtime::FormatString(name, sizeof name, "%s(%d)", Name(), static_cast<int>(k + 1));
  } else if (shape_ == kShapeRectangular) {
    // Column order: with 3 rows, k = 4 is row 2, column 2.
    runtime::FormatString(name, sizeof name, "%s(%d,%d)", Name(), static_cast<int>(k % rows_ + 1),
                          static_cast<int>(k / rows_ + 1));
  } else {
    // Finds the 0-based row f of packed element k. For k = 4, sqrt(37) is about 6.08, so f = 2 and
    // the name says (3,2). At the start of a row 8k + 1 is a perfect square; using 8k + 5 keeps
    // the quotient clear of whole numbers, so rounding cannot pick the wrong row.
    const auto f = static_cast<std::int64_t>((std::sqrt(8.0 * static_cast<double>(k) + 5.0) - 1.0) / 2.0);
    runtime::FormatString(name, sizeof name, "%s(%d,%d)", Name(), static_cast<int>(f + 1),
                          static_cast<int>(k - f * (f + 1) / 2 + 1));
  }
  static_cast<LanguageObject*>(element)->SetName(name);
}

void* MATRIX::Data(MATRIX* array, std::int64_t rows, std::int64_t cols) {
  void* data = RequireData(array, rows, cols);
  const std::int64_t r = array->rows_, c = array->cols_;
  // cols = 0 asks for a vector of rows elements in either direction, so 5 x 1 and 1 x 5 both
  // satisfy (5, 0).
  const bool fits = cols == 0 ? ((r == rows && c == 1) || (r == 1 && c == rows))
                              : (r == rows && (c == cols || (c == 0 && cols == 1)));
  if (!fits) WrongDimensions(rows, cols, r, c);
  return data;
}

void* MATRIX::DataForShape(MATRIX* array, std::int64_t rows, std::int64_t cols) {
  void* data = RequireData(array, rows, cols);
  std::int64_t r = array->rows_, c = array->cols_;
  // Only the local r and c are adjusted for the comparison; the array keeps its dimensions.
  if (array->shape_ == kShapeVector && r == 1) {
    r = c;
    c = 1;
  }
  // Square by definition, so the row count stands for both dimensions.
  if (array->shape_ == kShapeSymmetric || array->shape_ == kShapePacked) c = r;
  if (cols == 0 && r == 1 && c > 1) {
    r = c;
    c = 1;
  }
  const bool fits = cols == 0 ? (r == rows && c == 1) : (r == rows && c == cols);
  if (!fits) WrongDimensions(rows, cols, r, c);
  return data;
}

void* MATRIX::DataAtLeast(MATRIX* array, std::int64_t n) {
  void* data = RequireData(array, n, 1);
  // Only the element count matters: a 2 x 6 array satisfies n = 10.
  if (array->element_count_ < n) WrongDimensions(n, 1, array->rows_, array->cols_);
  return data;
}

MATRIX* MATRIX::Clone(bool header_only) const {
  MATRIX* copy = Create(0);
  copy->SetName(Name());
  // A header-only clone shares the original's elements, so it is valid only as long as that
  // storage.
  copy->data_ = data_;
  copy->owned_ = nullptr;  // a temporary clone never releases storage
  copy->element_type_ = element_type_;
  copy->shape_ = shape_;
  copy->element_reference_type_ = element_reference_type_;
  copy->element_size_ = element_size_;
  copy->element_count_ = element_count_;
  copy->rows_ = rows_;
  copy->cols_ = cols_;
  copy->transposed_ = transposed_;
  copy->outside_ = outside_;
  copy->local_ = local_;
  if (!header_only && data_ != nullptr) {
    const auto bytes = static_cast<std::size_t>(DataBytes());
    copy->data_ = copy->owned_ = copy->Allocate(bytes);
    if (copy->data_ == nullptr) ReportOutOfMemory(bytes);
    // Elements are copied as raw bytes: series or arrays among them still point at the original's
    // data.
    std::memcpy(copy->data_, data_, bytes);
    copy->outside_ = false;
  }
  return copy;
}

bool MATRIX::IsComplete() const {
  const auto* values = static_cast<const double*>(data_);
  // Data is scanned as 8-byte reals, so both parts of a COMPLEX are tested. An array without
  // elements counts as complete.
  const std::int64_t n = DataBytes() / 8;
  for (std::int64_t k = 0; k < n; ++k)
    if (!runtime::IsValidValue(values[k])) return false;
  return true;
}

void* MATRIX::VectorElementAddress(const MATRIX* array, std::int64_t i) {
  CheckArray(array, i, 1);
  // Out-of-range indexes and arrays without data give null, not an error; a null array is error
  // 615.
  if (i < 1 || i > array->rows_ || array->data_ == nullptr) return nullptr;
  return static_cast<unsigned char*>(array->data_) + (i - 1) * array->element_size_;
}

void* MATRIX::RectElementAddress(const MATRIX* array, std::int64_t i, std::int64_t j) {
  CheckArray(array, i, j);
  // rows_ and cols_ describe the stored layout, so a transposed array only swaps the indexes:
  // (1,3) of a stored 3 x 2 array reads stored (3,1), offset 2.
  if (array->transposed_) std::swap(i, j);
  if (i < 1 || j < 1 || i > array->rows_ || j > array->cols_ || array->data_ == nullptr) return nullptr;
  return static_cast<unsigned char*>(array->data_) + ((j - 1) * array->rows_ + (i - 1)) * array->element_size_;
}

void* MATRIX::SymmetricElementAddress(const MATRIX* array, std::int64_t i, std::int64_t j) {
  CheckArray(array, i, j);
  if (i < 1 || j < 1 || i > array->rows_ || j > array->cols_ || array->data_ == nullptr) return nullptr;
  // The larger index becomes the row, so (2,3) and (3,2) both reach offset 3 * 2 / 2 + 2 - 1 = 4.
  const std::int64_t r = i > j ? i : j, c = i > j ? j : i;
  return static_cast<unsigned char*>(array->data_) + (r * (r - 1) / 2 + c - 1) * array->element_size_;
}

std::int64_t MATRIX::ElementReferenceType() {
  // Looked up once and cached; 0 means not yet known, and SetType resets it.
  if (element_reference_type_ == 0) element_reference_type_ = GetTypeTable().Intern(kCatDescriptor, 2, element_type_);
  return element_reference_type_;
}

MATRIX* MakeScalarMatrix(double x) {
  MATRIX* m = MATRIX::Create(0);
  // Must precede Attach, which checks shape and element size and whose data pointer SetType would
  // clear.
  m->SetType(kShapeRectangular, kTypeReal);
  m->SetName("Scalar");
  auto* cell = static_cast<double*>(m->Allocate(sizeof(double)));
  if (cell == nullptr) ReportOutOfMemory(sizeof(double));
  *cell = x;
  MATRIX::Attach(m, 1, 1, cell);
  return m;
}

}  // namespace quob::language
