// The short instructions the interpreter carries out itself: named types, option
// defaults, halting and returning, the seed, unit housekeeping, output capture, and the
// instructions whose work belongs to the application (outside commands, web requests,
// the data file being edited, automatic graph saving).
#pragma once
#include <cstdio>

namespace quob::interp {

//! The work of the instructions that reach the application, filled in at start-up. Left
//! empty, HTTP makes its request itself, QUIT and DELETE find no data file being edited
//! (error 1829), and OS, DEDIT and GSAVE are not available (error 308).
struct DispatcherInstructionHooks {
  void (*outside_command)() = nullptr;  //!< OS
  void (*web_request)() = nullptr;      //!< HTTP
  void (*edit_data_file)() = nullptr;   //!< DEDIT
  void (*quit_data_file)() = nullptr;   //!< QUIT
  void (*delete_series)() = nullptr;    //!< DELETE
  void (*graph_saving)() = nullptr;     //!< GSAVE
};

//! The one set of hooks.
DispatcherInstructionHooks& GetDispatcherInstructionHooks();

//! The capture file of CAPTURE and its flag (process-wide).
struct CaptureState {
  std::FILE* file = nullptr;  //!< open capture file, null when none
  bool capturing = false;     //!< the capture flag
};

//! The capture state.
CaptureState& GetCaptureState();
//! Closes the capture file and clears the flag (tests, end of a run).
void ResetCaptureState();

void InstrNEW();  //!< NEW name type: declares a named type
void InstrDEF();  //!< DEFAULT instruction(options): new option defaults
void InstrHAL();  //!< HALT [label]: prints the completion line and ends the program
void InstrRET();  //!< RETURN [text] at top level: pops the current source
void InstrSEE();  //!< SEED [n]: seeds the random generator (0 or none: the clock)
void InstrCLO();  //!< CLOSE unit
void InstrCHA();  //!< CHANGE new old: makes a unit an alias of another
void InstrCAP();  //!< CAPTURE [file] (OFF)
void InstrOS();   //!< OS command: through its hook
void InstrHTT();  //!< HTTP(URL=, HEA=, DAT=): a GET, or a POST of DAT; the reply is dropped
void InstrDED();  //!< DEDIT: through its hook
void InstrQUI();  //!< QUIT: ends editing the data file (through its hook)
void InstrDEL();  //!< DELETE series: from the data file being edited (through its hook)
void InstrGSA();  //!< GSAVE: through its hook

}  // namespace quob::interp
