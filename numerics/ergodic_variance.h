// Presample (ergodic) variance and mean of the state x_t = A x_{t-1} + F w_t + c,
// allowing unit and explosive roots.
#pragma once
#include <cstdint>

#include "numerics/qz.h"

namespace quob::numerics {

//! V (packed n) solving V = A V A' + F Sigma F' on the stationary part (Sigma
//! packed k, or packed n without F); Vd (packed n, optional) the projector on the
//! non-stationary part; mu (n, optional) solving (I - A) mu = c there. The
//! workspace comes from QZWorkspaceAlloc(n, k). Returns the number of
//! non-stationary roots (a complex pair counts 2), or -1 when LAPACK failed (its
//! INFO in workspace.info; V, Vd and mu are then zero).
std::int64_t ErgodicVariance(const double* a, const double* sigma, const double* f, const double* c,
                             std::int64_t n, std::int64_t k, double* v, double* vd, double* mu,
                             QZWorkspace* workspace);

}  // namespace quob::numerics
