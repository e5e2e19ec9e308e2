// The tables of response and decomposition runs: one block per shock or equation, entries
// as plain step numbers.
#pragma once
#include <string>
#include <vector>

namespace quob::language {
class MATRIX;
class SPREADREPORT;
}

namespace quob::timeseries {

struct ForecastWork;

//! Shock labels from a VECTOR[STRING] (none: nothing): error 601 without data, 605 unless
//! it holds one label per shock; shock k takes the first 16 characters of entry k.
void ApplyShockLabels(ForecastWork& w, language::MATRIX* labels);
//! Variable labels from a VECTOR[STRING] (none: nothing); equation k takes entry k, cut to 16.
void ApplyVariableLabels(ForecastWork& w, language::MATRIX* labels);
//! The label of equation k's variable: its VARLABELS entry, else the dependent variable's name.
std::string VariableLabel(ForecastWork& w, std::int64_t k);
//! The label of shock s: the dependent variable of the equation whose shock it is.
std::string ShockLabel(ForecastWork& w, std::int64_t s);
//! A titled block at row `row` (column heads, then one row per step); returns the next row.
std::int64_t PutStepBlock(language::SPREADREPORT& r, std::int64_t row, const char* title,
                          const std::vector<std::string>& heads, const std::vector<std::vector<double>>& columns);

}  // namespace quob::timeseries
