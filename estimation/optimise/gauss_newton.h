// The Gauss-Newton part of the optimizer record: the residual-based objective over an
// estimation sample, its callbacks and the residual and derivative-series arrays.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/least_squares/row_source.h"

namespace quob::estimation {

//! Fills the residuals at x over the sample; false when x cannot be evaluated.
using ResidualCallback = bool (*)(const double* x, double* residuals, const ESample& sample, void* context);
//! The objective from the residuals (NA allowed).
using ResidualValueCallback = double (*)(const double* residuals, const ESample& sample, void* extra);
//! Fills the derivative of the residuals with respect to parameter i over the sample.
using DerivativeSeriesCallback = bool (*)(const double* x, double* derivative, std::int64_t i,
                                          const double* residuals, const ESample& sample, void* context);
//! Fills all n derivative series at once (one pass over the sample); false when it cannot,
//! and then the derivatives are asked for one parameter at a time.
using DerivativeSetCallback = bool (*)(const double* x, double* const* derivatives, std::int64_t n,
                                       const double* residuals, const ESample& sample, void* context);
//! H := (J'J)^-1 (packed), g := J'e, d := H g, diagonal := diag(J'J); returns the rank.
using CrossProductCallback = std::int64_t (*)(double* h, double* g, double* d, double* diagonal,
                                              const RowSource& rows, const double* residuals, std::int64_t n,
                                              double* work, const ESample& sample, void* extra);

//! The Gauss-Newton fields of the optimizer record.
struct GaussNewtonPart {
  ESample sample;
  double* residuals = nullptr;             //!< entry-indexed over start..end
  std::vector<double*> derivatives;        //!< n entry-indexed series over start..end
  RowSource rows;                          //!< row t = the n derivative values at t
  std::vector<ColumnReader> columns;       //!< the columns rows reads
  std::vector<double> diagonal, work;      //!< n each
  ResidualCallback residual = nullptr;
  ResidualValueCallback value = nullptr;
  DerivativeSeriesCallback derivative = nullptr;
  DerivativeSetCallback derivative_set = nullptr;  //!< optional: every derivative in one pass
  CrossProductCallback cross_products = nullptr;
  void* extra = nullptr;                   //!< passed to the value and cross-product callbacks
  std::int64_t rank = 0;                   //!< of the last cross-product evaluation
};

//! Points the row source at the current derivative series (over the sample's range).
void BindDerivativeRows(GaussNewtonPart& part);
//! The stock cross products of least squares (OLSStep over the derivative rows).
std::int64_t LeastSquaresCrossProducts(double* h, double* g, double* d, double* diagonal, const RowSource& rows,
                                       const double* residuals, std::int64_t n, double* work,
                                       const ESample& sample, void* extra);
//! The stock value: the weighted sum of squared residuals.
double SumOfSquaresValue(const double* residuals, const ESample& sample, void* extra);

}  // namespace quob::estimation
