// Positive semi-definiteness of a shock covariance from its smallest eigenvalue.
#include "instructions/timeseries/forecast/shock_covariance_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "language/matrix.h"
#include "numerics/eigen_symmetric.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

// Refuses a covariance by the sign of its smallest eigenvalue. The lower triangle is copied into
// packed storage, reduced to tridiagonal form and diagonalised by QL iteration, after which d
// holds the eigenvalues. Missing elements are reported during the copy, ahead of the
// decomposition. A null matrix, or one without data or elements, passes.
constexpr int kErrMissing = 4472;
constexpr int kErrNotSemiDefinite = 4473;
// An eigenvalue below -kRelativeTolerance times the largest in magnitude counts as negative;
// smaller ones are rounding in a singular covariance.
constexpr double kRelativeTolerance = 1e-10;

// Takes 1-based indexes; an element without an address reads as missing, so the caller reports it
// as 4472.
double Element(const language::MATRIX* m, std::int64_t i, std::int64_t j) {
  const void* at = m->Shape() == language::kShapeSymmetric ? language::MATRIX::SymmetricElementAddress(m, i, j)
                                                            : language::MATRIX::RectElementAddress(m, i, j);
  return at != nullptr ? *static_cast<const double*>(at) : runtime::MissingValue();
}

}  // namespace

void RequireSemiDefiniteCovariance(const language::MATRIX* covariance, const char* instruction) {
  if (covariance == nullptr || covariance->RawData() == nullptr) return;
  const std::int64_t n = std::min(covariance->Rows(), covariance->Cols());
  if (n <= 0) return;
  std::vector<double> packed(static_cast<std::size_t>(n * (n + 1) / 2));
  // Only j <= i is read, so the upper triangle of a rectangular matrix has no say in the result.
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) {
      const double v = Element(covariance, i + 1, j + 1);
      if (!runtime::IsValidValue(v)) runtime::ReportError(kErrMissing, instruction, covariance->Name());
      packed[static_cast<std::size_t>(numerics::PackedIndex(i, j))] = v;
    }
  std::vector<double> z(static_cast<std::size_t>(n * n)), d(static_cast<std::size_t>(n)), e(static_cast<std::size_t>(n));
  numerics::SymmetricTridiagonalize(packed.data(), n, z.data(), d.data(), e.data());
  const bool converged = numerics::TridiagonalQL(n, z.data(), d.data(), e.data()) == 0;
  double largest = 0.0, smallest = d[0];
  for (const double x : d) {
    largest = std::max(largest, std::fabs(x));
    smallest = std::min(smallest, x);
  }
  // With eigenvalues 4 and -1e-12 the limit is -4e-10 and the matrix passes; with 4 and -1e-9 it
  // is refused. Failed convergence gives the same error, since d is then unreliable.
  if (!converged || smallest < -kRelativeTolerance * largest)
    runtime::ReportError(kErrNotSemiDefinite, instruction, covariance->Name());
}

}  // namespace quob::timeseries
