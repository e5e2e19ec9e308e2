// Results into equations and formulas, and the re-expression of encoded regressors.
#include <algorithm>
#include <vector>

#include "estimation/least_squares/regression_results.h"
#include "estimation/least_squares/regressor_list.h"
#include "language/frml.h"
#include "numerics/packed_kernels.h"

namespace quob::estimation {
namespace {

EncodingLookup encoding_lookup = nullptr;

// An empty result means the series is not encoded; the same answer comes back for a null series
// and while no lookup is installed, so callers test only for empty().
std::vector<EncodingComponent> EncodingOf(const language::SERIES* series) {
  return encoding_lookup != nullptr && series != nullptr ? encoding_lookup(series) : std::vector<EncodingComponent>{};
}

std::int64_t IndexOf(const std::vector<Pair>& list, const Pair& p) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].series == p.series && list[i].lag == p.lag) return static_cast<std::int64_t>(i);
  return -1;
}

}  // namespace

void SetEncodingLookup(EncodingLookup lookup) { encoding_lookup = lookup; }

// Copies the regression into an existing equation and does nothing for a null one. SetSize comes
// first because the copies below write n terms and n coefficients into the equation's own arrays.
void RegressionResults::StoreInEquation(const RegressionResults& r, language::EQUATION* e, const double* residuals) {
  if (e == nullptr) return;
  const std::int64_t n = r.regressor_count;
  e->SetSize(n);
  std::copy(r.Pairs(), r.Pairs() + n, e->terms);
  std::copy(r.coefficients, r.coefficients + n, e->Coefficients());
  e->dependent = r.dependent;
  e->SetResiduals(residuals, {r.sample.start, r.sample.end});
  e->identity = false;
  e->variance = r.seesq;
  // An attached formula is rebuilt from the same pairs and coefficients, so that it agrees with
  // the equation just stored.
  if (e->formula != nullptr) {
    e->formula->BuildLinear(n, r.Pairs(), r.coefficients, nullptr, nullptr);
    e->formula->dependent = r.dependent;
  }
}

void RegressionResults::ExpandEncoded(RegressionResults& r, std::int64_t trailing) {
  const std::int64_t nreg = r.regressor_count, k = nreg - trailing;
  bool any = false;
  for (std::int64_t j = 0; j < k; ++j) any = any || !EncodingOf(r.Pairs()[j].series).empty();
  if (!any) return;
  // The distinct underlying pairs, in first-seen order, and the map M (N x nreg).
  std::vector<Pair> list;
  std::vector<std::vector<EncodingComponent>> parts(static_cast<std::size_t>(k));
  for (std::int64_t j = 0; j < k; ++j) {
    const Pair p = r.Pairs()[j];
    std::vector<EncodingComponent> c = EncodingOf(p.series);
    // A plain regressor becomes a single component of weight 1, so one loop serves both kinds. For
    // an encoded one the lags add up: component lag 1 under regressor lag 2 gives lag 3.
    if (c.empty()) c.push_back({p, 1.0});
    else
      for (EncodingComponent& e : c) e.pair.lag += p.lag;
    for (const EncodingComponent& e : c)
      if (IndexOf(list, e.pair) < 0) list.push_back(e.pair);
    parts[static_cast<std::size_t>(j)] = std::move(c);
  }
  const auto m = static_cast<std::int64_t>(list.size()), big = m + trailing;
  std::vector<double> map(static_cast<std::size_t>(big * nreg), 0.0);
  // Column j of the map holds the weights of regressor j, stored by columns with `big` rows.
  // IndexOf cannot return -1 here, since each component was listed above; += sums components that
  // name the same pair.
  for (std::int64_t j = 0; j < k; ++j)
    for (const EncodingComponent& e : parts[static_cast<std::size_t>(j)])
      map[static_cast<std::size_t>(IndexOf(list, e.pair) + j * big)] += e.weight;
  // Trailing regressors get an identity block below row m. They are not merged with an equal pair
  // among the first m.
  for (std::int64_t t = 0; t < trailing; ++t) {
    map[static_cast<std::size_t>(m + t + (k + t) * big)] = 1.0;
    list.push_back(r.Pairs()[k + t]);
  }
  // b* = M b, V* = M V M'.
  std::vector<double> b(static_cast<std::size_t>(big), 0.0), v(static_cast<std::size_t>(big * (big + 1) / 2), 0.0);
  for (std::int64_t i = 0; i < big; ++i)
    for (std::int64_t j = 0; j < nreg; ++j) b[static_cast<std::size_t>(i)] += map[static_cast<std::size_t>(i + j * big)] * r.coefficients[j];
  std::vector<double> work(static_cast<std::size_t>(nreg));
  numerics::MultiplyASAt(r.covariance, map.data(), v.data(), work.data(), nreg, big);
  // The old coefficients, covariance and pairs have all been read into local vectors by now; only
  // then may the count change and the arrays be allocated for the new size.
  r.regressor_count = big;
  Allocate(r, 0);
  std::copy(list.begin(), list.end(), r.Pairs());
  std::copy(b.begin(), b.end(), r.coefficients);
  std::copy(v.begin(), v.end(), r.covariance);
}

}  // namespace quob::estimation
