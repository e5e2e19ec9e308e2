// Blocked cross products through the BLAS symmetric rank-k update.
#include "estimation/least_squares/blas_cross_products.h"

#include <cmath>
#include <vector>

#include "estimation/least_squares/row_pieces.h"
#include "numerics/kernel_team.h"
#include "numerics/lapack_decls.h"
#include "runtime/application_hooks.h"

namespace quob::estimation {
namespace {

// Rows per update: long enough for the BLAS kernel, short enough to stay in cache.
constexpr std::int64_t kBlockRows = 512;

// Adds the products of the rows of sample.start..sample.end to s and xy, one block at a time.
std::int64_t AccumulatePiece(long double* s, long double* xy, const RowSource& source, std::int64_t n,
                             const ESample& sample, const double* y) {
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
  return rows;
}

}  // namespace

std::int64_t AccumulateCrossProductsBlas(long double* s, long double* xy, const RowSource& source,
                                         std::int64_t n, const ESample& sample, const double* y) {
  runtime::PumpMessages(1);
  const std::int64_t packed = n * (n + 1) / 2;
  for (std::int64_t i = 0; i < packed; ++i) s[i] = 0.0L;
  for (std::int64_t i = 0; i < n; ++i) xy[i] = 0.0L;
  // Long samples are summed a piece at a time on a team, the pieces' sums then added in order.
  const RowPieces pieces = RowPieces::Of(sample.start, sample.end, ReadableInParallel(source));
  const auto stride = static_cast<std::size_t>(packed + n);
  std::vector<long double> sums(static_cast<std::size_t>(pieces.count) * stride, 0.0L);
  std::vector<std::int64_t> counts(static_cast<std::size_t>(pieces.count), 0);
  const auto body = [&](std::int64_t p) {
    ESample part = sample;
    part.start = pieces.First(p);
    part.end = pieces.Last(p);
    long double* at = sums.data() + static_cast<std::size_t>(p) * stride;
    counts[static_cast<std::size_t>(p)] = AccumulatePiece(at, at + packed, source, n, part, y);
  };
  if (pieces.count == 1) {
    body(0);
  } else {
    numerics::KernelTeam team(pieces.Members());
    team.Run(pieces.count, body);
  }
  std::int64_t rows = 0;
  for (std::int64_t p = 0; p < pieces.count; ++p) {
    const long double* at = sums.data() + static_cast<std::size_t>(p) * stride;
    for (std::int64_t i = 0; i < packed; ++i) s[i] += at[i];
    for (std::int64_t i = 0; i < n; ++i) xy[i] += at[packed + i];
    rows += counts[static_cast<std::size_t>(p)];
  }
  // Products beyond the range of double leave the sums to the extended-precision pass.
  for (std::int64_t i = 0; i < n * (n + 1) / 2; ++i)
    if (!std::isfinite(static_cast<double>(s[i]))) return -1;
  for (std::int64_t i = 0; i < n; ++i)
    if (!std::isfinite(static_cast<double>(xy[i]))) return -1;
  return rows;
}

}  // namespace quob::estimation
