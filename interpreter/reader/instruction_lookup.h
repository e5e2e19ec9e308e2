// Instruction lookup: turns the statement's first word into an instruction number.
#pragma once
#include "interpreter/reader/instruction_table.h"
#include "runtime/text/text_source.h"

namespace quob::interp {

//! Interpreter mode while a block is being compiled.
inline constexpr int kModeCompiling = 2;

//! The instruction made current by the last lookup.
struct CurrentInstructionState {
  int number = 0;   //!< from 1; 0 after a failed lookup
  int index = -1;   //!< number - 1; -1 after a failed lookup
  char key[8] = {};  //!< key after alias replacement, terminated
};

//! The current instruction (one per interpreter).
CurrentInstructionState& CurrentInstruction();

//! Forgets the current instruction (interpreter reset, tests).
void ResetCurrentInstruction();

//! First row (1-based) whose key equals the key's first three bytes; 0 when none.
int FindInstructionNumber(const char* key);

//! Reads the instruction word from the source, applies the alias table, makes the
//! instruction current and returns its row. Errors 302 (no word) and 301 (unknown key);
//! RET and END go through CheckBlockEnd with the interpreter mode.
InstructionRow LookupInstruction(runtime::TextSource& source, int interpreter_mode);

//! Second look after RET (row 72 outside a block) and END (END(SYSTEM) row 173,
//! END(RESET) row 41; errors 121, 203, 206).
void CheckBlockEnd(runtime::TextSource& source, int interpreter_mode);

//! True for the interpreter's own instructions that read the rest of their statement
//! themselves (NEW, COMPUTE, DISPLAY, EWI, LIST, DEFAULT): their parameters are not read for them.
bool ReadsOwnText(int number);

}  // namespace quob::interp
