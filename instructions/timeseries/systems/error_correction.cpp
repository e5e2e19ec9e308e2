// The error-correction form of a VAR in levels and its results.
#include "instructions/timeseries/systems/error_correction.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "estimation/least_squares/regressor_list.h"
#include "interpreter/reader/system_definition.h"
#include "language/equation.h"
#include "language/model.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

// Turns the equations of a system in levels into differences, plain regressors and
// error-correction terms, evaluates them into entry-indexed columns for the row source, and later
// converts estimated coefficients into matrices. The equations from SubstitutedErrorCorrection go
// into BuildErrorCorrectionDesign, which fills the sizes and beta that
// PublishErrorCorrectionResults relies on. The two share one ordering rule: coefficients are found
// by position alone, so the order in which regressors are appended must match the offsets used
// when publishing.
constexpr int kMemberNotEquation = 1114;  // a MODEL member that is not an equation

bool Valid(double v) { return runtime::IsValidValue(v); }

double ValueAt(const language::SERIES* series, std::int64_t t, std::int64_t lag) {
  return estimation::PairValue({const_cast<language::SERIES*>(series), lag}, t);
}

// Matches by pointer identity, not by name; -1 marks a series outside the system, such as an
// exogenous regressor.
std::int64_t VariableIndex(const interp::SystemDefinition& s, const language::SERIES* series) {
  for (std::int64_t k = 0; k < s.numVariables; ++k)
    if (s.variables[static_cast<std::size_t>(k)] == series) return k;
  return -1;
}

}  // namespace

double ECTermElement(const CompositeRegressor& c, std::int64_t t) {
  switch (c.kind) {
    case 1: {
      // For lag 1 at entry 10 the two lags read are 1 and 2, which gives x(9) - x(8).
      const double now = ValueAt(c.series, t, c.lag), before = ValueAt(c.series, t, c.lag + 1);
      return Valid(now) && Valid(before) ? now - before : runtime::MissingValue();
    }
    case 2: {
      double sum = 0;
      for (std::size_t j = 0; j < c.coefficients.size(); ++j) {
        // The added 1 moves the whole term back one entry, so a term written with lag 0 is read at
        // t - 1. One missing value makes the whole sum missing.
        const double x = ValueAt(c.term_series[j], t, 1 + c.term_lags[j]);
        if (!Valid(x)) return runtime::MissingValue();
        sum += c.coefficients[j] * x;
      }
      return sum;
    }
    default: return ValueAt(c.series, t, c.lag);
  }
}

std::vector<language::EQUATION*> SubstitutedErrorCorrection(const interp::SystemDefinition& s) {
  std::vector<language::EQUATION*> out;
  std::vector<language::SERIES*> dependents(s.variables.begin(), s.variables.end());
  // Results keep the order of ectEquations, because the design pairs rewritten[i] with column i of
  // beta.
  for (language::EQUATION* e : s.ectEquations)
    out.push_back(language::SubstituteEquationECT(*e, dependents.data(), static_cast<std::int64_t>(dependents.size())));
  return out;
}

void BuildErrorCorrectionDesign(ErrorCorrectionDesign& d, const interp::SystemDefinition& s,
                                const std::vector<language::EQUATION*>& rewritten, const estimation::ESample& e) {
  d.n = s.numVariables;
  d.r = s.numEct;
  d.L = s.numLags;
  d.beta.assign(static_cast<std::size_t>(d.n * d.r), 0.0);
  d.regressors.clear();
  std::vector<std::string> labels;
  // Only the first equation's regressor list is read and it stands for every equation, so the
  // system must hold at least one and all must share that list.
  const language::EQUATION* first = s.equations[0];
  char text[64];
  for (std::int64_t i = 0; i < first->size; ++i) {
    const estimation::Pair& p = first->terms[i];
    CompositeRegressor c;
    c.series = p.series;
    c.lag = p.lag;
    // L lags in levels give L - 1 lagged differences per variable: with L = 3, lags 1 and 2 become
    // differences and lag 3 is dropped. Publishing steps through the coefficients in blocks of
    // that size.
    if (VariableIndex(s, p.series) >= 0) {
      if (p.lag >= d.L) continue;  // the levels' last lag has no difference of its own
      c.kind = 1;
      std::snprintf(text, sizeof text, "D_%s{%ld}", p.series->Name(), static_cast<long>(p.lag));
    } else {
      c.kind = 3;
      estimation::RegressorLabel(p, text);
    }
    labels.emplace_back(text);
    d.regressors.push_back(std::move(c));
  }
  // These terms go in after all other regressors, so they take the last r positions, where
  // publishing looks for alpha.
  for (std::int64_t i = 0; i < d.r; ++i) {
    const language::EQUATION* w = rewritten[static_cast<std::size_t>(i)];
    CompositeRegressor c;
    c.kind = 2;
    for (std::int64_t j = 0; j < w->size; ++j) {
      c.coefficients.push_back(w->Coefficients()[j]);
      c.term_series.push_back(w->terms[j].series);
      c.term_lags.push_back(w->terms[j].lag);
      const std::int64_t k = VariableIndex(s, w->terms[j].series);
      // Only unlagged terms in system variables enter beta; a constant stays in the regressor but
      // has no row here. Repeated terms add up: 0.5 and 0.25 on one variable give 0.75.
      if (w->terms[j].lag == 0 && k >= 0) d.beta[static_cast<std::size_t>(k + i * d.n)] += w->Coefficients()[j];
    }
    std::snprintf(text, sizeof text, "EC%ld{1}", static_cast<long>(i + 1));
    labels.emplace_back(text);
    d.regressors.push_back(std::move(c));
  }
  d.b = static_cast<std::int64_t>(d.regressors.size());
  // Each label has a fixed-width slot. The zero fill ends every label, since at most kLabelSize -
  // 1 characters are copied into a slot.
  d.labels.assign(static_cast<std::size_t>(std::max<std::int64_t>(d.b, 1)) * estimation::kLabelSize + 1, '\0');
  for (std::int64_t i = 0; i < d.b; ++i)
    std::strncpy(d.labels.data() + i * static_cast<std::int64_t>(estimation::kLabelSize), labels[static_cast<std::size_t>(i)].c_str(),
                 estimation::kLabelSize - 1);
  // The values over the sample, read by the row source as plain columns.
  const std::int64_t last = std::max<std::int64_t>(e.end, 0);
  // Columns are indexed by entry number from 0, not from the sample start, and entries before the
  // start stay missing. They get their full length here, before their addresses are passed to
  // OfArray, and must not be resized after that.
  d.values.assign(static_cast<std::size_t>(d.b), std::vector<double>(static_cast<std::size_t>(last + 1), runtime::MissingValue()));
  std::vector<estimation::ColumnReader> columns;
  for (std::int64_t i = 0; i < d.b; ++i) {
    std::vector<double>& v = d.values[static_cast<std::size_t>(i)];
    for (std::int64_t t = std::max<std::int64_t>(e.start, 0); t <= e.end; ++t)
      v[static_cast<std::size_t>(t)] = ECTermElement(d.regressors[static_cast<std::size_t>(i)], t);
    columns.push_back(estimation::ColumnReader::OfArray(v.data(), 0, last, 0));
  }
  estimation::ColumnRows::BuildFromColumns(d.rows, std::move(columns), &e);
}

std::vector<double> DifferencedValues(const language::SERIES* y, const estimation::ESample& e) {
  // The index is the entry number itself, so the vector runs from 0 to e.end and holds at least
  // one element even for an empty sample.
  std::vector<double> out(static_cast<std::size_t>(std::max<std::int64_t>(e.end + 1, 1)), runtime::MissingValue());
  for (std::int64_t t = std::max<std::int64_t>(e.start, 0); t <= e.end; ++t) {
    if (!e.Included(t)) continue;
    const double now = ValueAt(y, t, 0), before = ValueAt(y, t, 1);
    if (Valid(now) && Valid(before)) out[static_cast<std::size_t>(t)] = now - before;
  }
  return out;
}

void PublishErrorCorrectionResults(const ErrorCorrectionDesign& d, const std::vector<double>& coefficients) {
  const std::int64_t n = d.n, r = d.r, b = d.b, L = d.L;
  std::vector<double> alpha(static_cast<std::size_t>(n * r)), pi(static_cast<std::size_t>(n * n), 0.0),
      sums(static_cast<std::size_t>(n * n), 0.0);
  for (std::int64_t j = 0; j < n; ++j) {
    const double* c = coefficients.data() + j * b;
    // With n = 2, L = 3, r = 1 and a constant, b is 4 + 1 + 1 = 6: alpha is c[5], and the second
    // variable's differences are c[2] and c[3]. This needs the first equation to list the
    // variables' lags first, grouped by variable in system order.
    for (std::int64_t k = 0; k < r; ++k) alpha[static_cast<std::size_t>(j + k * n)] = c[b - r + k];
    // Builds the identity minus the summed lag coefficients: own-lag coefficients 0.3 and 0.2
    // leave 1 - 0.3 - 0.2 = 0.5 on the diagonal. With L = 1 the identity is left as it is.
    sums[static_cast<std::size_t>(j + j * n)] = 1.0;
    for (std::int64_t k = 0; k < n && L > 1; ++k)
      for (std::int64_t u = 0; u < L - 1; ++u) sums[static_cast<std::size_t>(j + k * n)] -= c[k * (L - 1) + u];
  }
  // Forms alpha times beta transposed. With r = 1, an alpha of -0.1 and a beta of (1, -2) give the
  // row (-0.1, 0.2); with r = 0 the matrix stays zero.
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j < n; ++j) {
      double v = 0;
      for (std::int64_t k = 0; k < r; ++k) v += alpha[static_cast<std::size_t>(i + k * n)] * d.beta[static_cast<std::size_t>(j + k * n)];
      pi[static_cast<std::size_t>(i + j * n)] = v;
    }
  language::SetReservedArray("%VECMPI", n, n, pi.data());
  language::SetReservedArray("%VECMALPHA", n, r, alpha.data());
  language::SetReservedArray("%VARLAGSUMS", n, n, sums.data());
}

interp::SystemDefinition SystemOfModel(language::MODEL* model) {
  interp::SystemDefinition s;
  interp::SystemDefinition::Reset(s, 0);
  for (std::int64_t m = 0; m < model->count; ++m) {
    language::EQUATION* e = model->members[m].Equation();
    // A null member has to stop here, because the lines below read e->dependent.
    if (e == nullptr) runtime::ReportError(kMemberNotEquation);
    s.equations.push_back(e);
    s.variables.push_back(e->dependent);
  }
  s.numEquations = s.numVariables = static_cast<std::int64_t>(s.equations.size());
  s.state = 3;
  s.model = model;
  // Without error-correction terms, numLags, ectFlag and numEct keep the values that Reset gave
  // them.
  if (model->error_correction && model->ect_count > 0) {
    s.numLags = model->MaxLag();
    s.ectFlag = 1;
    s.numEct = model->ect_count;
    s.ectEquations.assign(model->ect, model->ect + model->ect_count);
  }
  return s;
}

}  // namespace quob::timeseries
