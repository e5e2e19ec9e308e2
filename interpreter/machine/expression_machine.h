// The expression machine: runs one compiled expression (ExprCode words) on
// the value stack, and converts values for storage.
#pragma once
#include <cstdint>

#include "interpreter/machine/eval_stack.h"

namespace quob::language {
class MATRIX;
}

namespace quob::interp {

//! Header words of a compiled expression.
inline constexpr int kCodeWordLength = 0;    //!< total words of the record
inline constexpr int kCodeWordEnd = 1;       //!< index of the closing END word
inline constexpr int kCodeWordMode = 2;      //!< evaluation mode (32-bit)
inline constexpr int kCodeWordTrace = 5;     //!< trace callback of mode 3
inline constexpr int kCodeWordFirst = 6;     //!< first code word

//! Evaluation modes (word 2).
inline constexpr std::int32_t kModeOrdinary = 0;
inline constexpr std::int32_t kModeOwnTempLevel = 2;
inline constexpr std::int32_t kModeTrace = 3;

//! The type id a reader of opcode 19's result sees (a formula argument over ANY).
inline constexpr std::int64_t kTypeCodeValue = 58;

//! Trace callback of mode 3: true skips the opcode.
using TraceCallback = bool (*)(std::int64_t opcode);

//! The opcode held in the low half of a code word.
inline std::int32_t OpcodeOf(std::int64_t word) { return static_cast<std::int32_t>(word); }

//! Elements of an array that opcode 13 made ready for a reader.
struct ArrayElementCursor {
  language::MATRIX* array = nullptr;
  const char* next = nullptr;     //!< the next element's storage
  std::int64_t left = 0;          //!< elements not yet taken
  std::int64_t element_size = 0;
  std::int64_t element_type = 0;
  std::int64_t wanted_type = 0;   //!< the type each element is converted to
  bool by_address = false;        //!< elements are objects or STRING: taken by address
};

//! Interpreter values the machine reads and writes (interpreter thread only).
struct MachineState {
  std::int64_t current_entry = 0;       //!< the entry bound to T
  const std::int64_t* pc = nullptr;      //!< the next code word of the running evaluation
  std::int64_t* local_frame = nullptr;   //!< words of the running procedure's locals
  bool panel_confined = false;           //!< series references confined to the current individual
  bool own_forms_only = false;           //!< the last evaluation ran none of the bodies (so allocated nothing)
  ArrayElementCursor cursor;             //!< what the last opcode 13 prepared
};

namespace detail {
inline MachineState machine_state;  // the single process-wide instance
}

//! The process-wide machine state.
inline MachineState& GetMachineState() { return detail::machine_state; }
//! The current entry number.
inline std::int64_t& CurrentEntry() { return detail::machine_state.current_entry; }
//! The running evaluation's program counter: bodies that take over the next word advance it.
inline const std::int64_t*& ProgramCounter() { return detail::machine_state.pc; }

//! Evaluates one compiled expression; writes the result type id to *result_type and
//! returns result_type. The value is left in the result slot; the top index is restored.
std::int64_t* EvalExpr(std::int64_t* result_type, std::int64_t* code);
//! Converts the slot's value for storage into a place of the target type; returns its new type id.
std::int64_t AssignValue(EvalSlot* slot, std::int64_t target_type);
//! Prepares the cursor over an array's elements (opcode 13); errors 615, 601.
void ArrayElementRef(language::MATRIX* array, std::int64_t operand);
//! Takes the next element of the cursor into the result slot, converted to the wanted type;
//! false when none is left.
bool TakeArrayElement(EvalSlot* into);

//! Empties the stack and clears the machine state (interpreter reset, tests).
void ResetExpressionMachine();

}  // namespace quob::interp
