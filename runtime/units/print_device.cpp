// The printer device.
#include "runtime/units/print_device.h"

#include <cstdio>

namespace quob::runtime {

namespace {
// Passes text of types 1 to kTextPiece to the print-job hook and returns its answer; while none is
// installed, only kTextPiece reaches stdout.
PrintJobHook g_print_job = nullptr;
}  // namespace

void SetPrintJobHook(PrintJobHook hook) { g_print_job = hook; }

bool PRINTDEVICE::WriteText(int type, const char* text) {
  if (type < 1 || type > kTextPiece) return true;
  if (g_print_job != nullptr) return g_print_job(type, text);
  if (type == kTextPiece) std::fputs(text, stdout);
  return true;
}

}  // namespace quob::runtime
