// Registers VREPLACE, VAD and SMODIFY with the dispatcher.
#include "instructions/timeseries/systems/equation_modification.h"
#include "instructions/transform/transform_handlers.h"
#include "interpreter/reader/dispatcher.h"

namespace quob::timeseries {

// Looks up the instruction number for each three-letter key and hands the matching function to the
// dispatcher. A key whose number comes back as 0 is skipped without an error, and the remaining
// entries are still registered.
void InstallEquationModificationHandlers() {
  struct Entry {
    const char* key;
    void (*handler)();
  };
  static constexpr Entry kEntries[] = {{"VRE", &InstrVRE}, {"VAD", &InstrVAD}, {"SMO", &InstrSMO}};
  for (const Entry& e : kEntries)
    if (const int number = transform::InstructionNumberOf(e.key); number != 0)
      interp::RegisterInstructionHandler(number, e.handler);
}

}  // namespace quob::timeseries
