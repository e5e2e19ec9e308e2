// The derivative expression machine: evaluates compiled expressions like the
// expression machine while carrying beside each stack value its gradient with
// respect to a set of parameters (forward-mode automatic differentiation).
#pragma once
#include <cstdint>

namespace quob::interp {

inline constexpr int kGradientRowCount = 200;  //!< rows of gradient storage, one per stack depth
inline constexpr int kDerivativeOpcodeError = 910;  //!< an opcode outside the machine's subset

//! The gradient rows of the running evaluation (interpreter thread only).
struct DerivativeRows {
  double* storage = nullptr;      //!< kGradientRowCount rows of `length` doubles, the caller's
  std::int64_t length = 0;        //!< doubles per row: the number of parameters
  int row_index = -1;             //!< row of the current slot; -1 before the first push
  double* current_row = nullptr;  //!< the current slot's row
};

//! The process-wide gradient-row state.
DerivativeRows& GetDerivativeRows();
//! Installs caller storage of kGradientRowCount * n doubles: row length n, row index -1.
void SetDerivativeRows(double* storage, std::int64_t n);

//! Evaluates code with gradients with respect to the n parameters whose storage addresses
//! are given; writes the result type id to *result_type (returned). The value is left in the
//! result slot, its gradient in row 0 of the storage; the row index is -1 afterwards.
std::int64_t* EvalExprDerivs(std::int64_t* result_type, std::int64_t* code, const void* const* parameters,
                             std::int64_t n);

}  // namespace quob::interp
