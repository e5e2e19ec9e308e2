// The process-wide state of the interpreter: mode, run flags, the current option and
// parameter blocks, and the procedure-library switch.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "interpreter/reader/option_descriptors.h"

namespace quob::interp {

class ParameterBlock;

//! Interpreter modes.
inline constexpr int kModeTopLevel = 1;
inline constexpr int kModeRunning = 3;

//! What the run loop, the statement step and the sources share (interpreter thread only).
struct InterpreterState {
  int mode = kModeTopLevel;             //!< 1 top level, 2 compiling a block, 3 running compiled code
  std::atomic<bool> quit{false};        //!< the run loop returns when set (also set by the user interface)
  std::atomic<int> pause_count{0};      //!< above 0 while the program waits for a user window
  bool stop = false;                    //!< set by ResetExecution; the statement step reads it
  bool discard = false;                 //!< an error came while a block was being compiled
  bool end_of_input = false;            //!< the current source reported the end of its input
  bool procedure_library_pending = true;  //!< the next statement loads the procedure library
  bool echo = false;                    //!< the echo setting: program lines are copied to the output
  bool progress_suppressed = false;     //!< progress-box operations do nothing while set
  bool ended_on_error = false;          //!< the run loop caught an error during this run
  std::int64_t frequency_size = 0;      //!< the current frequency-domain size ("%FREQEND")
  OptionBlock* options = nullptr;       //!< the current option block
  ParameterBlock* parameters = nullptr; //!< the current parameter block
};

//! The one interpreter state.
InterpreterState& GetInterpreterState();

//! The option block and parameter block made at the last reset (the top level's).
OptionBlock& TopLevelOptionBlock();
ParameterBlock& TopLevelParameterBlock();

//! Makes fresh top-level blocks, makes them current and clears the run flags (reset).
void ResetInterpreterState();

//! The current option block's records.
inline OptionRecord* CurrentOptions() { return GetInterpreterState().options->records; }
//! The current parameter block.
inline ParameterBlock& CurrentParameters() { return *GetInterpreterState().parameters; }

}  // namespace quob::interp
