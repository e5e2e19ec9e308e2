// Helpers shared by the array built-in bodies: operand views, result requests,
// layout-aware writes, working copies and the size and form errors.
#include <cstring>

#include "interpreter/machine/expression_machine.h"
#include "interpreter/builtins/matrix_bodies.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"

namespace quob::interp {

// Single entry point for the array built-ins: a family's keys have bodies only after its installer
// has run, so a new family needs its call here.
void InstallMatrixBodies() {
  InstallMatrixConstructionBodies();
  InstallMatrixOperatorBodies();
  InstallMatrixAlgebraBodies();
  InstallMatrixStatisticsBodies();
  InstallMatrixDecompositionBodies();
  InstallMatrixTransformationBodies();
  InstallMatrixKroneckerBodies();
  InstallMatrixReductionBodies();
}

namespace mx {

using language::MATRIX;

// Popping k - 1 slots makes the first argument's slot the current one, where the result is later
// written. The popped arguments stay readable as s[1] to s[k - 1], so bodies fetch them before
// evaluating anything else.
EvalSlot* Arguments(int k) { return k > 1 ? EvalStackPopN(k - 1) : CurrentSlot(); }

// The slot must hold an array, as its address is cast without a check; scalar arguments are read
// from the slot's real or integer field instead.
OperandView ViewOf(const EvalSlot& slot) {
  OperandView v;
  MatrixOperandView(&v, static_cast<MATRIX*>(slot.address));
  return v;
}

// Counts cells in storage, which for packed shapes is fewer than rows times columns. An array
// without data counts as 0, so loops and copies based on it do nothing.
std::int64_t StoredCount(const OperandView& v) {
  if (v.data == nullptr) return 0;
  return language::ElementCountOf(v.rows, v.cols, v.shape);
}

// A temporary belongs to the expression being evaluated, so its cells or flags may be changed in
// place; a variable's array must be copied first.
bool IsTemporary(const OperandView& v) { return v.memory_kind >= runtime::CurrentTempLevel(); }

// The result may take over the storage of a or b unless their no_share is set. Callers therefore
// finish reading an operand first, or overwrite cells strictly in step with reading them.
OperandView NewRealResult(std::int64_t rows, std::int64_t cols, std::int64_t shape, OperandView* a, OperandView* b,
                          bool no_target) {
  OperandView r;
  r.rows = rows;
  r.cols = cols;
  r.shape = shape;
  r.element_type = language::kTypeReal;
  r.no_share = no_target ? 1 : 0;
  NewResultMatrix(&r, a, b);
  // The array's own header decides the layout (a target may have been taken).
  MatrixOperandView(&r, r.object);
  return r;
}

// Takes the wanted layout, including the transposed flag, by value; object and data are cleared so
// that no old storage is carried into the request.
OperandView NewResultFor(OperandView r, OperandView* a, OperandView* b) {
  r.element_type = language::kTypeReal;
  r.object = nullptr;
  r.data = nullptr;
  NewResultMatrix(&r, a, b);
  MatrixOperandView(&r, r.object);
  return r;
}

void PutReal(const OperandView& r, std::int64_t i, std::int64_t j, double x) {
  // Packed storage has no cell above the diagonal, so such writes are dropped and callers can loop
  // over the full square.
  if (r.shape == language::kShapePacked && j > i) return;
  *static_cast<double*>(OperandElement(r, i, j)) = x;
}

void ZeroResult(const OperandView& r) {
  const std::int64_t n = StoredCount(r);
  if (n > 0) std::memset(r.data, 0, static_cast<std::size_t>(n) * sizeof(double));
}

// Expands any layout to full column-major form: in a 2x3 array, element (1,2) counted from 0 lands
// at 1 + 2 * 2 = 5.
double* PlainCopy(const OperandView& v) {
  auto* out = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(v.rows * v.cols + 1)));
  for (std::int64_t j = 0; j < v.cols; ++j)
    for (std::int64_t i = 0; i < v.rows; ++i) out[i + j * v.rows] = OperandReal(v, i, j);
  return out;
}

// The storage layout is kept, unlike in PlainCopy. For a temporary the operand's own cells are
// returned, so writing to them destroys the operand.
double* WorkingStorage(const OperandView& v) {
  if (IsTemporary(v)) return Cells(v);
  const std::int64_t n = StoredCount(v);
  auto* out = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n + 1)));
  if (n > 0) std::memcpy(out, v.data, static_cast<std::size_t>(n) * sizeof(double));
  return out;
}

MATRIX* NewArrayOfType(std::int64_t type_id, std::int64_t rows, std::int64_t cols) {
  MATRIX* m = MATRIX::CreateOfType(type_id);
  MATRIX::Dimension(m, rows, cols);
  return m;
}

// Bodies that build their array with NewArrayOfType finish with this call; type_id should be the
// type the array was created with.
void SetArrayResult(MATRIX* array, std::int64_t type_id) {
  EvalSlot* s = CurrentSlot();
  s->address = array;
  s->type = type_id;
}

// Overwrites the slot that held the first argument, so operands must be fully read by then.
void SetRealResult(double x) {
  EvalSlot* s = CurrentSlot();
  s->type = language::kTypeReal;
  s->real = x;
}

void SetIntegerResult(std::int64_t n) {
  EvalSlot* s = CurrentSlot();
  s->type = language::kTypeInteger;
  s->integer = n;
}

void* ObjectElement(MATRIX* array, std::int64_t k) {
  return static_cast<char*>(array->RawData()) + k * array->ElementSize();
}

// Does not return: the throw ends the body after the report, so callers need no exit of their own.
void ReportSizes(std::int64_t ar, std::int64_t ac, std::int64_t br, std::int64_t bc, int key) {
  runtime::ReportError(602, static_cast<long>(ar), static_cast<long>(ac), static_cast<long>(br),
                       static_cast<long>(bc), OperatorDisplayName(key));
  throw 0;
}

void ReportRange(const char* what, std::int64_t index, int key) {
  runtime::ReportError(617, what, static_cast<long>(index), OperatorDisplayName(key));
  throw 0;
}

void RequireSquare(const OperandView& v, int key) {
  if (v.rows != v.cols) ReportOperandForm(v, key, "NxN");
}

// Rejects an array only if both dimensions exceed 1, so 1x1 and empty arrays pass.
void RequireVector(const OperandView& v, int key) {
  if (v.rows > 1 && v.cols > 1) ReportOperandForm(v, key, "Nx1 or 1xN");
}

void RequireSymmetric(const OperandView& v, int key, bool one_by_one_ok) {
  if (v.shape == language::kShapeSymmetric) return;
  // A 1x1 array equals its transpose whatever its storage shape, so callers may choose to admit
  // it.
  if (one_by_one_ok && v.rows == 1 && v.cols == 1) return;
  runtime::ReportError(607, OperatorDisplayName(key), "SYMMETRIC");
  throw 0;
}

void ReportBadArgument(const char* name) {
  runtime::ReportError(608, name);
  throw 0;
}

bool TakeNextWord(std::int32_t opcode) {
  // A reference to the machine's own counter, so advancing it consumes the word for the
  // interpreter too. On a mismatch, or without a running program, nothing moves.
  const std::int64_t*& pc = ProgramCounter();
  if (pc == nullptr || OpcodeOf(*pc) != opcode) return false;
  ++pc;
  return true;
}

}  // namespace mx
}  // namespace quob::interp
