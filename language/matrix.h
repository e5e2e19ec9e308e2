// MATRIX: every array value (VECTOR, RECTANGULAR, SYMMETRIC, PACKED) of any
// element type, stored column-major; symmetric shapes keep the lower
// triangle packed row by row. Indexes are 1-based.
#pragma once
#include <cstdint>

#include "language/object_base.h"

namespace quob::language {

//! Array shapes (the container category of the type).
enum MatrixShape : std::int64_t { kShapeVector = 1, kShapeRectangular = 2, kShapeSymmetric = 3, kShapePacked = 4 };

//! Elements of an array of the shape: VECTOR max(r, c) (0 when either is 0),
//! RECTANGULAR r x c, SYMMETRIC and PACKED r(r + 1)/2.
std::int64_t ElementCountOf(std::int64_t rows, std::int64_t cols, std::int64_t shape);

//! Abstract: made as MATRIX_PERM or MATRIX_TEMP (Create, or in place by the variable factory).
class MATRIX : public LanguageObject {
 public:
  MATRIX() = default;
  ~MATRIX() override;

  //! New empty array: owner -1 permanent, otherwise temporary at the current level.
  static MATRIX* Create(int owner);
  //! New temporary 0 x 0 array of the type's shape and element type.
  static MATRIX* CreateOfType(std::int64_t type_id);

  //! Shape and element type set, no data, 0 x 0, flags cleared.
  void SetType(std::int64_t shape, std::int64_t element_type);

  //! Dimensions the array (errors 615); returns the data.
  static void* Dimension(MATRIX* array, std::int64_t rows, std::int64_t cols);
  //! Uses the caller's data without copying (errors 615).
  static void Attach(MATRIX* array, std::int64_t rows, std::int64_t cols, void* data);
  //! Releases owned storage of a permanent array, emptying its elements first.
  void FreeData();
  //! Drops data that lie in another object's storage (that storage is going): the array
  //! keeps its type and has no elements.
  void Detach();
  //! Fills count new elements: REAL missing, other types constructed and registered.
  void FillDefaults(std::int64_t count);

  //! Data of a rows x cols array (cols 0: a vector of rows elements); errors 615, 601, 605.
  static void* Data(MATRIX* array, std::int64_t rows, std::int64_t cols);
  //! Data compared against the shape's logical size; errors 615, 601, 605.
  static void* DataForShape(MATRIX* array, std::int64_t rows, std::int64_t cols);
  //! Data holding at least n elements; errors 615, 601, 605.
  static void* DataAtLeast(MATRIX* array, std::int64_t n);
  void* RawData() const { return data_; }  //!< data without checks

  std::int64_t ElementCount() const { return element_count_; }
  std::int64_t DataBytes() const { return element_count_ * static_cast<std::int64_t>(element_size_); }
  //! New temporary array with this header; its own copy of the data unless header_only.
  MATRIX* Clone(bool header_only) const;
  //! True when no element (read as 8-byte values) is missing.
  bool IsComplete() const;

  //! Element addresses (null outside the dimensions).
  static void* VectorElementAddress(const MATRIX* array, std::int64_t i);
  static void* RectElementAddress(const MATRIX* array, std::int64_t i, std::int64_t j);
  static void* SymmetricElementAddress(const MATRIX* array, std::int64_t i, std::int64_t j);

  //! The descriptor {16, 2, element type} that references to elements carry (interned once).
  std::int64_t ElementReferenceType();

  std::int64_t Rows() const { return rows_; }
  std::int64_t Cols() const { return cols_; }
  std::int64_t Shape() const { return shape_; }
  std::int64_t ElementType() const { return element_type_; }
  std::int64_t ElementSize() const { return static_cast<std::int64_t>(element_size_); }
  bool HasOwnedStorage() const { return owned_ != nullptr; }
  bool Transposed() const { return transposed_; }
  void SetTransposed(bool on) { transposed_ = on; }  //!< the lazily transposed view
  bool HoldsOutsideData() const { return outside_; }
  void SetOutsideData(bool on) { outside_ = on; }
  bool IsLocal() const { return local_; }
  void SetLocal(bool on) { local_ = on; }

 private:
  void EmptyElements();
  void NameElement(void* element, std::int64_t k) const;

  void* data_ = nullptr;
  void* owned_ = nullptr;
  std::int64_t element_type_ = 2;
  std::int64_t shape_ = kShapeRectangular;
  std::int64_t element_reference_type_ = 0;
  std::size_t element_size_ = 8;
  std::int64_t element_count_ = 0;
  std::int64_t rows_ = 0;
  std::int64_t cols_ = 0;
  bool transposed_ = false;
  bool outside_ = false;
  bool local_ = false;
};

//! The policy variants.
using MATRIX_PERM = PolicyVariant<MATRIX, runtime::EPermObject>;
using MATRIX_TEMP = PolicyVariant<MATRIX, runtime::ETempObject>;

//! Temporary 1 x 1 RECTANGULAR[REAL] named "Scalar" holding x in a fresh cell.
MATRIX* MakeScalarMatrix(double x);

}  // namespace quob::language
