// Normal equations, stacked design and residuals of linear systems.
#include "estimation/covariance/sur_system.h"

#include <algorithm>

#include "numerics/packed_kernels.h"
#include "runtime/missing_value.h"

namespace quob::estimation {

using numerics::PackedIndex;
using numerics::SymmetricAt;

// Assembles and evaluates linear systems whose regressors are slots, each pointing at a union
// variable and a coefficient, so equations may share coefficients. The same first_slot ranges
// drive the normal equations, the stacked design and the residuals. EquationOf inverts those
// ranges: with first_slot {0, 2, 2, 5}, slot 2 belongs to equation 2, the empty equation 1 being
// passed over.
std::int64_t SURSystem::EquationOf(std::int64_t slot) const {
  const auto it = std::upper_bound(first_slot.begin(), first_slot.end(), slot);
  return static_cast<std::int64_t>(it - first_slot.begin()) - 1;
}

void SURNormalEquations(const SURSystem& s, double* p, double* g) {
  const std::int64_t k = s.coefficients;
  std::fill(p, p + k * (k + 1) / 2, 0.0);
  std::fill(g, g + k, 0.0);
  for (std::int64_t i = 0; i < s.equations; ++i)
    for (std::int64_t a = s.first_slot[i]; a < s.first_slot[i + 1]; ++a) {
      const std::int64_t ca = s.slot_coefficient[a], va = s.slot_variable[a];
      for (std::int64_t j = 0; j < s.equations; ++j) {
        const double w = SymmetricAt(s.weight, i, j);
        // Runs once per equation j, ahead of its slot loop, so an equation without regressors
        // still contributes through its dependent variable.
        g[ca] += w * SymmetricAt(s.moments, va, s.dependent[j]);
        for (std::int64_t b = s.first_slot[j]; b < s.first_slot[j + 1]; ++b) {
          const std::int64_t cb = s.slot_coefficient[b];
          // Every ordered pair of slots once: the lower triangle receives those with ca >= cb.
          if (ca >= cb) p[PackedIndex(ca, cb)] += w * SymmetricAt(s.moments, va, s.slot_variable[b]);
        }
      }
    }
}

void SURStackDesign(const SURSystem& s, const double* zv, std::int64_t q, const double* selection, double* d,
                    double* zy) {
  std::int64_t row = 0;
  std::int64_t rows = 0;
  // The selected rows must be counted first because d is column-major and its column stride is
  // that count.
  for (std::int64_t i = 0; i < s.equations; ++i)
    for (std::int64_t j = 0; j < q; ++j) rows += selection == nullptr || selection[i * q + j] != 0.0 ? 1 : 0;
  std::fill(d, d + rows * s.coefficients, 0.0);
  for (std::int64_t i = 0; i < s.equations; ++i)
    for (std::int64_t j = 0; j < q; ++j) {
      if (selection != nullptr && selection[i * q + j] == 0.0) continue;
      zy[row] = zv[j + s.dependent[i] * q];
      // Accumulating matters when two slots of one equation map to the same coefficient: their
      // instrument products then add up in one column.
      for (std::int64_t a = s.first_slot[i]; a < s.first_slot[i + 1]; ++a)
        d[row + s.slot_coefficient[a] * rows] += zv[j + s.slot_variable[a] * q];
      ++row;
    }
}

void SURComputeResiduals(const SURSystem& s, const double* b, const ESample& sample, double* row) {
  const double missing = runtime::MissingValue();
  for (std::int64_t t = sample.start; t <= sample.end; ++t) {
    // An entry that is excluded or cannot be fetched is still written, as missing, in every
    // equation's residual array, so no old value survives there.
    const bool usable = sample.Included(t) && RowSource::FetchRow(s.variable_rows, t, row);
    for (std::int64_t i = 0; i < s.equations; ++i) {
      double u = usable ? row[s.dependent[i]] : missing;
      for (std::int64_t a = s.first_slot[i]; usable && a < s.first_slot[i + 1]; ++a)
        u -= row[s.slot_variable[a]] * b[s.slot_coefficient[a]];
      s.residuals[static_cast<std::size_t>(i)][t] = usable && runtime::IsValidValue(u) ? u : missing;
    }
  }
}

}  // namespace quob::estimation
