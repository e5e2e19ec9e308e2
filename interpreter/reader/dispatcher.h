// The instruction dispatcher: runs the handler of the current instruction once its options
// and parameters are in the blocks.
#pragma once
#include <cstdint>

namespace quob::interp {

//! A handler: reads the option and parameter blocks, takes no arguments.
using InstructionHandler = void (*)();

//! Yields once, then runs the current instruction's handler. Instructions whose handlers
//! are not installed, and block keywords outside the block compiler, are error 308.
void DispatchInstruction();

//! Times the dispatcher has run the handler of an instruction number in this process.
std::int64_t InstructionExecutions(int number);

//! Installs the handler of an instruction number (23 to 234); the subsystems above the
//! interpreter install theirs at start-up. Null removes it.
void RegisterInstructionHandler(int number, InstructionHandler handler);

//! The installed handler of an instruction number, or null.
InstructionHandler FindInstructionHandler(int number);

//! Removes every installed handler and installs the interpreter's own again (tests).
void ResetInstructionHandlers();

}  // namespace quob::interp
