// Helpers shared by the expression machine's source files (not for bodies).
#pragma once
#include <cstdint>

#include "interpreter/machine/eval_stack.h"

namespace quob::interp {

//! Opcodes 467 to 619 that the machine carries out itself; the others go to their bodies.
//! Opcode 616 on an undefined series sets early_end with result type 0.
void ExecuteHighOpcode(std::int32_t op, bool& early_end, std::int64_t& early_type);
//! Opcode 10: push an object with the type id it records for itself.
void PushObject(void* object);
//! Opcode 11: store the top into element (i, j), 0-based, of the array in the slot below; pop.
void StoreArrayElement(std::int64_t i, std::int64_t j);
//! Opcode 30: the name of the object on top as a LABEL (empty for non-objects).
void ObjectLabel(EvalSlot* slot);
//! Opcode 32: the global symbol kind of the upper-cased STRING on top, or 0.
void CheckName(EvalSlot* slot);
//! End of an evaluation: a transposed RECTANGULAR[REAL] result becomes a plain temporary array.
void MaterialiseTransposedResult(std::int64_t result_type);
//! Conversions 587 to 607 of the top in place.
void ConvertTop(std::int32_t op);
//! Opcodes 7 and 8: the running procedure's local data; error 4203 when no procedure runs
//! (a formula made inside a procedure, evaluated after it returned).
std::int64_t* RunningLocalFrame();

}  // namespace quob::interp
