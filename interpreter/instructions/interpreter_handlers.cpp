// The table of the interpreter's own instruction handlers.
#include "interpreter/instructions/interpreter_handlers.h"

#include "interpreter/instructions/compute_instruction.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/instructions/dispatcher_instructions.h"
#include "interpreter/instructions/display_instruction.h"
#include "interpreter/instructions/list_instruction.h"

namespace quob::interp {
namespace {

// NEW, COMPUTE, DISPLAY, LIST and DEFAULT read the rest of their statement themselves
// (ReadsOwnText in the instruction lookup).
struct HandlerRow {
  int number;
  InstructionHandler handler;
};

constexpr HandlerRow kHandlers[] = {
    {23, &InstrNEW}, {29, &InstrCOM}, {30, &InstrDIS}, {39, &InstrLIS}, {42, &InstrHAL},
    {55, &InstrDEF}, {64, &InstrOS}, {67, &InstrCLO}, {68, &InstrCHA}, {70, &InstrCAP},
    {72, &InstrRET}, {73, &InstrHTT}, {80, &InstrDED}, {82, &InstrQUI}, {87, &InstrDEL},
    {124, &InstrSEE}, {221, &InstrGSA},
};

}  // namespace

void InstallInterpreterHandlers() {
  for (const HandlerRow& row : kHandlers) RegisterInstructionHandler(row.number, row.handler);
}

}  // namespace quob::interp
