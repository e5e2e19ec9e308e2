// Progress hooks: no-ops in batch runs and tests, the progress box once the framework fills them.
#include "runtime/progress_hooks.h"

namespace quob::runtime {

namespace {
std::int16_t g_display_switch = 0;
}

ProgressHooks& GetProgressHooks() {
  // Built on the first call, so the hooks can also be used while other static objects are still
  // being constructed.
  static ProgressHooks hooks;
  return hooks;
}

void ResetProgressHooks() {
  // Assigns over the same object, so references obtained earlier stay valid and see the hooks
  // become null.
  GetProgressHooks() = ProgressHooks{};
  g_display_switch = 0;
}

// Handed out by reference: callers read and set the switch through the same call.
std::int16_t& ProgressDisplaySwitch() { return g_display_switch; }

void ProgressBegin(int kind) {
  // A null hook makes the call do nothing. The other forwarding functions below follow the same
  // pattern.
  if (auto f = GetProgressHooks().begin) f(kind);
}
void ProgressBegin(const char* text) {
  if (auto f = GetProgressHooks().begin_text) f(text);
}
void ProgressText(const char* text) {
  if (auto f = GetProgressHooks().text) f(text);
}
void ProgressRange(double start, double end) {
  if (auto f = GetProgressHooks().range) f(start, end);
}
void ProgressStep(double value) {
  if (auto f = GetProgressHooks().step) f(value);
}
void ProgressEnd() {
  if (auto f = GetProgressHooks().end) f();
}
void ProgressClose() {
  if (auto f = GetProgressHooks().close) f();
}
void ProgressMarqueeOn() {
  if (auto f = GetProgressHooks().marquee_on) f();
}
void ProgressMarqueeOff() {
  if (auto f = GetProgressHooks().marquee_off) f();
}

}  // namespace quob::runtime
