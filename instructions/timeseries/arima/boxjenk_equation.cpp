// The BOXJENK model as a linear equation in the dependent variable's lags, the inputs
// and %MVGAVGE: y times P(L) Delta(L), the intercept, the MA terms, the inputs times the
// AR factor, everything except an input's own terms multiplied through by its denominator.
#include "instructions/timeseries/arima/boxjenk_equation.h"

#include <algorithm>
#include <vector>

#include "estimation/least_squares/regression_results.h"
#include "language/equation_builder.h"
#include "language/frml.h"
#include "language/series_tables.h"

namespace quob::timeseries {
namespace {

// Turns a fitted model into linear equations in series and lags. DefineBoxJenkEquation collects
// the model as a list of terms that sum to zero, multiplies that list by the input denominators,
// then negates the coefficients to put everything but current y on the right-hand side and hands
// the result to EquationBuilder. DefineBoxJenkMean writes the intercept and the input terms
// directly as right-hand terms, with no AR, differencing or denominator factor. Both read the
// coefficient vector by the layout InstrBOX sets up: regression items first in GLS mode, otherwise
// the offsets held in the model.
struct Term {
  language::SERIES* series;
  std::int64_t lag;
  double coefficient;
  std::int64_t owner;  //!< the input the term belongs to (-1: none)
};

std::vector<ArimaTerm> Multiply(const std::vector<ArimaTerm>& a, const std::vector<ArimaTerm>& b) {
  // Lags add and coefficients multiply. For 1 - 0.5L times 1 - L the result is 1 at lag 0, -1 at
  // lag 1, -0.5 at lag 1 and 0.5 at lag 2: equal lags stay separate entries.
  std::vector<ArimaTerm> out;
  for (const ArimaTerm& x : a)
    for (const ArimaTerm& y : b) out.push_back({x.lag + y.lag, x.coefficient * y.coefficient});
  return out;
}

// P(L) with its lag-0 term.
std::vector<ArimaTerm> ArFactor(const ArimaModel& m) {
  std::vector<ArimaTerm> p = {{0, 1.0}};
  p.insert(p.end(), m.ar_product.begin(), m.ar_product.end());
  return p;
}

// An equation that carries a formula has it rebuilt from the new terms.
void RebuildFormula(language::EQUATION* target) {
  // The rebuild reads target's size, terms and coefficients, so it has to follow Build.
  if (target->formula == nullptr) return;
  target->formula->BuildLinear(target->size, target->terms, target->Coefficients(), nullptr, nullptr);
  target->formula->dependent = target->dependent;
}

}  // namespace

void DefineBoxJenkEquation(const BoxJenkEquations& e, language::EQUATION* target, const double* residuals) {
  const ArimaModel& m = e.run.model;
  language::SERIES* y = e.dependent;
  language::SERIES* constant = language::GetConstantSeries();
  language::SERIES* moving = language::SpecialSeries(language::kSeriesMovingAverage);
  const std::vector<ArimaTerm> p = ArFactor(m);
  const std::vector<ArimaTerm> pd = Multiply(p, m.differencing);
  // P(1): a constant mean passed through P(L) comes out multiplied by it. With P = 1 - 0.5L and mu
  // = 4 the constant term is -2, and the sign change at the end makes it +2.
  double p1 = 0;
  for (const ArimaTerm& t : p) p1 += t.coefficient;
  // The model as sum of terms = 0 with y at lag 0 on coefficient 1.
  std::vector<Term> terms;
  for (const ArimaTerm& t : pd) terms.push_back({y, t.lag, t.coefficient, -1});
  const std::int64_t k = m.gls ? m.RegressionCount() : 0;
  double mu = 0;
  // A subtracted mean takes precedence over an estimated constant. In GLS mode the constant comes
  // in as a regression item instead.
  if (e.demean) mu = e.mean;
  else if (m.constant_index >= 0) mu = e.coefficients[m.constant_index];
  if (mu != 0) terms.push_back({constant, 0, -mu * p1, -1});
  // The current innovation is dropped again before building, but it must be in the list so that
  // the denominators multiply it too: 0.6 at lag 1 turns it into a built term of -0.6 on
  // moving{1}.
  terms.push_back({moving, 0, -1.0, -1});
  for (const ArimaTerm& t : m.ma_product) terms.push_back({moving, t.lag, -t.coefficient, -1});
  const std::vector<ArimaTerm>& input_factor = e.inputs_differenced ? pd : p;
  if (m.gls) {
    for (std::int64_t j = 0; j < k; ++j) {
      const language::SERIES* s = e.run.item_series[static_cast<std::size_t>(j)];
      // item_series, item_lags and items are read at the same j and must stay parallel. An item
      // with no series behind it cannot be written as a term and is left out.
      if (s == nullptr || m.items[static_cast<std::size_t>(j)].kind != kItemSeries) continue;
      for (const ArimaTerm& t : input_factor)
        terms.push_back({const_cast<language::SERIES*>(s), e.run.item_lags[static_cast<std::size_t>(j)] + t.lag,
                         -e.coefficients[j] * t.coefficient, -1});
    }
  } else {
    for (std::size_t i = 0; i < m.inputs.size(); ++i) {
      const ArimaInput& in = m.inputs[i];
      auto* s = const_cast<language::SERIES*>(e.input_series[i]);
      for (std::size_t q = 0; q < in.numerator.size(); ++q)
        for (const ArimaTerm& t : input_factor)
          terms.push_back({s, in.shift + in.numerator[q] + t.lag,
                           -e.coefficients[in.numerator_offset + static_cast<std::int64_t>(q)] * t.coefficient,
                           static_cast<std::int64_t>(i)});
    }
    // This needs a loop of its own: a denominator multiplies the terms of the other inputs, so
    // their numerators must already be in the list.
    for (std::size_t i = 0; i < m.inputs.size(); ++i) {
      const ArimaInput& in = m.inputs[i];
      if (in.denominator.empty()) continue;
      std::vector<Term> next;
      for (const Term& t : terms) {
        next.push_back(t);
        // An input's own terms are not multiplied by its denominator; they keep their owner, so
        // the denominators of other inputs still reach them.
        if (t.owner == static_cast<std::int64_t>(i)) continue;
        for (std::size_t j = 0; j < in.denominator.size(); ++j)
          next.push_back({t.series, t.lag + in.denominator[j],
                          -e.coefficients[in.denominator_offset + static_cast<std::int64_t>(j)] * t.coefficient, t.owner});
      }
      terms.swap(next);
    }
  }
  language::EquationBuilder builder;
  builder.Reset(nullptr);
  for (const Term& t : terms) {
    // These two are the left-hand side and the current innovation, not regressors.
    if ((t.series == y || t.series == moving) && t.lag == 0) continue;
    builder.AddTerm(t.series, t.lag, -t.coefficient);
  }
  builder.dependent = y;
  builder.variance = e.variance;
  language::EQUATION* built = builder.Build(target, true);
  built->dependent = y;
  built->variance = e.variance;
  // The model's terms are also the equation of the last estimation (UFORECAST, %RLFROMEQN).
  estimation::LastRegressionEquation form;
  form.terms.assign(built->terms, built->terms + std::max<std::int64_t>(built->size, 0));
  form.coefficients.assign(built->Coefficients(), built->Coefficients() + std::max<std::int64_t>(built->size, 0));
  estimation::SetLastRegressionEquation(form);
  if (target != nullptr) {
    // Without residuals or with an empty range, target gets the empty range 0 to -1.
    if (residuals != nullptr && m.end >= m.start) target->SetResiduals(residuals, {m.start, m.end});
    else target->SetResiduals(nullptr, {0, -1});
    RebuildFormula(target);
  }
}

void DefineBoxJenkMean(const BoxJenkEquations& e, language::EQUATION* target) {
  const ArimaModel& m = e.run.model;
  language::EquationBuilder builder;
  builder.Reset(nullptr);
  double mu = 0;
  if (e.demean) mu = e.mean;
  else if (m.constant_index >= 0) mu = e.coefficients[m.constant_index];
  // The signs are already those of the right-hand side here, so nothing is negated.
  if (mu != 0) builder.AddTerm(language::GetConstantSeries(), 0, mu);
  if (m.gls) {
    for (std::int64_t j = 0; j < m.RegressionCount(); ++j) {
      const language::SERIES* s = e.run.item_series[static_cast<std::size_t>(j)];
      if (s == nullptr || m.items[static_cast<std::size_t>(j)].kind != kItemSeries) continue;
      builder.AddTerm(const_cast<language::SERIES*>(s), e.run.item_lags[static_cast<std::size_t>(j)], e.coefficients[j]);
    }
  } else {
    for (std::size_t i = 0; i < m.inputs.size(); ++i) {
      const ArimaInput& in = m.inputs[i];
      for (std::size_t q = 0; q < in.numerator.size(); ++q)
        builder.AddTerm(const_cast<language::SERIES*>(e.input_series[i]), in.shift + in.numerator[q],
                        e.coefficients[in.numerator_offset + static_cast<std::int64_t>(q)]);
    }
  }
  builder.dependent = e.dependent;
  builder.Build(target, true);
  // Unlike DefineBoxJenkEquation, this needs a non-null target.
  target->dependent = e.dependent;
  RebuildFormula(target);
}

}  // namespace quob::timeseries
