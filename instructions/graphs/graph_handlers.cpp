// Registers the handlers of this folder, by instruction key.
#include "instructions/graphs/graph_handlers.h"

#include "instructions/graphs/gbox_instruction.h"
#include "instructions/graphs/gcontour_instruction.h"
#include "instructions/graphs/graph_instruction.h"
#include "instructions/graphs/grparm_instruction.h"
#include "instructions/graphs/grtext_instruction.h"
#include "instructions/graphs/gsave_instruction.h"
#include "instructions/graphs/scatter_instruction.h"
#include "instructions/graphs/spgraph_instruction.h"
#include "instructions/transform/transform_handlers.h"
#include "interpreter/instructions/dispatcher_instructions.h"
#include "interpreter/reader/dispatcher.h"

namespace quob::graphinstr {
namespace {

// Pairs three-letter instruction keys with their handler functions and registers them with the
// dispatcher. InstallGraphHandlers looks up the number of each key and registers the handler under
// that number, so the table itself holds no instruction numbers.
struct HandlerRow {
  const char* key;
  interp::InstructionHandler handler;
};

constexpr HandlerRow kHandlers[] = {
    {"GRA", &InstrGRAPH},
    {"SCA", &InstrSCATTER},
    {"SPG", &InstrSPG},
    {"GRP", &InstrGRP},
    {"GRT", &InstrGRT},
    {"GCO", &InstrGCO},
    {"GBO", &InstrGBO},
};

}  // namespace

void InstallGraphHandlers() {
  for (const HandlerRow& row : kHandlers) {
    const int number = transform::InstructionNumberOf(row.key);
    // A key whose number comes back as 0 is skipped without an error, and the other rows are still
    // registered.
    if (number != 0 && row.handler != nullptr) interp::RegisterInstructionHandler(number, row.handler);
  }
  // InstrGSAVE is reached through this hook and not by a key, which is why it has no row in the
  // table.
  interp::GetDispatcherInstructionHooks().graph_saving = &InstrGSAVE;
}

}  // namespace quob::graphinstr
