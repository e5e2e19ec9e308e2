// EIGEN: symmetric arrays by tridiagonal reduction and implicit QL (the generalised problem
// through the inverse Cholesky factor of B), other arrays by Hessenberg reduction and QR.
#include "instructions/transform/eigen_instruction.h"

#include <cmath>
#include <cstring>

#include "instructions/transform/array_outputs.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/matrix_input_checks.h"
#include "language/matrix.h"
#include "numerics/cholesky.h"
#include "numerics/eigen_general.h"
#include "numerics/eigen_symmetric.h"
#include "numerics/packed_kernels.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"

namespace quob::transform {
namespace {

using language::MATRIX;

// The values are positions handed to the option helpers, so reordering them changes which option
// each name reads.
enum Option { kSca, kExp, kCva, kCve, kSor, kGen, kDma };
enum SortKey : std::int64_t { kSortAbs = 1, kSortReal = 2, kSortImaginary = 3 };
constexpr std::int64_t kScaleIdentity = 2;  // DMA=IDE

constexpr int kNotConverged = 1518;
constexpr int kNotPositiveDefinite = 1509;
constexpr int kNotValidHere = 405;

MATRIX* Target(int parameter) { return MatrixParameter(parameter); }
MATRIX* TargetOption(int option) { return static_cast<MATRIX*>(OptionObject(option)); }

// Column i of the n x n v times -sqrt(lambda_i), or zero for a non-positive eigenvalue.
void ScaleBySquareRoots(double* v, const double* lambda, std::int64_t n) {
  // An eigenvalue of 4 gives the factor -2, so a column (0.6, 0.8) becomes (-1.2, -1.6). The test
  // on the sign keeps the square root away from negative eigenvalues.
  for (std::int64_t i = 0; i < n; ++i) {
    const double factor = lambda[i] > 0.0 ? -std::sqrt(lambda[i]) : 0.0;
    for (std::int64_t j = 0; j < n; ++j) v[j + i * n] *= factor;
  }
}

// Solves the symmetric problem on a packed triangle of n(n+1)/2 elements, 6 for n = 3. With
// GENERAL, B = LL' and the inverse factor C of L turns A x = lambda B x into the ordinary problem
// for C A C'; its eigenvectors z are mapped back at the end by x = C' z. Without GENERAL the array
// itself is reduced.
void SymmetricEigen(const double* packed, std::int64_t n) {
  const std::int64_t size = n * (n + 1) / 2;
  double* worked = ScratchDoubles(size);
  double* inverse_factor = nullptr;
  if (auto* b = static_cast<MATRIX*>(OptionObject(kGen))) {
    MATRIX::DataForShape(b, n, n);
    const double* data = InputArrayData(b, "EIGEN");
    RequireUsableValues(data, b, n, "EIGEN", "of GENERAL");
    inverse_factor = ScratchDoubles(size);
    // The factorisation overwrites its argument, so it works on a copy and the user's B stays
    // unchanged.
    std::memcpy(inverse_factor, data, static_cast<std::size_t>(size) * sizeof(double));
    // A result below n means the factorisation did not get through all n rows, which is reported
    // as B not being positive definite.
    if (numerics::CholeskyFactor(inverse_factor, n, numerics::kCholeskyInverseFactor) < n)
      runtime::ReportError(kNotPositiveDefinite, "EIGEN");
    numerics::MultiplyLSLt(inverse_factor, packed, worked, n);
  } else {
    std::memcpy(worked, packed, static_cast<std::size_t>(size) * sizeof(double));
  }
  double* z = ScratchDoubles(n * n);
  double* d = ScratchDoubles(n);
  double* e = ScratchDoubles(n);
  // The reduction fills z, d and e, and the QL step turns them into eigenvectors in the columns of
  // z and eigenvalues in d. Convergence is tested before an output array is requested, so a
  // failure leaves the targets as they were.
  numerics::SymmetricTridiagonalize(worked, n, z, d, e);
  runtime::PumpMessages(1);
  if (numerics::TridiagonalQL(n, z, d, e) != 0) runtime::ReportError(kNotConverged, "EIGEN");

  double* values = RealOutput(Target(2), n, 1);
  std::memcpy(values, d, static_cast<std::size_t>(n) * sizeof(double));
  if (MATRIX* shares_target = TargetOption(kExp)) {
    double* shares = RealOutput(shares_target, n, n);
    for (std::int64_t i = 0; i < n; ++i)
      for (std::int64_t j = 0; j < n; ++j) {
        // The share of component i in the variance of variable j. The squares of row j of z
        // weighted by d add up to diagonal element j, so each row of shares sums to 1. For a
        // correlation of 0.5 between two variables the eigenvalues are 1.5 and 0.5, the squared
        // loadings 0.5, and the shares 0.75 and 0.25. This reads the diagonal of worked after the
        // reduction, and with GENERAL that is the diagonal of the transformed array.
        const double v = z[j + i * n];
        shares[j + i * n] = v * v * d[i] / worked[numerics::PackedIndex(j, j)];
      }
  }
  MATRIX* vectors_target = Target(3);
  const bool scaled = OptionSwitch(kSca) || OptionInteger(kDma) == kScaleIdentity;
  if (vectors_target == nullptr) return;
  double* vectors = RealOutput(vectors_target, n, n);
  if (inverse_factor != nullptr) {
    // Maps each column z back to the original problem by the transposed inverse factor; the
    // results have length one in the metric of B, x'Bx = 1.
    for (std::int64_t i = 0; i < n; ++i) numerics::MultiplyLowerTVector(inverse_factor, z + i * n, vectors + i * n, n);
  } else {
    std::memcpy(vectors, z, static_cast<std::size_t>(n * n) * sizeof(double));
  }
  if (scaled) ScaleBySquareRoots(vectors, d, n);
}

// The general path: the array is column-major n x n.
void GeneralEigen(const double* a, std::int64_t n) {
  // Only a warning: the calculation goes on and B is ignored.
  if (OptionGiven(kGen)) runtime::ReportWarning(kNotValidHere, "Option GENERAL", "Non-SYMMETRIC matrix");
  double* hr = ScratchDoubles(n * n);
  // The reduction and the QR iterations work in place, so they get a copy and the input array is
  // kept.
  std::memcpy(hr, a, static_cast<std::size_t>(n * n) * sizeof(double));
  double* hi = ScratchDoubles(n * n);
  double* ort_r = ScratchDoubles(n);
  double* ort_i = ScratchDoubles(n);
  double* wr = ScratchDoubles(n);
  double* wi = ScratchDoubles(n);
  double* zr = ScratchDoubles(n * n);
  double* zi = ScratchDoubles(n * n);
  numerics::HessenbergReduce(n, hr, hi, ort_r, ort_i);
  runtime::PumpMessages(1);
  bool settled = numerics::HessenbergQR(n, ort_r, ort_i, hr, hi, wr, wi, zr, zi) == 0;
  // A missing element runs the iterations on NaNs, which end without settling anything.
  for (std::int64_t i = 0; i < n && settled; ++i) settled = !std::isnan(wr[i]) && !std::isnan(wi[i]);
  if (!settled) runtime::ReportError(kNotConverged, "EIGEN");

  // Selection sort by decreasing key: a later root moves forward only on a strictly greater key.
  const std::int64_t sort = OptionSet(kSor) ? OptionInteger(kSor) : kSortAbs;
  // Squared modulus is enough for ordering, so no root is taken: 3+4i has key 25 and comes before
  // -4 with key 16. The lambda reads wr and wi by reference and so follows the swaps below.
  auto key = [&](std::int64_t i) {
    if (sort == kSortReal) return wr[i];
    if (sort == kSortImaginary) return wi[i];
    return wr[i] * wr[i] + wi[i] * wi[i];
  };
  for (std::int64_t i = 0; i < n; ++i) {
    std::int64_t best = i;
    for (std::int64_t j = i + 1; j < n; ++j)
      if (key(j) > key(best)) best = j;
    if (best == i) continue;
    std::swap(wr[i], wr[best]);
    std::swap(wi[i], wi[best]);
    // The eigenvector column moves with its root, in both parts, or the pairs would no longer
    // match.
    for (std::int64_t r = 0; r < n; ++r) {
      std::swap(zr[r + i * n], zr[r + best * n]);
      std::swap(zi[r + i * n], zi[r + best * n]);
    }
  }

  // Complex outputs are interleaved: the real part of element i goes to 2i and the imaginary part
  // to 2i + 1.
  if (double* cva = ComplexOutput(TargetOption(kCva), n, 1))
    for (std::int64_t i = 0; i < n; ++i) cva[2 * i] = wr[i], cva[2 * i + 1] = wi[i];
  if (double* cve = ComplexOutput(TargetOption(kCve), n, n))
    for (std::int64_t i = 0; i < n * n; ++i) cve[2 * i] = zr[i], cve[2 * i + 1] = zi[i];
  // The real targets receive real parts only; for complex roots the full result is in the CVA and
  // CVE outputs.
  if (MATRIX* values = Target(2)) std::memcpy(RealOutput(values, n, 1), wr, static_cast<std::size_t>(n) * sizeof(double));
  if (MATRIX* vectors = Target(3))
    std::memcpy(RealOutput(vectors, n, n), zr, static_cast<std::size_t>(n * n) * sizeof(double));
  if (OptionGiven(kExp)) runtime::ReportWarning(kNotValidHere, "EXPLAIN option", "Non-SYMMETRIC matrix");
}

// A PACKED (lower triangular) array as a full column-major one.
double* UnpackedLower(const double* packed, std::int64_t n) {
  double* full = ScratchDoubles(n * n);
  numerics::UnpackLower(packed, full, n);
  return full;
}

}  // namespace

void InstrEIG() {
  MATRIX* a = MatrixParameter(1);
  if (!ParameterGiven(1)) runtime::ReportError(403, "EIGEN", "matrix");
  const double* data = InputArrayData(a, "EIGEN");
  const std::int64_t shape = a->Shape();
  const std::int64_t rows = a->Rows();
  // Symmetric and packed arrays are square by their storage, so only the row count is used and the
  // check below cannot fail for them.
  const std::int64_t cols = shape == language::kShapeSymmetric || shape == language::kShapePacked ? rows : a->Cols();
  if (rows != cols) runtime::ReportError(603, static_cast<long>(rows), static_cast<long>(cols), "EIGEN", "NxN");
  const std::int64_t n = rows;
  RequireUsableValues(data, a, n, "EIGEN");
  // The declared shape decides the route, not the values: a full array that happens to be
  // symmetric takes the general path. A PACKED array is a triangular matrix rather than half of a
  // symmetric one, so it is unpacked and goes there too.
  if (shape == language::kShapeSymmetric) {
    SymmetricEigen(data, n);
  } else {
    GeneralEigen(shape == language::kShapePacked ? UnpackedLower(data, n) : data, n);
  }
}

}  // namespace quob::transform
