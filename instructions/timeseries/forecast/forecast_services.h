// What the forecasting instructions share around the engine: the range, equation cards,
// the shock factor, explicit shocks, output series, the accumulate list, response runs and
// the forecast report.
#pragma once
#include <cstdint>
#include <vector>

#include "instructions/timeseries/forecast/forecast_work.h"

namespace quob::language {
class MATRIX;
}

namespace quob::timeseries {

//! Positional parameter k as an entry or count (an INTEGER, or a REAL truncated); kNotGiven when absent.
std::int64_t ForecastParameter(int k);

//! Range of a run: entries not given are kNotGiven; steps_parameter lets the instruction's
//! second parameter give the steps. Errors 403 and 511; sets "%FSTART" and "%FEND".
void SetForecastRange(ForecastWork& w, const char* instruction, std::int64_t steps, std::int64_t from,
                      std::int64_t to, bool steps_parameter);

//! Card layouts.
enum CardMode : int { kCardsForecast = 0, kCardsSteps = 1, kCardsImpulse = 2, kCardsErrors = 3, kCardsHistory = 4 };

//! Reads one card per equation (the first parameter's count, error 1502) and loads them;
//! with vcv_item the cards carry a fourth item, the 1-based VCV column.
void ReadEquationCards(ForecastWork& w, int mode, bool vcv_item);

//! Loads n equations given directly (THEIL's card list), each as an equation-only card.
void LoadEquationList(ForecastWork& w, const std::vector<language::EQUATION*>& equations);

//! Shock factor from a covariance (SYMMETRIC), a factor (RECTANGULAR), "Model CV" or the variances.
void BuildShockFactor(ForecastWork& w, language::MATRIX* covariance, language::MATRIX* factor);
//! Error 1304 when an identity precedes a behavioural equation; zero shock arrays.
void PrepareShockArrays(ForecastWork& w);
//! SHO, INP, PAT and MATRIX; true when explicit shocks were given.
bool ReadShockPaths(ForecastWork& w, language::MATRIX* sho, bool inp, bool pat, language::MATRIX* paths,
                    std::int64_t paths_start, bool ensure);
//! The 1-based equations of an ACC vector (values outside 1..count ignored; error 601).
void ReadAccumulateList(ForecastWork& w, language::MATRIX* list);

//! The series of a VECTOR[SERIES] (or RECTANGULAR[SERIES]) target dimensioned rows x cols,
//! in column-major order; empty for none.
std::vector<language::SERIES*> DimensionOutputs(language::MATRIX* array, std::int64_t rows, std::int64_t cols);
//! Every equation's output becomes the result list's series, reserved for writing.
void BindResultSeries(ForecastWork& w, bool clear);
//! Reserves a series for writing over [first, last] shifted, widening its defined range.
void ReserveOutput(language::SERIES* s, const ForecastWork& w, std::int64_t shift = 0);
//! Outputs over first + skip .. last: forecasts and actual minus forecast.
void WriteForecastOutputs(ForecastWork& w);

//! The per-shock responses of an all-linear model (zero presample): for each shock s the
//! equations' solution arrays over [first, last], response[s][k].
std::vector<std::vector<EntryArray>> RunResponses(ForecastWork& w);
//! sqrt(Σ_s Σ_{u ≤ t} r(k, s, u)²) into the equations' outputs, over [first, last].
void WriteStandardErrors(ForecastWork& w, const std::vector<std::vector<EntryArray>>& responses);

//! Report flags.
enum ReportFlags : int { kReportNumbers = 1, kReportDates = 2, kReportActual = 4, kReportShockLabels = 8 };
//! The standard forecast report, printed (or shown in the window).
void ShowForecastReport(ForecastWork& w, int flags, const char* window, const char* title);

//! Error 1311 naming the instruction when the model holds formulas that are not linear.
void RequireLinearModel(const ForecastWork& w, const char* instruction);

}  // namespace quob::timeseries
