// Helpers shared by the date, polynomial, draw, density, state-space and
// series/unit built-in bodies: array operands as plain copies, new result
// arrays and the size and form errors they report.
#pragma once
#include <cstdint>

#include "interpreter/machine/builtin_frame.h"
#include "interpreter/machine/eval_stack.h"
#include "runtime/errors/error_report.h"

namespace quob::language {
class MATRIX;
}

namespace quob::interp::xb {

//! Reports a numbered error and unwinds even when the report was only flagged.
template <typename... A>
[[noreturn]] void Fail(int number, A... args) {
  runtime::ReportError(number, args...);
  throw 0;
}

//! The name a built-in reports itself by: its table name, else the operator's message name.
const char* NameOfKey(int key);
//! The view of an array operand; error 615 when the slot holds no array.
OperandView ArrayArgument(const EvalSlot& slot);
//! Logical elements of a view as a plain column-major rows x cols copy in temporary memory.
double* PlainCopy(const OperandView& v);
//! The lower triangle of a square view, packed row by row, copied into temporary memory.
double* PackedCopy(const OperandView& v);
//! Elements of a view in storage-independent order (rows x cols, column-major) — a vector's values.
inline double* VectorCopy(const OperandView& v) { return PlainCopy(v); }
//! Element count of a vector view (rows x cols).
inline std::int64_t VectorLength(const OperandView& v) { return v.rows * v.cols; }
//! A new temporary REAL array of the shape, rows x cols (cols ignored for VECTOR and SYMMETRIC).
language::MATRIX* NewRealArray(std::int64_t shape, std::int64_t rows, std::int64_t cols, double** data);
//! Leaves an array in the slot with the type id of its shape and element type.
void SetArraySlot(EvalSlot* slot, language::MATRIX* array);
//! Error 602: the two operands' sizes and the key's name.
[[noreturn]] void ReportSizes(std::int64_t ar, std::int64_t ac, std::int64_t br, std::int64_t bc, int key);
//! Error 603: the operand's size, the key's name and the form it needs.
[[noreturn]] void ReportForm(const OperandView& v, int key, const char* form);
//! Error 603 with "NxN" unless the view is square.
void RequireSquare(const OperandView& v, int key);
//! Error 608: an argument out of its range, with the key's name.
[[noreturn]] void ReportBadArgument(int key);
//! True when any of n values is missing.
bool AnyMissing(const double* x, std::int64_t n);

}  // namespace quob::interp::xb
