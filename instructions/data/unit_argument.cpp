// Resolving the unit argument that every data instruction reads.
#include "instructions/data/unit_argument.h"

#include <cstring>

#include "instructions/transform/handler_arguments.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_values.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/predefined_types.h"
#include "runtime/errors/error_report.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_output.h"

namespace quob::datainstr {

// Turns the labels and strings given to data instructions into C text and units. A unit name comes
// from the option's label or else the default, is looked up or created in the unit table, and its
// alias is followed to the unit answered. Labels are cut at 16 characters and lose their trailing
// blanks, so name buffers need 17 bytes.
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
    // A label of blanks alone trims to nothing and falls through to the default.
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

const char* TextParameter(int k, char buffer[17]) {
  if (!transform::ParameterGiven(k)) return nullptr;
  const interp::ParameterRecord& r = interp::CurrentParameters().Record(k);
  // A string is returned as it stands, untrimmed and without using the buffer, so the pointer
  // refers to the parameter's own object.
  if (r.type == language::kTypeString) return static_cast<const char*>(r.Object());
  if (r.type == language::kTypeLabel) {
    char label[16];
    std::memcpy(label, r.value, sizeof label);
    std::size_t n = 0;
    while (n < 16 && label[n] != '\0') ++n;
    // A full 16-character label has no terminator, so the length is bounded first and the zero
    // added after.
    std::memcpy(buffer, label, n);
    buffer[n] = '\0';
    // Trims in place: each character is copied onto itself before the blanks are cut.
    LabelToName(buffer, buffer);
    return buffer;
  }
  return nullptr;
}

}  // namespace quob::datainstr
