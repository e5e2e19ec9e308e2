// LQPROG: a linear or quadratic program over matrices, solved by the simplex or the
// active-set method, with the solution, minimum and multipliers published.
#include <algorithm>
#include <cmath>
#include <vector>

#include "estimation/nonparametric/linear_programming.h"
#include "instructions/regression/programming/programming_instructions.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "language/matrix.h"
#include "language/reserved_variables.h"
#include "numerics/eigen_symmetric.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

enum LqprogOption : int { kIte, kCvc, kTra, kPri, kEqu, kFea, kIni, kGe, kNne, kOptA, kOptB, kOptC, kOptQ };

constexpr int kRequires = 210;
constexpr int kNoData = 601;
constexpr int kWrongForm = 603;
constexpr int kOutsideRange = 1501;
constexpr int kNegativeRight = 1606;
constexpr int kMissingValues = 4472;
constexpr int kNotSemiDefinite = 4473;

// Parameter k, or the option of the same letter when the parameter is absent.
language::MATRIX* MatrixArgument(int parameter, int option) {
  if (language::MATRIX* m = transform::MatrixParameter(parameter)) return m;
  return interp::OptionArray(option);
}

void RequireData(const language::MATRIX* m) {
  if (m != nullptr && m->RawData() == nullptr) runtime::ReportError(kNoData, m->Name());
}

// A VECTOR of n values (n x 1, 1 x n or n x 0); all zeros when absent.
std::vector<double> VectorArgument(language::MATRIX* v, std::int64_t n) {
  std::vector<double> out(static_cast<std::size_t>(n), 0.0);
  if (v == nullptr) return out;
  const double* data = interp::CoefficientValues(v, n);
  std::copy(data, data + n, out.begin());
  return out;
}

// Error 4472 naming the matrix when one of its values is missing.
void RequireValues(const std::vector<double>& values, const language::MATRIX* m, const char* letter) {
  if (m == nullptr) return;
  for (const double v : values)
    if (!runtime::IsValidValue(v)) runtime::ReportError(kMissingValues, "LQPROG", m->Name()[0] != '\0' ? m->Name() : letter);
}

// (Q + Q')/2 has no eigenvalue below -1e-10 times its largest absolute eigenvalue.
bool PositiveSemiDefinite(const std::vector<double>& q, std::int64_t n) {
  if (n == 0) return true;
  std::vector<double> packed(static_cast<std::size_t>(n * (n + 1) / 2));
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j)
      packed[static_cast<std::size_t>(numerics::PackedIndex(i, j))] =
          0.5 * (q[static_cast<std::size_t>(i + j * n)] + q[static_cast<std::size_t>(j + i * n)]);
  std::vector<double> z(static_cast<std::size_t>(n * n)), d(static_cast<std::size_t>(n)), e(static_cast<std::size_t>(n));
  numerics::SymmetricTridiagonalize(packed.data(), n, z.data(), d.data(), e.data());
  if (numerics::TridiagonalQL(n, z.data(), d.data(), e.data()) != 0) return false;
  double largest = 0.0;
  for (const double v : d) largest = std::max(largest, std::fabs(v));
  for (const double v : d)
    if (v < -1e-10 * largest) return false;
  return true;
}

}  // namespace

void InstrLQP() {
  language::MATRIX* a = MatrixArgument(3, kOptA);
  language::MATRIX* q = MatrixArgument(5, kOptQ);
  if (a == nullptr && q == nullptr) runtime::ReportError(kRequires, "LQPROG", "A (or A parameter)");
  RequireData(a);
  RequireData(q);
  // A transposed view swaps the stored dimensions.
  const std::int64_t n = a == nullptr ? q->Rows() : a->Transposed() ? a->Rows() : a->Cols();
  const std::int64_t m = a == nullptr ? 0 : a->Transposed() ? a->Cols() : a->Rows();
  if (q != nullptr && (q->Rows() != q->Cols() || q->Rows() != n)) runtime::ReportError(kWrongForm, q->Rows(), q->Cols(), "LQPROG", "NxN");

  // Plain column-major copies (a RECTANGULAR may be a transposed view, Q is packed).
  std::vector<double> amat(static_cast<std::size_t>(m * n)), qmat;
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t i = 0; i < m; ++i)
      amat[static_cast<std::size_t>(i + j * m)] = *static_cast<const double*>(language::MATRIX::RectElementAddress(a, i + 1, j + 1));
  if (q != nullptr) {
    qmat.resize(static_cast<std::size_t>(n * n));
    for (std::int64_t j = 0; j < n; ++j)
      for (std::int64_t i = 0; i < n; ++i)
        qmat[static_cast<std::size_t>(i + j * n)] = *static_cast<const double*>(language::MATRIX::SymmetricElementAddress(q, i + 1, j + 1));
  }
  language::MATRIX* cm = MatrixArgument(2, kOptC);
  language::MATRIX* bm = MatrixArgument(4, kOptB);
  const std::vector<double> c = VectorArgument(cm, n), b = VectorArgument(bm, m);
  // Missing values and a Q that is not positive semi-definite leave no program to solve;
  // both are refused before anything is written.
  RequireValues(amat, a, "A");
  RequireValues(c, cm, "C");
  RequireValues(b, bm, "B");
  RequireValues(qmat, q, "Q");
  if (q != nullptr && !interp::OptionOn(kFea) && !PositiveSemiDefinite(qmat, n))
    runtime::ReportError(kNotSemiDefinite, "LQPROG", q->Name()[0] != '\0' ? q->Name() : "Q");

  language::MATRIX* target = transform::MatrixParameter(1);
  std::vector<double> own(static_cast<std::size_t>(n), 0.0);
  double* x = target != nullptr ? static_cast<double*>(language::MATRIX::Dimension(target, n, 1)) : own.data();

  const std::int64_t e = interp::OptionCount(kEqu);
  if (e < 0 || e > std::min(m, n)) runtime::ReportError(kOutsideRange, "EQUALITIES", e, 0L, std::min(m, n));
  for (std::int64_t i = e; i < m; ++i)
    if (b[static_cast<std::size_t>(i)] < 0.0) runtime::ReportError(kNegativeRight, i + 1);
  std::int64_t greater = std::clamp<std::int64_t>(interp::OptionCount(kGe), 0, m - e);

  const bool feasible = interp::OptionOn(kFea), print = interp::OptionOn(kPri);
  const bool linear = q == nullptr || feasible;
  std::int64_t p = n;
  if (!linear) {
    const std::int64_t nne = interp::OptionCount(kNne);
    p = nne < 0 ? n : std::min(nne, n);
  }
  std::int64_t limit = interp::OptionCount(kIte);
  if (limit <= 0) limit = std::max<std::int64_t>(20, m + p);
  double tol = interp::OptionWritten(kCvc) ? interp::OptionRealValue(kCvc) : 0.0;
  if (!(tol > 0.0)) tol = 1e-8;

  const estimation::ProgramRows rows{amat.data(), b.data(), n, m, e, greater, p};
  // The multipliers stay missing where the solver does not write them (FEASIBLE).
  std::vector<double> multipliers(static_cast<std::size_t>(m), runtime::MissingValue());
  double minimum = 0.0;
  std::int64_t iterations = limit;
  const int status = linear
                         ? estimation::LPSimplex(x, c.data(), rows, limit, feasible, tol, &minimum, multipliers.data())
                         : estimation::QPSolve(x, qmat.data(), c.data(), rows, &iterations, interp::OptionOn(kTra), tol,
                                               &minimum, multipliers.data());
  if (feasible) minimum = 0.0;
  // Without a feasible point or a finite minimum there is no solution to hand back.
  if (status == estimation::kProgramInfeasible || status == estimation::kProgramUnbounded) {
    std::fill(x, x + n, runtime::MissingValue());
    minimum = runtime::MissingValue();
  }

  language::SetReservedScalar("%FUNCVAL", minimum);
  language::SetReservedArray("%LAGRANGE", m, 1, multipliers.data());
  language::SetReservedScalar("%CONVERGED", static_cast<std::int64_t>(status == estimation::kProgramSolved ? 1 : 0));
  if (status != estimation::kProgramSolved) runtime::ReportWarning(status);

  if (!print) return;
  if (!feasible) {
    if (q == nullptr) {
      runtime::FormatOutput("In LPROG, minimum = %14.8lf\n", minimum);
    } else {
      runtime::FormatOutput("QPROG converges at %d iterations\n", static_cast<int>(iterations));
      runtime::FormatOutput("minimum = %14.8lf\n", minimum);
    }
  }
  runtime::FormatOutput(feasible ? "Initial feasible solution x=\n" : "Solution x =\n");
  estimation::PrintValueRows(x, n);
  runtime::FormatOutput("Lagrange Multipliers\n");
  estimation::PrintValueRows(multipliers.data(), m);
}

}  // namespace quob::regression
