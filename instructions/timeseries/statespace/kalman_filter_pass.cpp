/*
 * Runs the forward recursion of the state space model. KalmanFilterBegin sets the presample and
 * clears the sums, KalmanFilterEntry predicts, updates and writes the outputs of one entry, and
 * KalmanFilterFinish turns the sums into the function value. The moments and work arrays live in
 * the model, while the run carries what must last between entries. Entries have to be taken in
 * ascending order after Begin, because each one starts from the x and S the last one left.
 */
#include <algorithm>
#include <cmath>

#include "instructions/timeseries/statespace/kalman_linear_algebra.h"
#include "instructions/timeseries/statespace/kalman_model.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {

using namespace kalman_la;
using numerics::PackedIndex;

namespace {

constexpr double kHalfLog2Pi = 0.9189385332046728;
constexpr double kLogPi = 1.1447298858494002;

// Sp = A S A' (S when A is absent), into out. Where the dense products would go through
// the BLAS, an A with few nonzero elements is taken element by element instead (its
// transpose, symmetrised like the dense product).
void Propagate(KalmanModel& km, const double* a, const double* s, double* out) {
  const std::int64_t n = km.n;
  if (a == nullptr) {
    std::copy(s, s + n * n, out);
    return;
  }
  if (ThroughBlas(n, n, n) && km.sparse_a.Scan(a)) {
    km.sparse_a.PropagateTransposed(s, out, km.tmp.data(), km.tmp2.data());
  } else {
    // tmp holds A S here, so neither s nor out may be that array.
    MultiplyFull(a, s, km.tmp.data(), n, n, n);
    MultiplyABt(km.tmp.data(), a, out, n, n, n);
  }
  // Rounding can leave the two triangles slightly different, and the later steps read Sp as
  // symmetric.
  Symmetrize(out, n);
}

// The shocks' variance F SW F' (SW without F) added to Sp; sw and f the entry's arrays.
void AddShocks(KalmanModel& km, const double* sw, const double* f) {
  if (sw == nullptr) return;
  const std::int64_t n = km.n;
  if (!km.F.IsSet()) {
    for (std::int64_t i = 0; i < n; ++i)
      for (std::int64_t j = 0; j < n; ++j) km.Sp[static_cast<std::size_t>(i + j * n)] += numerics::SymmetricAt(sw, i, j);
    return;
  }
  // F is in use but has no array at this entry, so no shock variance is added.
  if (f == nullptr) return;
  const std::int64_t k = km.k;
  // F SW F', with SW expanded into tmp2 (k x k) and F SW into shock_load.
  Unpack(sw, km.tmp2.data(), k);
  std::vector<double>& fs = km.shock_load;
  MultiplyFull(f, km.tmp2.data(), fs.data(), n, k, k);
  AddProductABt(km.Sp.data(), fs.data(), f, n, k, km.tmp.data());
  Symmetrize(km.Sp.data(), n);
}

// Divides Sp by the discount: one common factor, or sqrt(dv[i] dv[j]) per element, which keeps Sp
// symmetric. With dv = (0.81, 1) the diagonal is divided by 0.81 and 1 and the off-diagonal
// elements by 0.9.
void Discount(KalmanModel& km, const double* dv) {
  if (dv == nullptr) return;
  const std::int64_t n = km.n;
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t i = 0; i < n; ++i) {
      const double div = km.discount_size == 1 ? dv[0] : std::sqrt(dv[i] * dv[j]);
      km.Sp[static_cast<std::size_t>(i + j * n)] /= div;
    }
}

// Spreads the m values of the observed components over p slots. With observed = (1, 0, 1) and
// values (5, 7) the result is (5, fill, 7); the compressed index moves on only at an observed
// component.
void WriteExpanded(const KalmanModel& km, const double* compressed, double* full, double fill) {
  std::int64_t a = 0;
  for (std::int64_t i = 0; i < km.p; ++i)
    full[i] = km.observed[static_cast<std::size_t>(i)] != 0 ? compressed[a++] : fill;
}

// Packs an m x m matrix as the lower triangle of a p x p one, with zero in each row and column of
// an unobserved component. With observed = (1, 0, 1), pos is (0, -1, 1), so element (2, 0) comes
// from compressed element (1, 0).
void WritePackedExpanded(const KalmanModel& km, const double* compressed_full, double* packed) {
  thread_local std::vector<std::int64_t> pos;
  pos.assign(static_cast<std::size_t>(km.p), -1);
  std::int64_t a = 0;
  for (std::int64_t i = 0; i < km.p; ++i)
    if (km.observed[static_cast<std::size_t>(i)] != 0) pos[static_cast<std::size_t>(i)] = a++;
  for (std::int64_t i = 0; i < km.p; ++i)
    for (std::int64_t j = 0; j <= i; ++j) {
      const std::int64_t pi = pos[static_cast<std::size_t>(i)], pj = pos[static_cast<std::size_t>(j)];
      packed[PackedIndex(i, j)] = (pi >= 0 && pj >= 0) ? compressed_full[pi + pj * km.m] : 0.0;
    }
}

// The gain of the observed components (n x m) as n x p, zero columns for the others.
void WriteGainExpanded(const KalmanModel& km, double* full) {
  const std::int64_t n = km.n;
  std::int64_t a = 0;
  for (std::int64_t i = 0; i < km.p; ++i) {
    double* column = full + i * n;
    if (km.observed[static_cast<std::size_t>(i)] != 0) {
      std::copy_n(km.gain.begin() + a * n, n, column);
      ++a;
    } else {
      std::fill_n(column, n, 0.0);
    }
  }
}

// Adds one entry to the likelihood sums, where o is the quadratic form e' F^-1 e and d the log
// determinant of F. FinishLikelihood later picks the sums that its variance mode needs.
void AddLikelihood(KalmanModel& km, std::int64_t t, double o, double d) {
  const std::int64_t m = km.m;
  const double md = static_cast<double>(m);
  ++km.counted_entries;
  ++km.nobs;
  if (km.variance_mode == kVarianceChiSquared) {
    // Both numbers shrink by the same factor, so the variance estimate stays and only its weight
    // falls: nu = 10 and nus2 = 20 discounted by 0.9 become 9 and 18, still a ratio of 2.
    if (const double* vd = km.VDISCOUNT.At(t)) {
      km.nu *= vd[0];
      km.nus2 *= vd[0];
    }
    // Student t density of the entry, given the variance estimate from before it. With no degrees
    // of freedom yet there is no density, and the entry only feeds the estimate: from nu = 0, an
    // entry with two components gives nu = 2 for the next one.
    if (km.nu > 0) {
      const double nu = km.nu, s2 = km.nus2 / nu;
      km.loglik_sum += std::lgamma(0.5 * (nu + md)) - std::lgamma(0.5 * nu) - 0.5 * md * (std::log(nu) + kLogPi) -
                       0.5 * (md * std::log(s2) + d) - 0.5 * (nu + md) * std::log1p(o / (nu * s2));
    }
    // Must follow the density above, which may not see this entry's own residual.
    km.nus2 += o;
    km.nu += md;
  } else {
    km.loglik_sum += -0.5 * o - (md * kHalfLog2Pi + 0.5 * d);
  }
  km.logdet_sum += d;
  km.ssr += o;
  km.counted_components += m;
  km.constant -= md * kHalfLog2Pi;
}

// Factor F (fc, m x m) into the lower L^-1 (finv, full); false when singular.
bool FactorPredictionVariance(KalmanModel& km, double* log_det) {
  const std::int64_t m = km.m;
  if (m == 1) {
    // The scalar case needs no packing: f = 4 gives a log determinant of log 4 and L^-1 = 0.5. The
    // negated comparison also turns away a NaN.
    const double f = km.fc[0];
    if (!(f > 0.0) || !runtime::IsValidValue(f)) return false;
    *log_det = std::log(f);
    km.finv[0] = 1.0 / std::sqrt(f);
    return true;
  }
  std::vector<double>& packed = km.fpacked;
  Pack(km.fc.data(), packed.data(), m);
  const std::int64_t rank = numerics::CholeskyFactor(packed.data(), m, numerics::kCholeskyInverseFactor, log_det);
  // finv is left as it was when the matrix is singular, so the caller must not use it for this
  // entry.
  if (rank < m) return false;
  Unpack(packed.data(), km.finv.data(), m, true);
  return true;
}

}  // namespace

// Prepares the model and the run for a pass. InitPresample comes first because it sets the diffuse
// rank that is tested further down.
void KalmanFilterBegin(KalmanModel& km, const KalmanRange& range, KalmanFilterRun& run) {
  const std::int64_t t0 = range.first;
  km.InitPresample(t0);
  km.loglik_sum = km.logdet_sum = km.constant = km.ssr = 0.0;
  km.counted_entries = km.counted_components = km.singular_entries = km.nobs = km.settled_entries = 0;
  km.steady.Begin(km.discount_size, km.F.IsSet());
  km.nu = km.prior_df;
  km.nus2 = km.prior_df * km.prior_scale;
  km.failure = 0;
  // Keeps the starting diffuse variance, against whose diagonal DiffuseUpdate judges whether a
  // state has been resolved.
  if (km.diffuse_rank > 0) km.Sinf0 = km.Sinf;
  // One before the first entry stands for no diffuse entry so far.
  km.last_diffuse = t0 - 1;
  run.t0 = t0;
  // Last entry at which variances are propagated: a limit of 5 from t0 = 10 gives 14, and the
  // entries after it reuse the last variance and gain. Without a limit the bound lies past the
  // range.
  run.l_end = km.covariance_limit > 0 ? t0 + km.covariance_limit - 1 : range.last + 1;
  if (km.pass_kind == kPassSmoother) km.AllocateSmootherStore(range);
  run.have_factor = false;
  run.svhat_prev.assign(static_cast<std::size_t>(km.p * (km.p + 1) / 2), 0.0);
  run.e.assign(static_cast<std::size_t>(std::max<std::int64_t>(km.p, 1)), 0.0);
}

// Takes one entry from the filtered moments of the previous one to its own: prediction, choice of
// the observed components, diffuse or ordinary update, then the outputs. With no usable
// observation the prediction becomes the filtered state.
void KalmanFilterEntry(KalmanModel& km, const KalmanRange& range, KalmanFilterRun& run, std::int64_t t) {
  const std::int64_t n = km.n, t0 = run.t0, l_end = run.l_end;
  const double missing = runtime::MissingValue();
  bool& have_factor = run.have_factor;
  std::vector<double>& svhat_prev = run.svhat_prev;
  std::vector<double>& e = run.e;
  {
    km.Hook(kHookPre, km.x.data(), km.S.data());
    const double* a = km.A.At(t);
    if (km.pass_kind == kPassControl) {
      // Closed loop under u(t) = G(t)'x(t-1): transition A + B G' (I + B G' without A).
      const double* b = km.B.At(t);
      const double* g = km.control_gain.At(t);
      // The transition is copied because the feedback term is added to it in place, and the
      // source's array must stay as it is.
      if (a != nullptr) std::copy(a, a + n * n, km.at.begin());
      else Identity(km.at.data(), n);
      if (b != nullptr && g != nullptr)
        for (std::int64_t c2 = 0; c2 < n; ++c2)
          for (std::int64_t r = 0; r < n; ++r) {
            double s = 0.0;
            // The gain is stored n x d, so g[c2 + l * n] is element (l, c2) of its transpose.
            for (std::int64_t l = 0; l < km.d; ++l) s += b[r + l * n] * g[c2 + l * n];
            km.at[static_cast<std::size_t>(r + c2 * n)] += s;
          }
      a = km.at.data();
    }
    const bool propagate = t <= l_end;
    // The settled recursion holds where nothing but the listed inputs enters it: no hook
    // that could change the variance, no diffuse part, no closed loop formed per entry.
    const bool may_settle = propagate && km.hook == nullptr && km.diffuse_rank == 0 &&
                            (km.pass_kind == kPassFilter || km.pass_kind == kPassSmoother);
    KalmanPropagationInputs inputs;
    inputs.a = a;
    bool carried_prediction = false;
    // Here the presample already describes the first entry, so it is taken as the prediction with
    // no transition, shift or shocks.
    if (t == t0 && km.presample == kPresampleX1) {
      km.xp = km.x;
      km.Sp = km.S;
      km.Sinfp = km.Sinf;
      if (km.diffuse_rank > 0) km.last_diffuse = t;
    } else {
      if (a != nullptr) {
        MultiplyFull(a, km.x.data(), km.xp.data(), n, n, 1);
      } else {
        km.xp = km.x;
      }
      if (const double* z = km.Z.At(t))
        for (std::int64_t i = 0; i < n; ++i) km.xp[static_cast<std::size_t>(i)] += z[i];
      if (propagate) {
        // The sources in the order the recursion reads them (F only with SW).
        inputs.discount = km.DISCOUNT.At(t);
        inputs.sw = km.SW.At(t);
        if (inputs.sw != nullptr && km.F.IsSet()) inputs.f = km.F.At(t);
        carried_prediction = may_settle && km.steady.Settled() && km.steady.SamePropagation(inputs);
        if (!carried_prediction) {
          km.steady.Unsettle();
          // Has to come before Propagate, which overwrites Sp.
          if (may_settle) km.steady.HoldPrediction(km.Sp);
          Propagate(km, a, km.S.data(), km.Sp.data());
          // Discounting before the shocks are added leaves the shock variance itself undiscounted.
          Discount(km, inputs.discount);
          AddShocks(km, inputs.sw, inputs.f);
        }
      }
      // The diffuse part takes only the transition, with no discount or shocks, and goes on past
      // the covariance limit.
      if (km.diffuse_rank > 0) {
        Propagate(km, a, km.Sinf.data(), km.Sinfp.data());
        km.last_diffuse = t;
      }
    }

    km.Hook(kHookMid, km.xp.data(), nullptr);

    // Observation.
    km.m = 0;
    km.predict_only = false;
    std::fill(km.observed.begin(), km.observed.end(), 0);
    // Without C at this entry m stays 0 and the entry is a pure prediction.
    const double* c = range.Includes(t) ? km.C.At(t) : nullptr;
    const double* mu = nullptr;
    if (c != nullptr) {
      const double* y = km.Y.At(t);
      mu = km.MU.At(t);
      const double* sv = km.SV.At(t);
      // With nothing observed but predictions asked for, the components are selected again without
      // looking at y. predict_only then lets YHAT and SVHAT be formed while keeping the state from
      // being updated.
      if (km.SelectObserved(c, y, mu, sv, false) == 0 && km.YHAT.IsSet()) {
        km.SelectObserved(c, y, mu, sv, true);
        km.predict_only = true;
      }
    }
    const std::int64_t m = km.m;
    const bool observe = m > 0 && !km.predict_only;
    // Settled, with the same observation: the variance, gain and factor in the model are
    // this entry's (Sp too, carried above).
    const bool carried = carried_prediction && observe && km.steady.SameObservation(km);
    // The observation differs from the settled one, so Sp still holds but the variance, gain and
    // factor are formed anew below.
    if (carried_prediction && !carried) km.steady.Unsettle();
    // Predicted observables.
    for (std::int64_t j = 0; j < m; ++j) {
      double s = 0.0;
      for (std::int64_t i = 0; i < n; ++i) s += km.cc[static_cast<std::size_t>(i + j * n)] * km.xp[static_cast<std::size_t>(i)];
      km.ypred[static_cast<std::size_t>(j)] = s;
      e[static_cast<std::size_t>(j)] = km.ec[static_cast<std::size_t>(j)] - s;
    }
    // The mean is added back because ypred covers C'x alone; SelectObserved has taken MU out of
    // the observations.
    if (double* yh = km.YHAT.At(t)) {
      std::int64_t a2 = 0;
      for (std::int64_t i = 0; i < km.p; ++i)
        yh[i] = km.observed[static_cast<std::size_t>(i)] != 0
                    ? km.ypred[static_cast<std::size_t>(a2++)] + (mu != nullptr ? mu[i] : 0.0)
                    : missing;
    }

    bool diffuse_done = false;
    // A false return means the observed components carry no diffuse part. The ordinary update then
    // runs and Sinf goes on unchanged from its prediction.
    if (km.diffuse_rank > 0 && observe) diffuse_done = km.DiffuseUpdate(t);
    bool updated = false;
    double* svhat = km.SVHAT.At(t);
    if (diffuse_done) {
      updated = true;
      if (double* g = km.GAIN.At(t)) WriteGainExpanded(km, g);
      if (svhat != nullptr) std::fill(svhat, svhat + km.p * (km.p + 1) / 2, 0.0);
    } else {
      if (km.diffuse_rank > 0) km.Sinf = km.Sinfp;
      // Past the covariance limit, or when carried, pc and fc keep their earlier contents.
      if (propagate && m > 0 && !carried) {
        MultiplyFull(km.Sp.data(), km.cc.data(), km.pc.data(), n, n, m);
        CrossFull(km.cc.data(), km.pc.data(), km.fc.data(), n, m, m);
        for (std::int64_t i = 0; i < m * m; ++i) km.fc[static_cast<std::size_t>(i)] += km.svc[static_cast<std::size_t>(i)];
      }
      if (svhat != nullptr) {
        if (!propagate) {
          std::copy(svhat_prev.begin(), svhat_prev.end(), svhat);
        } else {
          WritePackedExpanded(km, km.fc.data(), svhat);
          std::copy(svhat, svhat + km.p * (km.p + 1) / 2, svhat_prev.begin());
        }
      }
      if (observe) {
        // Starts from the last factor's log determinant, so that an entry reusing that factor
        // still adds its term to the likelihood.
        double d = km.last_log_det;
        bool ok = true;
        if ((propagate || !have_factor) && !carried) {
          ok = FactorPredictionVariance(km, &d);
          if (ok) {
            // K~ = Sigma C L^-T.
            MultiplyABt(km.pc.data(), km.finv.data(), km.kt.data(), n, m, m);
            km.last_log_det = d;
            have_factor = true;
          }
        }
        if (!ok) {
          // A singular variance skips the update, so the state keeps its prediction, and Finish
          // reports a missing function value.
          ++km.singular_entries;
        } else {
          // With u = L^-1 e the quadratic form is simply u'u and the state moves by K~ u. For a
          // scalar F = 4 and e = 3, u is 1.5 and o is 2.25, which is 9 / 4.
          MultiplyFull(km.finv.data(), e.data(), km.u.data(), m, m, 1);
          km.x = km.xp;
          double o = 0.0;
          for (std::int64_t j = 0; j < m; ++j) {
            const double uj = km.u[static_cast<std::size_t>(j)];
            o += uj * uj;
            for (std::int64_t i = 0; i < n; ++i) km.x[static_cast<std::size_t>(i)] += km.kt[static_cast<std::size_t>(i + j * n)] * uj;
          }
          if (carried) {
            ++km.settled_entries;
          } else {
            if (propagate) {
              // K~ K~' equals Sigma C F^-1 C' Sigma, the variance the observation removes. A
              // carried entry skips this because S is already the settled one.
              km.S = km.Sp;
              SubtractOuterSymmetric(km.S.data(), km.kt.data(), n, m, km.tmp.data());
            }
            // K~ L^-1 is the gain on the raw residual, Sigma C F^-1.
            MultiplyFull(km.kt.data(), km.finv.data(), km.gain.data(), n, m, m);
          }
          if (double* g = km.GAIN.At(t)) WriteGainExpanded(km, g);
          if (km.pass_kind == kPassFilter || km.pass_kind == kPassControl) {
            double* wh = km.WHAT.At(t);
            double* swh = km.SWHAT.At(t);
            const std::int64_t kk = km.F.IsSet() ? km.k : n;
            // Shock estimates given this entry's residual. With H = SW F'C L^-T the mean is H u
            // and the variance SW - H H'; without F, C itself takes the place of F'C.
            if (wh != nullptr || swh != nullptr) {
              const double* sw = km.SW.At(t);
              const double* f = km.F.IsSet() ? km.F.At(t) : nullptr;
              // No shock variance at this entry means the shocks are known to be zero.
              if (sw == nullptr) {
                if (wh != nullptr) std::fill(wh, wh + kk, 0.0);
                if (swh != nullptr) std::fill(swh, swh + kk * (kk + 1) / 2, 0.0);
              } else {
                thread_local std::vector<double> ftc, swf, h, swf2;
                ftc.assign(static_cast<std::size_t>(kk * m), 0.0);
                swf.assign(ftc.size(), 0.0);
                h.assign(ftc.size(), 0.0);
                swf2.assign(static_cast<std::size_t>(kk * kk), 0.0);
                if (f != nullptr) CrossFull(f, km.cc.data(), ftc.data(), n, kk, m);
                else std::copy(km.cc.begin(), km.cc.begin() + n * m, ftc.begin());
                Unpack(sw, swf2.data(), kk);
                MultiplyFull(swf2.data(), ftc.data(), swf.data(), kk, kk, m);
                MultiplyABt(swf.data(), km.finv.data(), h.data(), kk, m, m);
                if (wh != nullptr) MultiplyFull(h.data(), km.u.data(), wh, kk, m, 1);
                if (swh != nullptr)
                  for (std::int64_t i = 0; i < kk; ++i)
                    for (std::int64_t j = 0; j <= i; ++j) {
                      double s = 0.0;
                      for (std::int64_t l = 0; l < m; ++l) s += h[static_cast<std::size_t>(i + l * kk)] * h[static_cast<std::size_t>(j + l * kk)];
                      swh[PackedIndex(i, j)] = sw[PackedIndex(i, j)] - s;
                    }
              }
            }
          }
          // Earlier entries still update the state but add nothing to the likelihood.
          if (t >= km.first_counted) AddLikelihood(km, t, o, d);
          updated = true;
        }
      }
      if (!updated) {
        km.x = km.xp;
        if (propagate) km.S = km.Sp;
        // No update: no gain.
        if (double* g = km.GAIN.At(t)) std::fill(g, g + n * km.p, 0.0);
      }
    }
    if (!carried) {
      // Only an entry that went through the whole ordinary recursion counts towards settling. A
      // first entry taken straight from the presample does not, since its Sp did not come from the
      // propagation inputs.
      if (may_settle && updated && !diffuse_done && !(t == t0 && km.presample == kPresampleX1))
        km.steady.AfterFullEntry(km, inputs);
      else
        km.steady.Interrupt();
    }
    if (double* vh = km.VHAT.At(t)) {
      // DiffuseUpdate leaves the raw residual in u, whereas the ordinary update leaves the
      // standardised one there, so that case reads e.
      if (updated) WriteExpanded(km, diffuse_done ? km.u.data() : e.data(), vh, missing);
      else std::fill(vh, vh + km.p, missing);
    }
    // Called before the store and the outputs, which therefore hold x and S as the hook leaves
    // them.
    km.Hook(kHookPost, km.x.data(), km.S.data());
    if (km.pass_kind == kPassSmoother) km.StoreEntry(t, updated, diffuse_done, diffuse_done ? km.u.data() : e.data());
    if (double* xs = km.states.At(t)) std::copy(km.x.begin(), km.x.end(), xs);
    if (double* vs = km.state_variances.At(t)) Pack(km.S.data(), vs, n);
    // The running values include this entry, and these arrays are indexed by entry rather than by
    // position in the range.
    if (km.lik != nullptr) km.lik[t] = km.loglik_sum;
    if (km.dfh != nullptr)
      km.dfh[t] = km.variance_mode == kVarianceChiSquared ? km.nu : static_cast<double>(km.counted_components);
    if (km.sig != nullptr) {
      if (km.variance_mode == kVarianceChiSquared) km.sig[t] = km.nu > 0 ? km.nus2 / km.nu : missing;
      else km.sig[t] = km.counted_components > 0 ? km.ssr / static_cast<double>(km.counted_components) : missing;
    }
  }
}

void KalmanFilterFinish(KalmanModel& km) {
  // One singular entry, or no counted entry at all, makes the value missing. The failure code is 2
  // when both happen and 1 when just one does.
  if (km.singular_entries > 0 || km.counted_entries == 0) {
    km.function_value = runtime::MissingValue();
    km.failure = (km.singular_entries > 0 && km.counted_entries == 0) ? 2 : 1;
    return;
  }
  km.FinishLikelihood(km.variance_mode);
}

// Runs a whole pass for a single model with a run of its own.
void KalmanFilterPass(KalmanModel& km, const KalmanRange& range) {
  KalmanFilterRun run;
  KalmanFilterBegin(km, range, run);
  for (std::int64_t t = range.first; t <= range.last; ++t) KalmanFilterEntry(km, range, run, t);
  KalmanFilterFinish(km);
}

}  // namespace quob::timeseries
