/*
 * Smooths states, shocks and measurement errors over the whole range by a forward filter pass and
 * a backward pass over what it saved. AllocateSmootherStore sizes and zeroes the blocks,
 * StoreEntry fills one entry's block from the model's current work state, and KalmanSmootherPass
 * then reads them from the last entry to the first. Going back it carries r0, a weighted sum of
 * the innovations from the current entry on, and N0, the matching variance term; r1, N1 and N2
 * join them for the diffuse entries. The backward pass inverts nothing, since the inverses were
 * formed going forward.
 */
#include <algorithm>

#include "instructions/timeseries/statespace/kalman_linear_algebra.h"
#include "instructions/timeseries/statespace/kalman_model.h"
#include "numerics/packed_kernels.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {

using namespace kalman_la;
using numerics::PackedIndex;

namespace {
using Vec = std::vector<double>;
std::size_t Sz(std::int64_t v) { return static_cast<std::size_t>(v); }
}  // namespace

// Needs diffuse_rank already set by the presample. The zero fill matters: StoreEntry does not
// write u, W or the measurement blocks of an entry without an update, and the backward pass then
// adds zeros.
void KalmanModel::AllocateSmootherStore(const KalmanRange& range) {
  const std::int64_t entries = range.last - range.first + 1, nn = n * n;
  store.first = range.first;
  for (auto* v : {&store.xp, &store.u, &store.u0, &store.u1}) v->assign(Sz(entries * n), 0.0);
  for (auto* v : {&store.Sp, &store.ikc, &store.W}) v->assign(Sz(entries * nn), 0.0);
  // The diffuse-period stores only when the presample has a diffuse part.
  const std::int64_t diffuse_entries = diffuse_rank > 0 ? entries : 0;
  for (auto* v : {&store.Sinfp, &store.W0, &store.W1, &store.W2, &store.P0, &store.P1})
    v->assign(Sz(diffuse_entries * nn), 0.0);
  store.sve.assign(Sz(entries * p), 0.0);
  store.ksv.assign(Sz(entries * n * p), 0.0);
  store.svfsv.assign(Sz(entries * p * p), 0.0);
  store.diffuse.assign(Sz(entries), 0);
  store.observed_any.assign(Sz(entries), 0);
}

// e holds the innovations of the m observed components. The work state (xp, Sp, cc, svc, gain and
// the inverses) must still be that of entry t, so the call has to come before the next entry
// changes it.
void KalmanModel::StoreEntry(std::int64_t t, bool updated, bool diffuse_done, const double* e) {
  const std::int64_t i = t - store.first, nn = n * n;
  std::copy(xp.begin(), xp.end(), store.xp.begin() + i * n);
  std::copy(Sp.begin(), Sp.end(), store.Sp.begin() + i * nn);
  double* ikc = store.ikc.data() + i * nn;
  Identity(ikc, n);
  // last_diffuse must already cover t here: this flag picks the branch of the backward pass, and
  // the diffuse branch reads P0 and P1 instead of ikc.
  store.diffuse[Sz(i)] = t <= last_diffuse ? 1 : 0;
  if (store.diffuse[Sz(i)] != 0) std::copy(Sinfp.begin(), Sinfp.end(), store.Sinfp.begin() + i * nn);
  if (!updated) {
    // With no update I - K C' is the identity; the remaining diffuse blocks stay zero.
    if (store.diffuse[Sz(i)] != 0) Identity(store.P0.data() + i * nn, n);
    return;
  }
  store.observed_any[Sz(i)] = 1;
  // Work arrays kept across entries (zero-filled to the size of this entry).
  thread_local Vec finvfull, cf, fe, svf, ksvc, sfs;
  thread_local std::vector<std::int64_t> pos;
  finvfull.assign(Sz(m * m), 0.0);
  cf.assign(Sz(n * m), 0.0);
  fe.assign(Sz(m), 0.0);
  if (diffuse_done) {
    // Regular-form quantities with M*, diffuse ones with M-infinity.
    Vec cm(Sz(n * m)), cmi(Sz(n * m)), tmpn(Sz(nn)), cmf(Sz(n * m)), w2(Sz(nn));
    MultiplyFull(cc.data(), mstar.data(), cm.data(), n, m, m);
    MultiplyFull(cc.data(), minf.data(), cmi.data(), n, m, m);
    // The innovation is weighted once by M* and once by M-infinity: u0 = C M* e, u1 = C M-infinity
    // e. W0 and W1 below are C M* C' and C M-infinity C'.
    MultiplyFull(cm.data(), e, store.u0.data() + i * n, n, m, 1);
    MultiplyFull(cmi.data(), e, store.u1.data() + i * n, n, m, 1);
    double* w0 = store.W0.data() + i * nn;
    double* w1 = store.W1.data() + i * nn;
    double* w2p = store.W2.data() + i * nn;
    MultiplyABt(cm.data(), cc.data(), w0, n, m, n);
    MultiplyABt(cmi.data(), cc.data(), w1, n, m, n);
    // W2 = -C M-infinity F* M-infinity C', built from the left factor cmf and the transpose of
    // cmi.
    MultiplyFull(cmi.data(), fstar.data(), cmf.data(), n, m, m);
    Vec mic(Sz(m * n));  // M-infinity C'
    for (std::int64_t r = 0; r < m; ++r)
      for (std::int64_t c2 = 0; c2 < n; ++c2) mic[Sz(r + c2 * m)] = cmi[Sz(c2 + r * n)];
    MultiplyFull(cmf.data(), mic.data(), w2p, n, m, n);
    for (std::int64_t q = 0; q < nn; ++q) w2p[q] = -w2p[q];
    double* p0 = store.P0.data() + i * nn;
    double* p1 = store.P1.data() + i * nn;
    // P0 = I - Sp W0 - Sinfp W1 and P1 = -(Sp W1 + Sinfp W2) stand in for I - K C'. tmpn is
    // shared, so each product is used up before the next one is formed.
    Identity(p0, n);
    MultiplyFull(Sp.data(), w0, tmpn.data(), n, n, n);
    for (std::int64_t q = 0; q < nn; ++q) p0[q] -= tmpn[Sz(q)];
    MultiplyFull(Sinfp.data(), w1, tmpn.data(), n, n, n);
    for (std::int64_t q = 0; q < nn; ++q) p0[q] -= tmpn[Sz(q)];
    MultiplyFull(Sp.data(), w1, tmpn.data(), n, n, n);
    MultiplyFull(Sinfp.data(), w2p, p1, n, n, n);
    for (std::int64_t q = 0; q < nn; ++q) p1[q] = -(p1[q] + tmpn[Sz(q)]);
    // Measurement disturbances: M* in place of the inverse of F, the applied gain.
    finvfull = mstar;
  } else {
  // F^-1 = L^-T L^-1.
  CrossFull(finv.data(), finv.data(), finvfull.data(), m, m, m);
  // Scalar case: Sp = 3, C = 1 and SV = 1 give F = 4 and gain 0.75; e = 2 then stores u = 0.5, W =
  // 0.25 and I - K C' = 0.25.
  MultiplyFull(cc.data(), finvfull.data(), cf.data(), n, m, m);
  double* ui = store.u.data() + i * n;
  MultiplyFull(cf.data(), e, ui, n, m, 1);
  MultiplyABt(cf.data(), cc.data(), store.W.data() + i * nn, n, m, n);
  // I - K C' with K = gain.
  for (std::int64_t c2 = 0; c2 < n; ++c2)
    for (std::int64_t r = 0; r < n; ++r) {
      double s = 0.0;
      for (std::int64_t j = 0; j < m; ++j) s += gain[Sz(r + j * n)] * cc[Sz(c2 + j * n)];
      ikc[r + c2 * n] -= s;
    }
  // A regular update inside the diffuse period is stored in diffuse form as well, because the
  // backward pass takes the diffuse branch there; u1, W1, W2 and P1 stay zero.
  if (store.diffuse[Sz(i)] != 0) {
    std::copy(ui, ui + n, store.u0.begin() + i * n);
    std::copy(store.W.begin() + i * nn, store.W.begin() + (i + 1) * nn, store.W0.begin() + i * nn);
    std::copy(ikc, ikc + nn, store.P0.begin() + i * nn);
  }
  }
  // Measurement disturbances in the observed components.
  svf.assign(Sz(m * m), 0.0);
  ksvc.assign(Sz(n * m), 0.0);
  sfs.assign(Sz(m * m), 0.0);
  MultiplyFull(svc.data(), finvfull.data(), svf.data(), m, m, m);
  MultiplyFull(svf.data(), e, fe.data(), m, m, 1);
  MultiplyFull(gain.data(), svc.data(), ksvc.data(), n, m, m);
  MultiplyFull(svf.data(), svc.data(), sfs.data(), m, m, m);
  pos.clear();
  for (std::int64_t q = 0; q < p; ++q)
    if (observed[Sz(q)] != 0) pos.push_back(q);
  // Spreads the m compact components back to their places among the p: with flags 1, 0, 1 pos is
  // {0, 2}, so a = 1 lands in column 2. Unobserved components keep their zeros, and the backward
  // pass needs no record of the pattern.
  for (std::int64_t a = 0; a < m; ++a) {
    const std::int64_t pa = pos[Sz(a)];
    store.sve[Sz(i * p + pa)] = fe[Sz(a)];
    for (std::int64_t r = 0; r < n; ++r) store.ksv[Sz(i * n * p + r + pa * n)] = ksvc[Sz(r + a * n)];
    for (std::int64_t b = 0; b < m; ++b) store.svfsv[Sz(i * p * p + pa + pos[Sz(b)] * p)] = sfs[Sz(a + b * m)];
  }
}

// pass_kind is left at kPassSmoother afterwards.
void KalmanSmootherPass(KalmanModel& km, const KalmanRange& range) {
  km.pass_kind = kPassSmoother;
  KalmanFilterPass(km, range);
  const std::int64_t n = km.n, p = km.p, nn = n * n, first = range.first;
  const std::int64_t l_end = km.covariance_limit > 0 ? first + km.covariance_limit - 1 : range.last + 1;
  // All start at zero, as nothing follows the last entry. Regular entries do not touch r1, N1 and
  // N2, and the diffuse entries open the range, so these are still zero when the backward pass
  // reaches them.
  Vec r0(Sz(n), 0.0), r1(Sz(n), 0.0), N0(Sz(nn), 0.0), N1(Sz(nn), 0.0), N2(Sz(nn), 0.0);
  Vec L(Sz(nn)), Lt(Sz(nn)), L1(Sz(nn)), t1(Sz(nn)), t2(Sz(nn)), t3(Sz(nn)), rn(Sz(n)), xs(Sz(n)), V(Sz(nn)), kbar(Sz(n * std::max<std::int64_t>(p, 1)));
  Vec a0(Sz(n)), a1(Sz(n)), a2(Sz(n)), n0(Sz(nn)), n1(Sz(nn)), n2(Sz(nn)), s1(Sz(nn)), s2(Sz(nn));
  Vec kn, knk, swf, g, gn, gng;  // sized at each entry that needs them
  // out = L' M L, work t1.
  auto sandwich = [&](const double* l, const double* mm, double* out) {
    MultiplyFull(mm, l, t1.data(), n, n, n);
    CrossFull(l, t1.data(), out, n, n, n);
  };
  for (std::int64_t t = range.last; t >= first; --t) {
    // Past the covariance limit Sp, ikc, ksv and svfsv are read from the block of l_end, while xp,
    // u, sve and W stay with the entry. With first = 1 and a limit of 10, t = 15 gives i = 14 and
    // j = 9.
    const std::int64_t i = t - first, j = std::min(t, l_end) - first;
    const bool last = t == range.last;
    const double* a_next = last ? nullptr : km.A.At(t + 1);
    const double* sp = km.store.Sp.data() + j * nn;
    // Measurement disturbances, with r0 and N0 before this entry's update.
    double* vh = km.VHAT.At(t);
    double* svh = km.SVHAT.At(t);
    // r0 and N0 still describe entries t+1 onward. VHAT is SV F^-1 e - kbar' r0 with kbar = A(t+1)
    // K SV; an unobserved component has zeros in both terms and gets 0.
    if (vh != nullptr || svh != nullptr) {
      const double* ksv = km.store.ksv.data() + j * n * p;
      if (a_next != nullptr) MultiplyFull(a_next, ksv, kbar.data(), n, n, p);
      else std::copy(ksv, ksv + n * p, kbar.begin());
      if (vh != nullptr)
        for (std::int64_t q = 0; q < p; ++q) {
          double s = km.store.sve[Sz(i * p + q)];
          if (!last)
            for (std::int64_t r = 0; r < n; ++r) s -= kbar[Sz(r + q * n)] * r0[Sz(r)];
          vh[q] = s;
        }
      if (svh != nullptr) {
        const double* sv = km.SV.At(t);
        kn.assign(Sz(n * p), 0.0);
        knk.assign(Sz(p * p), 0.0);
        MultiplyFull(N0.data(), kbar.data(), kn.data(), n, n, p);
        CrossFull(kbar.data(), kn.data(), knk.data(), n, p, p);
        // Lower triangle of SV - SV F^-1 SV - kbar' N0 kbar. The scalar case at the last entry
        // gives 1 - 0.25 = 0.75.
        for (std::int64_t a = 0; a < p; ++a)
          for (std::int64_t b = 0; b <= a; ++b)
            svh[PackedIndex(a, b)] = sv == nullptr ? 0.0
                                                   : sv[PackedIndex(a, b)] - km.store.svfsv[Sz(j * p * p + a + b * p)] -
                                                         (last ? 0.0 : knk[Sz(a + b * p)]);
      }
    }
    const double* xp = km.store.xp.data() + i * n;
    if (km.store.diffuse[Sz(i)] == 0) {
      const double* ikc = km.store.ikc.data() + j * nn;
      // Where the products go through the BLAS, an A with few nonzero elements forms
      // L' = (I - K C')' A' over its nonzero elements, and the products take L' as it is.
      const bool sparse = a_next != nullptr && ThroughBlas(n, n, n) && km.sparse_a.Scan(a_next);
      if (sparse) {
        for (std::int64_t c2 = 0; c2 < n; ++c2)
          for (std::int64_t r = 0; r < n; ++r) t3[Sz(c2 + r * n)] = ikc[r + c2 * n];
        km.sparse_a.MultiplyByTranspose(t3.data(), Lt.data());
      } else if (a_next != nullptr) {
        MultiplyFull(a_next, ikc, L.data(), n, n, n);
      } else {
        std::copy(ikc, ikc + nn, L.begin());
      }
      const double* ui = km.store.u.data() + i * n;
      const double* wi = km.store.W.data() + i * nn;
      if (last) {
        std::copy(ui, ui + n, r0.begin());
        std::copy(wi, wi + nn, N0.begin());
      } else if (sparse) {
        MultiplyFull(Lt.data(), r0.data(), rn.data(), n, n, 1);
        for (std::int64_t q = 0; q < n; ++q) r0[Sz(q)] = ui[q] + rn[Sz(q)];
        // L' N0 L = L' (N0 L), N0 L = N0 (L')'.
        MultiplyABt(N0.data(), Lt.data(), t1.data(), n, n, n);
        MultiplyFull(Lt.data(), t1.data(), t2.data(), n, n, n);
        for (std::int64_t q = 0; q < nn; ++q) N0[Sz(q)] = wi[q] + t2[Sz(q)];
      } else {
        // Same recursion as the sparse route: r0 = u + L' r0 and N0 = W + L' N0 L. The products go
        // to rn and t2 first because r0 and N0 are both input and result.
        CrossFull(L.data(), r0.data(), rn.data(), n, n, 1);
        for (std::int64_t q = 0; q < n; ++q) r0[Sz(q)] = ui[q] + rn[Sz(q)];
        sandwich(L.data(), N0.data(), t2.data());
        for (std::int64_t q = 0; q < nn; ++q) N0[Sz(q)] = wi[q] + t2[Sz(q)];
      }
      // Smoothed state xp + Sp r0 and variance Sp - Sp N0 Sp, with entry t now included. In the
      // scalar case at the last entry the state moves by 3 x 0.5 = 1.5 and the variance is 3 - 9 x
      // 0.25 = 0.75, the same as the filter's update.
      MultiplyFull(sp, r0.data(), xs.data(), n, n, 1);
      for (std::int64_t q = 0; q < n; ++q) xs[Sz(q)] += xp[q];
      MultiplyFull(N0.data(), sp, t2.data(), n, n, n);
      MultiplyFull(sp, t2.data(), t3.data(), n, n, n);
      for (std::int64_t q = 0; q < nn; ++q) V[Sz(q)] = sp[q] - t3[Sz(q)];
    } else {
      const double* si = km.store.Sinfp.data() + i * nn;
      const double* p0 = km.store.P0.data() + i * nn;
      const double* p1 = km.store.P1.data() + i * nn;
      if (a_next != nullptr) {
        MultiplyFull(a_next, p0, L.data(), n, n, n);
        MultiplyFull(a_next, p1, L1.data(), n, n, n);
      } else {
        std::copy(p0, p0 + nn, L.begin());
        std::copy(p1, p1 + nn, L1.begin());
      }
      const double* u0 = km.store.u0.data() + i * n;
      const double* u1 = km.store.u1.data() + i * n;
      // The products are taken before r0 or r1 is written, since the new r1 = u1 + L0' r1 + L1' r0
      // needs the old r0. The last entry needs no case of its own: r0 and r1 are zero there.
      CrossFull(L.data(), r1.data(), a0.data(), n, n, 1);
      CrossFull(L1.data(), r0.data(), a1.data(), n, n, 1);
      CrossFull(L.data(), r0.data(), a2.data(), n, n, 1);
      for (std::int64_t q = 0; q < n; ++q) {
        r1[Sz(q)] = u1[q] + a0[Sz(q)] + a1[Sz(q)];
        r0[Sz(q)] = u0[q] + a2[Sz(q)];
      }
      const double* w0 = km.store.W0.data() + i * nn;
      const double* w1 = km.store.W1.data() + i * nn;
      const double* w2 = km.store.W2.data() + i * nn;
      sandwich(L.data(), N0.data(), s1.data());
      for (std::int64_t q = 0; q < nn; ++q) n0[Sz(q)] = w0[q] + s1[Sz(q)];
      // N1 = W1 + L0' N1 L0 + L1' N0 L0 need not be symmetric, which is why N2 and V below add a
      // cross term and its transpose.
      sandwich(L.data(), N1.data(), s1.data());  // L0' N1 L0
      MultiplyFull(N0.data(), L.data(), t1.data(), n, n, n);
      CrossFull(L1.data(), t1.data(), s2.data(), n, n, n);  // L1' N0 L0
      for (std::int64_t q = 0; q < nn; ++q) n1[Sz(q)] = w1[q] + s1[Sz(q)] + s2[Sz(q)];
      sandwich(L.data(), N2.data(), s1.data());  // L0' N2 L0
      MultiplyFull(N1.data(), L1.data(), t1.data(), n, n, n);
      CrossFull(L.data(), t1.data(), s2.data(), n, n, n);  // L0' N1 L1
      sandwich(L1.data(), N0.data(), t3.data());          // L1' N0 L1
      for (std::int64_t c2 = 0; c2 < n; ++c2)
        for (std::int64_t r = 0; r < n; ++r)
          n2[Sz(r + c2 * n)] = w2[r + c2 * n] + s1[Sz(r + c2 * n)] + s2[Sz(r + c2 * n)] + s2[Sz(c2 + r * n)] + t3[Sz(r + c2 * n)];
      // Swapped in only once n0, n1 and n2 are complete, because N1 and N2 are built from the old
      // N0 and N1.
      N0.swap(n0);
      N1.swap(n1);
      N2.swap(n2);
      // The diffuse part adds Sinfp r1 to the regular xp + Sp r0.
      MultiplyFull(sp, r0.data(), xs.data(), n, n, 1);
      MultiplyFull(si, r1.data(), a0.data(), n, n, 1);
      for (std::int64_t q = 0; q < n; ++q) xs[Sz(q)] += xp[q] + a0[Sz(q)];
      // V = S - S N0 S - Sinf N2 Sinf - (Sinf N1 S + its transpose).
      MultiplyFull(N0.data(), sp, t1.data(), n, n, n);
      MultiplyFull(sp, t1.data(), t2.data(), n, n, n);
      MultiplyFull(N2.data(), si, t1.data(), n, n, n);
      MultiplyFull(si, t1.data(), t3.data(), n, n, n);
      MultiplyFull(N1.data(), sp, t1.data(), n, n, n);
      MultiplyFull(si, t1.data(), s1.data(), n, n, n);
      for (std::int64_t c2 = 0; c2 < n; ++c2)
        for (std::int64_t r = 0; r < n; ++r)
          V[Sz(r + c2 * n)] = sp[r + c2 * n] - t2[Sz(r + c2 * n)] - t3[Sz(r + c2 * n)] - s1[Sz(r + c2 * n)] - s1[Sz(c2 + r * n)];
    }
    // Rounding can leave V slightly asymmetric, while Pack keeps a single triangle.
    Symmetrize(V.data(), n);
    // What the hook changes reaches the two destinations below but not r0 or N0, so the smoothed
    // shocks and the entries still to come do not see it.
    km.Hook(kHookSmoothed, xs.data(), V.data());
    if (double* xo = km.states.At(t)) std::copy(xs.begin(), xs.end(), xo);
    if (double* vo = km.state_variances.At(t)) Pack(V.data(), vo, n);
    // Smoothed shocks from r0 and N0 after this entry's update.
    double* wh = km.WHAT.At(t);
    double* swh = km.SWHAT.At(t);
    const double* sw = km.SW.At(t);
    // Mean SW F' r0 and variance SW - SW F' N0 F SW, with F as the identity when it is not set.
    // For SW = 2, r0 = 0.5 and N0 = 0.25 the mean is 1 and the variance 2 - 4 x 0.25 = 1. Without
    // SW both arrays are left untouched.
    if ((wh != nullptr || swh != nullptr) && sw != nullptr) {
      const double* f = km.F.IsSet() ? km.F.At(t) : nullptr;
      const std::int64_t kk = f != nullptr ? km.k : n;
      swf.assign(Sz(kk * kk), 0.0);
      g.assign(Sz(kk * n), 0.0);
      Unpack(sw, swf.data(), kk);
      // g = SW F' (kk x n).
      if (f != nullptr) MultiplyABt(swf.data(), f, g.data(), kk, kk, n);
      else g = swf;
      if (wh != nullptr) MultiplyFull(g.data(), r0.data(), wh, kk, n, 1);
      if (swh != nullptr) {
        gn.assign(Sz(kk * n), 0.0);
        gng.assign(Sz(kk * kk), 0.0);
        MultiplyFull(g.data(), N0.data(), gn.data(), kk, n, n);
        MultiplyABt(gn.data(), g.data(), gng.data(), kk, n, kk);
        for (std::int64_t a = 0; a < kk; ++a)
          for (std::int64_t b = 0; b <= a; ++b) swh[PackedIndex(a, b)] = sw[PackedIndex(a, b)] - gng[Sz(a + b * kk)];
      }
    }
  }
}

}  // namespace quob::timeseries
