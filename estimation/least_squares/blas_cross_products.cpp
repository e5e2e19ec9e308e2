// Blocked cross products through the BLAS symmetric rank-k update.
#include "estimation/least_squares/blas_cross_products.h"

#include <cmath>
#include <vector>

#include "numerics/lapack_decls.h"
#include "runtime/application_hooks.h"

namespace quob::estimation {
namespace {

// Rows per update: long enough for the BLAS kernel, short enough to stay in cache.
constexpr std::int64_t kBlockRows = 512;

}  // namespace

std::int64_t AccumulateCrossProductsBlas(long double* s, long double* xy, const RowSource& source,
                                         std::int64_t n, const ESample& sample, const double* y) {
  runtime::PumpMessages(1);
  for (std::int64_t i = 0; i < n * (n + 1) / 2; ++i) s[i] = 0.0L;
  for (std::int64_t i = 0; i < n; ++i) xy[i] = 0.0L;
  const std::int64_t width = n + 1;  // the columns of X, then y
  std::vector<double> block(static_cast<std::size_t>(width * kBlockRows));
  std::vector<double> product(static_cast<std::size_t>(width * width));
  std::vector<double> row(static_cast<std::size_t>(source.n > 0 ? source.n : 1));
  std::int64_t entries[kBlockRows];
  std::int64_t rows = 0;
  const Int in = static_cast<Int>(width), lda = static_cast<Int>(kBlockRows);
  const double one = 1.0, zero = 0.0;
  for (std::int64_t t = sample.start; t <= sample.end;) {
    const std::int64_t m = RowSource::FetchRows(source, sample, n, t, kBlockRows, block.data(), entries, row.data());
    if (m == 0) continue;
    double* yc = block.data() + n * kBlockRows;
    for (std::int64_t r = 0; r < m; ++r) yc[r] = y[sample.Mapped(entries[r])];
    const Int ik = static_cast<Int>(m);
    dsyrk_("L", "T", &in, &ik, &one, block.data(), &lda, &zero, product.data(), &in, 1, 1);
    // Lower triangle of the column-major product: element (i, j), j <= i, at j * width + i.
    long double* row_i = s;
    for (std::int64_t i = 0; i < n; row_i += i + 1, ++i) {
      for (std::int64_t j = 0; j <= i; ++j) row_i[j] += product[static_cast<std::size_t>(j * width + i)];
      xy[i] += product[static_cast<std::size_t>(i * width + n)];
    }
    rows += m;
  }
  // Products beyond the range of double leave the sums to the extended-precision pass.
  for (std::int64_t i = 0; i < n * (n + 1) / 2; ++i)
    if (!std::isfinite(static_cast<double>(s[i]))) return -1;
  for (std::int64_t i = 0; i < n; ++i)
    if (!std::isfinite(static_cast<double>(xy[i]))) return -1;
  return rows;
}

}  // namespace quob::estimation
