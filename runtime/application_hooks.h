// What the runtime needs of the application object and of the interpreter,
// reached through function pointers that higher layers fill at start-up.
#pragma once

namespace quob::runtime {

struct ApplicationHooks {
  void (*pump_messages)(int immediate) = nullptr;  //!< the yield operation
  void (*raise_error)(int number) = nullptr;        //!< throws, or only flags the interpreter
  void (*alert_box)(const char* text) = nullptr;    //!< modal message (headless: stderr)
};

struct InterpreterHooks {
  void (*print_error_context)() = nullptr;
  void (*print_error_trace)() = nullptr;
  void (*reset_execution)() = nullptr;
};

ApplicationHooks& GetApplicationHooks();
InterpreterHooks& GetInterpreterHooks();

//! The application's yield: 0 acts on every 500th call, 1 at once; a stop
//! request raises error 1.
void PumpMessages(int immediate);
//! The application's error raising: clears the thread's cancel flag and throws the number.
void RaiseError(int number);
void AlertBox(const char* text);
void PrintErrorContext();
void PrintErrorTrace();
void ResetExecution();

}  // namespace quob::runtime
