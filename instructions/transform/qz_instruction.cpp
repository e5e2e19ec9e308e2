// QZ: B = Q0 R, the pencil (Q0'A, R) to generalised real Schur form, optional reordering.
#include "instructions/transform/qz_instruction.h"

#include <cmath>
#include <cstring>

#include "instructions/transform/array_outputs.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/matrix_input_checks.h"
#include "language/matrix.h"
#include "numerics/dense_kernels.h"
#include "numerics/qr.h"
#include "numerics/qz_pencil.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::transform {
namespace {

using language::MATRIX;

// Reduces a pair of square arrays to generalised Schur form in the caller's output arrays. Inputs
// are checked and copied before any output is set up; then B is factored and A is multiplied by
// the transposed orthogonal factor. The Schur step and the optional reordering both work on one
// pencil that points at those arrays. Eigenvalues are read out last, as alpha over beta, so they
// follow the reordered state.
enum Option { kCva, kEva, kQ, kZ, kLam, kOme, kBlo, kCut, kSiz };
// These numbers are matched against the block option; another value selects no eigenvalue.
enum Block : std::int64_t { kBelow = 1, kAbove = 2, kReal = 3, kImaginary = 4 };

constexpr int kLapackFailed = 1510;

MATRIX* TargetOption(int option) { return static_cast<MATRIX*>(OptionObject(option)); }

// The whole n by n array is cleared first, so it may hold anything on entry.
void Identity(double* m, std::int64_t n) {
  std::memset(m, 0, static_cast<std::size_t>(n * n) * sizeof(double));
  for (std::int64_t i = 0; i < n; ++i) m[i + i * n] = 1.0;
}

void RequireLapack(std::int64_t info, const char* routine) {
  if (info != 0) runtime::ReportError(kLapackFailed, static_cast<long>(info), routine);
}

// The cut-off of BEL and ABO: the option evaluated once, 1 when absent or missing.
double CutOff() {
  const CompiledFormula formula = OptionFormula(kCut);
  double value = 1.0;
  if (formula.Given()) {
    // A formula that fails falls back to 1, just like one that yields a missing value.
    if (!formula.Evaluate(&value) || !runtime::IsValidValue(value)) value = 1.0;
  } else if (OptionGiven(kCut)) {
    value = OptionReal(kCut);
    if (!runtime::IsValidValue(value)) value = 1.0;
  }
  return value;
}

// Copies n * n doubles, so the source must be stored as a full square; the shape checks in the
// handler ensure this.
const double* Copy(const double* data, std::int64_t n) {
  double* copy = ScratchDoubles(n * n);
  std::memcpy(copy, data, static_cast<std::size_t>(n * n) * sizeof(double));
  return copy;
}

}  // namespace

void InstrQZ() {
  if (!ParameterGiven(1)) runtime::ReportError(403, "QZ", "A matrix");
  MATRIX* a = MatrixParameter(1);
  const double* a_raw = InputArrayData(a, "QZ");
  const std::int64_t n = a->Rows();
  if (a->Cols() != n || a->Shape() != language::kShapeRectangular)
    runtime::ReportError(603, static_cast<long>(a->Rows()), static_cast<long>(a->Cols()), "QZ", "NxN");
  RequireUsableValues(a_raw, a, n, "QZ");
  // Copies: an output may be the same array as an input.
  const double* a_data = Copy(a_raw, n);
  // Stays null when there is no second array, which stands for the identity.
  const double* b_data = nullptr;
  if (ParameterGiven(2)) {
    MATRIX* b = MatrixParameter(2);
    const double* b_raw = InputArrayData(b, "QZ");
    if (b->Rows() != n || b->Cols() != n || b->Shape() != language::kShapeRectangular)
      runtime::ReportError(603, static_cast<long>(b->Rows()), static_cast<long>(b->Cols()), "QZ", "NxN matching A");
    RequireUsableValues(b_raw, b, n, "QZ");
    b_data = Copy(b_raw, n);
  }

  // All four are needed as work arrays by the steps below, whichever options were given.
  double* q = RealOutput(TargetOption(kQ), n, n);
  double* z = RealOutput(TargetOption(kZ), n, n);
  double* s = RealOutput(TargetOption(kLam), n, n);
  double* t = RealOutput(TargetOption(kOme), n, n);
  if (b_data != nullptr) {
    // Leaves Q0 in q and the triangular factor R in t; the product below needs this q, so the
    // order matters.
    RequireLapack(numerics::QRDecompose(b_data, n, n, q, t, ScratchDoubles(n), ScratchDoubles(n)), "DGEQR2");
    numerics::MultiplyAtB(q, a_data, s, n, n, n);
  } else {
    // With B the identity, Q0 and R are identities too and A is used as it is, so the Schur step
    // starts from the same layout in both cases.
    Identity(q, n);
    Identity(t, n);
    std::memcpy(s, a_data, static_cast<std::size_t>(n * n) * sizeof(double));
  }
  // The pencil holds pointers, not copies: the results land directly in the outputs. q already
  // contains Q0 or the identity, while z is not filled here.
  numerics::PencilSchur pencil{s, t, q, z, ScratchDoubles(n), ScratchDoubles(n), ScratchDoubles(n), n};
  const char* routine = "";
  RequireLapack(numerics::PencilSchurForm(&pencil, &routine), routine);

  if (OptionGiven(kBlo)) {
    const std::int64_t block = OptionInteger(kBlo);
    const double cut = CutOff();
    auto* select = static_cast<std::int32_t*>(runtime::MemAllocTempBytes(static_cast<std::size_t>(4 * (n + 1))));
    for (std::int64_t j = 0; j < n; ++j) {
      const double ar = pencil.alpha_r[j], ai = pencil.alpha_i[j], beta = pencil.beta[j];
      // Tests |alpha / beta| < cut without dividing. For alpha = 3 + 4i, beta = 10 and cut = 1, 10
      // > 5 counts as below. A beta of 0 is never below, so an infinite eigenvalue falls under
      // above.
      const bool below = cut * beta > std::sqrt(ar * ar + ai * ai);
      bool chosen = false;
      switch (block) {
        case kBelow: chosen = below; break;
        case kAbove: chosen = !below; break;
        // The imaginary part is compared with exactly 0, with no tolerance.
        case kReal: chosen = ai == 0.0; break;
        case kImaginary: chosen = ai != 0.0; break;
        default: break;
      }
      select[j] = chosen ? 1 : 0;
    }
    std::int64_t selected = 0;
    RequireLapack(numerics::PencilReorder(&pencil, select, &selected), "DTGSEN");
    // The size is stored only when a block was asked for; otherwise the variable keeps its value.
    if (auto* size = static_cast<std::int64_t*>(OptionObject(kSiz))) *size = selected;
  }

  const double missing = runtime::MissingValue();
  if (double* cva = ComplexOutput(TargetOption(kCva), n, 1))
    for (std::int64_t j = 0; j < n; ++j) {
      const double beta = pencil.beta[j];
      // An eigenvalue with beta = 0 has no finite value and is stored as missing in both parts.
      // Otherwise alpha 3 and beta 0.5 give 6.
      cva[2 * j] = beta == 0.0 ? missing : pencil.alpha_r[j] / beta;
      cva[2 * j + 1] = beta == 0.0 ? missing : pencil.alpha_i[j] / beta;
    }
  // Only real parts are kept here: the pair 1 + 2i and 1 - 2i with beta 2 gives 0.5 twice.
  if (MATRIX* eva_target = TargetOption(kEva)) {
    double* eva = RealOutput(eva_target, n, 1);
    for (std::int64_t j = 0; j < n; ++j)
      eva[j] = pencil.beta[j] == 0.0 ? missing : pencil.alpha_r[j] / pencil.beta[j];
  }
}

}  // namespace quob::transform
