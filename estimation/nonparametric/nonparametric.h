// Kernel density, histogram density, Nadaraya-Watson kernel regression and
// nearest-neighbour local linear and moving-average fits at evaluation points.
#pragma once
#include <cstdint>

#include "estimation/least_squares/estimation_sample.h"

namespace quob::estimation {

//! Kernel codes: 1 Epanechnikov, 2 triangular, 3 Gaussian, 4 logistic, 5 flat, 6 Parzen.
double KernelValue(int code, double u);

//! Density (and, for codes 3 and 4, its derivative; missing otherwise) at the points.
//! x is entry-indexed, weights by entry or null. Missing values when nothing counts.
void KernelDensity(const double* x, const ESample& s, const double* points, std::int64_t count, int code,
                   double h, double* density, double* derivative, const double* weights);

//! Histogram on bins centred on the points (count + 1 edges) or between the points as
//! edges (given_edges: count - 1 bins). *edges receives an array of new[] (the caller
//! deletes it). An observation at the last edge is counted in the last bin, one above
//! it is dropped. Missing values when nothing counts.
void HistogramDensity(const double* x, const ESample& s, const double* points, std::int64_t count, double* density,
                      double** edges, const double* weights, bool counts, bool given_edges);

//! Nadaraya-Watson fit at the points; x and y entry-indexed, read at mapped entries.
void KernelRegression(const double* y, const double* x, const ESample& s, double* fit, const double* points,
                      std::int64_t count, int code, double h);

//! Local linear fit with tricube weights on the nearest-neighbour window (points ascending).
void LocalLinearRegression(const double* y, const double* x, const ESample& s, double* fit, const double* points,
                           std::int64_t count, double fraction);

//! The mean of y over the same nearest-neighbour window.
void NearestNeighbourMean(const double* y, const double* x, const ESample& s, double* fit, const double* points,
                          std::int64_t count, double fraction);

}  // namespace quob::estimation
