// The frame built-in bodies stand in: operand views of arrays, result arrays
// (reusing the assignment target or a temporary operand), size checks and the
// names built-ins report themselves by, array stores with shape conversion,
// subscript errors and calls of user FUNCTIONs.
#pragma once
#include <cstdint>

#include "interpreter/machine/eval_stack.h"

namespace quob::language {
class MATRIX;
}

namespace quob::interp {

//! The operator key of the store into an array variable.
inline constexpr int kKeyArrayStore = 522;

//! How a body sees an array operand; also the request for a result array.
struct OperandView {
  language::MATRIX* object = nullptr;
  void* data = nullptr;            //!< null when never dimensioned
  std::int64_t shape = 0;          //!< 1 VECTOR, 2 RECTANGULAR, 3 SYMMETRIC, 4 PACKED (request: 0 any, < 0 the target as it is)
  std::int64_t element_type = 0;   //!< type id of the elements
  std::int64_t rows = 0;           //!< rows of the value as the language sees it
  std::int64_t cols = 0;           //!< columns of the value
  std::int16_t transposed = 0;     //!< the object's transposed flag (request: store the result transposed)
  std::int32_t memory_kind = 0;    //!< temporary level >= 0, -1 permanent, -2 locked
  std::int16_t no_share = 0;       //!< operand: its storage must not become the result's (request: no target reuse)
};

//! Fills a view of an array; true when it has storage. Error 615 for no live array.
bool MatrixOperandView(OperandView* view, language::MATRIX* array);
//! Address of logical element (i, j), 0-based, of a view (a shared 0.0 above a PACKED diagonal).
void* OperandElement(const OperandView& view, std::int64_t i, std::int64_t j);
//! REAL element (i, j) of a view.
inline double OperandReal(const OperandView& view, std::int64_t i, std::int64_t j) {
  return *static_cast<const double*>(OperandElement(view, i, j));
}
//! True when the next code word is the store into an array variable.
bool NextWordIsArrayStore();
//! Completes the request (object, data, shape, memory kind) from the target, an operand or a new array.
void NewResultMatrix(OperandView* request, OperandView* a, OperandView* b);
//! Modes: 0 same size, 1 same size or transposed vectors, 2 product, 3 same rows, 4 same columns; error 602.
void CheckConformable(OperandView* a, OperandView* b, int mode, int key);
//! The name of a key in messages, "Left out of table" when absent.
const char* OperatorDisplayName(std::int64_t key);
//! The same table under the name built-in bodies use.
inline const char* BuiltinMessageName(std::int64_t key) { return OperatorDisplayName(key); }
//! Error 603: the operand's rows and columns, the key's name and the form required.
[[noreturn]] void ReportOperandForm(const OperandView& view, int key, const char* form);
//! Error 617: a row (or column) index outside an array of series.
[[noreturn]] void ReportSeriesIndex(bool row, std::int64_t index, int key);
//! Dimensions the target like the value and copies it, converting between shapes (error 606).
void AssignArrayFromView(language::MATRIX* target, OperandView value);
//! Opcode 599, 600 or 601: replaces the array on top by a SYMMETRIC, RECTANGULAR or VECTOR copy.
void ConvertArrayShape(int opcode);
//! A transposed RECTANGULAR view gets plain column-major data in temporary memory.
void MaterialiseTransposedView(OperandView* view);
//! Error 613 for the element reference on top that found no element.
[[noreturn]] void SubscriptRangeError();
//! Type id of (shape, element type), entered into the type table when new.
std::int64_t ArrayTypeId(std::int64_t shape, std::int64_t element_type);

//! A compiled user FUNCTION as calls see it. Local-table entries are three words:
//! declared type id, storage (or object) address, type id bound now.
struct UserFunctionCode {
  std::int64_t* locals = nullptr;              //!< the local table
  std::int64_t return_entry = 0;               //!< word index of the return variable's entry
  std::int64_t formal_count = 0;
  const std::int64_t* formal_entries = nullptr;  //!< word index of each formal's entry
  void* section = nullptr;                     //!< the compiled section the runner executes
  int active = 0;                              //!< calls running now (above 1: recursion)
};
//! The user function object: its first field is its code.
struct UserFunction {
  UserFunctionCode* code = nullptr;
};
//! Readies the locals, runs the function's compiled section through the source stack until it returns.
using CompiledFunctionRunner = void (*)(UserFunctionCode* code);
//! Installs the runner (the compiled-code runner at start-up; tests their own); returns the previous one.
CompiledFunctionRunner SetCompiledFunctionRunner(CompiledFunctionRunner runner);
//! Native call of a user FUNCTION with n >= 1 values; the value is left just above the top.
bool CallUserFunction(UserFunctionCode* code, int n, const EvalSlot* values);
//! Opcode 24: the argument count is the next code word; error 1025 for an undefined function.
void EvalUserFunctionCall();

}  // namespace quob::interp
