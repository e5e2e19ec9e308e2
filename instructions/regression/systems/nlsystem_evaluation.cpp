// NLSYSTEM's evaluations: the residuals of every equation (or of the vector formula) at a
// coefficient vector, after the start, only-if and reject formulas, with the Jacobian term,
// and their derivatives by the optimiser's stencil.
#include <algorithm>
#include <cmath>
#include <vector>

#include "estimation/formula_value.h"
#include "estimation/optimise/parmset_binding.h"
#include "instructions/regression/systems/nlsystem_context.h"
#include "interpreter/machine/block_formula.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series_tables.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::regression {

using Equation = NlsystemEquation;

double NlsystemEvaluateAt(std::int64_t* code, std::int64_t t, bool* ok) { return estimation::FormulaValueAt(code, t, ok); }

// The FRML= expression's values at t (errors 615, 601, and 4365 when it holds fewer than
// w values there).
namespace {

constexpr int kErrNoData = 601;
constexpr int kErrNoArray = 615;
constexpr int kErrShortVector = 4365;  // the FRML= expression gives fewer values than equations

bool Valid(double v) { return runtime::IsValidValue(v); }

const double* VectorAt(NlsystemContext& c, std::int64_t t) {
  interp::CurrentEntry() = language::GetInterpreterCells().current_entry = t;
  std::int64_t type = 0;
  interp::EvalExpr(&type, c.vector_code);
  const interp::EvalSlot* slot = interp::ResultSlot();
  const bool array = type != 0 && language::GetTypeTable().IsValid(type) &&
                     language::GetTypeTable().Category(type) == language::kCatVector;
  const auto* m = array ? static_cast<const language::MATRIX*>(slot->address) : nullptr;
  if (m == nullptr) runtime::ReportError(kErrNoArray, static_cast<long>(t), 0L);
  if (m->RawData() == nullptr) runtime::ReportError(kErrNoData, m->Name());
  if (c.w > 0 && m->ElementCount() < c.w)
    runtime::ReportError(kErrShortVector, static_cast<long>(m->ElementCount()), static_cast<long>(t),
                         static_cast<long>(c.w));
  return static_cast<const double*>(m->RawData());
}

// The residuals of every equation at x into out[j] (entry-indexed); false when rejected.
bool NlsystemResiduals(NlsystemContext& c, const double* x, std::vector<std::vector<double>*>& out) {
  estimation::ParmsetStore(c.binding, x);
  const estimation::ESample& s = c.sample;
  bool ok = true;
  if (!c.only.empty()) {
    const double v = NlsystemEvaluateAt(c.only.data(), s.start, &ok);
    if (!ok || !Valid(v) || v == 0) return false;
  }
  if (!c.start_code.empty()) NlsystemEvaluateAt(c.start_code.data(), s.start, &ok);
  if (!c.reject.empty()) {
    const double v = NlsystemEvaluateAt(c.reject.data(), s.start, &ok);
    if (ok && Valid(v) && v != 0) return false;
  }
  if (c.vector_code != nullptr) {
    for (std::int64_t t = s.start; t <= s.end; ++t) {
      if (!s.Included(t)) continue;
      const double* values = VectorAt(c, t);
      for (std::size_t j = 0; j < out.size(); ++j) (*out[j])[static_cast<std::size_t>(t)] = values[j];
    }
  }
  for (std::size_t j = 0; j < c.equations.size() && c.vector_code == nullptr; ++j) {
    Equation& e = c.equations[j];
    std::vector<double>& u = *out[j];
    double values[interp::BlockFormula::kBlockEntries];
    std::int64_t block_first = s.start, block_end = s.start - 1;
    for (std::int64_t t = s.start; t <= s.end; ++t) {
      if (!s.Included(t)) continue;
      double f = 0;
      if (e.block != nullptr) {
        if (t > block_end) {
          block_first = t;
          const int count = static_cast<int>(std::min<std::int64_t>(s.end - t + 1, interp::BlockFormula::kBlockEntries));
          e.block->Evaluate(t, count, values);
          block_end = t + count - 1;
        }
        f = values[t - block_first];
        ok = true;
      } else {
        f = NlsystemEvaluateAt(e.code, t, &ok);
      }
      double v = ok ? f : runtime::MissingValue();
      if (!e.y.empty()) v = Valid(e.y[static_cast<std::size_t>(t)]) && Valid(v) ? e.y[static_cast<std::size_t>(t)] - v : runtime::MissingValue();
      u[static_cast<std::size_t>(t)] = v;
    }
  }
  if (!c.jacobian.empty()) {
    double total = 0;
    std::int64_t count = 0;
    for (std::int64_t t = s.start; t <= s.end; ++t) {
      if (!s.Included(t)) continue;
      total += std::log(std::fabs(NlsystemEvaluateAt(c.jacobian.data(), t, &ok)));
      ++count;
    }
    c.log_jacobian = total;
    if (!c.raw && count > 0) {
      const double scale = std::exp(-total / static_cast<double>(count * c.w));
      for (std::vector<double>* u : out)
        for (std::int64_t t = s.start; t <= s.end; ++t)
          if (s.Included(t)) (*u)[static_cast<std::size_t>(t)] *= scale;
    }
  }
  return true;
}

}  // namespace

bool NlsystemOwnResiduals(NlsystemContext& c, const double* x) {
  std::vector<std::vector<double>*> out;
  for (Equation& e : c.equations) out.push_back(&e.u);
  return NlsystemResiduals(c, x, out);
}

bool NlsystemUsable(const NlsystemContext& c, std::int64_t t, bool derivatives) {
  if (!c.sample.Included(t)) return false;
  for (const Equation& e : c.equations) {
    if (!Valid(e.u[static_cast<std::size_t>(t)])) return false;
    if (derivatives)
      for (std::int64_t l = 0; l < c.n; ++l)
        if (!Valid(e.d[static_cast<std::size_t>(l * c.Span() + t)])) return false;
  }
  return true;
}


void NlsystemDerivatives(NlsystemContext& c, const double* x, std::int64_t l) {
  const estimation::ESample& s = c.sample;
  const std::int32_t order = c.record.settings.derivative_order;
  const double step = estimation::DerivativeBaseStep(order);
  struct Point { double at, weight; };
  std::vector<Point> points;
  if (order == 2) points = {{1, 0.5}, {-1, -0.5}};
  else if (order == 3) points = {{2, -1.0 / 12}, {1, 2.0 / 3}, {-1, -2.0 / 3}, {-2, 1.0 / 12}};
  else points = {{1, 1}, {0, -1}};
  for (Equation& e : c.equations)
    for (std::int64_t t = s.start; t <= s.end; ++t)
      e.d[static_cast<std::size_t>(l * c.Span() + t)] = s.Included(t) ? 0.0 : runtime::MissingValue();
  std::vector<double> trial(x, x + c.n);
  std::vector<std::vector<double>> work(c.equations.size(), std::vector<double>(static_cast<std::size_t>(c.Span())));
  std::vector<std::vector<double>*> out;
  for (auto& v : work) out.push_back(&v);
  for (const Point& p : points) {
    if (p.at == 0) {
      for (std::size_t j = 0; j < work.size(); ++j) work[j] = c.equations[j].u;
    } else {
      trial[static_cast<std::size_t>(l)] = x[l] + p.at * step;
      NlsystemResiduals(c, trial.data(), out);
    }
      for (std::size_t j = 0; j < work.size(); ++j)
      for (std::int64_t t = s.start; t <= s.end; ++t)
        if (s.Included(t)) c.equations[j].d[static_cast<std::size_t>(l * c.Span() + t)] += p.weight * work[j][static_cast<std::size_t>(t)] / step;
  }
  trial[static_cast<std::size_t>(l)] = x[l];
  estimation::ParmsetStore(c.binding, x);
}


}  // namespace quob::regression
