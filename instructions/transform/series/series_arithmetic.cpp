// The element-wise series loops; missing inputs stay missing through IEEE arithmetic, and
// results that are not finite read as missing.
#include "instructions/transform/series/series_arithmetic.h"

#include <cmath>

#include "runtime/missing_value.h"

namespace quob::transform {
namespace {

template <typename F>
void Unary(const RealSeriesOperation& r, F f) {
  // Entries with a zero mask are not touched, so the target keeps what it held there. Each element
  // depends on its own index alone, which lets target and first be the same array.
  for (std::int64_t k = 0; k < r.count; ++k)
    if (r.mask == nullptr || r.mask[k] != 0) r.target[k] = f(r.first[k]);
}

template <typename F>
void Binary(const RealSeriesOperation& r, F f) {
  for (std::int64_t k = 0; k < r.count; ++k)
    if (r.mask == nullptr || r.mask[k] != 0) r.target[k] = f(r.first[k], r.second[k]);
}

void Accumulate(const RealSeriesOperation& r) {
  double sum = 0.0;
  for (std::int64_t k = 0; k < r.count; ++k) {
    if (r.mask != nullptr && r.mask[k] == 0) continue;
    const double x = r.first[k];
    // A missing input gives a missing output but does not stop the sum: 1, missing, 3 accumulates
    // to 1, missing, 4.
    if (!runtime::IsValidValue(x)) {
      r.target[k] = runtime::MissingValue();
      continue;
    }
    sum += x;
    r.target[k] = sum;
  }
  // Standardizing divides by the final total so that the last valid entry becomes 1; the case
  // above turns into 0.25, missing, 1. A total of zero or one that is not valid leaves the plain
  // sums.
  if (!r.standardize || sum == 0.0 || !runtime::IsValidValue(sum)) return;
  const double scale = 1.0 / sum;
  for (std::int64_t k = 0; k < r.count; ++k) {
    if (r.mask != nullptr && r.mask[k] == 0) continue;
    if (runtime::IsValidValue(r.first[k])) r.target[k] *= scale;
  }
}

// a / b for complex pairs; a zero divisor gives 0 + 0i.
void Divide(const double* a, const double* b, double* out) {
  // Dividing through by b[1] avoids squaring the divisor's parts. For (1 + 2i) / (3 + 4i), l =
  // 0.75 and v = 0.16, giving 0.44 + 0.08i. out must not overlap a, because out[0] is stored
  // before a[0] is read for out[1].
  if (b[1] != 0.0) {
    const double l = b[0] / b[1], v = 1.0 / (b[1] + b[0] * l);
    out[0] = v * (l * a[0] + a[1]);
    out[1] = v * (l * a[1] - a[0]);
  } else if (b[0] != 0.0) {
    const double l = 1.0 / b[0];
    out[0] = a[0] * l;
    out[1] = a[1] * l;
  } else {
    out[0] = out[1] = 0.0;
  }
}

}  // namespace

void RunRealOperation(RealOperation op, const RealSeriesOperation& r) {
  if (r.count < 1) return;
  switch (op) {
    case RealOperation::kAccumulate: Accumulate(r); break;
    case RealOperation::kLog: Unary(r, [](double x) { return std::log(x); }); break;
    case RealOperation::kExp: Unary(r, [](double x) { return std::exp(x); }); break;
    case RealOperation::kSqrt: Unary(r, [](double x) { return std::sqrt(x); }); break;
    case RealOperation::kMove: Unary(r, [](double x) { return x; }); break;
    case RealOperation::kAdd: Binary(r, [](double x, double y) { return x + y; }); break;
    case RealOperation::kSubtract: Binary(r, [](double x, double y) { return x - y; }); break;
    case RealOperation::kMultiply: Binary(r, [](double x, double y) { return x * y; }); break;
    case RealOperation::kDivide: Binary(r, [](double x, double y) { return x / y; }); break;
  }
}

void RunComplexOperation(ComplexOperation op, const ComplexSeriesOperation& c) {
  if (c.count < 1 || c.target == nullptr) return;
  for (std::int64_t k = 0; k < c.count; ++k) {
    const double* a = c.first + 2 * k;
    // second may be null for kScale, the one operation that does not read b.
    const double* b = c.second != nullptr ? c.second + 2 * k : nullptr;
    double* t = c.target + 2 * k;
    double re = 0.0, im = 0.0;
    switch (op) {
      case ComplexOperation::kScale: re = c.factor * a[0], im = c.factor * a[1]; break;
      case ComplexOperation::kAdd: re = a[0] + b[0], im = a[1] + b[1]; break;
      case ComplexOperation::kSubtract: re = a[0] - b[0], im = a[1] - b[1]; break;
      case ComplexOperation::kConjugateProduct:
        // This is a times the conjugate of b, scaled by factor: 1 + 2i and 3 + 4i give 11 + 2i for
        // a factor of 1.
        re = c.factor * (a[0] * b[0] + a[1] * b[1]);
        im = c.factor * (b[0] * a[1] - a[0] * b[1]);
        break;
      case ComplexOperation::kDivide: {
        double q[2];
        Divide(a, b, q);
        re = q[0], im = q[1];
        break;
      }
    }
    // Both parts are stored only after they are computed, so the target may be the same array as
    // either input.
    t[0] = re;
    t[1] = im;
  }
}

}  // namespace quob::transform
