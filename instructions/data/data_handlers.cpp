// Registers the handlers of the data instructions, by instruction key.
#include "instructions/data/data_handlers.h"

#include <cstring>

#include "instructions/data/calendar_instruction.h"
#include "instructions/data/copy_instruction.h"
#include "instructions/data/data_instruction.h"
#include "instructions/data/input_instructions.h"
#include "instructions/data/print_instruction.h"
#include "instructions/data/report_instruction.h"
#include "instructions/data/unit_instructions.h"
#include "instructions/data/utility_instructions.h"
#include "instructions/data/write_instruction.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"

namespace quob::datainstr {
namespace {

struct HandlerRow {
  const char* key;
  interp::InstructionHandler handler;
};

// The keys are compared exactly, case included, with those of the instruction table, so a key
// spelled otherwise finds no row.
constexpr HandlerRow kHandlers[] = {
    {"CAL", &InstrCAL}, {"ENV", &InstrENV}, {"OPE", &InstrOPE}, {"REW", &InstrREW},
    {"DAT", &InstrDAT}, {"PRI", &InstrPRI}, {"COP", &InstrCOP}, {"INP", &InstrINP}, {"REA", &InstrREA},
    {"ENT", &InstrENT}, {"WRI", &InstrWRI}, {"REP", &InstrREP},
    {"SHO", &InstrSHO}, {"CNT", &InstrCNT}, {"REL", &InstrREL}, {"MES", &InstrMES},
};

// Instruction numbers count from 1 while the table is indexed from 0: number 30 is the key at
// index 29. Rows before kFirstDispatchedRow are not searched, and 0 stands for a key that was not
// found.
int InstructionNumberOf(const char* key) {
  const auto table = interp::InstructionTable();
  for (int n = interp::kFirstDispatchedRow; n <= interp::kInstructionCount; ++n)
    if (std::strcmp(table[static_cast<std::size_t>(n - 1)].key, key) == 0) return n;
  return 0;
}

}  // namespace

void InstallDataHandlers() {
  for (const HandlerRow& row : kHandlers) {
    const int number = InstructionNumberOf(row.key);
    // A key without a dispatched row is passed over silently, so a missing table row shows up only
    // as an instruction without this handler.
    if (number != 0) interp::RegisterInstructionHandler(number, row.handler);
  }
}

}  // namespace quob::datainstr
