// DLM's criterion at several parameter vectors in one pass over the entries: the filter of
// every vector run side by side, the formulas that do not depend on the parameters
// evaluated once per entry for all of them.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/optimise/parmset_binding.h"
#include "instructions/timeseries/statespace/kalman_model.h"

namespace quob::timeseries {

struct DlmContext;
struct DlmMatrixSource;

//! A formula's value at an entry, evaluated once for every lane that asks for it.
struct DlmSharedSource {
  DlmMatrixSource* source = nullptr;
  std::int64_t entry = 0;
  bool evaluated = false;
  bool per_entry = true;  //!< false for a constant or an array variable: one value for the pass
  bool spoiled = false;  //!< the evaluation found a missing system element
  const double* value = nullptr;
};

//! A formula that is a plain REAL variable, read from its storage at each entry.
struct DlmDirectSource {
  DlmMatrixSource* source = nullptr;
  const double* address = nullptr;
};

//! The lanes' models and what the pass keeps between its calls.
struct DlmLanes {
  std::vector<KalmanModel> models;
  std::vector<KalmanModel*> pointers;
  std::vector<DlmSharedSource> shared;  //!< one per engine source, used where the formula is fixed
  std::vector<DlmDirectSource> direct;  //!< one per engine source, used where it is a REAL variable
  std::vector<char> spoiled;            //!< per lane
  std::int64_t current = -1;            //!< the lane whose parameters are stored
  const double* points = nullptr;
  std::int64_t stride = 0;
  std::vector<double> mean_log_dets;     //!< per lane, of the last pass
  std::vector<EntryBlock> blocks;        //!< the lanes' residual and variance destinations
  std::vector<double> residuals, variances;  //!< entry-indexed, one array per lane (Gauss-Newton)
  std::vector<DlmSharedSource> pass_shared;  //!< the sources of one pass (DlmPassSources)
  std::vector<DlmDirectSource> pass_direct;
};

//! For the life of the object, a filter or smoother pass of the model takes the formulas
//! whose value cannot change within the pass without running them at every entry: a
//! constant or an array variable evaluated once, a plain REAL variable read where it is
//! stored (the values the same). Not where a hook function or a formula that may write
//! could change them within the pass. The model's sources are restored on leaving.
class DlmPassSources {
 public:
  explicit DlmPassSources(DlmContext& c);
  ~DlmPassSources();
  DlmPassSources(const DlmPassSources&) = delete;
  DlmPassSources& operator=(const DlmPassSources&) = delete;

 private:
  DlmContext& c_;
  std::vector<KalmanSource> own_;  //!< empty when nothing was replaced
};

//! Per-lane destinations of the prediction errors (VHAT) and their variances (SVHAT) of a
//! one-observable model: entry-indexed arrays, one per lane.
struct DlmLaneOutputs {
  double* const* residuals = nullptr;
  double* const* variances = nullptr;
};

//! DLMFunctionValue at `lanes` vectors (vector l at points + l stride) in one pass over the
//! entries, values[l] that of vector l: bit for bit what the calls one after another give,
//! and the model left as the last call leaves it. False, with nothing done, where the
//! instruction's options or formulas need separate passes (START, REJECT, ONLYIF, hook
//! functions, parameter set updates, a pass other than the filter, formulas that may write).
//! With outputs, each lane writes its errors and their variances there.
bool DlmLaneValues(DlmContext& c, const double* points, std::int64_t lanes, double* values,
                   const DlmLaneOutputs* outputs = nullptr);

//! What a compiled formula is, where the lanes can take it without running it: a real
//! constant, a real series at the entry, a REAL variable or a real array variable (with the
//! address its code refers to: the REAL's storage, the array's MATRIX); kOther otherwise.
struct DlmFormulaForm {
  enum Kind : int { kOther = 0, kConstant, kSeries, kReal, kArray } kind = kOther;
  const void* address = nullptr;
};
DlmFormulaForm DlmFormulaFormOf(const std::vector<std::int64_t>& code);
//! True when a formula of that form cannot depend on the parameters the binding stores:
//! a constant, a series, or a variable whose storage holds none of them.
bool DlmFormulaIsFixed(const DlmFormulaForm& form, const estimation::ParmsetBinding& binding);
//! True when a code word of the formula is an opcode that could leave a trace another
//! evaluation sees (an assignment, a user FUNCTION, a random draw, a poke): the lanes, which change the order of the evaluations, then leave the passes apart.
//! A word of an operand that happens to match only costs the one pass.
bool DlmFormulaMayWrite(const std::vector<std::int64_t>& code);

}  // namespace quob::timeseries
