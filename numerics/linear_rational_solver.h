// Solution of the linear rational-expectations system
//   G0 y(t) = G1 y(t-1) + C + Psi e(t) + Pi eta(t)
// into the law of motion y(t) = A y(t-1) + Z + F e(t) by the generalised Schur method.
#pragma once
#include <cstdint>

namespace quob::numerics {

//! Forms of the linear system.
enum LinearSystemForm : std::int32_t { kFormSimultaneous = 1, kFormSecondOrder = 2, kFormFirstOrder = 3 };

//! One system as the DSGE instruction builds it (column-major arrays).
struct LinearSystem {
  double* G0 = nullptr;    //!< n x n
  double* G1 = nullptr;    //!< n x n
  double* Lead = nullptr;  //!< n x n, coefficients of E(t) y(t+1) (forms 2 and 3)
  double* Psi = nullptr;   //!< n x k
  double* Pi = nullptr;    //!< n x m
  double* C = nullptr;     //!< n
  std::int64_t n = 0;
  std::int64_t k = 0;
  std::int64_t m = 0;
  std::int32_t form = kFormSimultaneous;
};

//! The forward block of a solution with nu unstable roots (temporary arrays).
struct ForwardBlock {
  double* loading = nullptr;     //!< n x nu
  double* transition = nullptr;  //!< nu x nu
  double* shocks = nullptr;      //!< nu x k
  std::int64_t unstable = 0;     //!< nu
};

//! What the solver reports beside its flag.
struct SolverStatus {
  std::int64_t info = 0;           //!< INFO of a failed LAPACK routine (0: none failed)
  const char* routine = "";        //!< its name
  //! Called once per root (0-based index, |alpha|, beta) when set.
  void (*root_trace)(std::int64_t i, double abs_alpha, double beta) = nullptr;
};

//! Results of SolveLinearModelQZ.
enum SolveResult : std::int16_t { kSolveNotUnique = 0, kSolveSolved = 1, kSolveLapackFailed = 2 };

//! Solves the system; a, f, z receive A (n x n), F (n x k) and Z (n). With forward, the
//! forward block is formed when some root is unstable; roots (n, or null) receives the
//! root moduli, missing for an infinite root. A cut-off that is the missing value with
//! m = 0 makes every root stable. kSolveNotUnique when the system has no unique stable
//! solution (indeterminate, no stable solution, or a singular block); kSolveLapackFailed
//! with status->info and status->routine set. All work arrays are temporary.
SolveResult SolveLinearModelQZ(const double* g0, const double* g1, const double* c, std::int64_t n,
                               const double* psi, std::int64_t k, const double* pi, std::int64_t m, double cut,
                               double* a, double* f, double* z, ForwardBlock* forward, double* roots,
                               SolverStatus* status);

//! Copies rows x cols of the matrix (leading dimension ld) from (row, col) into dest, or into
//! a new temporary array when dest is null; returns the copy.
double* ExtractSubmatrix(const double* matrix, std::int64_t ld, double* dest, std::int64_t row, std::int64_t col,
                         std::int64_t rows, std::int64_t cols);
//! Copies rows x cols of source (leading dimension source_ld) into dest at (row, col).
void PlaceSubmatrix(double* dest, std::int64_t dest_ld, const double* source, std::int64_t source_ld,
                    std::int64_t row, std::int64_t col, std::int64_t rows, std::int64_t cols);

//! Phi (s x r) = R pinv(P), P r x m and R s x m, singular values at or below
//! max(r, m) 2^-52 times the largest taken as zero; 1 when the rows of R lie in the row
//! space of P (the largest element of |R - R B B'| below 1e-12), else 0.
std::int16_t ExpectationalErrorMap(const double* p, const double* r_matrix, double* phi, std::int64_t r,
                                   std::int64_t s, std::int64_t m);

//! 1 when the columns of X (r x k) lie in the column space of P (r x m): the largest element
//! of (I - U U') X below 1e-12, U spanning P's columns (rank as ExpectationalErrorMap).
std::int16_t ColumnsInSpanOf(const double* p, std::int64_t r, std::int64_t m, const double* x, std::int64_t k);

}  // namespace quob::numerics
