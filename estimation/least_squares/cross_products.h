// Weighted cross products of row sources over an estimation sample, the least-squares
// step of the iterative estimators and the residuals of linear estimators.
#pragma once
#include <cstdint>
#include <span>

#include "estimation/least_squares/row_source.h"

namespace quob::estimation {

inline constexpr int kCrossCentre = 1;        //!< centre on the weighted mean
inline constexpr int kCrossDivideWeights = 2; //!< divide by the sum of weights

//! Packed S (n(n+1)/2) = sum of (w/s) row row' over the usable rows; returns their number.
std::int64_t AccumulateCrossProducts(double* s, double* mean, const RowSource& source, std::int64_t n, double* row,
                                     const ESample& sample, int flags);
//! out (p x q, column-major) += (w/s) row1 row2' over entries usable in both sources.
std::int64_t AccumulateCrossProducts2(double* out, const RowSource& source1, std::int64_t p, double* row1,
                                      const RowSource& source2, std::int64_t q, double* row2, const ESample& sample);
//! out (n) += (w/s) v[t'] row over the usable rows (v entry-indexed by mapped entry).
std::int64_t AccumulateXTv(double* out, const RowSource& source, std::int64_t n, double* row, const ESample& sample,
                           const double* v);
//! Sum of (w/s) v[t']^2 over the included entries.
double SampleWeightedSums(const double* v, const ESample& sample);
//! Moments (flags 2, or 3 with a mean vector) of the pairs over the sample.
std::int64_t CrossMomentsOfSeriesList(double* s, double* mean, std::int64_t n, const ESample& sample,
                                      std::span<const Pair> pairs);
//! X'X, X'y, optional diagonal of X'X, (X'X)^-1 into xx and b = (X'X)^-1 X'y; returns the rank.
std::int64_t OLSStep(double* xx, double* xy, double* diagonal, double* b, const RowSource& source, std::int64_t n,
                     double* row, const ESample& sample, const double* y);
//! AccumulateXTv with the callback's arguments; answers true.
bool XTvCallback(double* out, const RowSource& source, std::int64_t n, double* row, const ESample& sample,
                 const double* v);

//! residuals[t] = y[t'] - b.row for usable rows, else missing, over start..end.
void ComputeResiduals(double* residuals, const double* y, const RowSource& source, const double* b, std::int64_t n,
                      double* row, const ESample& sample);
//! As ComputeResiduals with y read as row element n (the row holds n + 1 values) and stored.
void ComputeResidualsWithDependent(double* residuals, double* dependent, const RowSource& source, const double* b,
                                   std::int64_t n, double* row, const ESample& sample);

}  // namespace quob::estimation
