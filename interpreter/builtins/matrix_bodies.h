// The array built-in bodies: their installers and the helpers they share for
// reading operands, asking for results and reporting size errors.
#pragma once
#include <cstdint>

#include "interpreter/machine/builtin_frame.h"
#include "interpreter/machine/eval_stack.h"

namespace quob::interp {

//! Construction, extraction, placement, block and sequence built-ins.
void InstallMatrixConstructionBodies();
//! Array operators and element-wise functions.
void InstallMatrixOperatorBodies();
//! Determinants, inverses, factors, generalised inverses, quadratic forms and fills.
void InstallMatrixAlgebraBodies();
//! Inner products, moments, sorting, order statistics and the scalar helpers beside them.
void InstallMatrixStatisticsBodies();
//! Ordered and structural factors, QR, eigen and the complex-matrix built-ins.
void InstallMatrixDecompositionBodies();
//! Transpose, sweeps, solve, covariance conversions and the other transformations.
void InstallMatrixTransformationBodies();
//! Kronecker products and the vectorisation matrices.
void InstallMatrixKroneckerBodies();
//! Reductions, scattered element access and arithmetic sequences.
void InstallMatrixReductionBodies();
//! All eight families above.
void InstallMatrixBodies();

namespace mx {

//! Makes the first of k arguments the current slot and returns it.
EvalSlot* Arguments(int k);
//! The view of an array argument; error 615 when the slot holds no array.
OperandView ViewOf(const EvalSlot& slot);
//! Stored elements of a view by its shape (VECTOR max(r, c), RECTANGULAR r*c, SYMMETRIC n(n+1)/2).
std::int64_t StoredCount(const OperandView& v);
//! True when the view's storage is a temporary of the current evaluation.
bool IsTemporary(const OperandView& v);
//! A REAL result of rows x cols in the shape (0: open); operands a and b may be null.
OperandView NewRealResult(std::int64_t rows, std::int64_t cols, std::int64_t shape, OperandView* a = nullptr,
                          OperandView* b = nullptr, bool no_target = false);
//! Completes a prepared request (shape, size, transposition, no-target flag) as a REAL result.
OperandView NewResultFor(OperandView request, OperandView* a, OperandView* b);
//! Data of a view as doubles.
inline double* Cells(const OperandView& v) { return static_cast<double*>(v.data); }
//! Writes logical element (i, j) of a result by its layout (a PACKED result drops j > i).
void PutReal(const OperandView& r, std::int64_t i, std::int64_t j, double x);
//! Zeroes the stored elements of a result.
void ZeroResult(const OperandView& r);
//! The value of a view as a plain column-major rows x cols copy in temporary memory.
double* PlainCopy(const OperandView& v);
//! The stored elements themselves when temporary, else a temporary copy of them.
double* WorkingStorage(const OperandView& v);
//! A new temporary array of the type id dimensioned rows x cols (cols 1 for a vector).
language::MATRIX* NewArrayOfType(std::int64_t type_id, std::int64_t rows, std::int64_t cols);
//! Leaves an array in the current slot.
void SetArrayResult(language::MATRIX* array, std::int64_t type_id);
//! Leaves a REAL in the current slot.
void SetRealResult(double x);
//! Leaves an INTEGER in the current slot.
void SetIntegerResult(std::int64_t n);
//! Element k of an array of objects (MATRIX or SERIES stored inline).
void* ObjectElement(language::MATRIX* array, std::int64_t k);
//! Error 602 with both operands' sizes and the key's name.
[[noreturn]] void ReportSizes(std::int64_t ar, std::int64_t ac, std::int64_t br, std::int64_t bc, int key);
//! Error 617: the named index (Row, Column, Subscript ...) is out of range for the key.
[[noreturn]] void ReportRange(const char* what, std::int64_t index, int key);
//! Error 603 unless the view is square ("NxN").
void RequireSquare(const OperandView& v, int key);
//! Error 603 unless the view is a vector ("Nx1 or 1xN").
void RequireVector(const OperandView& v, int key);
//! Error 607 unless the view is SYMMETRIC (or 1 x 1 when allowed).
void RequireSymmetric(const OperandView& v, int key, bool one_by_one_ok);
//! Error 608 with a name.
[[noreturn]] void ReportBadArgument(const char* name);
//! The key of the next code word when it is the given opcode; takes it over when so.
bool TakeNextWord(std::int32_t opcode);

}  // namespace mx
}  // namespace quob::interp
