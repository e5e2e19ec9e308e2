/*
 * Builds lag polynomials as parallel lists of lags and coefficients, from closed formulas, fixed
 * tables, an equation, input cards or a caller's array. A positive lag refers to an earlier entry
 * and a negative one to a later entry. The symmetric averages built from a finished weight array
 * share one helper that centres and scales it, while the other builders append their terms
 * directly. Terms are not sorted or merged, so users of the result must not rely on ascending
 * lags.
 */
#include "estimation/filter_weights.h"

#include <bit>
#include <cmath>

#include "interpreter/blocks/supplementary_cards.h"
#include "language/equation.h"
#include "language/predefined_types.h"
#include "runtime/errors/error_report.h"

namespace quob::estimation {

// Evaluates Henderson's closed formula with p = (m + 3) / 2. For m = 5, p is 4 and total 205920,
// giving about -0.073, 0.294, 0.559, 0.294, -0.073 at lags -2 to 2. An even m yields the weights
// of m - 1 plus a zero weight at the highest lag, where the factor (p - 1)^2 - j^2 vanishes.
FilterWeights HendersonWeights(std::int64_t m) {
  FilterWeights w;
  if (m < 1) return w;
  const std::int64_t p = (m + 3) / 2;
  const double e = static_cast<double>(p * p);
  const double pp = static_cast<double>(p);
  // Since m is at least 1 here, p is at least 2 and no factor of this divisor can be zero.
  const double total =
      8.0 * pp * (e - 1.0) * (4.0 * e - 1.0) * (4.0 * e - 9.0) * (4.0 * e - 25.0) / 315.0;
  w.lags.reserve(static_cast<std::size_t>(m));
  w.coefficients.reserve(static_cast<std::size_t>(m));
  for (std::int64_t k = 0; k < m; ++k) {
    const std::int64_t j = k - (m - 1) / 2;
    const double j2 = static_cast<double>(j * j);
    const double value = (3.0 * e - 16.0 - 11.0 * j2) * ((pp + 1.0) * (pp + 1.0) - j2) * (e - j2) *
                         ((pp - 1.0) * (pp - 1.0) - j2) / total;
    w.lags.push_back(j);
    w.coefficients.push_back(value);
  }
  return w;
}

namespace {

// A flat factor of m terms; an even m made odd with half weights at the ends.
std::vector<double> FlatFactor(std::int64_t m, bool make_odd) {
  if (!make_odd) return std::vector<double>(static_cast<std::size_t>(m), 1.0);
  std::vector<double> f(static_cast<std::size_t>(m + 1), 1.0);
  f.front() = f.back() = 0.5;
  return f;
}

// Expects an odd n, which both callers supply; the lags then run evenly from -(n - 1) / 2 to (n -
// 1) / 2.
FilterWeights Centred(const double* w, std::int64_t n, double divisor) {
  FilterWeights out;
  const std::int64_t half = (n - 1) / 2;
  for (std::int64_t k = 0; k < n; ++k) {
    out.lags.push_back(k - half);
    out.coefficients.push_back(w[k] / divisor);
  }
  return out;
}

}  // namespace

FilterWeights CenteredMovingAverage(std::int64_t m1, std::int64_t m2) {
  if (m1 < 1) m1 = 1;
  if (m2 < 1) m2 = 1;
  // Convolving lengths a and b gives a + b - 1 terms, which is odd only when both have the same
  // parity. With mixed parity the even factor is lengthened by one: m1 = 4, m2 = 1 gives 0.5, 1,
  // 1, 1, 0.5 over 4.
  const bool odd_out = (m1 % 2 == 0) != (m2 % 2 == 0);
  const std::vector<double> a = FlatFactor(m1, odd_out && m1 % 2 == 0);
  const std::vector<double> b = FlatFactor(m2, odd_out && m2 % 2 == 0);
  std::vector<double> c(a.size() + b.size() - 1, 0.0);
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j) c[i + j] += a[i] * b[j];
  double total = 0.0;
  for (double x : c) total += x;
  return Centred(c.data(), static_cast<std::int64_t>(c.size()), total);
}

FilterWeights LaggingMovingAverage(std::int64_t m) {
  if (m < 1) m = 1;
  FilterWeights out;
  for (std::int64_t k = 0; k < m; ++k) {
    out.lags.push_back(k);
    out.coefficients.push_back(1.0 / static_cast<double>(m));
  }
  return out;
}

FilterWeights SpencerWeights(std::int64_t m) {
  static constexpr double k15[] = {-3, -6, -5, 3, 21, 46, 67, 74, 67, 46, 21, 3, -5, -6, -3};
  static constexpr double k21[] = {-1, -3, -5, -5, -2, 6, 18, 33, 47, 57, 60, 57, 47, 33, 18, 6, -2, -5, -5, -3, -1};
  // The divisors are the sums of the two tables, so the weights add up to one.
  return m == 21 ? Centred(k21, 21, 350.0) : Centred(k15, 15, 320.0);
}

FilterWeights FilterFromEquation(const language::EQUATION* e) {
  FilterWeights out;
  if (e == nullptr) {
    const std::vector<std::int64_t> lags = interp::ReadSeriesListCard(language::kTypeInteger, false);
    const auto n = static_cast<std::int64_t>(lags.size());
    const interp::CardValues card = interp::ReadSupplementaryCard(language::kTypeReal, n, false);
    bool all_positive = true;
    for (std::int64_t lag : lags) all_positive = all_positive && lag >= 1;
    // An empty lag list also counts as all positive and so yields the identity filter.
    if (all_positive) {
      out.lags.push_back(0);
      out.coefficients.push_back(1.0);
    }
    for (std::int64_t k = 0; k < n && k < card.count; ++k) {
      out.lags.push_back(lags[static_cast<std::size_t>(k)]);
      // The card words hold the bit patterns of REALs, so they are reinterpreted, not converted.
      out.coefficients.push_back(std::bit_cast<double>(card.words[static_cast<std::size_t>(k)]));
    }
    return out;
  }
  e->Validate(true);
  const language::SERIES* series = nullptr;
  bool residual = false;
  for (std::int64_t i = 0; i < e->size; ++i) {
    if (e->IsConstantTerm(i)) continue;
    const language::EquationTerm& t = e->terms[i];
    // The first term that is not a constant fixes the series and, with it, whether this is a
    // residual filter. A dependent variable with coefficient 0.9 at lag 1 gives 1 at lag 0 and
    // -0.9 at lag 1.
    if (series == nullptr) {
      series = t.series;
      residual = series == e->dependent;
      if (residual) {
        out.lags.push_back(0);
        out.coefficients.push_back(1.0);
      }
    } else if (t.series != series) {
      runtime::ReportError(802, e->Label());
    }
    out.lags.push_back(t.lag);
    out.coefficients.push_back(residual ? -e->Coefficients()[i] : e->Coefficients()[i]);
  }
  // An equation with no terms besides constants leaves the series unchanged.
  if (out.lags.empty()) {
    out.lags.push_back(0);
    out.coefficients.push_back(1.0);
  }
  return out;
}

FilterWeights FilterFromWeights(const double* w, std::int64_t n, bool centred, bool unit_sum) {
  FilterWeights out;
  for (std::int64_t k = 0; k < n; ++k) {
    // Lag 0 has no mirror image, so it is entered once; the order is 0, -1, 1, -2, 2.
    if (centred && k > 0) {
      out.lags.push_back(-k);
      out.coefficients.push_back(w[k]);
    }
    out.lags.push_back(k);
    out.coefficients.push_back(w[k]);
  }
  if (unit_sum) {
    // The sum runs over the emitted terms, so mirrored weights count twice: centred 2, 1 becomes
    // 0.5, 0.25, 0.25.
    double total = 0.0;
    for (double x : out.coefficients) total += x;
    for (double& x : out.coefficients) x /= total;
  }
  return out;
}

}  // namespace quob::estimation
