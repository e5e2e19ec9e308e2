/*
 * Draws a random path from the state-space model and solves the linear-quadratic control problem
 * for it. Simulate starts from a presample draw and moves x forward entry by entry through
 * transition, shock and observation. SolveControl first goes backward to find the feedback gains,
 * then forward from X0 under them, by its own loop or, with SW or SV set, through the filter pass.
 * Both work in the model's own x and write function_value.
 */
#include <algorithm>

#include "instructions/timeseries/statespace/kalman_linear_algebra.h"
#include "instructions/timeseries/statespace/kalman_model.h"
#include "numerics/cholesky.h"
#include "numerics/grand_normal.h"
#include "numerics/packed_kernels.h"
#include "numerics/random_samplers.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {

using namespace kalman_la;

namespace {
constexpr double kHalfLog2Pi = 0.9189385332046728;
std::size_t Sz(std::int64_t v) { return static_cast<std::size_t>(v); }
}  // namespace

// Measurement errors are drawn only when YHAT or VHAT gives an array, so setting or clearing those
// destinations changes how many normals an entry uses up.
double KalmanModel::Simulate(const KalmanRange& range) {
  const std::int64_t t0 = range.first;
  const double missing = runtime::MissingValue();
  InitPresample(t0);
  std::vector<double> z(Sz(std::max(n, std::max(k, p)) + 1)), w(z.size()), lsw(Sz(n * (n + 1) / 2 + k * (k + 1) / 2 + 1));
  std::vector<double> lsv(Sz(p * (p + 1) / 2 + 1)), v(Sz(p + 1)), yfull(Sz(p + 1));
  // A fully diffuse presample has no finite variance to draw from, so x stays as InitPresample
  // left it.
  if (diffuse_rank < n) {
    std::vector<double> l(Sz(n * (n + 1) / 2));
    Pack(S.data(), l.data(), n);
    numerics::CholeskyFactor(l.data(), n, numerics::kCholeskyFactorOnly);
    numerics::RandomNormals(z.data(), n);
    numerics::MultiplyLowerVector(l.data(), z.data(), w.data(), n);
    for (std::int64_t i = 0; i < n; ++i) x[Sz(i)] += w[Sz(i)];
  }
  // From entry 1 with a limit of 10, l_end is 10 and later entries reuse the factor of SW already
  // at hand. Without a limit l_end lies past the range and SW is factored afresh each time.
  const std::int64_t l_end = covariance_limit > 0 ? t0 + covariance_limit - 1 : range.last + 1;
  double sumsq = 0.0;
  std::int64_t rank_count = 0, sw_rank = 0;
  bool sw_factored = false, sv_factored = false;
  for (std::int64_t t = t0; t <= range.last; ++t) {
    if (const double* a = A.At(t)) {
      MultiplyFull(a, x.data(), xp.data(), n, n, 1);
      x = xp;
    }
    if (const double* zs = Z.At(t))
      for (std::int64_t i = 0; i < n; ++i) x[Sz(i)] += zs[i];
    if (const double* sw = SW.At(t)) {
      const std::int64_t h = F.IsSet() ? k : n;
      if (t <= l_end || !sw_factored) {
        std::copy(sw, sw + h * (h + 1) / 2, lsw.begin());
        sw_rank = numerics::CholeskyFactor(lsw.data(), h, numerics::kCholeskyFactorOnly);
        sw_factored = true;
      }
      numerics::RandomNormals(z.data(), h);
      for (std::int64_t i = 0; i < h; ++i) sumsq += z[Sz(i)] * z[Sz(i)];
      rank_count += sw_rank;
      numerics::MultiplyLowerVector(lsw.data(), z.data(), w.data(), h);
      if (double* wh = WHAT.At(t)) std::copy(w.begin(), w.begin() + h, wh);
      if (!F.IsSet()) {
        for (std::int64_t i = 0; i < n; ++i) x[Sz(i)] += w[Sz(i)];
      } else if (const double* f = F.At(t)) {
        MultiplyFull(f, w.data(), xp.data(), n, k, 1);
        for (std::int64_t i = 0; i < n; ++i) x[Sz(i)] += xp[Sz(i)];
      }
    }
    // A masked entry still moves the state and writes it, but its YHAT and VHAT arrays are left
    // untouched.
    const double* c = range.Includes(t) ? C.At(t) : nullptr;
    m = 0;
    std::fill(observed.begin(), observed.end(), 0);
    const double* mu = nullptr;
    if (c != nullptr) {
      mu = MU.At(t);
      const double* sv = SV.At(t);
      SelectObserved(c, Y.At(t), mu, sv, pass_kind != kPassConditional);
      double* yh = YHAT.At(t);
      double* vh = VHAT.At(t);
      if (m > 0 && (yh != nullptr || vh != nullptr)) {
        std::fill(v.begin(), v.end(), 0.0);
        if (sv != nullptr) {
          if (t <= l_end || !sv_factored) {
            Pack(svc.data(), lsv.data(), m);
            numerics::CholeskyFactor(lsv.data(), m, numerics::kCholeskyFactorOnly);
            sv_factored = true;
          }
          for (std::int64_t i = 0; i < m; ++i) z[Sz(i)] = numerics::GrandNormal();
          numerics::MultiplyLowerVector(lsv.data(), z.data(), v.data(), m);
        }
        // a counts the observed components while i runs over all p: with p = 3 and the middle one
        // missing, v[0] goes to component 0 and v[1] to component 2.
        std::int64_t a = 0;
        for (std::int64_t i = 0; i < p; ++i) {
          const bool on = observed[Sz(i)] != 0;
          double yhat = missing;
          if (on) {
            double s = 0.0;
            for (std::int64_t r = 0; r < n; ++r) s += c[r + i * n] * x[Sz(r)];
            yhat = s + v[Sz(a)] + (mu != nullptr ? mu[i] : 0.0);
          }
          if (vh != nullptr) vh[i] = on ? v[Sz(a)] : missing;
          if (yh != nullptr) yh[i] = yhat;
          if (on) ++a;
        }
      }
    }
    if (double* xs = states.At(t)) std::copy(x.begin(), x.end(), xs);
  }
  // Log density of the shock draws: draws 1 and 2 at rank 2 give -1.838 - 2.5 = -4.338, and 2.5 is
  // returned. Presample and measurement draws are left out.
  function_value = -kHalfLog2Pi * static_cast<double>(rank_count) - 0.5 * sumsq;
  return 0.5 * sumsq;
}

void KalmanModel::SolveControl(const KalmanRange& range) {
  const std::int64_t nn = n * n;
  std::vector<double> P(Sz(nn), 0.0), pb(Sz(n * d)), s(Sz(d * d)), sp(Sz(d * (d + 1) / 2)), sinv(Sz(d * d)),
      j(Sz(n * d)), g(Sz(n * d)), w(Sz(nn)), w2(Sz(nn));
  // P starts at zero and gathers the cost of entries t onward. Scalar case with A = B = Q = R = 1:
  // the last entry has P = 1, S = 2, gain -0.5 and leaves P = 0.5; the entry before it has P =
  // 1.5, S = 2.5, gain -0.6 and leaves 0.6.
  for (std::int64_t t = range.last; t >= range.first; --t) {
    if (const double* q = Q.At(t)) {
      Unpack(q, w.data(), n);
      for (std::int64_t i = 0; i < nn; ++i) P[Sz(i)] += w[Sz(i)];
    }
    const double* b = B.At(t);
    const double* a = A.At(t);
    if (b != nullptr) {
      MultiplyFull(P.data(), b, pb.data(), n, n, d);
      CrossFull(b, pb.data(), s.data(), n, d, d);
      if (const double* r = R.At(t)) {
        Unpack(r, w.data(), d);
        for (std::int64_t i = 0; i < d * d; ++i) s[Sz(i)] += w[Sz(i)];
      }
      Pack(s.data(), sp.data(), d);
      numerics::CholeskyFactor(sp.data(), d, numerics::kCholeskyInverse);
      Unpack(sp.data(), sinv.data(), d);
      MultiplyFull(pb.data(), sinv.data(), j.data(), n, d, d);
      // P -= PB S^-1 (PB)'.
      MultiplyABt(j.data(), pb.data(), w.data(), n, d, n);
      for (std::int64_t i = 0; i < nn; ++i) P[Sz(i)] -= w[Sz(i)];
      // The sign is turned only after P was reduced with the positive j; A' then makes the gain
      // act on x(t-1).
      for (auto& e : j) e = -e;
      if (a != nullptr) CrossFull(a, j.data(), g.data(), n, n, d);
      else g = j;
    } else {
      std::fill(g.begin(), g.end(), 0.0);  // no control loading: no feedback at this entry
    }
    if (double* dst = control_gain.At(t)) std::copy(g.begin(), g.end(), dst);
    if (a != nullptr) {
      MultiplyFull(P.data(), a, w.data(), n, n, n);
      CrossFull(a, w.data(), w2.data(), n, n, n);
      P = w2;
    }
    Symmetrize(P.data(), n);
  }
  // P now weighs the state before the first entry. In the two-entry scalar case x0 = 1 gives 0.6:
  // u = -0.6 and x = 0.4 cost 0.52, then u = -0.2 and x = 0.2 cost 0.08.
  const double* x0 = X0.At(range.first);
  std::fill(x.begin(), x.end(), 0.0);
  if (x0 != nullptr) std::copy(x0, x0 + n, x.begin());
  double crit = 0.0;
  for (std::int64_t r = 0; r < n; ++r)
    for (std::int64_t c2 = 0; c2 < n; ++c2) crit += x[Sz(r)] * P[Sz(r + c2 * n)] * x[Sz(c2)];
  control_criterion = crit;
  function_value = -crit;
  if (SW.IsSet() || SV.IsSet()) {
    // With noise the forward pass is the filter under the closed-loop transition.
    pass_kind = kPassControl;
    first_counted = range.first;
    KalmanFilterPass(*this, range);
    return;
  }
  // Deterministic forward pass under u(t) = G(t)' x(t-1).
  std::vector<double> ctl(Sz(d)), bu(Sz(n));
  // The gains are read back from the control_gain destination, so it has to keep each entry's
  // array; where it gives none, gt stays zero and the state moves without control.
  for (std::int64_t t = range.first; t <= range.last; ++t) {
    const double* b = B.At(t);
    const double* a = A.At(t);
    std::vector<double> gt(Sz(n * d), 0.0);
    if (const double* src = control_gain.At(t)) std::copy(src, src + n * d, gt.begin());
    CrossFull(gt.data(), x.data(), ctl.data(), n, d, 1);
    if (a != nullptr) MultiplyFull(a, x.data(), xp.data(), n, n, 1);
    else xp = x;
    if (b != nullptr) {
      MultiplyFull(b, ctl.data(), bu.data(), n, d, 1);
      for (std::int64_t i = 0; i < n; ++i) xp[Sz(i)] += bu[Sz(i)];
    }
    x = xp;
    if (double* xs = states.At(t)) std::copy(x.begin(), x.end(), xs);
  }
}

}  // namespace quob::timeseries
