// Writing and reading the components; SEC and FIR systems are read into the SIM form of
// the stacked state (y, E y(+1)).
#include "instructions/timeseries/dsge/linear_system_components.h"

#include <algorithm>
#include <cstring>

#include "language/matrix.h"
#include "language/predefined_types.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"

namespace quob::timeseries {
namespace {

using language::MATRIX;

// Converts between a linear system and a five-element array holding G0, G1, Pi or Lead, Psi and C.
// Writing keeps the form of the system, while reading yields the simultaneous form whatever form
// the components are in. The array does not record its form, so the caller must pass
// ReadComponents the one it was written with. Blocks are stored by columns on both sides, which
// lets whole matrices be copied in one go.
constexpr int kComponentCount = 5;

// Elements are addressed by byte stride, so the array must already have its type and dimensions.
MATRIX* Element(MATRIX* components, int k) {
  return reinterpret_cast<MATRIX*>(static_cast<unsigned char*>(components->RawData()) + k * components->ElementSize());
}

void Store(MATRIX* target, const double* data, std::int64_t rows, std::int64_t cols) {
  target->SetType(language::kShapeRectangular, language::kTypeReal);
  auto* out = static_cast<double*>(MATRIX::Dimension(target, rows, cols));
  if (rows * cols > 0) std::memcpy(out, data, static_cast<std::size_t>(rows * cols) * sizeof(double));
}

double* Zeroed(std::int64_t count) {
  const std::int64_t size = std::max<std::int64_t>(count, 1);
  auto* p = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(size)));
  std::fill(p, p + size, 0.0);
  return p;
}

// Error 601 is for an element that has a size but no data; an empty element passes and may give
// null.
const double* Values(MATRIX* element) {
  if (element->RawData() == nullptr && element->ElementCount() > 0) runtime::ReportError(601, element->Name());
  return static_cast<const double*>(element->RawData());
}

const double* Sized(MATRIX* element, std::int64_t rows, std::int64_t cols) {
  return static_cast<const double*>(MATRIX::Data(element, rows, cols));
}

}  // namespace

// Type and dimensions are set first because Element computes addresses from them.
void WriteComponents(const numerics::LinearSystem& s, MATRIX* components) {
  components->SetType(language::kShapeVector, language::kTypeRectReal);
  MATRIX::Dimension(components, kComponentCount, 1);
  const bool simultaneous = s.form == numerics::kFormSimultaneous;
  Store(Element(components, 0), s.G0, s.n, s.n);
  Store(Element(components, 1), s.G1, s.n, s.n);
  if (simultaneous) Store(Element(components, 2), s.Pi, s.n, s.m);
  else Store(Element(components, 2), s.Lead, s.n, s.n);
  Store(Element(components, 3), s.Psi, s.n, s.k);
  Store(Element(components, 4), s.C, s.n, 1);
}

void ReadComponents(MATRIX* components, std::int32_t form, numerics::LinearSystem* s) {
  if (components == nullptr) runtime::ReportError(615, 0L, 0L);
  if (components->RawData() == nullptr) runtime::ReportError(601, components->Name());
  if (components->ElementType() != language::kTypeRectReal || components->ElementCount() < kComponentCount)
    runtime::ReportError(605, 5L, 1L, static_cast<long>(components->Rows()), static_cast<long>(components->Cols()));
  MATRIX* c[kComponentCount];
  for (int k = 0; k < kComponentCount; ++k) {
    c[k] = Element(components, k);
    // Called only for its check, so an element without data is reported before its sizes are used.
    Values(c[k]);
  }
  const std::int64_t r = c[0]->Rows();
  const double* g0 = Sized(c[0], r, r);
  // A second component that is not r by r gives null, which leaves G1 (or its upper left block) at
  // zero.
  const double* g1 = c[1]->Rows() == r && c[1]->Cols() == r ? Values(c[1]) : nullptr;
  // An array without elements stands for a block of no columns (no errors or no shocks).
  const std::int64_t third_cols = c[2]->ElementCount() == 0 ? 0 : c[2]->Cols();
  const std::int64_t k = c[3]->ElementCount() == 0 ? 0 : c[3]->Cols();
  // Without columns the pointer stays null and is not read: the copies test it, and the loop over
  // shocks runs zero times.
  const double* third = third_cols > 0 ? Sized(c[2], r, third_cols) : nullptr;
  const double* psi = k > 0 ? Sized(c[3], r, k) : nullptr;
  const double* constant = Sized(c[4], r, 1);
  s->form = numerics::kFormSimultaneous;
  s->k = k;
  if (form == numerics::kFormSimultaneous) {
    // The components already have the target form; they are copied, so later work on the system
    // leaves the caller's arrays alone.
    const std::int64_t n = r;
    s->n = n, s->m = third_cols;
    s->G0 = Zeroed(n * n), s->G1 = Zeroed(n * n), s->Lead = nullptr;
    s->Pi = Zeroed(n * s->m), s->Psi = Zeroed(n * k), s->C = Zeroed(n);
    std::copy(g0, g0 + n * n, s->G0);
    if (g1 != nullptr) std::copy(g1, g1 + n * n, s->G1);
    if (third != nullptr) std::copy(third, third + n * s->m, s->Pi);
    if (psi != nullptr) std::copy(psi, psi + n * k, s->Psi);
    std::copy(constant, constant + n, s->C);
    return;
  }
  // In these forms the third component is Lead, which must be square to be stacked; an empty one
  // is refused too.
  if (third_cols != r) runtime::ReportError(605, static_cast<long>(r), static_cast<long>(r), static_cast<long>(r), static_cast<long>(third_cols));
  // G0 = [c1, -c3; I, 0], G1 = [c2, 0; 0, I], Pi = [0; I], Psi = [c4; 0], C = [c5; 0].
  const std::int64_t n = 2 * r;
  s->n = n, s->m = r;
  s->G0 = Zeroed(n * n), s->G1 = Zeroed(n * n), s->Lead = nullptr;
  s->Pi = Zeroed(n * r), s->Psi = Zeroed(n * k), s->C = Zeroed(n);
  for (std::int64_t j = 0; j < r; ++j) {
    for (std::int64_t i = 0; i < r; ++i) {
      s->G0[i + j * n] = g0[i + j * r];
      // Lead moves to the left-hand side, hence the minus sign, and multiplies the expectation
      // half of the state. With r = 2 and n = 4, element (1, 0) of Lead goes to index 1 + 2*4 = 9.
      s->G0[i + (r + j) * n] = -third[i + j * r];
      if (g1 != nullptr) s->G1[i + j * n] = g1[i + j * r];
    }
    // Together these three ones make row r + j read y_j(t) = E y_j(t) formed at t-1, plus error j,
    // which ties the two halves of the state together.
    s->G0[(r + j) + j * n] = 1.0;
    s->G1[(r + j) + (r + j) * n] = 1.0;
    s->Pi[(r + j) + j * n] = 1.0;
  }
  // Only the upper r rows are filled; the lower ones stay zero because the expectation identities
  // have neither shocks nor constants.
  for (std::int64_t j = 0; j < k; ++j)
    for (std::int64_t i = 0; i < r; ++i) s->Psi[i + j * n] = psi[i + j * r];
  std::copy(constant, constant + r, s->C);
}

}  // namespace quob::timeseries
