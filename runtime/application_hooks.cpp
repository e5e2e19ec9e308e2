// The hooks through which the runtime reaches the application and the interpreter.
#include "runtime/application_hooks.h"

#include <cstdio>

namespace quob::runtime {

InterpreterHooks& GetInterpreterHooks() {
  // Built on the first call and shared by all callers; its pointers start null, so the interpreter
  // calls below do nothing until they are filled.
  static InterpreterHooks hooks;
  return hooks;
}

void CallPumpHook(int immediate) {
  if (auto f = GetApplicationHooks().pump_messages) f(immediate);
}
void RaiseError(int number) {
  // A hook may return after only flagging the error, so callers cannot count on an exception.
  if (auto f = GetApplicationHooks().raise_error) {
    f(number);
    return;
  }
  throw number;
}
void AlertBox(const char* text) {
  if (auto f = GetApplicationHooks().alert_box) f(text);
  else std::fprintf(stderr, "%s\n", text);
}
void PrintErrorContext() {
  if (auto f = GetInterpreterHooks().print_error_context) f();
}
void PrintErrorTrace() {
  if (auto f = GetInterpreterHooks().print_error_trace) f();
}
void ResetExecution() {
  if (auto f = GetInterpreterHooks().reset_execution) f();
}

}  // namespace quob::runtime
