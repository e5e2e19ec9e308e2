// Instrument contexts and the GMM engines: the instrument setup and weights, the GMM
// gradient and Gauss-Newton step, and the significance of J under any weight matrix.
#include <algorithm>
#include <vector>

#include "estimation/covariance/covariance_engines.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/least_squares/instrument_list.h"
#include "language/instrument_weights.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "numerics/quadratic_form_cdf.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

using numerics::PackedIndex;
using numerics::SymmetricAt;

constexpr int kTooFewInstruments = 1409;

// Carries the context and the sample through the untyped data argument of the callback. It holds
// pointers only, so both must live as long as the call that uses it.
struct ZZFill {
  CovarianceContext* c;
  const ESample* sample;
};

// Z'Z (weighted by w/s) summed in extended precision and a fixed order.
void FillInstrumentCrossProducts(double* packed, void* data) {
  auto* f = static_cast<ZZFill*>(data);
  CovarianceContext& c = *f->c;
  const ESample& s = *f->sample;
  const std::int64_t n = c.n;
  // Summing in long double and rounding once at the end keeps small terms that would be lost when
  // each addition is rounded to double.
  std::vector<long double> sums(static_cast<std::size_t>(n * (n + 1) / 2), 0.0L);
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    // c.row serves as scratch here, so a row held in it before the call is lost.
    if (!s.Included(t) || !RowSource::FetchRow(c.rows, t, c.row.data())) continue;
    const long double w = s.Factor(s.Mapped(t));
    for (std::int64_t i = 0; i < n; ++i) {
      const long double wz = w * c.row[static_cast<std::size_t>(i)];
      for (std::int64_t j = 0; j <= i; ++j) sums[static_cast<std::size_t>(PackedIndex(i, j))] += wz * c.row[static_cast<std::size_t>(j)];
    }
  }
  for (std::size_t i = 0; i < sums.size(); ++i) packed[i] = static_cast<double>(sums[i]);
}

// Z'X over the derivative rows and the moments m = Z'u.
void ZxAndMoments(const RowSource& derivatives, const double* residuals, std::int64_t k, double* row,
                  const ESample& sample, CovarianceContext& c) {
  // The accumulation adds to zx, so old sums must go first. The array has the n x m size given by
  // Init, hence k must not exceed c.m.
  std::fill(c.zx.begin(), c.zx.end(), 0.0);
  AccumulateCrossProducts2(c.zx.data(), c.rows, c.n, c.row.data(), derivatives, k, row, sample);
  CovarianceContext::InstrumentMoments(residuals, sample, c);
}

// out (k) = X'Z W m.
void ProjectedMoments(const CovarianceContext& c, std::int64_t k, double* out) {
  std::vector<double> wm(static_cast<std::size_t>(c.n));
  // W m is formed once and then multiplied by each column of Z'X. The weight matrix in c.a and the
  // moments must both be current.
  numerics::MultiplySymVector(c.a.data(), c.moments.data(), wm.data(), c.n);
  for (std::int64_t j = 0; j < k; ++j) {
    double sum = 0.0;
    for (std::int64_t i = 0; i < c.n; ++i) sum += c.zx[static_cast<std::size_t>(i + j * c.n)] * wm[static_cast<std::size_t>(i)];
    out[j] = sum;
  }
}

}  // namespace

bool InstrumentSetup(CovarianceContext& c, std::int64_t k, bool required) {
  const std::vector<language::EquationTerm>& list = InstrumentList();
  const auto n = static_cast<std::int64_t>(list.size());
  if (required && n < k) runtime::ReportError(kTooFewInstruments, static_cast<long>(k), static_cast<long>(n), required ? 1 : 0);
  // The columns are built before Init because Init takes the row source they provide. Init also
  // clears the weight matrix and the moments, so InstrumentWeights has to follow this setup.
  ColumnRows::Build(c.instruments, list, nullptr);
  CovarianceContext::Init(c, n, k, c.instruments.source);
  return true;
}

int CovarianceContext::InstrumentWeights(CovarianceContext& c, const language::MATRIX* wmatrix,
                                         const language::MATRIX* iwmatrix, const ESample& sample) {
  // The instruments are read at the same (mapped) entries as the regressors.
  if (sample.mask != nullptr) {
    // The row source keeps the address of the sample, not a copy, so the sample must outlive later
    // reads through c.rows. Init replaces the row source and would drop these hooks, which is why
    // it has to run earlier.
    c.rows.skip = MaskSkip;
    c.rows.skip_data = &sample;
  }
  if (sample.entry_map != nullptr) {
    c.rows.map = MapRowEntry;
    c.rows.map_data = &sample;
  }
  // The fill record is a local object and is valid only while the call below runs. The callback
  // computes Z'Z from c.rows, so the mask and the entry map must be installed by then.
  ZZFill fill{&c, &sample};
  return language::InstrumentWeights(c.n, iwmatrix, wmatrix, FillInstrumentCrossProducts, &fill, c.a.data(),
                                     &c.weight_rank);
}

// With moments written as m = L z for standard normal z, a statistic m'P m becomes z'(L'P L)z,
// whose distribution needs no optimal weights. The bread is read from b in double precision, so b
// must be set even if bread_ext is in use.
double CovarianceContext::JSignificance(const CovarianceContext& c, double j) {
  const std::int64_t n = c.n, m = c.m;
  const auto un = static_cast<std::size_t>(n);
  // P = W - (W Z'X) B (W Z'X)'.
  std::vector<double> wzx(un * static_cast<std::size_t>(m)), p(un * (un + 1) / 2), work(static_cast<std::size_t>(m));
  numerics::MultiplySymMatrix(c.a.data(), c.zx.data(), wzx.data(), n, m);
  numerics::MultiplyASAt(c.b.data(), wzx.data(), p.data(), work.data(), m, n);
  // Until here p holds the projection part W Z'X B X'Z W; the loop turns it into W minus that
  // part, reusing the same array.
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = c.a[i] - p[i];
  // S = L L', then M = L' P L.
  std::vector<double> l(c.middle);
  // Only the factor L is wanted, so no inverse is formed. It is computed on a copy and c.middle
  // stays intact.
  numerics::CholeskyFactor(l.data(), n, numerics::kCholeskyFactorOnly);
  // The packed array has no elements above the diagonal; returning 0 for them avoids reading an
  // index that belongs to another element.
  auto lower = [&](std::int64_t r, std::int64_t col) { return r >= col ? l[static_cast<std::size_t>(PackedIndex(r, col))] : 0.0; };
  std::vector<double> pl(un * un, 0.0);
  for (std::int64_t col = 0; col < n; ++col)
    for (std::int64_t r = 0; r < n; ++r) {
      double sum = 0.0;
      // Column col of L is zero above its diagonal, so the sum can start at k = col.
      for (std::int64_t k = col; k < n; ++k) sum += SymmetricAt(p.data(), r, k) * lower(k, col);
      pl[static_cast<std::size_t>(r + col * n)] = sum;
    }
  std::vector<double> mpacked(un * (un + 1) / 2);
  for (std::int64_t r = 0; r < n; ++r)
    for (std::int64_t col = 0; col <= r; ++col) {
      double sum = 0.0;
      // Row r of L' starts at column r for the same reason. M is symmetric and only its lower
      // triangle is computed. For n = 1 with P = 1 and L = 2, M = 4.
      for (std::int64_t k = r; k < n; ++k) sum += lower(k, r) * pl[static_cast<std::size_t>(k + col * n)];
      mpacked[static_cast<std::size_t>(PackedIndex(r, col))] = sum;
    }
  // A missing value from the distribution function is passed on as missing and not clamped to a
  // probability.
  const double cdf = numerics::QuadFormCDF(mpacked.data(), n, j);
  // The distribution function is a numerical sum: a probability outside [0, 1] is its error.
  return runtime::IsValidValue(cdf) ? std::clamp(1.0 - cdf, 0.0, 1.0) : runtime::MissingValue();
}

bool GMMGradient(double* gradient, const RowSource& derivatives, const double* residuals, std::int64_t k,
                 double* row, const ESample& sample, CovarianceContext& c) {
  // Z'X and the moments must come from the same rows and residuals before they are projected; both
  // stay in the context for the caller.
  ZxAndMoments(derivatives, residuals, k, row, sample, c);
  ProjectedMoments(c, k, gradient);
  return true;
}

std::int64_t GMMCrossProducts(double* p, double* q, double* r, double* diagonal, const RowSource& derivatives,
                              const double* residuals, std::int64_t k, double* row, const ESample& sample,
                              CovarianceContext& c) {
  ZxAndMoments(derivatives, residuals, k, row, sample, c);
  std::vector<double> work(static_cast<std::size_t>(c.n));
  numerics::MultiplyXtSX(c.a.data(), c.zx.data(), p, work.data(), c.n, k);
  // The diagonal has to be saved now, because the factorisation below overwrites p with the
  // inverse.
  if (diagonal != nullptr)
    for (std::int64_t i = 0; i < k; ++i) diagonal[i] = p[PackedIndex(i, i)];
  const std::int64_t rank = numerics::CholeskyFactor(p, k, numerics::kCholeskyInverse);
  ProjectedMoments(c, k, q);
  // Uses p after inversion, so r is the Gauss-Newton step for the projected moments in q. A rank
  // below k tells the caller that p is not a full inverse.
  numerics::MultiplySymVector(p, q, r, k);
  return rank;
}

}  // namespace quob::estimation
