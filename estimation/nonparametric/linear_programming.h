// Linear programs by a two-phase revised simplex method and convex quadratic programs
// by an active-set method; both return a status that the caller reports as a warning.
#pragma once
#include <cstdint>

namespace quob::estimation {

//! Status codes of the solvers (message numbers).
inline constexpr int kProgramSolved = 0;
inline constexpr int kProgramInfeasible = 1601;
inline constexpr int kProgramUnbounded = 1602;
inline constexpr int kProgramSingular = 1603;
inline constexpr int kSimplexLimit = 1604;
inline constexpr int kQuadraticLimit = 1605;

//! One program: n variables, m rows of A (m x n, column-major) against b; the first E
//! rows are equalities, the last G rows a'x >= b and the others a'x <= b; the first p
//! variables are non-negative, the others free.
struct ProgramRows {
  const double* a = nullptr;
  const double* b = nullptr;
  std::int64_t n = 0, m = 0, equalities = 0, greater = 0, non_negative = 0;
};

//! Minimises c'x over the rows. With feasible_only, x is the phase-I point and neither
//! minimum nor multipliers are written; otherwise the m dual values go to multipliers
//! (when not null). Returns the status.
int LPSimplex(double* x, const double* c, const ProgramRows& rows, std::int64_t limit, bool feasible_only,
              double tol, double* minimum, double* multipliers);

//! LPSimplex with the basis factored afresh at every iteration whatever the number of
//! rows: the reference for the kept, updated inverse of programs over 32 rows.
int LPSimplexFactoringEach(double* x, const double* c, const ProgramRows& rows, std::int64_t limit,
                           bool feasible_only, double tol, double* minimum, double* multipliers);

//! Minimises x'Qx/2 + c'x (Q n x n, column-major, used as (Q + Q')/2) over the rows.
//! iterations: in the limit, out the iterations used. Returns the status.
int QPSolve(double* x, const double* q, const double* c, const ProgramRows& rows, std::int64_t* iterations,
            bool trace, double tol, double* minimum, double* multipliers);

//! Solves [W R'; R 0] [d; l] = [-g; 0] by preconditioned conjugate gradients (W n x n,
//! R r x n, both column-major, z of n + r values); false when it fails.
bool QPConjugateGradient(const double* w, const double* r, const double* g, std::int64_t n, std::int64_t rows,
                         std::int64_t limit, double tol, double* z);

//! Prints the values with one picture of width 12, five to a line, then a blank line.
void PrintValueRows(const double* values, std::int64_t count);

}  // namespace quob::estimation
