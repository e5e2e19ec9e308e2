// LINREG's instrument mode: instrumental variables and linear GMM passes with
// re-estimated weight matrices, their covariance and the J statistic.
#include <algorithm>
#include <cmath>

#include "estimation/least_squares/cross_products.h"
#include "estimation/least_squares/extended_least_squares.h"
#include "instructions/regression/linear/linreg_instruction.h"
#include "language/matrix.h"
#include "language/reserved_variables.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"

namespace quob::regression {
namespace {

using estimation::CovarianceContext;
using estimation::RegressionResults;


// Length of a symmetric n x n matrix stored as one triangle with its diagonal: n = 3 needs 6
// elements.
std::size_t Packed(std::int64_t n) { return static_cast<std::size_t>(n * (n + 1) / 2); }


// An explicit update choice wins. Otherwise a weight matrix supplied by the user, or optimal
// weights switched off, keeps the initial weights throughout, and only the remaining case
// re-estimates them until convergence.
int ChooseUpdate(const InstrumentRequest& iv) {
  if (iv.update != kUpdateDefault) return iv.update;
  if (iv.wmatrix != nullptr || iv.iwmatrix != nullptr || !iv.optimal_weights) return kUpdateNone;
  return kUpdateConverge;
}

// The work of one pass: the bread (X'ZWZ'X)^-1 and the coefficients, in extended precision.
struct PassArrays {
  // The previous vector carries the coefficients from one pass to the next for RecordPass; the
  // other arrays are overwritten in each pass, so one allocation serves the whole loop.
  std::vector<double> zy, bread, previous;
  std::vector<long double> wzx, bread_ext, xzwzy, b;
};

// One GMM pass with the context's current weights: b = (X'ZWZ'X)^-1 X'ZWZ'y and the
// residuals, every product in extended precision and a fixed order.
std::int64_t GmmPass(RegressionResults& r, const estimation::RowSource& regressors, CovarianceContext& c,
                     PassArrays& a, std::vector<double>& residuals) {
  // Here nz counts the instruments and k the regressors. c.zx and a.wzx are nz x k and stored by
  // column, so element (l, j) is at l + j * nz.
  const std::int64_t nz = c.n, k = c.m;
  std::fill(a.zy.begin(), a.zy.end(), 0.0);
  const std::int64_t count = estimation::AccumulateXTv(a.zy.data(), c.rows, nz, c.row.data(), r.sample, r.dependent_values);
  // Takes the assumed mean of each moment out of Z'y: with 100 entries and an offset of 0.02, the
  // sum drops by 2.
  if (c.offset != nullptr)
    for (std::int64_t i = 0; i < nz; ++i) a.zy[static_cast<std::size_t>(i)] -= static_cast<double>(count) * c.offset[i];
  auto w = [&](std::int64_t i, std::int64_t j) -> long double { return numerics::SymmetricAt(c.a.data(), i, j); };
  // W Z'X (nz x k), then X'ZWZ'X (packed k) and X'ZWZ'y.
  for (std::int64_t j = 0; j < k; ++j)
    for (std::int64_t i = 0; i < nz; ++i) {
      long double sum = 0.0L;
      for (std::int64_t l = 0; l < nz; ++l) sum += w(i, l) * c.zx[static_cast<std::size_t>(l + j * nz)];
      a.wzx[static_cast<std::size_t>(i + j * nz)] = sum;
    }
  for (std::int64_t i = 0; i < k; ++i) {
    // Only j <= i is computed, since the matrix is symmetric and the packed form stores one
    // triangle.
    for (std::int64_t j = 0; j <= i; ++j) {
      long double sum = 0.0L;
      for (std::int64_t l = 0; l < nz; ++l)
        sum += c.zx[static_cast<std::size_t>(l + i * nz)] * a.wzx[static_cast<std::size_t>(l + j * nz)];
      a.bread_ext[static_cast<std::size_t>(numerics::PackedIndex(i, j))] = sum;
    }
    long double sum = 0.0L;
    for (std::int64_t l = 0; l < nz; ++l) sum += a.wzx[static_cast<std::size_t>(l + i * nz)] * a.zy[static_cast<std::size_t>(l)];
    a.xzwzy[static_cast<std::size_t>(i)] = sum;
  }
  // The three calls share bread_ext and must keep this order: the factor replaces the cross
  // products, the solve reads the factor, and the inversion then replaces the factor by the
  // inverse.
  const std::int64_t rank = estimation::CholeskyFactorExtended(a.bread_ext.data(), k);
  estimation::CholeskySolveExtended(a.bread_ext.data(), k, a.xzwzy.data(), a.b.data());
  estimation::CholeskyInverseFromFactor(a.bread_ext.data(), k);
  for (std::size_t i = 0; i < a.bread.size(); ++i) a.bread[i] = static_cast<double>(a.bread_ext[i]);
  for (std::int64_t i = 0; i < k; ++i) r.coefficients[i] = static_cast<double>(a.b[static_cast<std::size_t>(i)]);
  std::fill(residuals.begin(), residuals.end(), 0.0);
  // Uses the extended coefficients in a.b, not the copies just rounded to double, so that rounding
  // does not enter the residuals from which the next weights are formed.
  estimation::ComputeResidualsExtended(residuals.data(), r.dependent_values, regressors, a.b.data(), k, r.sample);
  return rank;
}

// W = S^-1 from the middle matrix of the current residuals.
void UpdateWeights(CovarianceContext& c, const double* residuals, const estimation::ESample& sample) {
  // The residuals are those of the pass before. The middle matrix stays in c.middle while its copy
  // in c.a is inverted in place; the rank found here later sets the degrees of freedom of J.
  estimation::SelectCovarianceMiddle(c.middle.data(), residuals, c, 0, sample);
  c.a = c.middle;
  c.weight_rank = numerics::CholeskyFactor(c.a.data(), c.n, numerics::kCholeskyInverse);
}

// The coefficient change of the pass into the optimiser record and its convergence test.
void RecordPass(estimation::Optimizer& opt, std::int64_t pass, const double* b, PassArrays& a) {
  // Pass 0 has nothing to compare with, so its change is recorded as zero and the convergence test
  // is skipped; otherwise the zero change could pass for convergence.
  opt.iteration = pass;
  for (std::int64_t i = 0; i < opt.n; ++i) {
    opt.dx()[i] = pass > 0 ? b[i] - a.previous[static_cast<std::size_t>(i)] : 0.0;
    opt.x()[i] = b[i];
    // Overwritten only after the difference above has been taken.
    a.previous[static_cast<std::size_t>(i)] = b[i];
  }
  if (pass > 0) estimation::Optimizer::ConvergenceTest(opt);
}

// J statistic, its degrees of freedom, significance and mode into the record.
void JStatistics(LinregResult& out, const LinregRequest& q, CovarianceContext& c, bool robust) {
  // Needs the final residuals, the weights in c.a and the rank already in place. The criterion is
  // the quadratic form of the instrument moments in those weights.
  RegressionResults& r = out.record;
  CovarianceContext::InstrumentMoments(r.residuals, r.sample, c);
  out.uzwzu = numerics::QuadraticForm(c.a.data(), c.moments.data(), c.n);
  r.spare = out.uzwzu;
  // Counts the overidentifying restrictions: weights of rank 6 and coefficients of rank 4 leave 2.
  r.j_df = static_cast<double>(c.weight_rank - r.Rank());
  // A nonzero JROBUST setting decides the mode; at zero, robust estimation selects mode 1 and
  // anything else falls to the last branch below.
  const int mode = q.iv.jrobust != 0 ? q.iv.jrobust : (robust ? 1 : 0);
  if (mode != 0 && !robust) {
    // The sandwich factor and middle matrix J needs, formed as the robust path forms them.
    std::vector<double> scratch(Packed(c.m));
    CovarianceContext::RobustCovariance(scratch.data(), r.residuals, c.rows, r.sample, c, false);
  }
  r.j_mode = mode;
  if (mode == 1) {
    r.j_stat = CovarianceContext::JStatistic(c);
  } else if (mode == 2) {
    r.j_stat = out.uzwzu;
    r.j_signif = r.j_df > 0 ? CovarianceContext::JSignificance(c, r.j_stat) : 0.0;
  } else {
    r.j_stat = out.uzwzu;
    // The sign marks a J without a robust correction: PublishJ takes it as it stands at -1 and
    // divides it by the residual variance at -2.
    r.j_mode = r.covariance_mode == 2 ? -1 : -2;
  }
}

}  // namespace

// Pass 0 estimates with the initial weights, and each later pass first rebuilds the weights from
// the residuals of the pass before. The last coefficients therefore belong to the weights left in
// the context.
void EstimateInstrumental(LinregResult& out, const LinregRequest& q, const estimation::RowSource& regressors,
                          CovarianceContext& c) {
  RegressionResults& r = out.record;
  const std::int64_t k = r.regressor_count;
  // The context arrives freshly constructed, so this has to run before c.n, c.zx or the weights
  // are used.
  estimation::InstrumentSetup(c, k, true);
  c.options = &r.options;
  const std::int64_t nz = c.n;
  if (CovarianceContext::InstrumentWeights(c, q.iv.wmatrix, q.iv.iwmatrix, r.sample) == 2) r.covariance_mode = 2;
  std::vector<double> xrow(static_cast<std::size_t>(k + 1));
  // Z'X depends on the data and the sample but not on the coefficients, so it is formed once,
  // outside the loop.
  estimation::AccumulateCrossProducts2(c.zx.data(), c.rows, nz, c.row.data(), regressors, k, xrow.data(), r.sample);
  c.use_mean_score = q.iv.centre;
  c.offset = ZumeanOffsets(q.iv.zumean, nz);
  out.update = ChooseUpdate(q.iv);

  const bool repeated = out.update == kUpdateConverge && q.iv.iterations > 1;
  // The number of the last pass, not a count: no update gives pass 0 alone, a single update gives
  // passes 0 and 1, and convergence with a limit of 40 gives at most 41 passes.
  const std::int64_t last_pass = out.update == kUpdateNone ? 0 : (repeated ? q.iv.iterations : 1);
  out.repeated = repeated;
  estimation::Optimizer& opt = out.optimizer;
  PassArrays a;
  a.zy.assign(static_cast<std::size_t>(nz), 0.0);
  a.bread.assign(Packed(k), 0.0);
  a.bread_ext.assign(Packed(k), 0.0L);
  a.wzx.assign(static_cast<std::size_t>(nz * k), 0.0L);
  a.xzwzy.assign(static_cast<std::size_t>(k), 0.0L);
  a.b.assign(static_cast<std::size_t>(k), 0.0L);
  a.previous.assign(static_cast<std::size_t>(k), 0.0);
  std::vector<double>& residuals = out.residuals;
  std::int64_t rank = 0;
  for (std::int64_t pass = 0; pass <= last_pass; ++pass) {
    if (pass >= 1) UpdateWeights(c, residuals.data(), r.sample);
    rank = GmmPass(r, regressors, c, a, residuals);
    RecordPass(opt, pass, r.coefficients, a);
    if (q.iv.trace) {
      runtime::FormatOutput("\nLinear GMM Estimation, Iteration %ld\n", static_cast<long>(pass));
      estimation::Optimizer::PrintCoefficients(opt);
    }
    // Early exit applies only to the repeated mode; a single update runs its second pass whatever
    // the test says.
    if (repeated && opt.status == 1) break;
  }
  // The record borrows this buffer, so out.residuals must not be resized while the record is in
  // use.
  r.residuals = residuals.data();
  r.Rank() = rank;
  CovarianceContext::SetWeightMatrix(c, a.bread.data());
  c.bread_ext = a.bread_ext;
  // The bread serves as the covariance until InstrumentalCovariance replaces it in the robust
  // case.
  std::copy(a.bread.begin(), a.bread.end(), r.covariance);
}

void PublishIterations(const LinregResult& out) {
  const estimation::Optimizer& opt = out.optimizer;
  // Without repetition there is no convergence to report: the criterion is 0 and %CONVERGED is 1.
  // A repeated run that stops at pass 7 gives %ITERS = 7.
  const double criterion = out.repeated ? opt.final_criterion : 0.0;
  language::SetReservedScalar("%CONVCRIT", criterion);
  language::SetReservedScalar("%CVCRIT", criterion);
  language::SetReservedScalar("%ITERS", out.update == 0 ? std::int64_t{0} : opt.iteration);
  language::SetReservedScalar("%CONVERGED", std::int64_t{!out.repeated || opt.status == 1 ? 1 : 0});
}

void PublishInstrumental(const LinregResult& out, const CovarianceContext& c) {
  // Set by JStatistics, so InstrumentalCovariance has to come first.
  language::SetReservedScalar("%UZWZU", out.uzwzu);
  language::SetReservedArray("%WMATRIX", c.n, c.n, c.a.data());
}

//! The covariance of instrument mode (robust sandwich or the bread) and the J statistic.
void InstrumentalCovariance(LinregResult& out, const LinregRequest& q, const estimation::RowSource& regressors,
                            CovarianceContext& c, bool robust) {
  RegressionResults& r = out.record;
  // Runs before JStatistics, which in the robust case relies on the sandwich factor and middle
  // matrix this call leaves in the context.
  if (robust) CovarianceContext::RobustCovariance(r.covariance, r.residuals, regressors, r.sample, c, true);
  JStatistics(out, q, c, robust);
}

}  // namespace quob::regression
