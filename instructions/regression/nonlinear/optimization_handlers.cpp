// Registers NONLIN, NLPAR and FIND with the dispatcher.
#include <string_view>

#include "instructions/regression/nonlinear/nonlin_instruction.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"

namespace quob::estimation {
namespace {

// Ties each three-letter key to its handler and finds the key in the instruction table, so the
// registered numbers follow the table's own order. Instruction n sits at index n - 1, and a key
// that matches no row registers nothing.
struct HandlerRow {
  const char* key;
  interp::InstructionHandler handler;
};

constexpr HandlerRow kHandlers[] = {{"NON", &InstrNON}, {"NLP", &InstrNLP}, {"FIN", &InstrFIN}};

}  // namespace

void InstallOptimizationHandlers() {
  const auto table = interp::InstructionTable();
  for (const HandlerRow& row : kHandlers)
    for (int n = 1; n <= interp::kInstructionCount; ++n)
      if (std::string_view(table[static_cast<std::size_t>(n - 1)].key) == row.key)
        interp::RegisterInstructionHandler(n, row.handler);
}

}  // namespace quob::estimation
