// State-space initialisation built-ins: the presample variance of a state
// equation with possible unit roots, its full initial distribution (finite
// variance, mean, diffuse part), and the rows that pick the stable directions.
#include <algorithm>

#include "interpreter/builtins/expression_bodies.h"
#include "interpreter/machine/expression_body_support.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "numerics/ergodic_variance.h"
#include "numerics/packed_kernels.h"
#include "numerics/qz.h"
#include "runtime/memory/memory_manager.h"

namespace quob::interp {
namespace {

using bodies::Operands;
using language::MATRIX;

// Builds starting distributions for a state equation from its transition matrix and shock
// variance. Each built-in checks the sizes of its arguments, sets up a QZ workspace for the state
// dimension and passes copies of the arguments to the numerical routines. A failure they signal
// becomes error 1510, with the status kept in the workspace and the built-in's name. The first
// operand's slot receives the result only after the computation has succeeded.
constexpr int kLapackFailed = 1510;

// Asks for at least one element, so a dimension of 0 never leads to a request for no memory.
double* Temp(std::int64_t n) {
  return static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n > 0 ? n : 1)));
}

[[noreturn]] void ReportLapack(const numerics::QZWorkspace& ws, int key) {
  xb::Fail(kLapackFailed, static_cast<long>(ws.info), xb::NameOfKey(key));
}

// Tells whether an optional argument was supplied: one without data or without rows counts as left
// out.
bool Given(const OperandView& v) { return v.data != nullptr && v.rows > 0; }

// Asks for the variance alone: the null arguments stand for the loading matrix, the constant, the
// diffuse part and the mean that DlmInit passes. The answer is written directly into the packed
// storage of a symmetric matrix.
void PsdInit(int key) {
  EvalSlot* s = Operands(2);
  const OperandView a = xb::ArrayArgument(s[0]), sw = xb::ArrayArgument(s[1]);
  xb::RequireSquare(a, key);
  if (sw.rows != a.rows || sw.cols != a.cols) xb::ReportSizes(a.rows, a.cols, sw.rows, sw.cols, key);
  const std::int64_t n = a.rows;
  numerics::QZWorkspace ws;
  numerics::QZWorkspaceAlloc(n, n, &ws);
  double* v;
  MATRIX* result = xb::NewRealArray(language::kShapeSymmetric, n, n, &v);
  if (numerics::ErgodicVariance(xb::PlainCopy(a), xb::PackedCopy(sw), nullptr, nullptr, n, n, v, nullptr, nullptr,
                                &ws) < 0)
    ReportLapack(ws, key);
  xb::SetArraySlot(s, result);
}

// Expands a packed triangle into a full matrix stored by columns, both halves filled, because the
// elements of DlmInit's result are not packed.
void Unpack(const double* packed, double* full, std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j < n; ++j) full[i + j * n] = numerics::SymmetricAt(packed, i, j);
}

void DlmInit(int key) {
  EvalSlot* s = Operands(4);
  const OperandView a = xb::ArrayArgument(s[0]), sw = xb::ArrayArgument(s[1]);
  const OperandView f = xb::ArrayArgument(s[2]), z = xb::ArrayArgument(s[3]);
  xb::RequireSquare(a, key);
  const std::int64_t n = a.rows;
  // r is the number of shocks: the number of states unless F is given, and then the columns of F.
  // With 3 states and one shock, A is 3 by 3, F is 3 by 1 and SW is 1 by 1.
  std::int64_t r = n;
  if (Given(f)) {
    if (sw.rows != f.cols) xb::ReportSizes(f.rows, f.cols, sw.rows, sw.cols, key);
    if (f.rows != a.cols) xb::ReportSizes(a.rows, a.cols, f.rows, f.cols, key);
    r = f.cols;
  } else if (sw.rows != a.rows || sw.cols != a.cols) {
    xb::ReportSizes(a.rows, a.cols, sw.rows, sw.cols, key);
  }
  // With F given, only the rows of SW have been compared so far, so this test is what makes it r
  // by r.
  if (sw.rows != sw.cols) xb::ReportForm(sw, key, "NxN");
  if (Given(z) && z.rows != a.cols) xb::ReportSizes(a.rows, a.cols, z.rows, z.cols, key);
  MATRIX* result = MATRIX::Create(0);
  result->SetType(language::kShapeVector, language::kTypeRectReal);
  MATRIX::Dimension(result, 3, 1);
  auto* parts = static_cast<unsigned char*>(result->RawData());
  MATRIX* element[3];
  // The three matrices lie one after another inside the vector's storage, ElementSize() bytes
  // apart, and belong to it. The order is fixed: variance, mean, diffuse part.
  for (int k = 0; k < 3; ++k) element[k] = reinterpret_cast<MATRIX*>(parts + k * result->ElementSize());
  auto* variance = static_cast<double*>(MATRIX::Dimension(element[0], n, n));
  auto* mean = static_cast<double*>(MATRIX::Dimension(element[1], n, 1));
  auto* diffuse = static_cast<double*>(MATRIX::Dimension(element[2], n, n));
  numerics::QZWorkspace ws;
  numerics::QZWorkspaceAlloc(n, r, &ws);
  // The routine works on packed triangles of n(n + 1)/2 elements, 6 for n = 3; they are expanded
  // into the result afterwards.
  double* v = Temp(n * (n + 1) / 2);
  double* vd = Temp(n * (n + 1) / 2);
  std::fill(mean, mean + n, 0.0);
  if (numerics::ErgodicVariance(xb::PlainCopy(a), xb::PackedCopy(sw), Given(f) ? xb::PlainCopy(f) : nullptr,
                                Given(z) ? xb::VectorCopy(z) : nullptr, n, r, v, vd, mean, &ws) < 0)
    ReportLapack(ws, key);
  Unpack(v, variance, n);
  Unpack(vd, diffuse, n);
  s->type = language::kTypeVectorRectReal;
  s->address = result;
}

void GFromA(int key) {
  EvalSlot* s = CurrentSlot();
  const OperandView a = xb::ArrayArgument(*s);
  xb::RequireSquare(a, key);
  const std::int64_t n = a.rows;
  numerics::QZWorkspace ws;
  numerics::QZWorkspaceAlloc(n, n, &ws);
  // The return value is the number of stable directions, which becomes the number of rows of the
  // result; a negative one signals failure. The decomposition itself stays in ws for QZReorder, so
  // the two calls must share the workspace and keep this order.
  const std::int64_t stable = numerics::QZDecompose(xb::PlainCopy(a), n, &ws);
  if (stable < 0) ReportLapack(ws, key);
  double* g;
  MATRIX* result = xb::NewRealArray(language::kShapeRectangular, stable, n, &g);
  // Without stable directions the result has no rows, so there is nothing to reorder and the 0 by
  // n matrix is the answer.
  if (stable > 0 && numerics::QZReorder(g, n, &ws) != 0) ReportLapack(ws, key);
  xb::SetArraySlot(s, result);
}

constexpr bodies::BodyRow kRows[] = {{203, PsdInit}, {204, DlmInit}, {462, GFromA}};

}  // namespace

void InstallStateSpaceBodies() { bodies::RegisterRows(kRows); }

}  // namespace quob::interp
