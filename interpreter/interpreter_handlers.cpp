// The table of the interpreter's own instruction handlers.
#include "interpreter/interpreter_handlers.h"

#include "interpreter/compute_instruction.h"
#include "interpreter/dispatcher.h"
#include "interpreter/dispatcher_instructions.h"
#include "interpreter/display_instruction.h"
#include "interpreter/list_instruction.h"
#include "interpreter/system_definition.h"

namespace quob::interp {
namespace {

// Pairs an instruction number with its handler and with how the rest of its statement gets read.
struct HandlerRow {
  int number;
  InstructionHandler handler;
  bool own_text;  // reads the rest of its statement itself
};

// Both readers scan the rows from start to end, so order carries no meaning (221 stands before
// 133), but each number should appear once: ReadsOwnText stops at the first match.
constexpr HandlerRow kHandlers[] = {
    {23, &InstrNEW, true}, {29, &InstrCOM, true}, {30, &InstrDIS, true}, {39, &InstrLIS, true},
    {42, &InstrHAL, false}, {55, &InstrDEF, true}, {64, &InstrOS, false}, {67, &InstrCLO, false},
    {68, &InstrCHA, false}, {70, &InstrCAP, false}, {72, &InstrRET, false}, {73, &InstrHTT, false},
    {80, &InstrDED, false}, {82, &InstrQUI, false}, {87, &InstrDEL, false}, {124, &InstrSEE, false},
    {221, &InstrGSA, false}, {133, &InstrMODIFY, false}, {166, &InstrSYSTEM, false}, {167, &InstrVARIABLES, false},
    {168, &InstrLAGS, false}, {169, &InstrDET, false}, {172, &InstrTVARYING, false}, {176, &InstrECT, false},
};

}  // namespace

// Passes on number and handler only; own_text stays in the table and is asked for through
// ReadsOwnText.
void InstallInterpreterHandlers() {
  for (const HandlerRow& row : kHandlers) RegisterInstructionHandler(row.number, row.handler);
}

// Works from the constant table, so it does not depend on the handlers being installed: 23 gives
// true, 42 false.
bool ReadsOwnText(int number) {
  for (const HandlerRow& row : kHandlers)
    if (row.number == number) return row.own_text;
  // A number without a row here counts as not reading its own text.
  return false;
}

}  // namespace quob::interp
