// Registers the handlers of this folder, by instruction key.
#include "instructions/timeseries/timeseries_handlers.h"

#include "instructions/timeseries/statespace/dlm_instruction.h"
#include "instructions/timeseries/statespace/dlm_saved_model.h"
#include "instructions/timeseries/dsge/dsge_instruction.h"
#include "instructions/timeseries/systems/equation_modification.h"
#include "instructions/timeseries/forecast/forecast_instructions.h"
#include "instructions/timeseries/statespace/hp_trend.h"
#include "instructions/transform/transform_handlers.h"
#include "interpreter/reader/dispatcher.h"

namespace quob::timeseries {

// Looks up each instruction's number by its three-letter key and registers its handler with the
// dispatcher, then lets the other parts of the folder install their own handlers and hooks.
void InstallTimeSeriesHandlers() {
  // A number of 0 means the key has no instruction, so nothing is registered and the installation
  // goes on.
  if (const int number = transform::InstructionNumberOf("DSG"); number != 0)
    interp::RegisterInstructionHandler(number, &InstrDSG);
  if (const int number = transform::InstructionNumberOf("DLM"); number != 0)
    interp::RegisterInstructionHandler(number, &InstrDLM);
  InstallDlmValueHooks();
  InstallForecastHandlers();
  InstallEquationModificationHandlers();
  InstallHodrickPrescottTrend();
}

}  // namespace quob::timeseries
