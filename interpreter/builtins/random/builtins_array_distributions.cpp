// Distribution built-ins over array arguments (Dirichlet log density, the
// quadratic-form distribution functions) and the draws that answer arrays or
// indices (Dirichlet vectors, permutations, combinations, branches).
#include <cmath>
#include <cstring>

#include "interpreter/builtins/matrix_bodies.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "interpreter/builtins/value_query_bodies.h"
#include "language/matrix.h"
#include "numerics/distributions.h"
#include "numerics/quadratic_form_cdf.h"
#include "numerics/random_samplers.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::interp {
namespace {

using namespace mx;
using language::MATRIX;

enum Key : int {
  kLogDirichlet = 162, kQformPdf = 174, kQformDpdf = 175, kRanDirichlet = 436, kRanPermute = 447,
  kRanCombo = 448, kRanBranch = 450,
};

void LogDirichlet(int key) {
  EvalSlot* s = Arguments(2);
  OperandView x = ViewOf(s[0]), alpha = ViewOf(s[1]);
  CheckConformable(&x, &alpha, 0, key);
  SetRealResult(numerics::LogDirichletDensity(Cells(x), Cells(alpha), x.rows));
}

void QuadraticFormCdf(int key) {
  EvalSlot* s = Arguments(2);
  OperandView a = ViewOf(s[0]);
  const double x = s[1].real;
  if (key == kQformPdf) RequireSymmetric(a, key, true);
  if (!runtime::IsValidValue(x)) return SetRealResult(runtime::MissingValue());
  const double p = key == kQformPdf ? numerics::QuadFormCDF(Cells(a), a.rows, x)
                                    : numerics::QuadFormCDFEigen(Cells(a), StoredCount(a), x);
  SetRealResult(p);
}

// The parameters are copied first: the result may take over alpha's temporary storage. Every
// shape must be a positive finite number, as for %RANGAMMA (error 608).
void RanDirichlet(int key) {
  EvalSlot* s = Arguments(1);
  OperandView alpha = ViewOf(s[0]);
  const std::int64_t n = StoredCount(alpha);
  auto* parameters = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n + 1)));
  if (n > 0) std::memcpy(parameters, alpha.data, static_cast<std::size_t>(n) * sizeof(double));
  for (std::int64_t i = 0; i < n; ++i)
    if (!runtime::IsValidValue(parameters[i]) || !std::isfinite(parameters[i]) || !(parameters[i] > 0))
      ReportBadArgument(OperatorDisplayName(key));
  OperandView r = NewRealResult(alpha.rows, alpha.cols, alpha.shape, &alpha);
  numerics::RandomDirichlet(Cells(r), parameters, n);
}

// k distinct integers from 1..n; error 608 when that many do not exist.
void DistinctIntegers(int key) {
  const bool combination = key == kRanCombo;
  EvalSlot* s = Arguments(combination ? 2 : 1);
  const std::int64_t n = s[0].integer;
  const std::int64_t k = combination ? s[1].integer : n;
  if (n < 0 || k < 0 || k > n) ReportBadArgument(OperatorDisplayName(key));
  MATRIX* out = NewArrayOfType(language::kTypeVectorInteger, k, 1);
  if (k > 0) numerics::RandomIntegers(static_cast<std::int64_t*>(out->RawData()), k, 1, n, 0);
  SetArrayResult(out, language::kTypeVectorInteger);
}

// Weights must be valid and not negative, with a positive sum; else error 608.
void RanBranch(int key) {
  EvalSlot* s = Arguments(1);
  OperandView p = ViewOf(s[0]);
  const std::int64_t n = StoredCount(p);
  const double* w = Cells(p);
  double sum = 0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    if (!runtime::IsValidValue(w[i]) || w[i] < 0.0) ReportBadArgument(OperatorDisplayName(key));
    sum += w[i];
  }
  if (!(sum > 0.0)) ReportBadArgument(OperatorDisplayName(key));
  SetIntegerResult(numerics::RandomBranch(w, n));
}

constexpr bodies::BodyRow kRows[] = {
    {kLogDirichlet, LogDirichlet}, {kQformPdf, QuadraticFormCdf}, {kQformDpdf, QuadraticFormCdf},
    {kRanDirichlet, RanDirichlet}, {kRanPermute, DistinctIntegers}, {kRanCombo, DistinctIntegers},
    {kRanBranch, RanBranch},
};

}  // namespace

void InstallArrayDistributionBodies() { bodies::RegisterRows(kRows); }

}  // namespace quob::interp
