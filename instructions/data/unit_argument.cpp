// Resolving the unit argument that every data instruction reads.
#include "instructions/data/unit_argument.h"

#include <cstring>

#include "instructions/transform/handler_arguments.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_values.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/predefined_types.h"
#include "runtime/error_report.h"
#include "runtime/standard_units.h"
#include "runtime/unit.h"
#include "runtime/unit_output.h"

namespace quob::datainstr {
namespace {

constexpr int kCannotOpenFile = 1803;

// The callback that messages other than the open failure go on to while an open is quiet.
runtime::ErrorCallback g_quiet_open_next = nullptr;

int DropOpenFailure(const char* text) {
  if (runtime::LastErrorNumber == kCannotOpenFile) return 0;
  return g_quiet_open_next != nullptr ? g_quiet_open_next(text) : 0;
}

// Holds back the open-failure warning for its lifetime. The alert callback of an error trap
// is left in place, since an error raised under it must still unwind straight to the trap.
class QuietOpenFailure {
 public:
  QuietOpenFailure() {
    const runtime::ErrorCallback current = runtime::GetErrorCallback();
    if (current == nullptr || current == runtime::AlertErrorCallback || current == DropOpenFailure) return;
    g_quiet_open_next = current;
    runtime::SetErrorCallback(DropOpenFailure);
    active_ = true;
  }
  ~QuietOpenFailure() {
    if (!active_) return;
    runtime::SetErrorCallback(g_quiet_open_next);
    g_quiet_open_next = nullptr;
  }
  QuietOpenFailure(const QuietOpenFailure&) = delete;
  QuietOpenFailure& operator=(const QuietOpenFailure&) = delete;

 private:
  bool active_ = false;
};

}  // namespace

void LabelToName(const char* label, char name[17]) {
  std::size_t n = 0;
  while (n < 16 && label[n] != '\0') {
    name[n] = label[n];
    ++n;
  }
  while (n > 0 && name[n - 1] == ' ') --n;
  name[n] = '\0';
}

void UnitArgumentName(int option, const char* default_name, char name[17]) {
  // Written in the statement or set by DEFAULT.
  if (const void* label = interp::OptionObject(option)) {
    LabelToName(static_cast<const char*>(label), name);
    if (name[0] != '\0') return;
  }
  LabelToName(default_name, name);
}

runtime::UNIT* UnitArgument(int option, const char* default_name) {
  char name[17];
  UnitArgumentName(option, default_name, name);
  runtime::UNIT* unit = runtime::FindUnit(runtime::GetUnitTable(), name, runtime::kFindOrCreate);
  return runtime::ResolveUnitAlias(unit);
}

void OpenUnitOrFail(runtime::UNIT* unit, int open_mode, int file_type) {
  bool opened;
  {
    QuietOpenFailure quiet;
    opened = unit->Open(open_mode, file_type) > 0 && unit->device->State() > 0;
  }
  if (!opened) runtime::ReportError(kCannotOpenFile, unit->file_name);
}

const char* TextParameter(int k, char buffer[17]) {
  if (!transform::ParameterGiven(k)) return nullptr;
  const interp::ParameterRecord& r = interp::CurrentParameters().Record(k);
  if (r.type == language::kTypeString) return static_cast<const char*>(r.Object());
  if (r.type == language::kTypeLabel) {
    char label[16];
    std::memcpy(label, r.value, sizeof label);
    std::size_t n = 0;
    while (n < 16 && label[n] != '\0') ++n;
    std::memcpy(buffer, label, n);
    buffer[n] = '\0';
    LabelToName(buffer, buffer);
    return buffer;
  }
  return nullptr;
}

}  // namespace quob::datainstr
