// The equation-modification instructions: VREPLACE (substitution and renormalisation),
// VAD (added zero terms) and SMODIFY (systems made to have uncorrelated residuals), and
// the two services SMODIFY is built from.
#pragma once
#include <cstdint>
#include <vector>

#include "language/equation.h"
#include "language/equation_builder.h"

namespace quob::timeseries {

void InstrVRE();
void InstrVAD();
void InstrSMO();
//! Registers the three handlers with the dispatcher.
void InstallEquationModificationHandlers();

//! Adds to the builder, for l = 0 .. h-1, -w(l) times the dependent variable of equation
//! l and w(l) times each of its terms: -sum w(l) (residual of equation l) on the right.
void SystemTransformStep(language::EquationBuilder& builder, const std::vector<language::EQUATION*>& equations,
                         const double* w, std::int64_t h);
//! Packed P with P(i, j) = S(row_i, row_j), S packed n x n, rows 0-based.
void PermuteCovariance(const double* s, double* p, std::int64_t n, const std::vector<std::int64_t>& rows);

}  // namespace quob::timeseries
