// Registration of the handlers of the tests on the last regression, the restrictions and
// the regression variants RLS, STWISE and SWEEP.
#include <string_view>

#include "instructions/regression/hypotheses/hypothesis_instructions.h"
#include "instructions/regression/stepwise/rls_instruction.h"
#include "instructions/regression/stepwise/stepwise_instruction.h"
#include "instructions/regression/stepwise/sweep_instruction.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"

namespace quob::regression {

void InstallHypothesisHandlers() {
  struct Entry {
    const char* key;
    interp::InstructionHandler handler;
  };
  static constexpr Entry kHandlers[] = {{"TES", &InstrTES}, {"EXC", &InstrEXC}, {"SUM", &InstrSUM},
                                        {"CDF", &InstrCDF}, {"RES", &InstrRES}, {"MRE", &InstrMRE}, {"RLS", &InstrRLS}, {"STW", &InstrSTW}, {"SWE", &InstrSWE}};
  const auto table = interp::InstructionTable();
  for (int n = interp::kFirstDispatchedRow; n <= interp::kInstructionCount; ++n)
    for (const Entry& e : kHandlers)
      if (std::string_view(table[static_cast<std::size_t>(n - 1)].key) == e.key) interp::RegisterInstructionHandler(n, e.handler);
}

}  // namespace quob::regression
