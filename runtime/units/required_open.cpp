// A unit opened for an instruction that cannot go on without it: failure is error 1803.
#include "runtime/units/required_open.h"

#include "runtime/errors/error_report.h"
#include "runtime/units/unit.h"

namespace quob::runtime {
namespace {

constexpr int kCannotOpenFile = 1803;

// The callback that messages other than the open failure go on to while an open is quiet.
ErrorCallback g_quiet_open_next = nullptr;

int DropOpenFailure(const char* text) {
  if (LastErrorNumber == kCannotOpenFile) return 0;
  return g_quiet_open_next != nullptr ? g_quiet_open_next(text) : 0;
}

// Holds back the open-failure warning for its lifetime. The alert callback of an error trap
// is left in place, since an error raised under it must still unwind straight to the trap.
class QuietOpenFailure {
 public:
  QuietOpenFailure() {
    const ErrorCallback current = GetErrorCallback();
    if (current == nullptr || current == AlertErrorCallback || current == DropOpenFailure) return;
    g_quiet_open_next = current;
    SetErrorCallback(DropOpenFailure);
    active_ = true;
  }
  ~QuietOpenFailure() {
    if (!active_) return;
    SetErrorCallback(g_quiet_open_next);
    g_quiet_open_next = nullptr;
  }
  QuietOpenFailure(const QuietOpenFailure&) = delete;
  QuietOpenFailure& operator=(const QuietOpenFailure&) = delete;

 private:
  bool active_ = false;
};

}  // namespace

void OpenUnitOrFail(UNIT* unit, int open_mode, int file_type) {
  bool opened;
  {
    QuietOpenFailure quiet;
    opened = unit->Open(open_mode, file_type) > 0 && unit->device->State() > 0;
  }
  if (!opened) ReportError(kCannotOpenFile, unit->file_name[0] != '\0' ? unit->file_name : unit->name);
}

}  // namespace quob::runtime
