// Likelihoods of the discrete-choice models with their analytic derivatives.
#include "instructions/regression/limited/discrete_likelihoods.h"

#include <algorithm>
#include <cmath>

#include "estimation/least_squares/row_block_reader.h"
#include "numerics/normal_distribution.h"
#include "numerics/packed_kernels.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

// Computes minus the log likelihood and, on request, its gradient and packed Hessian for the
// optimizer. EvaluateModel handles models with one index per row: it stores the row's weight and
// entry in the model, then calls the setup, value and derivative slots, which read them from
// there. The multinomial and conditional logits run their own loops over the rows. Because the
// function is minimized, scores are subtracted from the gradient and curvature is added to the
// array named inverse_hessian, which holds the Hessian itself at this stage. Both are running
// sums, so they must be cleared before a derivative pass.
constexpr double kInvSqrt2Pi = 0.3989422804014327;

bool Valid(double v) { return runtime::IsValidValue(v); }

double Dot(const double* a, const double* b, std::int64_t n) {
  double s = 0;
  for (std::int64_t i = 0; i < n; ++i) s += a[i] * b[i];
  return s;
}

// Derivative of ChoiceCDF for the same distribution code. The two must stay in step, since
// OrderedDerivs divides differences of one by differences of the other.
double Density(int distribution, double x) {
  if (distribution == 1) return kInvSqrt2Pi * std::exp(-x * x / 2);
  if (distribution == 2) {
    const double f = 1.0 / (1.0 + std::exp(-x));
    return f * (1.0 - f);
  }
  const double e = std::exp(x);
  return e * std::exp(-e);
}

// φ(u)/Φ(u), from the tail routine below -5.
double MillsLambda(double u) {
  // Far in the left tail the plain ratio breaks down: at u = -40 both the density and the
  // probability underflow to 0, giving 0/0.
  if (u >= -5) return kInvSqrt2Pi * std::exp(-u * u / 2) / numerics::NormalCDF(u);
  double tail = 0, ratio = 0;
  numerics::NormalTail(u, &tail, &ratio);
  return ratio;
}

// Needed once per derivative pass, before the first row, because the accumulating functions only
// add to what is there.
void ClearDerivatives(LimitedDepModel& m) {
  std::fill_n(m.optimizer.g(), m.P, 0.0);
  std::fill_n(m.optimizer.inverse_hessian(), m.optimizer.PackedSize(), 0.0);
}

// gradient -= w s, Hessian += w s s' over all P parameters; the score row w s.
void AccumulateScore(LimitedDepModel& m, const double* s, double w) {
  double* g = m.optimizer.g();
  for (std::int64_t i = 0; i < m.P; ++i) g[i] -= w * s[i];
  // Uses the product of the scores in place of second derivatives, which keeps the matrix positive
  // semidefinite for nonnegative weights.
  numerics::AddScaledOuterProduct(m.optimizer.inverse_hessian(), s, m.P, w);
  // The row pointer is null when scores are not kept. The caller must have set m.entry to the
  // current row first.
  if (double* row = m.Scores(m.entry))
    for (std::int64_t i = 0; i < m.P; ++i) row[i] = w * s[i];
}

}  // namespace

double ChoiceCDF(int distribution, double x) {
  if (distribution == 1) return numerics::NormalCDF(x);
  if (distribution == 2) return 1.0 / (1.0 + std::exp(-x));
  // Any code other than 1 and 2 ends here. This distribution is not symmetric, so 1 - F(x) cannot
  // be had as F(-x).
  return 1.0 - std::exp(-std::exp(x));
}

// d1 is the derivative of the log likelihood in the index z and d2 is minus its second derivative,
// so that both fit the minimized function.
void AccumulateIndexDerivs(LimitedDepModel& m, double d1, double d2) {
  const double* x = m.row.data();
  double* g = m.optimizer.g();
  for (std::int64_t i = 0; i < m.k; ++i) g[i] -= d1 * x[i];
  numerics::AddScaledOuterProduct(m.optimizer.inverse_hessian(), x, m.k, d2);
  if (double* row = m.Scores(m.entry))
    for (std::int64_t i = 0; i < m.k; ++i) row[i] = d1 * x[i];
}

void BuildCutArray(std::int64_t, const double* b, LimitedDepModel& m) {
  // With k = 2 and K = 3 the array is (missing, b[2], b[3], missing); the missing ends are read as
  // minus and plus infinity.
  m.cuts[0] = m.cuts[static_cast<std::size_t>(m.K)] = runtime::MissingValue();
  for (std::int64_t j = 1; j < m.K; ++j) m.cuts[static_cast<std::size_t>(j)] = b[m.k + j - 1];
}

double EvaluateModel(const double* b, LimitedDepModel& m, bool derivatives) {
  const estimation::ESample& s = m.Sample();
  if (derivatives) ClearDerivatives(m);
  double* x = m.row.data();
  double L = 0;
  estimation::RowBlockReader reader(m.rows.source, s.start, s.end);
  for (std::int64_t t = 0; reader.Next(t, x);) {
    const std::int64_t d = s.Mapped(t);
    const double z = Dot(x, b, m.k);
    // Must run before the value slot, which reads what the setup leaves in m.
    if (m.setup != nullptr) m.setup(d, b, m);
    m.weight = m.weights.empty() ? 1.0 : m.weights[static_cast<std::size_t>(d)];
    m.entry = t;
    const double y = m.dependent[static_cast<std::size_t>(d)];
    L += m.value(z, y, m);
    // Residuals are refreshed by derivative passes alone; an evaluation of the value leaves them,
    // the gradient and the Hessian untouched.
    if (derivatives) m.residuals[static_cast<std::size_t>(d)] = m.derivs(z, y, m);
  }
  return -L;
}

double BinaryValue(double z, double y, LimitedDepModel& m) {
  const double w = m.weight;
  if (m.distribution == 3) {
    const double e = std::exp(z);
    // expm1 keeps digits when e is tiny: at z = -40 the plain 1 - exp(-e) rounds to 0 and its log
    // is minus infinity, while this form gives about -40.
    return y != 0 ? w * std::log(-std::expm1(-e)) : -w * e;
  }
  // For symmetric distributions the probability of a zero is F(-z), so flipping the sign covers
  // both outcomes with one formula.
  const double u = y != 0 ? z : -z;
  if (m.distribution == 1) return w * std::log(numerics::NormalCDF(u));
  // Both branches equal -log(1 + exp(-u)); the choice keeps the exponent negative. At u = -800 the
  // first form would overflow, while the second gives -800.
  return w * (u > 0 ? -std::log1p(std::exp(-u)) : u - std::log1p(std::exp(u)));
}

double BinaryDerivs(double z, double y, LimitedDepModel& m) {
  const double w = m.weight;
  double d1, d2;
  // A missing index passes on as missing derivatives instead of being used as a number.
  if (!Valid(z)) {
    d1 = d2 = runtime::MissingValue();
  } else if (m.distribution == 3) {
    const double e = std::exp(z);
    if (y != 0) {
      // With P = 1 - exp(-e), g is the derivative of log P in z, and d2 is minus the derivative of
      // g.
      const double g = e * std::exp(-e) / -std::expm1(-e);
      d1 = g * w;
      d2 = ((e - 1) * g + g * g) * w;
    } else {
      d1 = -e * w;
      d2 = e * w;
    }
  } else {
    const double q = y != 0 ? 1.0 : -1.0, u = q * z;
    if (m.distribution == 1) {
      const double lambda = MillsLambda(u);
      d1 = q * lambda * w;
      // At u = 0 lambda is about 0.798 and d2 about 0.637 times the weight.
      d2 = (u + lambda) * lambda * w;
    } else {
      // This is 1 - F(u), the probability of the outcome not observed. At z = 0 with y = 1 it
      // gives d1 = 0.5 and d2 = 0.25 before weighting.
      const double lambda = 1.0 / (1.0 + std::exp(u));
      d1 = q * lambda * w;
      d2 = lambda * (1.0 - lambda) * w;
    }
  }
  AccumulateIndexDerivs(m, d1, d2);
  return d1;
}

// The term log y! is left out because it does not depend on the parameters; the count model's
// statistics add it afterwards.
double PoissonValue(double z, double y, LimitedDepModel& m) { return m.weight * (y * z - std::exp(z)); }

double PoissonDerivs(double z, double y, LimitedDepModel& m) {
  const double mu = std::exp(z), d1 = m.weight * (y - mu);
  AccumulateIndexDerivs(m, d1, m.weight * mu);
  return d1;
}

// P(category j) = F(c(j+1) - z) - F(c(j) - z), a missing cut being an infinite one.
double OrderedValue(double z, double y, LimitedDepModel& m) {
  // y indexes the cuts, so it must be a code from 0 to K - 1, not the raw outcome.
  const auto j = static_cast<std::size_t>(y);
  const double upper = m.cuts[j + 1], lower = m.cuts[j];
  const double P = (Valid(upper) ? ChoiceCDF(m.distribution, upper - z) : 1.0) -
                   (Valid(lower) ? ChoiceCDF(m.distribution, lower - z) : 0.0);
  return m.weight * std::log(P);
}

double OrderedDerivs(double z, double y, LimitedDepModel& m) {
  const auto j = static_cast<std::int64_t>(y);
  const double upper = m.cuts[static_cast<std::size_t>(j + 1)], lower = m.cuts[static_cast<std::size_t>(j)];
  const double P = (Valid(upper) ? ChoiceCDF(m.distribution, upper - z) : 1.0) -
                   (Valid(lower) ? ChoiceCDF(m.distribution, lower - z) : 0.0);
  const double fa = Valid(upper) ? Density(m.distribution, upper - z) : 0.0;
  const double fb = Valid(lower) ? Density(m.distribution, lower - z) : 0.0;
  // Raising z lowers both cut distances, hence the minus sign.
  const double sz = -(fa - fb) / P;
  double* s = m.score.data();
  std::fill_n(s, m.P, 0.0);
  for (std::int64_t i = 0; i < m.k; ++i) s[i] = sz * m.row[static_cast<std::size_t>(i)];
  // The outer categories have one finite cut each. With k = 2, K = 3 and code 1, the upper cut's
  // score goes to slot 3 and the lower one's to slot 2.
  if (j + 1 < m.K) s[m.k + j] = fa / P;
  if (j >= 1) s[m.k + j - 1] = -fb / P;
  AccumulateScore(m, s, m.weight);
  return sz;
}

double EvaluateMultinomial(const double* b, LimitedDepModel& m, bool derivatives) {
  const estimation::ESample& s = m.Sample();
  if (derivatives) ClearDerivatives(m);
  double* x = m.row.data();
  double* eta = m.eta.data();
  double* score = m.score.data();
  const std::int64_t K = m.K, k = m.k;
  double L = 0;
  estimation::RowBlockReader reader(m.rows.source, s.start, s.end);
  for (std::int64_t t = 0; reader.Next(t, x);) {
    const std::int64_t d = s.Mapped(t);
    const auto y = static_cast<std::int64_t>(m.dependent[static_cast<std::size_t>(d)]);
    const double w = m.weights.empty() ? 1.0 : m.weights[static_cast<std::size_t>(d)];
    // Shifted by the largest index so that no exponential overflows.
    eta[0] = 0;
    // Starts at 0 because the base category's index is fixed at 0. With indexes 0 and 1000 the
    // shifted exponentials are 0 and 1, so S = 1 where exp(1000) would overflow.
    double top = 0;
    for (std::int64_t j = 1; j < K; ++j) top = std::max(top, eta[j] = Dot(x, b + (j - 1) * k, k));
    double S = 0;
    for (std::int64_t j = 0; j < K; ++j) S += std::exp(eta[j] - top);
    L += w * (eta[y] - top - std::log(S));
    if (!derivatives) continue;
    for (std::int64_t j = 1; j < K; ++j) {
      // Chosen indicator minus fitted probability; times x it is the score of category j's block.
      const double r = (y == j ? 1.0 : 0.0) - std::exp(eta[j] - top) / S;
      for (std::int64_t i = 0; i < k; ++i) score[(j - 1) * k + i] = r * x[i];
      if (j == K - 1) m.residuals[static_cast<std::size_t>(d)] = r;
    }
    m.entry = t;
    AccumulateScore(m, score, w);
  }
  return -L;
}

namespace {

// The end of a conditional-logit group: the log-sum term, its gradient and exact Hessian.
void CloseGroup(LimitedDepModel& m, double log_sum, double chosen_weight, bool derivatives, double& L) {
  // A negative weight marks a group without a chosen row. It adds nothing and stays out of
  // groups_used, though it was counted in groups_seen.
  if (chosen_weight < 0) return;
  const double w = chosen_weight;
  L -= w * log_sum;
  ++m.groups_used;
  m.groups_weight += w;
  if (!derivatives) return;
  double* g = m.optimizer.g();
  double* H = m.optimizer.inverse_hessian();
  const double* mean = m.mean.data();
  const double* second = m.second.data();
  for (std::int64_t i = 0; i < m.P; ++i) {
    g[i] += w * mean[i];
    for (std::int64_t j = 0; j <= i; ++j) {
      const std::int64_t p = numerics::PackedIndex(i, j);
      // Second moment minus product of means: the covariance of the regressors under the group's
      // choice probabilities.
      H[p] += w * (second[p] - mean[i] * mean[j]);
    }
  }
}

}  // namespace

double EvaluateConditionalLogit(const double* b, LimitedDepModel& m, bool derivatives) {
  const estimation::ESample& s = m.Sample();
  if (derivatives) ClearDerivatives(m);
  m.groups_seen = m.groups_used = 0;
  m.groups_weight = 0;
  double* x = m.row.data();
  double* mean = m.mean.data();
  double* second = m.second.data();
  const std::int64_t P = m.P;
  double L = 0;
  bool open = false;
  double id = 0, shift = 0, total = 0, chosen = -1;
  estimation::RowBlockReader reader(m.rows.source, s.start, s.end);
  for (std::int64_t t = 0; reader.Next(t, x);) {
    const std::int64_t d = s.Mapped(t);
    const double value = d >= m.indiv_first && d <= m.indiv_last ? m.individuals[d - m.indiv_first] : runtime::MissingValue();
    // A group is a run of consecutive rows with the same id, so rows of one individual must be
    // adjacent; an id that comes back later opens a new group.
    if (!open || value != id) {
      if (open) CloseGroup(m, shift + std::log(total), chosen, derivatives, L);
      open = true;
      id = value;
      ++m.groups_seen;
      total = 0;
      chosen = -1;
      std::fill_n(mean, P, 0.0);
      std::fill(m.second.begin(), m.second.end(), 0.0);
    }
    const double xb = Dot(x, b, P);
    // Running weighted mean and second moment; the sum is kept relative to exp(shift).
    if (total == 0) shift = xb;
    else if (xb > shift) {
      // Rescaling the old sum keeps exponents at or below zero. Indexes 1 then 3 turn the total 1
      // into 0.135; adding 1 gives f = 1 / 1.135 = 0.881, the second row's true share.
      total *= std::exp(shift - xb);
      shift = xb;
    }
    const double e = std::exp(xb - shift);
    total += e;
    const double f = e / total;
    for (std::int64_t i = 0; i < P; ++i) {
      // Updating by share f leaves the probability-weighted mean of the rows so far, and needs no
      // correction when the shift moves because f is a ratio.
      mean[i] += f * (x[i] - mean[i]);
      if (derivatives)
        for (std::int64_t j = 0; j <= i; ++j) {
          const std::int64_t p = numerics::PackedIndex(i, j);
          second[p] += f * (x[i] * x[j] - second[p]);
        }
    }
    if (m.dependent[static_cast<std::size_t>(d)] != 0) {
      const double w = m.weights.empty() ? 1.0 : m.weights[static_cast<std::size_t>(d)];
      L += w * xb;
      if (derivatives)
        for (std::int64_t i = 0; i < P; ++i) m.optimizer.g()[i] -= w * x[i];
      chosen = w;
    }
  }
  // No change of id follows the last group, so it has to be closed here.
  if (open) CloseGroup(m, shift + std::log(total), chosen, derivatives, L);
  return -L;
}

}  // namespace quob::regression
