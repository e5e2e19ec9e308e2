// DDD: the comparison of real vectors used for ordering, shown on random vectors.
#include "interpreter/blocks/ddd_instruction.h"

#include <array>
#include <cmath>

#include "numerics/random_generator.h"
#include "runtime/text/formatter.h"

namespace quob::interp {
namespace {

// Compares real vectors in lexicographic order, with a tolerance for ordering and exactly for
// equality, and prints both on random data. The ordering goes through one helper: "less" is
// "greater" with the operands swapped, so the two cannot both hold.
constexpr double kTolerance = 1e-10;
constexpr double kEndMark = 1e100;
constexpr int kVectorCount = 30;

using Vector3 = std::array<double, 3>;

double At(const double* v, std::size_t n, std::size_t k) { return k < n ? v[k] : 0.0; }

// 1 when a's element exceeds b's first, 0 otherwise (equal up to the end or the end mark).
bool Exceeds(const double* a, std::size_t na, const double* b, std::size_t nb) {
  const std::size_t n = na > nb ? na : nb;
  for (std::size_t k = 0; k < n; ++k) {
    const double x = At(a, na, k);
    const double y = At(b, nb, k);
    // The first element that differs by more than the tolerance decides. With {1} against {1, -1}
    // the missing element reads 0, so the shorter vector is greater.
    if (x - y > kTolerance) return true;
    if (y - x > kTolerance) return false;
    if (std::fabs(x - kEndMark) <= kTolerance) return false;
  }
  return false;
}

double Draw() {
  // A second number is drawn only when the first is below 0.75.
  if (numerics::UniformRandom() >= 0.75) return 0.0;
  return numerics::UniformRandom() >= 0.5 ? -1.0 : 1.0;
}

void PrintVector(const char* head, const Vector3& v) {
  runtime::FormatOutput("%s , (%lf,%lf,%lf)\n", head, v[0], v[1], v[2]);
}

}  // namespace

bool VectorGreater(const double* a, std::size_t na, const double* b, std::size_t nb) { return Exceeds(a, na, b, nb); }

bool VectorLess(const double* a, std::size_t na, const double* b, std::size_t nb) { return Exceeds(b, nb, a, na); }

bool VectorEqual(const double* a, std::size_t na, const double* b, std::size_t nb) {
  for (std::size_t k = 0;; ++k) {
    // The end of b is tested before the end of a, so operand order matters: {1, 2} equals {1}, but
    // {1} does not equal {1, 2}.
    if (k >= nb) return true;
    if (k >= na) return false;
    if (a[k] == kEndMark) return true;
    if (a[k] != b[k]) return false;
  }
}

void InstrDDD() {
  std::array<Vector3, kVectorCount> vectors;
  for (Vector3& v : vectors)
    for (double& x : v) x = Draw();
  for (int j = 0; j + 1 < kVectorCount; ++j) {
    const Vector3& a = vectors[static_cast<std::size_t>(j)];
    const Vector3& b = vectors[static_cast<std::size_t>(j + 1)];
    const bool greater = VectorGreater(a.data(), 3, b.data(), 3);
    const bool less = VectorLess(a.data(), 3, b.data(), 3);
    runtime::FormatOutput("(%lf,%lf,%lf) vs (%lf,%lf,%lf)\n", a[0], a[1], a[2], b[0], b[1], b[2]);
    runtime::FormatOutput("> , %d\n", static_cast<int>(greater));
    runtime::FormatOutput("< , %d\n", static_cast<int>(less));
    runtime::FormatOutput("= , %d\n", static_cast<int>(VectorEqual(a.data(), 3, b.data(), 3)));
    // When neither vector is greater, both the max and the min line print b.
    PrintVector("max", greater ? a : b);
    PrintVector("min", less ? a : b);
  }
}

}  // namespace quob::interp
