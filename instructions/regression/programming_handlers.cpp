// Registration of the LQPROG handler.
#include <string_view>

#include "instructions/regression/programming_instructions.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"

namespace quob::regression {

// Scans the dispatched rows of the instruction table and registers InstrLQP where the key is LQP;
// rows count from 1, so row n sits at index n - 1.
void InstallProgrammingHandlers() {
  const auto table = interp::InstructionTable();
  for (int n = interp::kFirstDispatchedRow; n <= interp::kInstructionCount; ++n)
    if (std::string_view(table[static_cast<std::size_t>(n - 1)].key) == "LQP") interp::RegisterInstructionHandler(n, &InstrLQP);
}

}  // namespace quob::regression
