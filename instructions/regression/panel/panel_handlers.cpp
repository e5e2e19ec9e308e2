// Registers the handlers of the panel instructions.
#include <string_view>

#include "instructions/regression/panel/panel_instructions.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"

namespace quob::regression {
namespace {

// Matches the four keys against the instruction table and hands the dispatcher the number of each
// matching row. The search starts at kFirstDispatchedRow, so a lower row with the same key is
// passed over; rows count from 1, table indexes from 0.
struct HandlerRow {
  const char* key;
  interp::InstructionHandler handler;
};

constexpr HandlerRow kHandlers[] = {{"PST", &InstrPST}, {"PFO", &InstrPFO}, {"PAN", &InstrPAN}, {"PRE", &InstrPRE}};

}  // namespace

void InstallPanelHandlers() {
  const auto table = interp::InstructionTable();
  for (const HandlerRow& row : kHandlers)
    for (int n = interp::kFirstDispatchedRow; n <= interp::kInstructionCount; ++n)
      if (std::string_view(table[static_cast<std::size_t>(n - 1)].key) == row.key)
        interp::RegisterInstructionHandler(n, row.handler);
}

}  // namespace quob::regression
