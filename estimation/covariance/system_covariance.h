// Covariance engines of systems of equations: scores u_t ⊗ x_t over the selected
// (equation, column) pairs, their middle matrices (HAC, lagged Kronecker, clustered,
// block form), system moments, the GMM objective and normal equations, and the sandwiches.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/covariance/covariance_engines.h"

namespace quob::estimation {

//! The systems covariance record: G equations over a common design row of k columns.
struct SystemCovariance {
  std::vector<double> sigma;          //!< packed G: the residual covariance S
  std::vector<double> sigma_inverse;  //!< packed G: S^-1, the equation weight matrix W
  std::vector<double> work;           //!< G x G
  std::int64_t g = 0;
  RowSource residual_rows;            //!< count G: equation i's residual at an entry (not mapped)
  std::vector<double> u_row, u_lagged;  //!< G each
  std::int64_t k = 0;
  RowSource derivative_rows;          //!< rows of the G x p derivative matrix (RobustFromScores)
  std::int64_t parameters = 0;        //!< p of the derivative rows
  std::vector<double> x_row, x_lagged, derivative_buffer;  //!< k, k, G p
  std::vector<double> block;          //!< packed k: A of the structured weight S^-1 ⊗ A, and of the block form
  bool structured = false;            //!< the instrument weight is S^-1 ⊗ A
  const double* selection = nullptr;  //!< G k, equation-major: non-zero keeps the pair; null keeps all
  const ESample* sample = nullptr;    //!< for SystemScoreRow's SPREAD
  std::int64_t rows_counted = 0;      //!< rows of the last SystemMoments

  //! Identity S and S^-1, the G-vectors and the k-vectors.
  static void Allocate(SystemCovariance& s, std::int64_t g, std::int64_t k);
  //! The number of selected pairs n.
  static std::int64_t SelectedPairs(const SystemCovariance& s);
  //! Sizes the context for n score elements over the k design rows (rows: the design source).
  static void AllocateEquation(SystemCovariance& s, CovarianceContext& c, std::int64_t m, const RowSource& rows);
  //! cov (packed p) = F' S F, F = W D B: S the middle by the options flags (4 clustered, 1 HAC,
  //! 2 lagged Kronecker, else the block form), W = c.a (packed n), D = c.zx (n x p), B the bread.
  static void Robust(SystemCovariance& s, CovarianceContext& c, const ESample& sample, const double* bread,
                     std::int64_t p, double* cov);
  //! cov (packed p) = B S B with S from the score rows X_t'(W u_t) by the single-equation engines.
  static void RobustFromScores(SystemCovariance& s, const CovarianceOptions* options, const ESample& sample,
                               const double* bread, std::int64_t p, double* cov);
};

//! The average score over the rows usable in both sources into c.mean_score.
void SystemMeanScore(SystemCovariance& s, CovarianceContext& c, const ESample& sample);
//! HAC middle: sum of s_t s_t' + w(i)(s_t s_{t-i}' + s_{t-i} s_t'); returns the rows.
std::int64_t SystemCovarianceMiddleLags(double* middle, SystemCovariance& s, CovarianceContext& c, int flags,
                                        const ESample& sample);
//! Lagged Kronecker middle U_0 ⊗ X_0 + sum w(f)(U_f ⊗ X_f + transpose) over all G k pairs.
std::int64_t SystemCovarianceMiddle(double* middle, SystemCovariance& s, CovarianceContext& c, int flags,
                                    const ESample& sample);
//! Clustered middle: sum over clusters of (sum of s_t)(sum of s_t)'.
std::int64_t SystemCovarianceMiddleClustered(double* middle, SystemCovariance& s, CovarianceContext& c, int flags,
                                             const ESample& sample);
//! Block form: element ((i,j),(b,l)) = A(j,l) W(b,i) over the selected pairs (A = s.block).
void SystemCovarianceBlocks(double* middle, const SystemCovariance& s, const CovarianceContext& c);
//! c.moments = sum of (w/s) u_t ⊗ z_t over the selected pairs and usable rows; the count in s.
void SystemMoments(SystemCovariance& s, CovarianceContext& c, const ESample& sample);
//! The GMM objective of c.moments: structured, sum W_ij m_i' A m_j; else (m - count offset)' W m.
double SystemGMMObjective(const SystemCovariance& s, const CovarianceContext& c);
//! Gauss-Newton system of c.moments and the derivatives D = c.zx (n x p): P (packed p) = D'WD,
//! g (p) = D'W m, the weight structured (S^-1 ⊗ A) or c.a.
void SystemGMMNormalEquations(const SystemCovariance& s, const CovarianceContext& c, std::int64_t p, double* big_p,
                              double* g);
//! Row transform of RobustFromScores: X_t'(W u_t) of the entry (data = the record).
void SystemScoreRow(std::int64_t entry, double* row, std::int64_t count, const void* data);

}  // namespace quob::estimation
