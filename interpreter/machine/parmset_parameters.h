// The free parameters of a parameter set: the walk over its members that finds each
// scalar parameter's value and label, and the update formulas run after a store.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::language {
class PARMSET;
}

namespace quob::interp {

inline constexpr int kParmsetUndefinedError = 902;  //!< the set was never defined

//! One scalar free parameter: where its value lives and its label.
struct ParmsetParameter {
  double* value = nullptr;
  char label[33] = {};
};

//! The set's free parameters in member order (array members element by element, arrays
//! of arrays recursively); null means the default set. Error 902 when the set has no
//! member list, 615 for a member that refers to no array or element, 601 for an array
//! without storage.
void CollectParmsetParameters(language::PARMSET* set, std::vector<ParmsetParameter>& out);
//! Evaluates the set's update formulas in member order.
void RunParmsetUpdates(language::PARMSET* set);
//! True when the set has update formulas (null means the default set).
bool ParmsetHasUpdates(language::PARMSET* set);
//! A new temporary copy of the default set (empty when no default set was ever built).
language::PARMSET* CopyOfDefaultParmset();
//! Registers "%PARMSET", "%PARMSPEEK", "%PARMSPOKE" and "%PARMSLABELS" (after the container operators).
void InstallParmsetBodies();
//! Prints the "Nonlinear Parameter Set" report of the set's free parameters to the output.
void ReportParmset(language::PARMSET* set);

}  // namespace quob::interp
