// The table of the interpreter's own instruction handlers.
#include "interpreter/instructions/interpreter_handlers.h"

#include "interpreter/instructions/compute_instruction.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/instructions/dispatcher_instructions.h"
#include "interpreter/instructions/display_instruction.h"
#include "interpreter/instructions/ewi_instruction.h"
#include "interpreter/instructions/list_instruction.h"
#include "interpreter/instructions/user_dialogs.h"
#include "interpreter/instructions/system_setup_instructions.h"

namespace quob::interp {
namespace {

// NEW, COMPUTE, DISPLAY, EWI, LIST and DEFAULT read the rest of their statement themselves
// (ReadsOwnText in the instruction lookup).
struct HandlerRow {
  int number;
  InstructionHandler handler;
};

constexpr HandlerRow kHandlers[] = {
    {23, &InstrNEW}, {29, &InstrCOM}, {30, &InstrDIS}, {31, &InstrEWI}, {39, &InstrLIS}, {42, &InstrHAL},
    {55, &InstrDEF}, {64, &InstrOS}, {67, &InstrCLO}, {68, &InstrCHA}, {70, &InstrCAP},
    {72, &InstrRET}, {73, &InstrHTT}, {80, &InstrDED}, {82, &InstrQUI}, {87, &InstrDEL},
    {124, &InstrSEE}, {221, &InstrGSA}, {62, &InstrUSE}, {63, &InstrINF}, {78, &InstrQUE},
    {96, &InstrSEL}, {133, &InstrMODIFY}, {166, &InstrSYSTEM}, {167, &InstrVARIABLES},
    {168, &InstrLAGS}, {169, &InstrDET}, {172, &InstrTVARYING}, {176, &InstrECT},
};

}  // namespace

void InstallInterpreterHandlers() {
  for (const HandlerRow& row : kHandlers) RegisterInstructionHandler(row.number, row.handler);
}

}  // namespace quob::interp
