// LINREG without estimation from the data: cross products from the stored cross-moment
// matrix (CMOMENT), and a regression made from given coefficients and covariance (CREATE).
#include <algorithm>
#include <cmath>

#include "estimation/least_squares/cross_moment_state.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/least_squares/extended_least_squares.h"
#include "estimation/least_squares/regressor_list.h"
#include "instructions/regression/linear/linreg_instruction.h"
#include "language/matrix.h"
#include "language/series.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

// Fills a regression record without accumulating cross products from the data rows. One path
// restores the sample kept with the cross-moment state and then solves the normal equations from
// the matrix in that same state. The other copies given coefficients and covariance, or those of
// the last regression, and takes the residuals from a series or computes them. Both write into
// coefficient and covariance arrays the record already points to, sized by its regressor count,
// and answer a rank.
constexpr int kUnusableMoments = 1402;
constexpr int kCreateNeedsBoth = 1403;
constexpr int kNotInMoments = 1405;
constexpr int kColumnDropped = 4123;
constexpr int kNoData = 601;
constexpr int kWrongSize = 605;
constexpr std::int32_t kNotPlainSums = estimation::kMomentCentred | estimation::kMomentCovariogram |
                                       estimation::kMomentCorrelation | estimation::kMomentSampleNotSaved;

// An array of the state's sample (by t - start) as an entry-indexed one; empty stays empty.
template <typename T>
void ByEntry(const std::vector<T>& from, std::int64_t start, std::int64_t end, std::vector<T>& to) {
  to.clear();
  if (from.empty()) return;
  // Entries before start stay zero. With start 3 and end 5, three values of from land in to[3] to
  // to[5] of a six-element array.
  to.assign(static_cast<std::size_t>(end + 1), T{});
  for (std::int64_t t = start; t <= end; ++t) to[static_cast<std::size_t>(t)] = from[static_cast<std::size_t>(t - start)];
}

const double* VectorData(const language::MATRIX* v, std::int64_t n) {
  if (v->RawData() == nullptr) runtime::ReportError(kNoData, v->Name());
  // Only the number of elements is compared, so a row and a column vector both pass. The result
  // points into the array itself, not at a copy.
  if (v->ElementCount() != n)
    runtime::ReportError(kWrongSize, static_cast<long>(n), 1L, static_cast<long>(v->Rows()), static_cast<long>(v->Cols()));
  return static_cast<const double*>(v->RawData());
}

// The packed lower triangle of an n x n SYMMETRIC (or full) array.
void PackedCovariance(const language::MATRIX* m, std::int64_t n, double* out) {
  if (m->RawData() == nullptr) runtime::ReportError(kNoData, m->Name());
  if (m->Rows() != n || m->Cols() != n)
    runtime::ReportError(kWrongSize, static_cast<long>(n), static_cast<long>(n), static_cast<long>(m->Rows()),
                         static_cast<long>(m->Cols()));
  const auto* d = static_cast<const double*>(m->RawData());
  // Packed storage is recognised by its element count: for n = 3 it holds 6 values where a full
  // array holds 9. For n = 1 both counts are 1 and the copy is right either way.
  if (m->ElementCount() == n * (n + 1) / 2) {
    std::copy(d, d + n * (n + 1) / 2, out);
    return;
  }
  // Full storage runs down the columns, so row i, column j is at i + j n. Only the lower triangle
  // is read; the upper one has no influence.
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) out[numerics::PackedIndex(i, j)] = d[i + j * n];
}

}  // namespace

void MomentSample(estimation::ESample& s, std::vector<double>& spread, std::vector<double>& weight,
                  std::vector<std::int64_t>& map, bool centred_allowed) {
  const estimation::CrossMomentState& state = estimation::GetCrossMomentState();
  // Covariogram moments and moments without a saved sample are refused in both modes;
  // centred_allowed lifts only the centred and correlation flags.
  const std::int32_t refused =
      centred_allowed ? estimation::kMomentCovariogram | estimation::kMomentSampleNotSaved : kNotPlainSums;
  if ((state.flags & refused) != 0 || state.matrix.empty()) runtime::ReportError(kUnusableMoments);
  const estimation::CrossMomentSample& k = state.sample;
  s.start = k.start;
  s.end = k.end;
  s.pending = false;
  // Cleared first, so that a state without an exclusion list does not leave s with a mask from
  // earlier use.
  s.mask = nullptr;
  if (!k.exclusion_list.empty()) language::ESample::FromExclusionList(s, k.exclusion_list.data());
  ByEntry(k.spread, k.start, k.end, spread);
  ByEntry(k.weights, k.start, k.end, weight);
  ByEntry(k.index_map, k.start, k.end, map);
  // These pointers refer into the caller's vectors, which must stay alive and unresized while s is
  // in use. Null stands for an array the state did not hold.
  s.spread = spread.empty() ? nullptr : spread.data();
  s.weight = weight.empty() ? nullptr : weight.data();
  s.entry_map = map.empty() ? nullptr : map.data();
}

std::int64_t MomentLeastSquares(estimation::RegressionResults& r, const language::SERIES* dependent,
                                std::vector<long double>& b, std::vector<long double>& inverse) {
  const estimation::CrossMomentState& state = estimation::GetCrossMomentState();
  const std::int64_t n = r.regressor_count;
  // The extended sums CMOM kept, unless the stored matrix no longer holds their roundings.
  bool extended = state.matrix_ext.size() == state.matrix.size();
  // A single element that does not round to its stored double switches the extended sums off for
  // the whole matrix, so the two precisions are not mixed in one solve. A NaN has the same effect,
  // being unequal to itself.
  for (std::size_t i = 0; extended && i < state.matrix.size(); ++i)
    extended = static_cast<double>(state.matrix_ext[i]) == state.matrix[i];
  auto moment = [&](std::int64_t i, std::int64_t j) -> long double {
    // Only elements with i >= j are stored, so the indices are swapped for the upper half:
    // moment(1, 3) reads element (3, 1).
    const auto k = static_cast<std::size_t>(i >= j ? numerics::PackedIndex(i, j) : numerics::PackedIndex(j, i));
    return extended ? state.matrix_ext[k] : static_cast<long double>(state.matrix[k]);
  };
  std::vector<std::int64_t> indices;
  std::vector<double> out(static_cast<std::size_t>(n + 1));
  for (std::int64_t i = 0; i < n; ++i) {
    const estimation::Pair& p = r.Pairs()[i];
    if (estimation::FindPairInMoments(state.matrix, state.variables, out.data(), indices, true, p.series, p.lag) < 0) {
      char label[estimation::kLabelSize];
      estimation::RegressorLabel(p, label);
      runtime::ReportError(kNotInMoments, label);
    }
  }
  // The dependent variable's position is taken from the return value; indices is read below as one
  // matrix position per regressor, in list order.
  const std::int64_t y = estimation::FindPairInMoments(state.matrix, state.variables, out.data(), indices, false, dependent, 0);
  if (y < 0) runtime::ReportError(kNotInMoments, dependent->Name());
  inverse.assign(static_cast<std::size_t>(n * (n + 1) / 2), 0.0L);
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j)
      inverse[static_cast<std::size_t>(numerics::PackedIndex(i, j))] =
          moment(indices[static_cast<std::size_t>(i)], indices[static_cast<std::size_t>(j)]);
  // Only the diagonal is tested, after rounding to double. One infinite or NaN element there
  // zeroes the whole matrix, so the factorisation works on zeros instead of spreading NaN.
  for (std::int64_t i = 0; i < n; ++i)
    if (!std::isfinite(static_cast<double>(inverse[static_cast<std::size_t>(numerics::PackedIndex(i, i))]))) {
      std::fill(inverse.begin(), inverse.end(), 0.0L);
      break;
    }
  const std::int64_t rank = estimation::CholeskyFactorExtended(inverse.data(), n);
  // With full rank the loop does not run. Otherwise a zero on the factor's diagonal marks a
  // dropped column, which is reported as a warning, not an error, and the solve goes on.
  for (std::int64_t i = 0; i < n && rank < n; ++i)
    if (inverse[static_cast<std::size_t>(numerics::PackedIndex(i, i))] == 0.0L) {
      char label[estimation::kLabelSize];
      estimation::RegressorLabel(r.Pairs()[i], label);
      runtime::ReportWarning(kColumnDropped, label);
    }
  // b = (X'X)^-1 X'y by substitution. (A refinement step on X'y - X'X b would not help: that
  // residual cancels in the sums themselves.)
  std::vector<long double> xy(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) xy[static_cast<std::size_t>(i)] = moment(indices[static_cast<std::size_t>(i)], y);
  b.assign(static_cast<std::size_t>(n), 0.0L);
  // The solve has to come before the inversion: both use the same array, which holds the factor
  // here and the inverse after the next call.
  estimation::CholeskySolveExtended(inverse.data(), n, xy.data(), b.data());
  estimation::CholeskyInverseFromFactor(inverse.data(), n);
  for (std::int64_t i = 0; i < n; ++i) r.coefficients[i] = static_cast<double>(b[static_cast<std::size_t>(i)]);
  for (std::size_t k = 0; k < inverse.size(); ++k) r.covariance[k] = static_cast<double>(inverse[k]);
  return rank;
}

std::int64_t CreateRegression(LinregResult& out, const LinregRequest& q, const estimation::RowSource& regressors) {
  estimation::RegressionResults& r = out.record;
  const std::int64_t n = r.regressor_count;
  const bool last = estimation::LastRegressionExists();
  const CreateRequest& c = q.create;
  // The last regression can stand in for a missing array only if it has the same number of
  // regressors; the regressors themselves are not compared. With both arrays given no last
  // regression is needed.
  if ((!last || estimation::LastRegressionRecord().regressor_count != n) &&
      (c.coefficients == nullptr || c.covariance == nullptr))
    runtime::ReportError(kCreateNeedsBoth, "LINREG(CREATE)");
  const estimation::RegressionResults* saved = last ? &estimation::LastRegressionRecord() : nullptr;
  const double* b = c.coefficients != nullptr ? VectorData(c.coefficients, n) : saved->coefficients;
  std::copy(b, b + n, r.coefficients);
  if (c.covariance != nullptr) PackedCovariance(c.covariance, n, r.covariance);
  else std::copy(saved->covariance, saved->covariance + n * (n + 1) / 2, r.covariance);
  const estimation::ESample& s = r.sample;
  out.residuals.assign(static_cast<std::size_t>(s.end + 1), 0.0);
  if (c.residuals != nullptr) {
    language::SERIES::Reserve(c.residuals, {s.start, s.end}, "Using");
    for (std::int64_t t = s.start; t <= s.end; ++t) out.residuals[static_cast<std::size_t>(t)] = c.residuals->Value(t);
  } else {
    std::vector<double> row(static_cast<std::size_t>(n + 1));
    estimation::ComputeResiduals(out.residuals.data(), r.dependent_values, regressors, r.coefficients, n, row.data(), s);
  }
  // The record only borrows the residuals that out owns. Resizing out.residuals would leave this
  // pointer dangling, and a copy of out would still point at the original's vector.
  r.residuals = out.residuals.data();
  // The rank is taken to be n, since the covariance is copied without being factored.
  return n;
}

}  // namespace quob::regression
