// The equation builder: term accumulation, the merge order and the build.
#include "language/equation_builder.h"

#include <utility>

namespace quob::language {

namespace {

// Collects (coefficient, series, lag) entries and turns them into an equation. Equations, lag
// polynomials and the pending term all go in through AddTerm, which adds matching terms together,
// while Reset copies an equation's terms as they stand. Build can sort the entries first and
// writes them to a given or new equation; it does not clear them, so Reset is needed before
// unrelated work.
bool IsMovingAverage(const SERIES* s) { return s != nullptr && s->Number() == kSeriesMovingAverage; }

}  // namespace

void EquationBuilder::Reset(const EQUATION* equation) {
  entries.clear();
  dependent = nullptr;
  if (equation == nullptr) return;
  dependent = equation->dependent;
  variance = equation->variance;
  const double* c = equation->Coefficients();
  for (std::int64_t i = 0; i < equation->size; ++i)
    entries.push_back({c != nullptr ? c[i] : 0.0, equation->terms[i].series, equation->terms[i].lag});
}

std::int64_t EquationBuilder::AddTerm(SERIES* series, std::int64_t lag, double x) {
  if (series == nullptr) series = GetConstantSeries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Entry& e = entries[i];
    // The constant matches at any lag and keeps the lag of its first entry: 0.5 at lag 2 and then
    // 1.0 at lag 0 leave one entry of 1.5.
    if (e.series == series && (e.lag == lag || IsConstantSeries(series))) {
      e.coefficient += x;
      return static_cast<std::int64_t>(i);
    }
  }
  entries.push_back({x, series, lag});
  return Count() - 1;
}

void EquationBuilder::FlushPending() {
  // The pending flag is not tested here and the pending values stay set, so callers must check the
  // flag first; a second call would add the term again.
  AddTerm(pending_series, pending_lag, pending_coefficient);
  pending = false;
}

void EquationBuilder::AddEquation(const EQUATION& equation, double x, std::int64_t k) {
  const double* c = equation.Coefficients();
  for (std::int64_t i = 0; i < equation.size; ++i)
    AddTerm(equation.terms[i].series, equation.terms[i].lag + k, x * (c != nullptr ? c[i] : 0.0));
  // Only an unscaled, unshifted equation passes on its dependent variable and variance, and only
  // while none is set, so the first such equation wins.
  if (x == 1.0 && k == 0 && dependent == nullptr) {
    dependent = equation.dependent;
    variance = equation.variance;
  }
}

void EquationBuilder::AddLagPolynomial(SERIES* series, std::int64_t a, double x, const LagPolynomial& poly,
                                       bool negate) {
  for (std::int64_t k = 0; k < poly.count; ++k) {
    const double c = x * poly.coefficients[k];
    AddTerm(series, a + poly.lags[k], negate ? -c : c);
  }
}

// Selection pass: the CONSTANT term first, each series' terms together with
// ascending lags, %MVGAVGE terms after the other series, null entries last.
void EquationBuilder::MergeOrder() {
  const std::size_t n = entries.size();
  for (std::size_t i = 0; i < n; ++i) {
    const SERIES* prev = i == 0 ? nullptr : entries[i - 1].series;
    for (std::size_t j = i + 1; j < n; ++j) {
      const Entry& a = entries[i];
      const Entry& b = entries[j];
      if (b.series == nullptr) continue;
      // Entries of the same series trade places only when the later one has the smaller lag; equal
      // lags stay as they are.
      if (!(a.series != b.series || b.lag < a.lag)) continue;
      if (a.series != nullptr && IsConstantSeries(a.series)) continue;
      // A later entry also moves up when it continues the series placed just before. X at lag 2, Y
      // at lag 1, X at lag 1 first becomes X1, Y1, X2, and then X2 joins its series: X1, X2, Y1.
      if (b.series == prev || b.series == a.series || IsConstantSeries(b.series) || a.series == nullptr ||
          IsMovingAverage(a.series))
        std::swap(entries[i], entries[j]);
    }
  }
}

EQUATION* EquationBuilder::Build(EQUATION* target, bool merge) {
  std::int64_t n = Count();
  if (merge) {
    MergeOrder();
    n = 0;
    // Null entries are dropped only when merging; otherwise each entry gets a slot.
    for (const Entry& e : entries) n += e.series != nullptr;
  }
  if (target == nullptr) target = EQUATION::Create(0);
  target->SetSize(n);
  // Fetched after SetSize, which may have replaced the list or dropped the link.
  double* c = target->Coefficients();
  std::int64_t k = 0;
  for (const Entry& e : entries) {
    if (k == n) break;
    if (merge && e.series == nullptr) continue;
    target->terms[k] = {e.series, e.lag};
    c[k] = e.coefficient;
    ++k;
  }
  target->dependent = dependent;
  target->variance = variance;
  return target;
}

}  // namespace quob::language
