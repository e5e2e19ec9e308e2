// SUR's estimation passes: feasible GLS of the system, or three-stage least squares and GMM
// with the weight matrix fixed, updated once or at every pass; then the robust covariance,
// the J statistic and the log likelihood.
#include <algorithm>
#include <cmath>

#include "instructions/regression/systems/sur_instruction.h"
#include "language/matrix.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

using estimation::CovarianceContext;
using estimation::ESample;
using estimation::SystemCovariance;
using numerics::PackedIndex;

constexpr int kSigmaSingular = 1412;
constexpr int kSystemSingular = 1413;
constexpr double kHalfLog2Pi = 0.9189385332046728;

std::size_t Packed(std::int64_t n) { return static_cast<std::size_t>(n * (n + 1) / 2); }

// The full inverse of a packed matrix in place; error `error` with the first deficient column.
void Invert(std::vector<double>& a, std::int64_t n, int error) {
  const std::int64_t rank = numerics::CholeskyFactor(a.data(), n, numerics::kCholeskyInverse);
  if (rank < n) runtime::ReportError(error, static_cast<long>(numerics::FirstDeficientColumn));
}

// Σ = sum of w v v' / sum of w with v = u / sqrt(SPREAD), over the rows where every residual
// is usable; answers their number.
std::int64_t ResidualCovariance(SurState& s) {
  const ESample& e = s.record.sample;
  const std::int64_t m = s.m;
  std::fill(s.sigma.begin(), s.sigma.end(), 0.0);
  s.dependent_squares.assign(static_cast<std::size_t>(m), 0.0);
  std::vector<double> v(static_cast<std::size_t>(m));
  double weights = 0.0;
  std::int64_t rows = 0;
  for (std::int64_t t = e.start; t <= e.end; ++t) {
    if (!e.Included(t)) continue;
    bool usable = true;
    const std::int64_t k = e.Mapped(t);
    const double scale = e.spread != nullptr ? 1.0 / std::sqrt(e.spread[k]) : 1.0;
    for (std::int64_t i = 0; i < m && usable; ++i) {
      v[static_cast<std::size_t>(i)] = scale * s.residuals[static_cast<std::size_t>(i)][static_cast<std::size_t>(t)];
      usable = runtime::IsValidValue(v[static_cast<std::size_t>(i)]);
    }
    if (!usable) continue;
    const double w = e.Weight(k);
    numerics::AddScaledOuterProduct(s.sigma.data(), v.data(), m, w);
    for (std::int64_t i = 0; i < m && i < static_cast<std::int64_t>(s.dependent.size()); ++i) {
      const double y = s.dependent[static_cast<std::size_t>(i)] != nullptr ? scale * s.dependent[static_cast<std::size_t>(i)]->Value(t) : 0.0;
      if (runtime::IsValidValue(y)) s.dependent_squares[static_cast<std::size_t>(i)] += w * y * y;
    }
    weights += w;
    ++rows;
  }
  if (weights > 0) {
    for (double& x : s.sigma) x /= weights;
    for (double& x : s.dependent_squares) x /= weights;
  }
  return rows;
}

// An equation whose residuals vanish next to its dependent variable (an exact fit) leaves
// Σ singular, whatever rounding leaves on its diagonal: error with its column.
void CheckExactFits(const SurState& s) {
  constexpr double kExactFit = 1e-24;  // residual variance over the dependent's mean square
  for (std::int64_t i = 0; i < s.m && i < static_cast<std::int64_t>(s.dependent_squares.size()); ++i) {
    const double v = s.sigma[numerics::PackedIndex(i, i)], y = s.dependent_squares[static_cast<std::size_t>(i)];
    if (v <= kExactFit * y) runtime::ReportError(kSigmaSingular, static_cast<long>(i + 1));
  }
}

// The derivative rows of the system at a (mapped) entry: row i of the m x K matrix holds
// equation i's regressors in the columns of their coefficients.
void DerivativeRow(std::int64_t entry, double* row, std::int64_t n, const void* data) {
  const auto& s = *static_cast<const SurState*>(data);
  std::fill(row, row + n, 0.0);
  const estimation::SURSystem& sys = s.system;
  for (std::int64_t i = 0; i < s.m; ++i)
    for (std::int64_t a = sys.first_slot[i]; a < sys.first_slot[i + 1]; ++a)
      row[i * s.coefficients + sys.slot_coefficient[a]] +=
          s.variable_rows.columns[static_cast<std::size_t>(sys.slot_variable[a])].At(entry);
}

// The systems record over the residual arrays: m equations over design rows of k columns.
struct SystemParts {
  SystemCovariance record;
  CovarianceContext context;
  estimation::ColumnRows residual_rows;
  estimation::RowSource derivatives;
};

void BuildResidualRows(SurState& s, SystemParts& p, std::int64_t k) {
  std::vector<estimation::ColumnReader> columns;
  const std::int64_t last = static_cast<std::int64_t>(s.residuals.front().size()) - 1;
  for (auto& u : s.residuals) columns.push_back(estimation::ColumnReader::OfArray(u.data(), 0, last, 0));
  estimation::ColumnRows::BuildFromColumns(p.residual_rows, std::move(columns), nullptr);
  SystemCovariance::Allocate(p.record, s.m, k);
  p.record.residual_rows = p.residual_rows.source;
}

// The weight of the instruments: the block weight Σ^-1 ⊗ B (structured when factored, else
// over the selected pairs), or S^-1 from the middle matrix of the current residuals.
void InstrumentWeight(SurState& s, SystemParts& p, bool from_residuals) {
  SystemCovariance& r = p.record;
  CovarianceContext& c = p.context;
  if (!from_residuals) {
    s.weight_sigma_inverse = s.sigma_inverse;
    r.sigma_inverse = s.sigma_inverse;
    r.block = s.instrument_block;
    r.structured = s.factored;
    if (!s.factored) {
      r.structured = false;
      estimation::SystemCovarianceBlocks(c.a.data(), r, c);
      s.full_weight = c.a;
    }
    return;
  }
  r.structured = false;
  const int call = (s.flags & kFlagCentred) != 0 ? estimation::kMiddleCentre : 0;
  if ((s.flags & estimation::kCovClustered) != 0) estimation::SystemCovarianceMiddleClustered(c.middle.data(), r, c, call, s.record.sample);
  else if ((s.flags & estimation::kCovLagWindow) != 0) estimation::SystemCovarianceMiddleLags(c.middle.data(), r, c, call, s.record.sample);
  else estimation::SystemCovarianceMiddle(c.middle.data(), r, c, call, s.record.sample);
  c.a = c.middle;
  numerics::CholeskyFactor(c.a.data(), c.n, numerics::kCholeskyInverse);
  s.full_weight = c.a;
}

// The weight matrix as given (SW, or ISW inverted) into the context.
void GivenWeight(SurState& s, SystemParts& p) {
  p.context.a = s.full_weight;
  p.record.structured = false;
}

// The moments Z'y of the normal equations, less T x ZUMEAN.
void NormalMoments(SurState& s, SystemParts& p, const SurRequest& q) {
  CovarianceContext& c = p.context;
  std::copy(s.zy.begin(), s.zy.end(), c.moments.begin());
  if (q.zumean != nullptr) {
    const auto* z = static_cast<const double*>(q.zumean->RawData());
    for (std::int64_t i = 0; i < c.n; ++i) c.moments[static_cast<std::size_t>(i)] -= static_cast<double>(s.observations) * z[i];
  }
}

// The criterion of a pass: the largest relative change (absolute below 1).
double Criterion(const std::vector<double>& b, const std::vector<double>& old) {
  double worst = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double d = std::fabs(b[i] - old[i]), base = std::fabs(old[i]);
    worst = std::max(worst, base >= 1.0 ? d / base : d);
  }
  return worst;
}

// β into the equations' coefficient arrays through the coefficient map.
void ScatterCoefficients(SurState& s, const double* b) {
  const estimation::SURSystem& sys = s.system;
  for (std::int64_t i = 0; i < s.m; ++i) {
    double* target = s.equations[static_cast<std::size_t>(i)]->Coefficients();
    for (std::int64_t a = sys.first_slot[i]; a < sys.first_slot[i + 1]; ++a)
      target[a - sys.first_slot[i]] = b[sys.slot_coefficient[a]];
  }
}

// The coefficients the equations hold, through the coefficient map.
std::vector<double> CurrentCoefficients(const SurState& s) {
  const estimation::SURSystem& sys = s.system;
  std::vector<double> b(static_cast<std::size_t>(s.coefficients), 0.0);
  for (std::int64_t i = 0; i < s.m; ++i) {
    const double* held = s.equations[static_cast<std::size_t>(i)]->Coefficients();
    for (std::int64_t a = sys.first_slot[i]; held != nullptr && a < sys.first_slot[i + 1]; ++a)
      if (runtime::IsValidValue(held[a - sys.first_slot[i]])) b[static_cast<std::size_t>(sys.slot_coefficient[a])] = held[a - sys.first_slot[i]];
  }
  return b;
}

// Residuals, Σ and T at the coefficients.
void ResidualsAt(SurState& s, const double* b) {
  ScatterCoefficients(s, b);
  std::vector<double> row(static_cast<std::size_t>(std::max<std::int64_t>(s.system.variables, 1)));
  estimation::SURComputeResiduals(s.system, b, s.record.sample, row.data());
  s.observations = ResidualCovariance(s);
}

void SetUpInstrumentContext(SurState& s, SystemParts& p, const SurRequest& q) {
  BuildResidualRows(s, p, s.q);
  p.record.selection = s.selection.empty() ? nullptr : s.selection.data();
  SystemCovariance::AllocateEquation(p.record, p.context, s.coefficients, s.instrument_context.rows);
  p.context.options = &s.record.options;
  p.context.use_mean_score = q.centre;
  p.context.offset = q.zumean != nullptr ? static_cast<const double*>(q.zumean->RawData()) : nullptr;
  std::copy(s.design.begin(), s.design.end(), p.context.zx.begin());
}

// The sandwich F'SF of the instrument estimator into cov; with the factored weight the block
// form of the middle is Σ ⊗ Z'Z at the final residuals and F uses the weight expanded.
void InstrumentSandwich(SurState& s, SystemParts& p, const double* bread, double* cov) {
  // Settled on the factored form, the middle is Σ ⊗ Z'Z also under a given system weight.
  const bool block_middle = (s.record.options.flags & kFlagFactored) != 0;
  if (!s.factored && !block_middle) {
    SystemCovariance::Robust(p.record, p.context, s.record.sample, bread, s.coefficients, cov);
    return;
  }
  if (s.factored) {
    p.record.sigma_inverse = s.weight_sigma_inverse;
    p.record.block = s.instrument_block;
    p.record.structured = false;
    estimation::SystemCovarianceBlocks(p.context.a.data(), p.record, p.context);
  } else {
    p.context.a = s.full_weight;
  }
  SystemCovariance blocks = p.record;
  blocks.sigma_inverse = s.sigma;
  blocks.block = s.zz;
  SystemCovariance::Robust(blocks, p.context, s.record.sample, bread, s.coefficients, cov);
}

// The J statistic at the final residuals with its degrees of freedom M - K, variant and
// significance.
void JTest(SurState& s, SystemParts& p, const SurRequest& q, const double* b, const double* covariance) {
  CovarianceContext& c = p.context;
  const std::int64_t n = c.n, k = s.coefficients;
  NormalMoments(s, p, q);
  for (std::int64_t e = 0; e < n; ++e)
    for (std::int64_t j = 0; j < k; ++j) c.moments[static_cast<std::size_t>(e)] -= c.zx[static_cast<std::size_t>(e + j * n)] * b[j];
  p.record.rows_counted = 0;
  if (s.factored) {
    p.record.structured = true;
    p.record.sigma_inverse = s.weight_sigma_inverse;
    p.record.block = s.instrument_block;
  }
  s.j_stat = estimation::SystemGMMObjective(p.record, c);
  s.j_df = static_cast<double>(s.moment_rank - k);
  s.j_mode = 1;
  if (q.jrobust == 0 || s.j_df <= 0) return;
  // The robust variants need the full weight, the middle matrix and the sandwich factor.
  std::vector<double> bread(covariance, covariance + Packed(k)), scratch(Packed(k));
  InstrumentSandwich(s, p, bread.data(), scratch.data());
  c.b = bread;
  if (q.jrobust == 1) {
    s.j_stat = CovarianceContext::JStatistic(c);
  } else {
    s.j_signif = CovarianceContext::JSignificance(c, s.j_stat);
    s.j_mode = 2;
  }
}

// Log likelihood of the system without instruments (missing when the matrix is singular).
double LogLikelihood(const SurState& s, const SurRequest& q) {
  const double m = static_cast<double>(s.m), t = static_cast<double>(s.observations);
  std::vector<double> sigma(s.sigma);
  double log_det = 0.0;
  if (q.cv == nullptr) {
    if (numerics::CholeskyFactor(sigma.data(), s.m, numerics::kCholeskyFactorOnly, &log_det) < s.m) return runtime::MissingValue();
    return -m * t * kHalfLog2Pi - t / 2.0 * (m + log_det);
  }
  const auto* cv = static_cast<const double*>(q.cv->RawData());
  std::vector<double> inverse(cv, cv + Packed(s.m)), factor(inverse);
  if (numerics::CholeskyFactor(factor.data(), s.m, numerics::kCholeskyFactorOnly, &log_det) < s.m) return runtime::MissingValue();
  numerics::CholeskyFactor(inverse.data(), s.m, numerics::kCholeskyInverse);
  return -m * t * kHalfLog2Pi - t / 2.0 * (log_det + numerics::TraceSymProduct(inverse.data(), s.sigma.data(), s.m));
}

// Robust covariance of the system without instruments: A^-1 S A^-1 from the score rows
// X_t' Σ^-1 u_t.
void ScoreSandwich(SurState& s, std::vector<double>& bread) {
  SystemParts p;
  BuildResidualRows(s, p, 0);
  p.record.sigma_inverse = s.sigma_inverse;
  p.record.parameters = s.coefficients;
  p.derivatives.n = s.m * s.coefficients;
  p.derivatives.transform = DerivativeRow;
  p.derivatives.transform_data = &s;
  if (s.record.sample.entry_map != nullptr) {
    p.derivatives.map = estimation::MapRowEntry;
    p.derivatives.map_data = &s.record.sample;
  }
  p.record.derivative_rows = p.derivatives;
  SystemCovariance::RobustFromScores(p.record, &s.record.options, s.record.sample, bread.data(), s.coefficients,
                                     s.record.covariance);
}

}  // namespace

void EstimateSur(SurState& s, const SurRequest& q) {
  estimation::RegressionResults& r = s.record;
  const std::int64_t k = s.coefficients, m = s.m;
  estimation::Optimizer::Init(s.optimizer, k, false);
  estimation::Optimizer& opt = s.optimizer;
  opt.trace = q.trace ? 1 : 0;
  if (q.cvcrit_given && runtime::IsValidValue(q.cvcrit)) opt.settings.criterion = q.cvcrit;
  std::vector<double> b(static_cast<std::size_t>(k), 0.0), old(b), a(Packed(k)), c(b);
  if (q.create) {
    std::copy(r.coefficients, r.coefficients + k, b.begin());
    ResidualsAt(s, b.data());
    s.final_pass = q.cv != nullptr ? 1 : 0;
    s.log_likelihood = q.instruments ? runtime::MissingValue() : LogLikelihood(s, q);
    return;
  }
  SystemParts parts;
  if (q.instruments) {
    SetUpInstrumentContext(s, parts, q);
    if (s.weight_given) GivenWeight(s, parts);
  }
  bool weight_ready = s.weight_given, have_residuals = false;
  const std::int64_t first = q.cv != nullptr ? 1 : 0;
  if (q.iterations < first) {
    // No pass at all: the equations keep their coefficients, whose residuals are reported.
    b = CurrentCoefficients(s);
    ResidualsAt(s, b.data());
  }
  std::int64_t i = first;
  for (; i <= q.iterations; ++i) {
    const bool recompute = q.instruments && !s.weight_given &&
                           (s.update == kUpdateConverge || (s.update == kUpdateOnce && i == 1) || !weight_ready);
    const bool from_residuals = recompute && have_residuals && i > 0 && !s.factored;
    if (!q.instruments || s.factored || (recompute && !from_residuals)) {
      if (have_residuals && q.cv == nullptr) CheckExactFits(s);
      s.sigma_inverse = s.sigma;
      Invert(s.sigma_inverse, m, kSigmaSingular);
    }
    if (!q.instruments) {
      s.system.weight = s.sigma_inverse.data();
      estimation::SURNormalEquations(s.system, a.data(), c.data());
    } else {
      if (recompute) InstrumentWeight(s, parts, from_residuals);
      weight_ready = true;
      NormalMoments(s, parts, q);
      if (parts.record.structured) {
        parts.record.sigma_inverse = s.weight_sigma_inverse;
        parts.record.block = s.instrument_block;
      }
      estimation::SystemGMMNormalEquations(parts.record, parts.context, k, a.data(), c.data());
    }
    Invert(a, k, kSystemSingular);
    numerics::MultiplySymVector(a.data(), c.data(), b.data(), k);
    std::copy(a.begin(), a.end(), r.covariance);
    ResidualsAt(s, b.data());
    have_residuals = true;
    opt.iteration = i;
    for (std::int64_t j = 0; j < k; ++j) {
      opt.dx()[j] = b[static_cast<std::size_t>(j)] - old[static_cast<std::size_t>(j)];
      opt.x()[j] = b[static_cast<std::size_t>(j)];
    }
    if (q.trace) {
      runtime::FormatOutput("\nLinear Systems Estimation, Iteration %ld\n", static_cast<long>(i));
      estimation::Optimizer::PrintCoefficients(opt);
    }
    if (i >= 2) {
      opt.final_criterion = Criterion(b, old);
      if (opt.final_criterion < opt.settings.criterion) {
        opt.status = 1;
        old = b;
        break;
      }
    }
    old = b;
  }
  s.final_pass = i;
  std::copy(b.begin(), b.end(), r.coefficients);
  std::vector<double> bread(r.covariance, r.covariance + Packed(k));
  if (q.instruments) {
    if (q.covariance.robust) InstrumentSandwich(s, parts, bread.data(), r.covariance);
    JTest(s, parts, q, b.data(), q.optimal_weights ? r.covariance : bread.data());
    if (s.factored) {
      // SWO and %WMATRIX receive the factored weight expanded.
      parts.record.sigma_inverse = s.weight_sigma_inverse;
      parts.record.block = s.instrument_block;
      parts.record.structured = false;
      std::vector<double> full(Packed(parts.context.n));
      estimation::SystemCovarianceBlocks(full.data(), parts.record, parts.context);
      s.full_weight = full;
    }
    s.log_likelihood = runtime::MissingValue();
  } else {
    if (q.covariance.robust) ScoreSandwich(s, bread);
    s.log_likelihood = LogLikelihood(s, q);
  }
  s.robust = q.covariance.robust;
}

}  // namespace quob::regression
