// Registers the handlers of this folder, by instruction key.
#include "instructions/timeseries/timeseries_handlers.h"

#include "instructions/timeseries/dsge_instruction.h"
#include "instructions/timeseries/forecast_instructions.h"
#include "instructions/timeseries/hp_trend.h"
#include "instructions/transform/transform_handlers.h"
#include "interpreter/reader/dispatcher.h"

namespace quob::timeseries {

void InstallTimeSeriesHandlers() {
  if (const int number = transform::InstructionNumberOf("DSG"); number != 0)
    interp::RegisterInstructionHandler(number, &InstrDSG);
  InstallForecastHandlers();
  InstallHodrickPrescottTrend();
}

}  // namespace quob::timeseries
