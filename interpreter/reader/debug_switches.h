// The interpreter's developer switches: the compile listing, the execution trace and the
// values the debugging instruction stores for other developer listings.
#pragma once
#include <chrono>
#include <cstdint>

namespace quob::interp {

//! The developer switches (set by the debugging instruction, read by the compiler and runner).
struct DebugSwitches {
  bool compile_listing = false;   //!< the words of each compiled statement are printed
  bool execution_trace = false;   //!< each record run prints its position and the seconds since the start
  std::chrono::steady_clock::time_point trace_start{};  //!< when the execution trace was switched on
  bool activity_trace = false;    //!< per-entry traces of some estimators
  std::int64_t i1 = 0;            //!< a developer value
};

//! The one set of switches.
DebugSwitches& GetDebugSwitches();
//! Switches the execution trace on (recording the start) or off.
void SetExecutionTrace(bool on);
//! Every switch off (tests).
void ResetDebugSwitches();

//! The DEBUG instruction: sets the switches whose options are given, the memory trace
//! (MEM) and the usage check (SYM); TAB lists the global symbols.
void InstrDEB();
//! Installs InstrDEB on the dispatcher.
void InstallDebugInstruction();

}  // namespace quob::interp
