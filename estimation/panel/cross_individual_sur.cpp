// Cross-individual SUR: a balanced window of block positions, raw cross products of every
// equation's columns, then feasible GLS passes on the shared coefficients.
#include "estimation/panel/cross_individual_sur.h"

#include <cmath>

#include "numerics/cholesky.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

constexpr int kSingularSigma = 1412, kSingularSystem = 1413;

// Either index order reaches the same cell of the symmetric matrix: (2,1) and (1,2) both give
// 2*3/2 + 1 = 4.
inline std::int64_t Packed(std::int64_t r, std::int64_t c) { return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r; }

}  // namespace

// Pass 0 weights with an identity covariance, which is pooled least squares; each later pass
// weights with the inverse covariance of the previous pass's residuals. Entries count from 1 and
// block must be positive.
CrossSurResult CrossIndividualSUR(const std::vector<const double*>& columns, std::int64_t k, std::int64_t block,
                                  language::ESample& s, std::int64_t iterations, double criterion) {
  CrossSurResult out;
  const std::int64_t first_block = (s.start - 1) / block, last_block = (s.end - 1) / block;
  const std::int64_t n = last_block - first_block + 1;
  out.equations = n;
  // The window: positions from the start's to the end's when the range cuts a block, then
  // only positions at which every individual's entry is included.
  std::int64_t p0 = 0, p1 = block - 1;
  // With blocks of 10 and a sample of 3 to 28, p0 = 2 and p1 = 7, so just those positions are
  // tried in every block. A sample of 8 to 12 gives p0 = 7 and p1 = 1, which leaves the window
  // empty.
  if ((s.start - 1) % block != 0 || s.end % block != 0) p0 = (s.start - 1) % block, p1 = (s.end - 1) % block;
  std::vector<std::int64_t> window;
  for (std::int64_t p = p0; p <= p1; ++p) {
    bool all = true;
    for (std::int64_t i = 0; i < n && all; ++i) {
      const std::int64_t e = (first_block + i) * block + 1 + p;
      all = e >= s.start && e <= s.end && s.Included(e);
    }
    // The window stores the entry in the first block; adding i * block gives the same position for
    // individual i.
    if (all) window.push_back((first_block * block) + 1 + p);
  }
  if (s.mask == nullptr) language::ESample::AllocateMask(s);
  // The caller's sample changes in place: the range is cleared, then the window entries are
  // switched on. The window must be finished first, because building it asks Included about these
  // same entries.
  for (std::int64_t e = s.start; e <= s.end; ++e) s.Exclude(e);
  for (const std::int64_t t : window)
    for (std::int64_t i = 0; i < n; ++i) s.mask[t + i * block - s.mask_origin] = 1;
  out.rows = static_cast<std::int64_t>(window.size());
  // Each equation contributes k regressors plus the dependent in slot k. With k = 2 and n = 3
  // there are 9 columns and 45 packed sums.
  const std::int64_t c = (k + 1) * n;
  auto value = [&](std::int64_t col, std::int64_t e) {
    const double* v = columns[static_cast<std::size_t>(col)];
    return v == nullptr ? 1.0 : v[e];
  };
  // Raw cross products of the (k+1) n columns: column i (k+1) + a is column a of equation i.
  std::vector<long double> m(static_cast<std::size_t>(c * (c + 1) / 2), 0.0L);
  std::vector<double> row(static_cast<std::size_t>(c));
  // These sums do not depend on the coefficients, so they are built once, and each pass forms its
  // normal equations without rereading the data.
  for (const std::int64_t t : window) {
    for (std::int64_t i = 0; i < n; ++i)
      for (std::int64_t a = 0; a <= k; ++a) row[static_cast<std::size_t>(i * (k + 1) + a)] = value(a, t + i * block);
    for (std::int64_t a = 0; a < c; ++a)
      for (std::int64_t b = 0; b <= a; ++b)
        m[static_cast<std::size_t>(Packed(a, b))] += static_cast<long double>(row[static_cast<std::size_t>(a)]) * row[static_cast<std::size_t>(b)];
  }
  auto mm = [&](std::int64_t i, std::int64_t a, std::int64_t j, std::int64_t b) {
    return m[static_cast<std::size_t>(Packed(i * (k + 1) + a, j * (k + 1) + b))];
  };
  out.sigma.assign(static_cast<std::size_t>(n * (n + 1) / 2), 0.0);
  for (std::int64_t i = 0; i < n; ++i) out.sigma[static_cast<std::size_t>(Packed(i, i))] = 1.0;
  out.b.assign(static_cast<std::size_t>(k), 0.0);
  // The vector is indexed by entry number up to and including s.end, hence the extra element.
  out.residuals.assign(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
  std::vector<double> previous(static_cast<std::size_t>(k), 0.0), w, g(static_cast<std::size_t>(k));
  for (std::int64_t pass = 0; pass <= iterations; ++pass) {
    // The factorisation replaces its argument with the inverse, so it works on a copy and w then
    // holds the weights.
    w = out.sigma;
    // This variable is shared and read again for the error report, so it is cleared before each
    // factorisation to keep an older column number out of the message.
    numerics::FirstDeficientColumn = 0;
    if (numerics::CholeskyFactor(w.data(), n, numerics::kCholeskyInverse) < n)
      runtime::ReportError(kSingularSigma, static_cast<long>(numerics::FirstDeficientColumn));
    out.inverse.assign(static_cast<std::size_t>(k * (k + 1) / 2), 0.0);
    for (std::int64_t a = 0; a < k; ++a) {
      long double ga = 0;
      // Because all equations share one coefficient vector, the n x n blocks add up into a single
      // k x k system; column k of equation j is its dependent.
      for (std::int64_t i = 0; i < n; ++i)
        for (std::int64_t j = 0; j < n; ++j) ga += w[static_cast<std::size_t>(Packed(i, j))] * mm(i, a, j, k);
      g[static_cast<std::size_t>(a)] = static_cast<double>(ga);
      for (std::int64_t b = 0; b <= a; ++b) {
        long double v = 0;
        for (std::int64_t i = 0; i < n; ++i)
          for (std::int64_t j = 0; j < n; ++j) v += w[static_cast<std::size_t>(Packed(i, j))] * mm(i, a, j, b);
        out.inverse[static_cast<std::size_t>(Packed(a, b))] = static_cast<double>(v);
      }
    }
    numerics::FirstDeficientColumn = 0;
    // With no regressors there is nothing to factor, and the residuals are simply the dependent.
    out.rank = k > 0 ? numerics::CholeskyFactor(out.inverse.data(), k, numerics::kCholeskyInverse) : 0;
    if (out.rank < k) runtime::ReportError(kSingularSystem, static_cast<long>(numerics::FirstDeficientColumn));
    previous = out.b;
    for (std::int64_t a = 0; a < k; ++a) {
      long double v = 0;
      for (std::int64_t b = 0; b < k; ++b) v += static_cast<long double>(out.inverse[static_cast<std::size_t>(Packed(a, b))]) * g[static_cast<std::size_t>(b)];
      out.b[static_cast<std::size_t>(a)] = static_cast<double>(v);
    }
    // Residuals and their cross-individual covariance.
    std::vector<long double> sig(out.sigma.size(), 0.0L);
    std::vector<double> e(static_cast<std::size_t>(n));
    for (const std::int64_t t : window) {
      for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t at = t + i * block;
        long double u = value(k, at);
        for (std::int64_t a = 0; a < k; ++a) u -= static_cast<long double>(out.b[static_cast<std::size_t>(a)]) * value(a, at);
        e[static_cast<std::size_t>(i)] = static_cast<double>(u);
        out.residuals[static_cast<std::size_t>(at)] = static_cast<double>(u);
      }
      for (std::int64_t i = 0; i < n; ++i)
        for (std::int64_t j = 0; j <= i; ++j) sig[static_cast<std::size_t>(Packed(i, j))] += static_cast<long double>(e[static_cast<std::size_t>(i)]) * e[static_cast<std::size_t>(j)];
    }
    // The divisor is the number of window positions, with no degrees-of-freedom correction. The
    // returned sigma therefore belongs to the final b, while out.inverse was weighted with the
    // sigma before it.
    for (std::size_t q = 0; q < sig.size(); ++q) out.sigma[q] = out.rows > 0 ? static_cast<double>(sig[q] / out.rows) : 0.0;
    out.passes = pass + 1;
    // Comparison starts with the third pass, so that both estimates compared are weighted ones.
    // With iterations below 2, converged stays false and change stays 0.
    if (pass >= 2) {
      double change = 0;
      for (std::int64_t a = 0; a < k; ++a) {
        const double old = previous[static_cast<std::size_t>(a)], d = std::fabs(out.b[static_cast<std::size_t>(a)] - old);
        // Coefficients below 1 in size are judged by absolute change, larger ones by relative
        // change: 200 to 200.1 counts as 0.0005, 0.5 to 0.6 as 0.1.
        change = std::fmax(change, std::fabs(old) < 1 ? d : d / std::fabs(old));
      }
      out.change = change;
      if (change < criterion) {
        out.converged = true;
        break;
      }
    }
  }
  return out;
}

}  // namespace quob::estimation
