// The DSGE instruction's view of a MODEL of formulas: its equations and variables, the
// state vector that stacks their lags and leads, and the linearised system.
#pragma once
#include <cstdint>
#include <vector>

#include "numerics/linear_rational_solver.h"

namespace quob::language {
class FRML;
class MODEL;
class SERIES;
}  // namespace quob::language

namespace quob::timeseries {

//! One member formula.
struct DsgeEquation {
  std::int64_t* code = nullptr;
  language::SERIES* dependent = nullptr;
  std::int64_t dependent_index = -1;  //!< list position of the dependent, -1 for none
  bool identity = false;
  std::int64_t shock = -1;            //!< its shock column, -1 for an identity
  language::FRML* formula = nullptr;
};

//! One listed series.
struct DsgeVariable {
  language::SERIES* series = nullptr;
  std::int64_t max_lag = 0;   //!< L
  std::int64_t min_lag = 0;   //!< M (leads are negative)
  std::int64_t position = 0;  //!< base position in the state vector
};

//! The matrix of the linear system a reference enters.
enum class DsgeMatrix { kG0, kG1, kLead };

//! One (variable, lag) cell of the linearisation.
struct DsgeReference {
  std::int64_t variable = 0;
  std::int64_t lag = 0;
  DsgeMatrix matrix = DsgeMatrix::kG0;
  std::int64_t column = 0;
  double value = 0.0;
};

//! The model taken apart.
struct DsgeModel {
  std::vector<DsgeEquation> equations;
  std::vector<DsgeVariable> variables;
  std::vector<DsgeReference> references;
  std::int64_t shocks = 0;  //!< k
  std::int64_t states = 0;  //!< n
  std::int64_t errors = 0;  //!< m
};

//! Equation records of the members (error 903 for a member without code or not a FRML).
void ReadEquations(const language::MODEL& model, DsgeModel* out);

//! Dependents and series references matched to the listed series, shocks counted, lag
//! ranges widened (error 1315), with the formula and reference context lines on an error.
void TakeApart(language::SERIES* const* listed, std::int64_t count, DsgeModel* model);

//! States, positions, the identity rows of the auxiliary states and the references; the
//! system's arrays are temporary and start at zero. x0 holds the variables' values.
void BuildStateVector(DsgeModel* model, std::int32_t form, std::int64_t trailing, const double* x0,
                      numerics::LinearSystem* system);

//! Linearises every formula around x0 (in logarithms when logs is set) into the system.
void Linearise(DsgeModel* model, bool logs, numerics::LinearSystem* system);

//! The context line of the formula being worked on ("Error was in FRML ...").
void PushFormulaContext(const DsgeEquation** current);

}  // namespace quob::timeseries
