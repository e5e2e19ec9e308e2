// The two steps SMODIFY builds its systems from: the weighted sum of earlier residuals
// and the covariance matrix put in card order.
#include "instructions/timeseries/systems/equation_modification.h"

#include "numerics/packed_kernels.h"

namespace quob::timeseries {

void SystemTransformStep(language::EquationBuilder& builder, const std::vector<language::EQUATION*>& equations,
                         const double* w, std::int64_t h) {
  for (std::int64_t l = 0; l < h; ++l) {
    const language::EQUATION& e = *equations[static_cast<std::size_t>(l)];
    const double weight = w[l];
    if (weight == 0.0) continue;
    builder.AddTerm(e.dependent, 0, -weight);
    const double* c = e.Coefficients();
    for (std::int64_t k = 0; k < e.size; ++k) builder.AddTerm(e.terms[k].series, e.terms[k].lag, weight * c[k]);
  }
}

void PermuteCovariance(const double* s, double* p, std::int64_t n, const std::vector<std::int64_t>& rows) {
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j)
      p[numerics::PackedIndex(i, j)] =
          numerics::SymmetricAt(s, rows[static_cast<std::size_t>(i)], rows[static_cast<std::size_t>(j)]);
}

}  // namespace quob::timeseries
