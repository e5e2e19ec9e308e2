// Headless application object: installs the runtime's application hooks.
#include "framework/application.h"

#include <cstdio>

#include "runtime/application_hooks.h"
#include "runtime/numeric_tolerance.h"

namespace quob::framework {

namespace {
EApplication* g_current = nullptr;
}

EApplication::EApplication(const char*) {
  g_current = this;
  runtime::NumericTolerance = 4.440892098500626e-16;  // 2^-51
  auto& hooks = runtime::GetApplicationHooks();
  hooks.pump_messages = [](int immediate) { g_current->PumpMessages(immediate); };
  hooks.raise_error = [](int number) { g_current->RaiseError(number); };
  hooks.alert_box = [](const char* text) { g_current->Alert(text); };
}

EApplication::~EApplication() {
  if (g_current == this) {
    g_current = nullptr;
    runtime::GetApplicationHooks() = runtime::ApplicationHooks{};
  }
}

void EApplication::PumpMessages(int) {}
void EApplication::RaiseError(int number) { throw number; }
void EApplication::Alert(const char* text) { std::fprintf(stderr, "%s\n", text); }
EApplication* EApplication::Current() { return g_current; }

}  // namespace quob::framework
