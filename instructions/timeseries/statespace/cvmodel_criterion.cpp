// The criterion of a structural covariance model and its gradient.
#include "instructions/timeseries/statespace/cvmodel_criterion.h"

#include <algorithm>
#include <cmath>

#include "estimation/formula_value.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/type_table.h"
#include "numerics/lu.h"
#include "numerics/multivariate_densities.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

// Turns a parameter vector into minus the log likelihood (or log posterior) and its gradient.
// Criterion stores the point in the bound parameter set so that the formulas see it, then either
// evaluates V and takes a density, or forms M, the shock variances and the inverse of M. Gradient
// starts from a Criterion call and reuses what that call left in m, m_sigma, d and m_inverse.
// Allocate has to run first, with n and sigma already set. The work arrays are shared by all these
// methods, so one model can serve one evaluation at a time.
constexpr double kHalfLog2Pi = 0.9189385332046728;
// The forward step is absolute: it is not scaled by the size of the parameter it is added to.
constexpr double kStep = 1e-6;

bool Valid(double v) { return runtime::IsValidValue(v); }

bool EvaluateScalar(std::vector<std::int64_t>& code, double* value) { return estimation::EvaluateReal(code, value); }

}  // namespace

void CovarianceModel::Allocate() {
  const auto nn = static_cast<std::size_t>(n * n);
  m.assign(nn, 0.0);
  m_inverse.assign(nn, 0.0);
  m_sigma.assign(nn, 0.0);
  b_work.assign(nn, 0.0);
  trial.assign(nn, 0.0);
  d.assign(static_cast<std::size_t>(n), 0.0);
  work.assign(static_cast<std::size_t>(2 * n), 0.0);
  perm.assign(static_cast<std::size_t>(n), 0);
  // Sigma packed once for the V models' criterion at every point.
  const auto packed = static_cast<std::size_t>(n * (n + 1) / 2);
  v_packed.assign(packed, 0.0);
  sigma_packed.assign(packed, 0.0);
  // Sigma is packed only if it already has n x n elements; otherwise sigma_packed stays zero.
  // Element (2,1) of a 3 x 3 matrix moves from full position 5 to packed position 4.
  if (sigma.size() == nn)
    for (std::int64_t i = 0; i < n; ++i)
      for (std::int64_t j = 0; j <= i; ++j)
        sigma_packed[static_cast<std::size_t>(i * (i + 1) / 2 + j)] = sigma[static_cast<std::size_t>(i + j * n)];
}

bool CovarianceModel::EvaluateMatrix(std::vector<std::int64_t>& code, std::vector<double>& out, std::int64_t* rows,
                                     std::int64_t* cols) {
  // The formula's result may live in temporary memory, so the level is opened before the
  // evaluation and released only after the elements are copied to out.
  const int level = runtime::PushTemp(0);
  std::int64_t type = 0;
  interp::EvalExpr(&type, code.data());
  const interp::EvalSlot* slot = interp::ResultSlot();
  const language::TypeTable& types = language::GetTypeTable();
  const language::MATRIX* a = nullptr;
  // A result of another type, such as a scalar, leaves a null; rows and cols then come back as 0
  // and the call fails with out untouched.
  if (type > 0 && types.IsValid(type)) {
    const std::int64_t category = types.Category(type);
    if (category == language::kCatRectangular || category == language::kCatSymmetric ||
        category == language::kCatVector || category == language::kCatPacked)
      a = static_cast<const language::MATRIX*>(slot->address);
  }
  bool ok = a != nullptr && a->RawData() != nullptr;
  *rows = a != nullptr ? a->Rows() : 0;
  *cols = a != nullptr ? a->Cols() : 0;
  // Symmetric and packed results are square by nature, so the row count stands for both dimensions
  // in the test below.
  if (ok && (a->Shape() == language::kShapeSymmetric || a->Shape() == language::kShapePacked)) *cols = *rows;
  ok = ok && *rows == n && *cols == n;
  if (ok) {
    const auto* data = static_cast<const double*>(a->RawData());
    out.resize(static_cast<std::size_t>(n * n));
    if (a->Shape() == language::kShapeSymmetric || a->Shape() == language::kShapePacked) {
      // Row i of the packed lower triangle starts at i(i+1)/2. With n = 3, packed element 4 is
      // (2,1) and fills full positions 5 and 7.
      for (std::int64_t i = 0; i < n; ++i)
        for (std::int64_t j = 0; j <= i; ++j)
          out[static_cast<std::size_t>(i + j * n)] = out[static_cast<std::size_t>(j + i * n)] = data[i * (i + 1) / 2 + j];
    } else {
      std::copy_n(data, n * n, out.data());
    }
  }
  runtime::FreeTempTo(level);
  return ok;
}

bool CovarianceModel::FormM() {
  std::int64_t rows = 0, cols = 0;
  if (!a_code.empty() && !EvaluateMatrix(a_code, m, &rows, &cols)) return false;
  if (b_code.empty()) return true;
  if (!EvaluateMatrix(b_code, b_work, &rows, &cols)) return false;
  // A pivot below 1e-11 is a singular B: the point is rejected.
  if (numerics::GaussJordanInvert(b_work.data(), n, perm.data(), work.data()) != 0) return false;
  // With B alone, M is the inverse itself, which the inversion has left in b_work.
  if (a_code.empty()) {
    m = b_work;
    return true;
  }
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t i = 0; i < n; ++i) {
      double s = 0;
      for (std::int64_t k = 0; k < n; ++k) s += b_work[static_cast<std::size_t>(i + k * n)] * m[static_cast<std::size_t>(k + j * n)];
      // The product goes to trial because m still holds A, and later sums in the same column read
      // it.
      trial[static_cast<std::size_t>(i + j * n)] = s;
    }
  m = trial;
  return true;
}

void CovarianceModel::ShockVariancesOfM() {
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t l = 0; l < n; ++l) {
      double s = 0;
      for (std::int64_t j = 0; j < n; ++j) s += m[static_cast<std::size_t>(i + j * n)] * sigma[static_cast<std::size_t>(j + l * n)];
      m_sigma[static_cast<std::size_t>(i + l * n)] = s;
    }
  // Only the diagonal of M Sigma M' is needed, so row i of M Sigma is multiplied by row i of M.
  // With M rows (1, 0), (0.5, 1) and Sigma rows (4, -2), (-2, 3), row 2 of M Sigma is (0, 2) and d
  // is (4, 2).
  for (std::int64_t i = 0; i < n; ++i) {
    double s = 0;
    for (std::int64_t l = 0; l < n; ++l) s += m_sigma[static_cast<std::size_t>(i + l * n)] * m[static_cast<std::size_t>(i + l * n)];
    d[static_cast<std::size_t>(i)] = s;
  }
}

bool CovarianceModel::ModelV(std::vector<double>& out) {
  std::int64_t rows = 0, cols = 0;
  return EvaluateMatrix(v_code, out, &rows, &cols);
}

double CovarianceModel::Criterion(const double* x) {
  estimation::ParmsetStore(binding, x);
  const double dn = static_cast<double>(n);
  if (IsV()) {
    // Here trial holds the full V; only its lower triangle is packed for the density.
    if (!ModelV(trial)) return runtime::MissingValue();
    for (std::int64_t i = 0; i < n; ++i)
      for (std::int64_t j = 0; j <= i; ++j)
        v_packed[static_cast<std::size_t>(i * (i + 1) / 2 + j)] = trial[static_cast<std::size_t>(i + j * n)];
    const double logl = numerics::LogDensityCV(v_packed.data(), sigma_packed.data(), n, T);
    return Valid(logl) ? -logl : runtime::MissingValue();
  }
  double v = 0;
  // The two conditions treat failure differently: "only" must evaluate to a valid nonzero number,
  // while a "reject" that cannot be evaluated does not turn the point down.
  if (!only.empty() && (!EvaluateScalar(only, &v) || !Valid(v) || v == 0)) return runtime::MissingValue();
  if (!reject.empty() && EvaluateScalar(reject, &v) && v != 0) return runtime::MissingValue();
  if (reject_constraints && estimation::ParmsetAnyActive(binding)) return runtime::MissingValue();
  if (!FormM()) return runtime::MissingValue();
  ShockVariancesOfM();
  double s = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    const double di = d[static_cast<std::size_t>(i)];
    if (kind == ShockVariances::kIdentity) {
      s += di;
    } else {
      // Written as a negation so that a NaN variance is rejected along with zero and negative ones
      // before the logarithm.
      if (!(di > 0)) return runtime::MissingValue();
      s += std::log(di);
    }
  }
  // The inversion works in place, so it gets a copy; m has to survive for Gradient.
  m_inverse = m;
  double det = 0;
  if (numerics::GaussJordanInvert(m_inverse.data(), n, perm.data(), work.data(), &det) != 0 || det == 0 || !Valid(det))
    return runtime::MissingValue();
  const double half = (T - correction) / 2;
  double h = T / 2;
  // The weight on the log variances depends on the treatment. With T = 100, correction = 4 and nu
  // = 2.5, half is 48 and the marginal case uses 51.5.
  if (kind == ShockVariances::kConcentrated) h = half;
  else if (kind == ShockVariances::kMarginal) h = half + nu + 1;
  // Squaring the determinant makes its sign irrelevant and supplies the factor 2 of 2 log|det M|.
  double value = h * s - half * std::log(det * det) + T * dn * kHalfLog2Pi;
  if (kind != ShockVariances::kIdentity) value += dn * T / 2;
  return value;
}

std::int64_t CovarianceModel::Gradient(const double* x, double* g) {
  const std::int64_t k = binding.n;
  std::vector<double> point(x, x + k);
  if (IsV()) {
    const double f0 = Criterion(point.data());
    for (std::int64_t p = 0; p < k; ++p) {
      const double xp = point[static_cast<std::size_t>(p)];
      point[static_cast<std::size_t>(p)] = xp + kStep;
      const double f1 = Criterion(point.data());
      // If either value is missing the slope is set to 0, so no missing value enters the search.
      g[p] = Valid(f0) && Valid(f1) ? (f1 - f0) / kStep : 0.0;
      point[static_cast<std::size_t>(p)] = xp;
    }
    // The last Criterion call left a shifted point in the parameter set, so x is stored again.
    estimation::ParmsetStore(binding, x);
    return k + 1;
  }
  // M, M Sigma, D and M^-1 at x.
  if (!Valid(Criterion(point.data()))) {
    std::fill_n(g, k, 0.0);
    return 1;
  }
  // FormM overwrites m for every shifted parameter, so the differences need their own copy of M at
  // x.
  const std::vector<double> base = m, base_sigma = m_sigma, base_d = d, inverse = m_inverse;
  const double half = (T - correction) / 2;
  double h = T / 2;
  if (kind == ShockVariances::kConcentrated) h = half;
  else if (kind == ShockVariances::kMarginal) h = half + nu + 1;
  for (std::int64_t p = 0; p < k; ++p) {
    const double xp = point[static_cast<std::size_t>(p)];
    point[static_cast<std::size_t>(p)] = xp + kStep;
    estimation::ParmsetStore(binding, point.data());
    // Only M is rebuilt at the shifted point; the derivative of the criterion then follows
    // analytically, with no further inversion of M.
    const bool ok = FormM();
    point[static_cast<std::size_t>(p)] = xp;
    if (!ok) {
      g[p] = 0;
      continue;
    }
    double gd = 0, gt = 0;
    for (std::int64_t i = 0; i < n; ++i) {
      // (dM Sigma M')_ii = sum_l dM_il (Sigma M')_li = sum_l dM_il (M Sigma)_il.
      double q = 0;
      for (std::int64_t l = 0; l < n; ++l) {
        const double dm = (m[static_cast<std::size_t>(i + l * n)] - base[static_cast<std::size_t>(i + l * n)]) / kStep;
        q += dm * base_sigma[static_cast<std::size_t>(i + l * n)];
        gt += inverse[static_cast<std::size_t>(l + i * n)] * dm;  // tr(M^-1 dM)
      }
      // The derivative of d_i is 2q. The identity case differentiates (T/2) d_i, giving T q, and
      // the others h log d_i, giving 2 h q / d_i.
      gd += kind == ShockVariances::kIdentity ? T * q : 2 * h * q / base_d[static_cast<std::size_t>(i)];
    }
    g[p] = gd - (T - correction) * gt;
  }
  // Puts back the state Criterion left at x, so callers find matrices and parameters that agree
  // with each other.
  m = base;
  m_sigma = base_sigma;
  d = base_d;
  m_inverse = inverse;
  estimation::ParmsetStore(binding, x);
  return k + 1;
}

}  // namespace quob::timeseries
