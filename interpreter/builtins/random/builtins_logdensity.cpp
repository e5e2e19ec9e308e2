// Matrix log-density built-ins (normal, diagonal normal, concentrated and
// covariance forms, generalised error, Student t) and the trapezoid and
// Simpson integrals of tabulated functions.
#include <cmath>

#include "interpreter/builtins/expression_bodies.h"
#include "interpreter/machine/expression_body_support.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "language/matrix.h"
#include "numerics/multivariate_densities.h"

namespace quob::interp {
namespace {

using bodies::Operands;

// Evaluates log densities whose arguments are matrices, and integrates tabulated functions.
// LogDensityBody takes the operands, and Density locates the matrix and the data, checks their
// shapes, copies them and picks the numerical routine for the key. Wrong shapes are errors,
// whereas missing values among the elements give a missing result. IntegralBody stands apart and
// uses the key only to choose between its two rules.
constexpr double kLogRootTwoPi = 0.9189385332046728;
constexpr int kNeedsSymmetric = 607;

enum Key : int {
  kLogDensity = 111, kLogDensityDiag = 113, kLogDensityCV = 114, kLogGED = 115,
  kLogConc = 116, kLogT = 124, kLogTStd = 126,
};

// Position of the matrix argument and of the data argument among the operands.
int MatrixPosition(int key) { return key == kLogGED ? 2 : 0; }
int DataPosition(int key) { return key == kLogGED ? 0 : 1; }

// Number of operands of each density.
int OperandCount(int key) { return key == kLogConc || key == kLogDensity || key == kLogDensityDiag ? 2 : 3; }

// Treats the elements as independent normals with variances v. For v = {1, 4} and u = {0, 2} the
// sum is 0 + 1 + log 4 = 2.386, and the result is -1.838 - 1.193 = -3.031.
double DiagonalDensity(const double* v, const double* u, std::int64_t n) {
  double sum = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    // Written as a negation so that a NaN variance is caught along with zero and negative ones,
    // before the division and the logarithm.
    if (!(v[i] > 0)) return runtime::MissingValue();
    sum += u[i] * u[i] / v[i] + std::log(v[i]);
  }
  return -n * kLogRootTwoPi - 0.5 * sum;
}

double Density(int key, EvalSlot* s) {
  const OperandView sv = xb::ArrayArgument(s[MatrixPosition(key)]);
  // The diagonal form takes its variances in an array of any shape; the others need a symmetric
  // matrix, though a 1 by 1 array passes whatever its declared shape.
  if (key != kLogDensityDiag && sv.shape != language::kShapeSymmetric && !(sv.rows == 1 && sv.cols == 1))
    xb::Fail(kNeedsSymmetric, xb::NameOfKey(key), "SYMMETRIC");
  const std::int64_t n = sv.rows;
  // The second operand of the concentrated form is a real number, so this key must be finished
  // before s[1] is read as an array below.
  if (key == kLogConc) {
    double* sp = xb::PackedCopy(sv);
    return xb::AnyMissing(sp, n * (n + 1) / 2) ? runtime::MissingValue() : numerics::LogConcDensity(sp, n, s[1].real);
  }
  const OperandView dv = xb::ArrayArgument(s[DataPosition(key)]);
  const bool same_shape = key == kLogDensityDiag || key == kLogDensityCV;
  // Two keys compare arrays of equal size; for the rest the data must have one row for each column
  // of the matrix.
  if (same_shape ? (sv.rows != dv.rows || sv.cols != dv.cols) : dv.rows != sv.cols) {
    // Sizes are reported in the order of the operands, and for kLogGED the data comes first.
    const OperandView& first = MatrixPosition(key) == 0 ? sv : dv;
    const OperandView& second = MatrixPosition(key) == 0 ? dv : sv;
    xb::ReportSizes(first.rows, first.cols, second.rows, second.cols, key);
  }
  if (key == kLogDensityDiag) {
    const double* v = xb::VectorCopy(sv);
    const double* u = xb::VectorCopy(dv);
    // Uses the vector length, not n, because n counts rows only and would be 1 for a row vector.
    const std::int64_t m = xb::VectorLength(sv);
    if (xb::AnyMissing(v, m) || xb::AnyMissing(u, m)) return runtime::MissingValue();
    return DiagonalDensity(v, u, m);
  }
  double* sp = xb::PackedCopy(sv);
  const std::int64_t packed = n * (n + 1) / 2;
  double* data = key == kLogDensityCV ? xb::PackedCopy(dv) : xb::VectorCopy(dv);
  // The number of data elements to check depends on the key: a packed triangle for kLogDensityCV,
  // n values otherwise.
  if (xb::AnyMissing(sp, packed) || xb::AnyMissing(data, key == kLogDensityCV ? packed : n))
    return runtime::MissingValue();
  switch (key) {
    case kLogDensity: return numerics::LogNormalDensity(sp, data, n);
    case kLogDensityCV: return numerics::LogDensityCV(sp, data, n, s[2].real);
    case kLogGED: return numerics::LogGEDDensity(sp, data, n, s[1].real);
    case kLogT: return numerics::LogTDensity(sp, data, n, s[2].real);
    // kLogTStd ends here: it shares the routine of kLogT and is told apart by the negative sign on
    // the degrees of freedom.
    default: return numerics::LogTDensity(sp, data, n, -s[2].real);
  }
}

void LogDensityBody(int key) {
  EvalSlot* s = Operands(OperandCount(key));
  bodies::SetReal(s, Density(key, s));
}

// Fewer than two points enclose no area and give 0.
void IntegralBody(int key) {
  EvalSlot* s = Operands(2);
  const OperandView xv = xb::ArrayArgument(s[0]), fv = xb::ArrayArgument(s[1]);
  if (xv.rows != fv.rows || xv.cols != fv.cols) xb::ReportSizes(xv.rows, xv.cols, fv.rows, fv.cols, key);
  const std::int64_t n = xb::VectorLength(xv);
  const double* x = xb::VectorCopy(xv);
  const double* f = xb::VectorCopy(fv);
  double result = 0;
  if (n >= 2 && key == 426) {
    // Each interval uses its own width, so the points may be unevenly spaced.
    for (std::int64_t i = 1; i < n; ++i) result += (x[i] - x[i - 1]) * (f[i - 1] + f[i]) / 2;
  } else if (n >= 2) {
    // Doubling d, where odd positions count twice, and taking the ends off once gives Simpson's
    // weights 1, 4, 2, 4, 1 for five points. For f = x² at 0 to 4, d is 30 + 10 = 40 and the
    // result (80 - 0 - 16) / 3 = 21.33. The step comes from the first two points alone, so equal
    // spacing is assumed.
    double d = 0;
    for (std::int64_t i = 0; i < n; ++i) d += f[i];
    for (std::int64_t i = 1; i <= n - 2; i += 2) d += f[i];
    result = (x[1] - x[0]) * (2 * d - f[0] - f[n - 1]) / 3;
  }
  bodies::SetReal(s, result);
}

constexpr bodies::BodyRow kRows[] = {
    {kLogDensity, LogDensityBody}, {kLogDensityDiag, LogDensityBody}, {kLogDensityCV, LogDensityBody},
    {kLogGED, LogDensityBody},     {kLogConc, LogDensityBody},        {kLogT, LogDensityBody},
    {kLogTStd, LogDensityBody},    {426, IntegralBody},               {427, IntegralBody},
};

}  // namespace

void InstallLogDensityBodies() { bodies::RegisterRows(kRows); }

}  // namespace quob::interp
