// Registration of the forecasting instructions' handlers.
#include <string_view>

#include "instructions/timeseries/statespace/cvmodel_instruction.h"
#include "instructions/timeseries/forecast/forecast_instructions.h"
#include "instructions/timeseries/systems/system_instructions.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"

namespace quob::timeseries {

namespace {
constexpr int kEndSystemRow = 173;  // the system form of END
}  // namespace

void InstallForecastHandlers() {
  struct Entry {
    const char* key;
    interp::InstructionHandler handler;
  };
  static constexpr Entry kHandlers[] = {
      {"FOR", &InstrFOR}, {"STE", &InstrSTE}, {"SIM", &InstrSIM}, {"UFO", &InstrUFO}, {"THE", &InstrTHE}, {"EST", &InstrEST}, {"IMP", &InstrIMP}, {"ERR", &InstrERR}, {"HIS", &InstrHIS}, {"CVM", &InstrCVM}, {"SPE", &InstrSPE}, {"KFS", &InstrKFS}, {"KAL", &InstrKAL}};
  const auto table = interp::InstructionTable();
  // Rows are numbered from 1 while the table is indexed from 0, hence the n - 1 below. The search
  // does not stop at a match, so a key that stands on several rows has its handler registered for
  // each of them.
  for (int n = interp::kFirstDispatchedRow; n <= interp::kInstructionCount; ++n)
    for (const Entry& e : kHandlers)
      if (std::string_view(table[static_cast<std::size_t>(n - 1)].key) == e.key) interp::RegisterInstructionHandler(n, e.handler);
  // This handler is registered by its row number and not by key, so the constant has to follow any
  // change in the order of the instruction table.
  interp::RegisterInstructionHandler(kEndSystemRow, &InstrENDSYS);
}

}  // namespace quob::timeseries
