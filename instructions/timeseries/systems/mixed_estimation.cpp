// Mixed estimation of a VAR with a prior: one dummy observation per coefficient, scaled
// by the standard errors of univariate autoregressions.
#include <algorithm>
#include <cmath>
#include <vector>

#include "estimation/least_squares/cross_products.h"
#include "instructions/timeseries/systems/var_prior.h"
#include "interpreter/reader/system_definition.h"
#include "language/matrix.h"
#include "language/series.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

// Builds a dummy-observation prior for a VAR and estimates its equations one at a time with it.
// MixedPriorSetup runs first: it accumulates the regressors' cross products once and fills an
// array with one column per equation, holding a dummy weight for each coefficient and, in the last
// row, the dummy value for the own first lag. Unless a full prior is taken as given, the weights
// are then multiplied by the residual scales of univariate autoregressions. MixedEquation adds one
// column's squared weights to a copy of the cross products and solves, so a single MixedPrior
// serves all equations.
constexpr int kErrNoData = 601;
constexpr int kErrDimensions = 605;

// Type 2 decays geometrically and other types harmonically; lag 1 gives 1 either way. With decay
// 0.5, lag 3 gives 0.25 geometrically and about 0.577 harmonically.
double LagFactor(const interp::SystemDefinition& s, std::int64_t lag) {
  const double l = static_cast<double>(lag);
  if (s.lagDecayType == 2) return std::pow(s.decay, l - 1);
  return std::pow(l, -s.decay);
}

// Each equation j owns a column of numVariables + 1 values, and row numVariables holds the prior
// mean instead of a weight. With two variables, m = 1 and j = 1 read element 4.
double Weight(const interp::SystemDefinition& s, std::int64_t m, std::int64_t j) {
  return s.priorWeights[static_cast<std::size_t>(m + j * (s.numVariables + 1))];
}

// s(j) = sqrt(RSS / T) of variable j on its own lags and the deterministic regressors.
std::vector<double> UnivariateScales(const interp::SystemDefinition& s, const MixedPrior& prior,
                                     const std::vector<std::vector<double>>& xys,
                                     const std::vector<std::vector<double>>& ys, const estimation::ESample& e) {
  const std::int64_t L = s.numLags, n = s.numVariables, a = prior.a;
  std::int64_t observations = 0;
  for (std::int64_t t = e.start; t <= e.end; ++t)
    if (e.Included(t)) ++observations;
  std::vector<double> scales(static_cast<std::size_t>(n), 0.0);
  std::vector<std::int64_t> columns;
  std::vector<double> c;
  for (std::int64_t j = 0; j < n; ++j) {
    columns.clear();
    // Coefficients are grouped by variable, L lags each, with the deterministic ones from n * L
    // on. With L = 2, n = 3 and a = 7, variable 1 uses columns 2, 3 and 6.
    for (std::int64_t k = 0; k < L; ++k) columns.push_back(j * L + k);
    for (std::int64_t k = n * L; k < a; ++k) columns.push_back(k);
    const auto q = static_cast<std::int64_t>(columns.size());
    // The packed matrix has one row beyond the q regressors, for the dependent variable's cross
    // products: q = 3 needs 10 values.
    c.assign(static_cast<std::size_t>((q + 1) * (q + 2) / 2), 0.0);
    for (std::int64_t u = 0; u < q; ++u)
      for (std::int64_t v = 0; v <= u; ++v)
        c[static_cast<std::size_t>(numerics::PackedIndex(u, v))] =
            prior.xx[static_cast<std::size_t>(numerics::PackedIndex(std::max(columns[static_cast<std::size_t>(u)], columns[static_cast<std::size_t>(v)]),
                                                                    std::min(columns[static_cast<std::size_t>(u)], columns[static_cast<std::size_t>(v)])))];
    for (std::int64_t v = 0; v < q; ++v)
      c[static_cast<std::size_t>(numerics::PackedIndex(q, v))] = xys[static_cast<std::size_t>(j)][static_cast<std::size_t>(columns[static_cast<std::size_t>(v)])];
    c[static_cast<std::size_t>(numerics::PackedIndex(q, q))] = estimation::SampleWeightedSums(ys[static_cast<std::size_t>(j)].data(), e);
    numerics::CholeskyFactor(c.data(), q + 1, numerics::kCholeskyFactorOnly);
    // The squared last diagonal element of the bordered factor is the residual sum of squares, so
    // no coefficients need solving. With x'x = 4, x'y = 6 and y'y = 10 it is 10 - 36 / 4 = 1; over
    // 4 observations the scale is 0.5.
    const double last = c[static_cast<std::size_t>(numerics::PackedIndex(q, q))];
    scales[static_cast<std::size_t>(j)] = observations > 0 ? std::sqrt(last * last / static_cast<double>(observations)) : 0.0;
  }
  return scales;
}

}  // namespace

MixedPrior MixedPriorSetup(const interp::SystemDefinition& s, const estimation::RowSource& rows,
                           const estimation::ESample& e, const std::vector<std::vector<double>>& ys,
                           language::MATRIX* cmo, language::MATRIX* dum) {
  MixedPrior prior;
  const std::int64_t a = s.numCoefficients, n = s.numEquations, L = s.numLags;
  prior.a = a;
  prior.n = n;
  prior.xx.assign(static_cast<std::size_t>(a * (a + 1) / 2), 0.0);
  std::vector<double> row(static_cast<std::size_t>(a + 1));
  estimation::AccumulateCrossProducts(prior.xx.data(), nullptr, rows, a, row.data(), e, 0);
  if (cmo != nullptr) {
    auto* data = static_cast<double*>(language::MATRIX::Dimension(cmo, a, a));
    std::copy(prior.xx.begin(), prior.xx.end(), data);
  }
  const bool full = s.priorType == 4;
  prior.p.assign(static_cast<std::size_t>((a + 1) * n), 0.0);
  if (full) {
    const language::MATRIX* f = s.fullPrior;
    if (f == nullptr || f->RawData() == nullptr) runtime::ReportError(kErrNoData, f != nullptr ? f->Name() : "FULL");
    if (f->Rows() != a + 1 || f->Cols() != n)
      runtime::ReportError(kErrDimensions, static_cast<long>(a + 1), static_cast<long>(n), static_cast<long>(f->Rows()),
                           static_cast<long>(f->Cols()));
    const auto* d = static_cast<const double*>(f->RawData());
    // Copied, so that the scaling below leaves the user's array unchanged.
    std::copy(d, d + (a + 1) * n, prior.p.begin());
  } else {
    for (std::int64_t j = 0; j < n; ++j) {
      for (std::int64_t m = 0; m < s.numVariables; ++m)
        for (std::int64_t k = 0; k < L; ++k) {
          // The weight is the reciprocal of the prior standard deviation before scaling. Tightness
          // 0.2, relative weight 0.5 and a lag factor of 0.5 give f = 0.05 and a weight of 20.
          // Deterministic coefficients are not visited and keep weight 0, a flat prior.
          const double f = LagFactor(s, s.lags[static_cast<std::size_t>(k)]) * Weight(s, m, j) * s.tightness;
          prior.p[static_cast<std::size_t>(m * L + k + j * (a + 1))] = f != 0 ? 1.0 / f : 0.0;
        }
      const double t = s.tightness * Weight(s, j, j);
      // The dummy value is the mean in the units of the own first lag's weight: mean 1 with t =
      // 0.2 gives 5.
      prior.p[static_cast<std::size_t>(a + j * (a + 1))] = Weight(s, s.numVariables, j) / t;
    }
  }
  // A full prior is scaled only on request; one computed from the weights is always scaled.
  if (!full || s.fullPriorScale != 0) {
    std::vector<std::vector<double>> xys(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(a), 0.0));
    for (std::int64_t j = 0; j < n; ++j)
      estimation::AccumulateXTv(xys[static_cast<std::size_t>(j)].data(), rows, a, row.data(), e, ys[static_cast<std::size_t>(j)].data());
    const std::vector<double> scales = UnivariateScales(s, prior, xys, ys, e);
    for (std::int64_t j = 0; j < n; ++j) {
      for (std::int64_t k = 0; k < a; ++k) {
        // Coefficient k belongs to variable k / L, whose scale it takes; the equation's own scale
        // cancels between prior deviation and residual deviation. Deterministic coefficients fall
        // at n or beyond and take scale j: with L = 2 and n = 3, k = 5 gives variable 2 and k = 6
        // gives 3. The test on L avoids dividing by zero without lags.
        const std::int64_t m = L != 0 ? k / L : n;
        prior.p[static_cast<std::size_t>(k + j * (a + 1))] *= scales[static_cast<std::size_t>(m < n ? m : j)];
      }
      prior.p[static_cast<std::size_t>(a + j * (a + 1))] *= scales[static_cast<std::size_t>(j)];
    }
  }
  if (dum != nullptr) {
    auto* data = static_cast<double*>(language::MATRIX::Dimension(dum, a + 1, n));
    std::copy(prior.p.begin(), prior.p.end(), data);
  }
  return prior;
}

// Solves (X'X + D'D) b = X'y + D'r, where D is the diagonal of column j's weights. The covariance
// argument receives the packed inverse, not multiplied by any residual variance, and the
// factorization's rank is returned.
std::int64_t MixedEquation(const MixedPrior& prior, const interp::SystemDefinition& s, std::int64_t j,
                           const double* xy, double* b, std::vector<double>& covariance) {
  const std::int64_t a = prior.a, L = s.numLags;
  // The copy keeps the shared cross products intact for the next equation.
  covariance = prior.xx;
  for (std::int64_t k = 0; k < a; ++k) {
    const double p = prior.P(k, j);
    covariance[static_cast<std::size_t>(numerics::PackedIndex(k, k))] += p * p;
  }
  const std::int64_t rank = a > 0 ? numerics::CholeskyFactor(covariance.data(), a, numerics::kCholeskyInverse) : 0;
  std::vector<double> r(xy, xy + a);
  // Only the own first lag has a nonzero dummy value. With weight 5 and value 5, 25 is added both
  // here and on the diagonal, which pulls the coefficient towards 1.
  if (L != 0) r[static_cast<std::size_t>(j * L)] += prior.P(j * L, j) * prior.P(a, j);
  numerics::MultiplySymVector(covariance.data(), r.data(), b, a);
  return rank;
}

}  // namespace quob::timeseries
