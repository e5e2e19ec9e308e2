// Registration of the LQPROG, NPREG, PLS, RREG, NNLEARN and NNTEST handlers.
#include <string_view>

#include "instructions/regression/programming/programming_instructions.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"

namespace quob::regression {

// Scans the dispatched rows of the instruction table and binds six three-letter keys to their
// handler functions. Rows are numbered from 1 while the table is indexed from 0, hence n - 1.
// Matching by key lets rows move without a change here, and rows with other keys are left alone.
void InstallProgrammingHandlers() {
  const auto table = interp::InstructionTable();
  for (int n = interp::kFirstDispatchedRow; n <= interp::kInstructionCount; ++n)
    if (const std::string_view key = table[static_cast<std::size_t>(n - 1)].key; key == "LQP") interp::RegisterInstructionHandler(n, &InstrLQP);
    else if (key == "NPR") interp::RegisterInstructionHandler(n, &InstrNPR);
    else if (key == "PLS") interp::RegisterInstructionHandler(n, &InstrPLS);
    else if (key == "RRE") interp::RegisterInstructionHandler(n, &InstrRRE);
    else if (key == "NNL") interp::RegisterInstructionHandler(n, &InstrNNL);
    else if (key == "NNT") interp::RegisterInstructionHandler(n, &InstrNNT);
}

}  // namespace quob::regression
