// The interpreter's run loop: one step at a time by mode, and the one place where errors
// end and the interpreter is brought back to a clean top level.
#pragma once

namespace quob::runtime {
class TextSource;
}

namespace quob::interp {

//! Runs statements until the quit flag is set; in a batch run the first error sets it.
void InterpreterLoop();

//! Stops the running program after an error or a stop request: clears the run flags,
//! sets the stop flag, closes the progress box and pops the sources to the top level.
void ResetExecution();

//! Ends the program (end of the top-level input, HALT): sets the quit flag in a batch run;
//! mode 1. Returns 1.
int QuitProgram();

//! The block compiler's part of the loop, installed by it; without it a block keyword and
//! the modes 2 and 3 are error 308.
struct BlockCompilerSteps {
  //! Offered every looked-up instruction; true when it began compiling a block.
  bool (*start_block)(runtime::TextSource& source) = nullptr;
  void (*compile_statement)() = nullptr;  //!< mode 2: compiles the next statement
  void (*run_compiled)() = nullptr;       //!< mode 3: runs the top compiled source
  void (*discard)() = nullptr;            //!< drops every block being compiled (after an error)
  void (*pop_compiled)() = nullptr;       //!< pops every compiled source (ResetExecution)
  void (*print_trace)() = nullptr;        //!< prints the compiled sources' error trace (mode 3)
  bool (*compiling)() = nullptr;          //!< true while a block compiler is current
};

//! The installed block-compiler steps.
BlockCompilerSteps& GetBlockCompilerSteps();

//! The top level's part of the loop, installed by the statement step at its first reset.
struct TopLevelSteps {
  void (*execute_statement)() = nullptr;             //!< mode 1: one top-level statement
  void (*reset_interpreter)(bool keep_sources) = nullptr;  //!< END and the other resets
};

//! The installed top-level steps.
TopLevelSteps& GetTopLevelSteps();

}  // namespace quob::interp

namespace quob::interp {

//! Installs the interpreter's hooks of the error routines (context, trace, reset, marker).
void InstallInterpreterHooks();

}  // namespace quob::interp
