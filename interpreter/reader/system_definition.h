// The process-wide definition of a system of equations built up between SYSTEM and
// END(SYSTEM), the equation chosen for modification, and the binding of the coefficient
// covariance arrays of recursive updating.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::language {
class EQUATION;
class MATRIX;
class MODEL;
class SERIES;
}  // namespace quob::language

namespace quob::interp {

//! The system definition record; one process-wide instance (and working copies).
struct SystemDefinition {
  std::int32_t state = 0;        //!< 0 none, 1 after SYSTEM, 2 after VARIABLES, 3 after END(SYSTEM)
  std::int32_t kalmanState = 0;  //!< 1 defined but not estimated, 2 estimated
  double tightness = 0.0;
  double decay = 0.0;
  std::int32_t lagDecayType = 0;  //!< 1 harmonic, 2 geometric
  std::int32_t priorType = 0;     //!< 0 none, 1 SYM, 2 GEN, 3 CIR, 4 FULL
  std::int16_t jointCrossProducts = 0;
  std::int16_t varForm = 0;       //!< VARIABLES given: END(SYSTEM) builds the equations
  std::int64_t numEquations = 0;
  std::vector<language::EQUATION*> equations;
  std::int64_t numVariables = 0;
  std::vector<language::SERIES*> variables;
  std::int64_t numLags = 0;
  std::vector<std::int64_t> lags;
  std::int64_t numDeterministicItems = 0;
  std::vector<std::int64_t> deterministicItems;  //!< DET items as parsed, unexpanded
  std::int64_t numDeterministic = 0;
  std::int64_t numCoefficients = 0;
  std::int64_t numKfset = 0;
  std::vector<language::MATRIX*> kfsetArrays;
  std::int64_t numTvarying = 0;
  std::vector<language::MATRIX*> tvaryingArrays;
  std::int16_t ectFlag = 0;
  std::int64_t numEct = 0;
  std::vector<language::EQUATION*> ectEquations;
  language::EQUATION** substitutedEct = nullptr;  //!< filled only in ESTIMATE's working copy
  language::MODEL* model = nullptr;
  language::MATRIX* likelihoodMatrix = nullptr;
  language::MATRIX* fullPrior = nullptr;
  std::int16_t variancesFitted = 0;
  std::int16_t variancesConstant = 0;
  std::vector<double> priorWeights;
  std::vector<double> varianceValues;
  std::vector<language::SERIES*> varianceSeries;
  std::int16_t fullPriorScale = 0;
  std::int16_t priorPrint = 0;

  //! Prepares the record for a new definition: the lists emptied (the record owns them for
  //! either memory kind: -1 the process-wide record, 0 a working copy), state 1, kalmanState
  //! 1, variancesFitted 1, and the variable, lag, deterministic, KFSET, TVARYING and
  //! error-correction counts, the ECT flag, the likelihood matrix, the prior type and the
  //! VARIABLES flag cleared. Equations, model, CMOM switch, prior parameters and variance
  //! settings are left as they are.
  static void Reset(SystemDefinition& record, int memory_kind);
};

//! The process-wide system definition.
SystemDefinition& GetSystemDefinition();

//! The equation later equation-modifying instructions change, and the flag MODIFY sets.
struct EquationModification {
  language::EQUATION* equation = nullptr;
  std::int16_t flag = 0;
};
EquationModification& GetEquationModification();

//! The system definition with no open definition and no equation being modified (the
//! interpreter reset).
void ResetSystemState();

//! Binds the coefficient covariance arrays of the system: n = max(numEquations,
//! numVariables); without a label the listed arrays, at most n; with one the global
//! SYMMETRIC arrays label1 .. labeln, created when absent (error 101 for another type).
void BindSystemMatrices(const char* label, const std::vector<language::MATRIX*>& listed,
                        std::vector<language::MATRIX*>& arrays, std::int64_t& count);

}  // namespace quob::interp
