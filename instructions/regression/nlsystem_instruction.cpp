// NLSYSTEM: the free parameters of a parameter set in a system of w formulas, by minimising
// the sum over entries of u(t)' S^-1 u(t), S the residual covariance re-estimated from the
// residuals between iterations (iterated generalised least squares, the concentrated
// Gaussian likelihood of the system), or held at the CV matrix. JAC adds a Jacobian term:
// the residuals are scaled by exp(-total/(a w)) in the criterion and the log likelihood
// includes the sum of log|JAC|.
#include "instructions/regression/nlsystem_instruction.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "estimation/estimation_report.h"
#include "estimation/instruction_options.h"
#include "estimation/optimizer.h"
#include "estimation/parmset_binding.h"
#include "estimation/regression_results.h"
#include "estimation/regressor_list.h"
#include "instructions/regression/entry_parameter.h"
#include "instructions/regression/option_formula.h"
#include "interpreter/machine/block_formula.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/machine/regression_record.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/frml.h"
#include "language/matrix.h"
#include "language/parmset.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/type_table.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/error_report.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

using estimation::Optimizer;

// These values are passed to the estimation::Option readers as option indexes, so the order
// matters: a name inserted in the middle shifts every one after it.
enum Option : int {
  kMod, kFrm, kJac, kSv, kCv, kSta, kRej, kOnl, kEst, kSmp, kIte, kTra, kCvc, kSub, kPar, kIns, kMas, kWma, kIwm,
  kRob, kLag, kLwi, kLwf, kDam, kClu, kZud, kCen, kSec, kSw, kIsw, kSwo, kPri, kVcv, kTit, kSig, kCvo, kRes, kDer,
  kDfc, kZum, kUpd, kJro, kShu,
};

constexpr int kErrMissingParameter = 403;
constexpr int kErrNoEntries = 510;
constexpr int kErrNoCode = 903;
constexpr int kErrDimensions = 605;
constexpr int kErrNoData = 601;
constexpr int kErrSingular = 1412;
constexpr int kErrNotAvailable = 4362;
constexpr int kErrNoArray = 615;
constexpr int kErrShortVector = 4365;  // the FRML= expression gives fewer values than equations
// Half the log of 2 pi, charged once per equation and entry in the log likelihood.
constexpr double kHalfLogTwoPi = 0.9189385332046728;
constexpr int kPublishNlsystem = 0x65;
constexpr int kEquationStatistics = 0x3D;

bool Valid(double v) { return runtime::IsValidValue(v); }

// One equation of the system. Under FRML= the equations have no frml, code or block, and their
// residuals are filled from the shared vector expression. An empty y means that the formula's
// value is itself the residual.
struct Equation {
  language::FRML* frml = nullptr;
  std::int64_t* code = nullptr;
  std::shared_ptr<interp::BlockFormula> block;  // the formula over blocks of entries, when it can be
  std::vector<double> y;      // entry-indexed dependent values; empty without one
  std::vector<double> u;      // entry-indexed residuals
  // With end = 100, the derivative for parameter 2 at entry 5 is element 2 * 101 + 5 = 207.
  std::vector<double> d;      // n derivative series, each entry-indexed: d[l * (end + 1) + t]
};

// The working state of one NLSYSTEM, shared by the residual, derivative and criterion routines.
// The optimiser hands it back to CriterionCall as an untyped pointer, so it must outlive each
// HillClimbStep call.
struct NlsystemContext {
  std::vector<Equation> equations;
  estimation::ParmsetBinding binding;
  std::vector<std::int64_t> start_code, only, reject, estimate, jacobian;
  std::int64_t* vector_code = nullptr;  // FRML=: all residuals of an entry at once
  estimation::ESample sample;
  Optimizer record;
  // sigma is the S in use and inverse its inverse. The criterion and the products read only
  // inverse, so a change to sigma has no effect on them until it is inverted again.
  std::vector<double> sigma, inverse;  // packed w x w
  std::int64_t w = 0, n = 0;
  // When set, residuals are left without the Jacobian scaling; the log Jacobian total is still
  // computed.
  bool raw = false;
  // Overwritten by each residual evaluation when JAC is given, trial points included, so it
  // belongs to the last point evaluated.
  double log_jacobian = 0;

  // Arrays are indexed by entry number from 0, so they need end + 1 elements whatever the start
  // is.
  std::int64_t Span() const { return sample.end + 1; }
};

// Runs compiled code at entry t and reads its result as a double. Both current-entry cells are set
// first, because the code reads its entry from there. A result that is neither real nor integer
// gives a missing value and sets ok to false.
double EvaluateAt(std::int64_t* code, std::int64_t t, bool* ok) {
  interp::CurrentEntry() = language::GetInterpreterCells().current_entry = t;
  std::int64_t type = 0;
  interp::EvalExpr(&type, code);
  const interp::EvalSlot* slot = interp::ResultSlot();
  *ok = true;
  if (type == language::kTypeReal) return slot->real;
  if (type == language::kTypeInteger) return static_cast<double>(slot->integer);
  *ok = false;
  return runtime::MissingValue();
}

// The FRML= expression's values at t (errors 615, 601, and 4365 when it holds fewer than
// w values there).
const double* VectorAt(NlsystemContext& c, std::int64_t t) {
  // The pointer returned is into the array's own storage, which a later evaluation may overwrite.
  // NlsystemResiduals therefore copies the values out before it moves to the next entry.
  interp::CurrentEntry() = language::GetInterpreterCells().current_entry = t;
  std::int64_t type = 0;
  interp::EvalExpr(&type, c.vector_code);
  const interp::EvalSlot* slot = interp::ResultSlot();
  const bool array = type != 0 && language::GetTypeTable().IsValid(type) &&
                     language::GetTypeTable().Category(type) == language::kCatVector;
  const auto* m = array ? static_cast<const language::MATRIX*>(slot->address) : nullptr;
  if (m == nullptr) runtime::ReportError(kErrNoArray, static_cast<long>(t), 0L);
  if (m->RawData() == nullptr) runtime::ReportError(kErrNoData, m->Name());
  // The expression is evaluated afresh at every entry, so its length is checked each time against
  // the w found at the first entry. Extra elements are ignored.
  if (c.w > 0 && m->ElementCount() < c.w)
    runtime::ReportError(kErrShortVector, static_cast<long>(m->ElementCount()), static_cast<long>(t),
                         static_cast<long>(c.w));
  return static_cast<const double*>(m->RawData());
}

// The residuals of every equation at x into out[j] (entry-indexed); false when rejected.
bool NlsystemResiduals(NlsystemContext& c, const double* x, std::vector<std::vector<double>*>& out) {
  // The formulas read their parameters from the parameter set, so x must be stored before any code
  // runs. A rejected point returns before out is touched, which leaves the earlier residuals
  // there, but x stays stored.
  estimation::ParmsetStore(c.binding, x);
  const estimation::ESample& s = c.sample;
  bool ok = true;
  if (!c.only.empty()) {
    const double v = EvaluateAt(c.only.data(), s.start, &ok);
    // This test must positively hold: a non-numeric, missing or zero result rejects the point.
    if (!ok || !Valid(v) || v == 0) return false;
  }
  // Runs after the first test has passed and before the reject test, so that test can use what
  // this code computes.
  if (!c.start_code.empty()) EvaluateAt(c.start_code.data(), s.start, &ok);
  if (!c.reject.empty()) {
    const double v = EvaluateAt(c.reject.data(), s.start, &ok);
    // The opposite default from the test above: a missing or non-numeric result lets the point
    // through, and only a valid nonzero value rejects it.
    if (ok && Valid(v) && v != 0) return false;
  }
  if (c.vector_code != nullptr) {
    for (std::int64_t t = s.start; t <= s.end; ++t) {
      // Excluded entries are skipped, so their elements in out keep what they held before.
      if (!s.Included(t)) continue;
      const double* values = VectorAt(c, t);
      for (std::size_t j = 0; j < out.size(); ++j) (*out[j])[static_cast<std::size_t>(t)] = values[j];
    }
  }
  // The second condition makes this loop empty under FRML=, where the residuals are already
  // filled.
  for (std::size_t j = 0; j < c.equations.size() && c.vector_code == nullptr; ++j) {
    Equation& e = c.equations[j];
    std::vector<double>& u = *out[j];
    double values[interp::BlockFormula::kBlockEntries];
    // An end before the start marks the block as empty, so the first included entry triggers an
    // evaluation.
    std::int64_t block_first = s.start, block_end = s.start - 1;
    for (std::int64_t t = s.start; t <= s.end; ++t) {
      if (!s.Included(t)) continue;
      double f = 0;
      if (e.block != nullptr) {
        // A new block starts at the first included entry past the old one, not at a fixed
        // multiple, so gaps between blocks are not evaluated. The count is cut at the sample end:
        // with 10 entries left, at most 10 are evaluated.
        if (t > block_end) {
          block_first = t;
          const int count = static_cast<int>(std::min<std::int64_t>(s.end - t + 1, interp::BlockFormula::kBlockEntries));
          e.block->Evaluate(t, count, values);
          block_end = t + count - 1;
        }
        f = values[t - block_first];
        // ok may still be false from the start or reject code above, and the block path does not
        // set it, so it is reset here.
        ok = true;
      } else {
        f = EvaluateAt(e.code, t, &ok);
      }
      double v = ok ? f : runtime::MissingValue();
      // With a dependent variable the residual is y minus the formula, and it is missing when
      // either side is. Without one the formula value passes through unchanged.
      if (!e.y.empty()) v = Valid(e.y[static_cast<std::size_t>(t)]) && Valid(v) ? e.y[static_cast<std::size_t>(t)] - v : runtime::MissingValue();
      u[static_cast<std::size_t>(t)] = v;
    }
  }
  if (!c.jacobian.empty()) {
    double total = 0;
    std::int64_t count = 0;
    for (std::int64_t t = s.start; t <= s.end; ++t) {
      if (!s.Included(t)) continue;
      total += std::log(std::fabs(EvaluateAt(c.jacobian.data(), t, &ok)));
      ++count;
    }
    c.log_jacobian = total;
    if (!c.raw && count > 0) {
      // Spreads the Jacobian over all residuals. With 2 equations, 100 entries and log|JAC| = 0.5
      // at each, total is 50 and the scale exp(-50/200) = 0.779, so the squared residuals shrink
      // by exp(-0.5) = 0.607.
      const double scale = std::exp(-total / static_cast<double>(count * c.w));
      for (std::vector<double>* u : out)
        for (std::int64_t t = s.start; t <= s.end; ++t)
          if (s.Included(t)) (*u)[static_cast<std::size_t>(t)] *= scale;
    }
  }
  return true;
}

// Evaluates into the equations' own u, which the criterion, the covariance and the zero point of
// the forward difference then read. Derivative trials use separate arrays so that u stays at the
// base point.
bool OwnResiduals(NlsystemContext& c, const double* x) {
  std::vector<std::vector<double>*> out;
  for (Equation& e : c.equations) out.push_back(&e.u);
  return NlsystemResiduals(c, x, out);
}

// Row t usable in every equation's residuals (and, with derivatives, in theirs).
bool Usable(const NlsystemContext& c, std::int64_t t, bool derivatives) {
  // One missing equation drops the entry for the whole system, since the cross products need all w
  // residuals of the same entry. With derivatives, all n of each equation must be valid as well.
  if (!c.sample.Included(t)) return false;
  for (const Equation& e : c.equations) {
    if (!Valid(e.u[static_cast<std::size_t>(t)])) return false;
    if (derivatives)
      for (std::int64_t l = 0; l < c.n; ++l)
        if (!Valid(e.d[static_cast<std::size_t>(l * c.Span() + t)])) return false;
  }
  return true;
}

// Evaluates the residuals at x and returns their weighted sum of squares, or a missing value when
// the point is rejected. The call leaves x in the parameter set and its residuals in the
// equations, trial points included, so callers restore the point they want afterwards.
double SigmaCriterion(NlsystemContext& c, const double* x) {
  if (!OwnResiduals(c, x)) return runtime::MissingValue();
  std::vector<double> row(static_cast<std::size_t>(c.w));
  long double sum = 0;
  for (std::int64_t t = c.sample.start; t <= c.sample.end; ++t) {
    if (!Usable(c, t, false)) continue;
    for (std::int64_t j = 0; j < c.w; ++j) row[static_cast<std::size_t>(j)] = c.equations[static_cast<std::size_t>(j)].u[static_cast<std::size_t>(t)];
    // Both triangles are summed, so an off-diagonal weight counts twice: u = (1, 2) with an
    // inverse of 1 on the diagonal and 0.5 off it gives 1 + 4 + 2 = 7.
    for (std::int64_t i = 0; i < c.w; ++i)
      for (std::int64_t j = 0; j < c.w; ++j)
        sum += static_cast<long double>(row[static_cast<std::size_t>(i)]) * numerics::SymmetricAt(c.inverse.data(), i, j) * row[static_cast<std::size_t>(j)];
  }
  return static_cast<double>(sum);
}

// Adapts the criterion to the optimiser's callback form; data must be the NlsystemContext passed
// to HillClimbStep.
double CriterionCall(const double* x, void* data) { return SigmaCriterion(*static_cast<NlsystemContext*>(data), x); }

// The derivative series of every equation for parameter l, by the optimiser's stencil.
void NlsystemDerivatives(NlsystemContext& c, const double* x, std::int64_t l) {
  const estimation::ESample& s = c.sample;
  const std::int32_t order = c.record.settings.derivative_order;
  const double step = estimation::DerivativeBaseStep(order);
  struct Point { double at, weight; };
  std::vector<Point> points;
  // Each point holds an offset in steps and its weight. For x squared at 3 with step 0.1, order 2
  // gives (0.5 * 9.61 - 0.5 * 8.41) / 0.1 = 6, while the forward difference in the last branch
  // gives (9.61 - 9) / 0.1 = 6.1.
  if (order == 2) points = {{1, 0.5}, {-1, -0.5}};
  else if (order == 3) points = {{2, -1.0 / 12}, {1, 2.0 / 3}, {-1, -2.0 / 3}, {-2, 1.0 / 12}};
  else points = {{1, 1}, {0, -1}};
  // Included entries start at zero because the stencil points are added up below.
  for (Equation& e : c.equations)
    for (std::int64_t t = s.start; t <= s.end; ++t)
      e.d[static_cast<std::size_t>(l * c.Span() + t)] = s.Included(t) ? 0.0 : runtime::MissingValue();
  std::vector<double> trial(x, x + c.n);
  std::vector<std::vector<double>> work(c.equations.size(), std::vector<double>(static_cast<std::size_t>(c.Span())));
  std::vector<std::vector<double>*> out;
  for (auto& v : work) out.push_back(&v);
  for (const Point& p : points) {
    const std::vector<double>* base = nullptr;
    if (p.at == 0) {
      // The zero offset reuses the residuals already held in u instead of evaluating again, so
      // OwnResiduals must have run at this same x.
      for (std::size_t j = 0; j < work.size(); ++j) work[j] = c.equations[j].u;
    } else {
      trial[static_cast<std::size_t>(l)] = x[l] + p.at * step;
      NlsystemResiduals(c, trial.data(), out);
    }
    (void)base;
    // This differentiates the residual, not the formula: where u = y - f, the result is minus the
    // derivative of f, which is the sign the gradient needs.
    for (std::size_t j = 0; j < work.size(); ++j)
      for (std::int64_t t = s.start; t <= s.end; ++t)
        if (s.Included(t)) c.equations[j].d[static_cast<std::size_t>(l * c.Span() + t)] += p.weight * work[j][static_cast<std::size_t>(t)] / step;
  }
  trial[static_cast<std::size_t>(l)] = x[l];
  // Each trial left a displaced point in the parameter set, so x is put back before anything else
  // reads it.
  estimation::ParmsetStore(c.binding, x);
}

// Residuals and derivatives at x; g = sum D' S^-1 u, H = sum D' S^-1 D (packed).
void SigmaProducts(NlsystemContext& c, const double* x) {
  Optimizer& o = c.record;
  // The residuals come first: the forward difference takes them as its base, and the products
  // below need u at x.
  OwnResiduals(c, x);
  for (std::int64_t l = 0; l < c.n; ++l) NlsystemDerivatives(c, x, l);
  const std::int64_t n = c.n, w = c.w;
  std::vector<long double> g(static_cast<std::size_t>(n), 0.0L), h(static_cast<std::size_t>(n * (n + 1) / 2), 0.0L);
  std::vector<double> su(static_cast<std::size_t>(w)), sd(static_cast<std::size_t>(w * n));
  for (std::int64_t t = c.sample.start; t <= c.sample.end; ++t) {
    if (!Usable(c, t, true)) continue;
    // S^-1 u and S^-1 D at t.
    for (std::int64_t i = 0; i < w; ++i) {
      long double a = 0;
      for (std::int64_t j = 0; j < w; ++j) a += numerics::SymmetricAt(c.inverse.data(), i, j) * c.equations[static_cast<std::size_t>(j)].u[static_cast<std::size_t>(t)];
      su[static_cast<std::size_t>(i)] = static_cast<double>(a);
      // S^-1 D is formed once per entry, so the Hessian loop below needs one sum over equations
      // for each parameter pair instead of a double one.
      for (std::int64_t l = 0; l < n; ++l) {
        long double b = 0;
        for (std::int64_t j = 0; j < w; ++j)
          b += numerics::SymmetricAt(c.inverse.data(), i, j) * c.equations[static_cast<std::size_t>(j)].d[static_cast<std::size_t>(l * c.Span() + t)];
        sd[static_cast<std::size_t>(i * n + l)] = static_cast<double>(b);
      }
    }
    for (std::int64_t l = 0; l < n; ++l) {
      for (std::int64_t i = 0; i < w; ++i)
        g[static_cast<std::size_t>(l)] += static_cast<long double>(c.equations[static_cast<std::size_t>(i)].d[static_cast<std::size_t>(l * c.Span() + t)]) * su[static_cast<std::size_t>(i)];
      // The matrix is symmetric, so only m <= l is accumulated, in packed order.
      for (std::int64_t m = 0; m <= l; ++m)
        for (std::int64_t i = 0; i < w; ++i)
          h[static_cast<std::size_t>(numerics::PackedIndex(l, m))] +=
              static_cast<long double>(c.equations[static_cast<std::size_t>(i)].d[static_cast<std::size_t>(l * c.Span() + t)]) * sd[static_cast<std::size_t>(i * n + m)];
    }
  }
  std::copy(g.begin(), g.end(), o.g());
  // Despite the name, this array holds H itself at this point; InstrNLS inverts it in place right
  // afterwards.
  std::copy(h.begin(), h.end(), o.inverse_hessian());
}

// S = (1/N) sum of u(t) u(t)' over the usable rows.
std::int64_t ResidualCovariance(const NlsystemContext& c, std::vector<double>& s) {
  // Returns the number of usable rows, which is also the divisor; no degrees of freedom are taken
  // off. Residuals (1, 2) and (3, 4) at two entries give the packed S 5, 7, 10.
  const std::int64_t w = c.w;
  std::vector<long double> sum(static_cast<std::size_t>(w * (w + 1) / 2), 0.0L);
  std::int64_t rows = 0;
  for (std::int64_t t = c.sample.start; t <= c.sample.end; ++t) {
    if (!Usable(c, t, false)) continue;
    ++rows;
    for (std::int64_t i = 0; i < w; ++i)
      for (std::int64_t j = 0; j <= i; ++j)
        sum[static_cast<std::size_t>(numerics::PackedIndex(i, j))] +=
            static_cast<long double>(c.equations[static_cast<std::size_t>(i)].u[static_cast<std::size_t>(t)]) *
            c.equations[static_cast<std::size_t>(j)].u[static_cast<std::size_t>(t)];
  }
  s.assign(sum.size(), 0.0);
  // With no usable row the result is a zero matrix instead of a division by zero.
  for (std::size_t k = 0; k < sum.size(); ++k) s[k] = rows > 0 ? static_cast<double>(sum[k] / rows) : 0.0;
  return rows;
}

void CheckSquare(const language::MATRIX* m, std::int64_t w) {
  if (m->RawData() == nullptr) runtime::ReportError(kErrNoData, m->Name());
  if (m->Rows() != w || m->Cols() != w)
    runtime::ReportError(kErrDimensions, static_cast<long>(w), static_cast<long>(w), static_cast<long>(m->Rows()),
                         static_cast<long>(m->Cols()));
}

}  // namespace

// Builds the equations, settles the sample, then alternates a Gauss-Newton step with a new S until
// the optimiser stops, and finally reports and publishes. The sample must be final before the
// arrays are sized, and the residuals are evaluated once more after the loop because the trial
// points leave their own values behind.
void InstrNLS() {
  if (estimation::OptionSwitch(kIns)) runtime::ReportError(kErrNotAvailable, "INSTRUMENTS");
  if (estimation::OptionGiven(kMod)) runtime::ReportError(kErrNotAvailable, "MODEL");
  auto context = std::make_unique<NlsystemContext>();
  NlsystemContext& c = *context;
  const interp::ParameterBlock& parameters = interp::CurrentParameters();
  estimation::ESample& s = c.sample;
  s.start = EntryParameter(1);
  s.end = EntryParameter(2);
  if (auto* vector_frml = estimation::OptionObject<language::FRML>(kFrm))
    c.vector_code = language::FRML::Code(vector_frml, "NLSYSTEM");
  if (c.vector_code != nullptr) {
    // Under FRML= the number of equations is known only from a value of the expression, so it is
    // evaluated once at the first entry. The range is normalised first so that start is usable,
    // and the expression sees the parameters as they stand, since they are bound later.
    language::ESample::Normalize(s);
    const std::int64_t first = s.start;
    interp::CurrentEntry() = language::GetInterpreterCells().current_entry = first;
    std::int64_t type = 0;
    interp::EvalExpr(&type, c.vector_code);
    const bool array = type != 0 && language::GetTypeTable().IsValid(type) &&
                       language::GetTypeTable().Category(type) == language::kCatVector;
    const auto* m = array ? static_cast<const language::MATRIX*>(interp::ResultSlot()->address) : nullptr;
    if (m == nullptr) runtime::ReportError(kErrNoArray, static_cast<long>(first), 0L);
    if (m->RawData() == nullptr) runtime::ReportError(kErrNoData, m->Name());
    c.equations.resize(static_cast<std::size_t>(m->Rows()));
  }
  // Parameters 1 and 2 are the range, so the formulas begin at 3. Omitted ones are skipped and
  // make no equation.
  for (std::int64_t k = 3; k <= parameters.Count() && c.vector_code == nullptr; ++k) {
    const interp::ParameterRecord& record = parameters.Record(k);
    if (record.Object() == nullptr) continue;
    Equation e;
    e.frml = static_cast<language::FRML*>(record.Object());
    c.equations.push_back(std::move(e));
  }
  c.w = static_cast<std::int64_t>(c.equations.size());
  if (c.w <= 0) runtime::ReportError(kErrMissingParameter, "NLSYSTEM", "formula list or MODEL option");
  for (Equation& e : c.equations) {
    if (e.frml == nullptr) continue;
    if (!e.frml->HasCode()) runtime::ReportError(kErrNoCode, e.frml->Name(), "");
    e.code = language::FRML::Code(e.frml, "NLSYSTEM");
    e.block = std::make_shared<interp::BlockFormula>(e.code, nullptr);
    // Without a block the residuals fall back to EvaluateAt, one entry at a time and in entry
    // order.
    if (!e.block->Ready() || e.block->Draws()) e.block.reset();
    if (e.frml->dependent != nullptr) language::ESample::FitToSeries(s, e.frml->dependent, 0);
  }
  language::ESample::Normalize(s);
  estimation::ParmsetBind(estimation::OptionObject<language::PARMSET>(kPar), c.binding);
  c.n = c.binding.n;
  // The optimiser is set up without constraints, so a parameter set that carries some is refused.
  if (c.binding.m > 0) runtime::ReportError(kErrNotAvailable, "constraints of the parameter set");
  const OptionFormula smpl(kSmp);
  language::ESample::ApplySmpl(s, smpl.OrNull());
  language::ESample::Check(s);
  const std::int64_t n = c.n, w = c.w;
  // Span depends on the sample end, so these arrays are made after the last step that can move the
  // range.
  for (Equation& e : c.equations) {
    if (e.frml != nullptr && e.frml->dependent != nullptr) {
      e.y.assign(static_cast<std::size_t>(c.Span()), runtime::MissingValue());
      for (std::int64_t t = s.start; t <= s.end; ++t) e.y[static_cast<std::size_t>(t)] = e.frml->dependent->Value(t);
    }
    e.u.assign(static_cast<std::size_t>(c.Span()), runtime::MissingValue());
    // At least one series is allocated per equation, even with no free parameters.
    e.d.assign(static_cast<std::size_t>(std::max<std::int64_t>(n, 1) * c.Span()), runtime::MissingValue());
  }
  c.start_code = estimation::OptionCode(kSta);
  c.only = estimation::OptionCode(kOnl);
  c.reject = estimation::OptionCode(kRej);
  c.estimate = estimation::OptionCode(kEst);
  c.jacobian = estimation::OptionCode(kJac);
  bool ok = true;
  // Runs once before the first residuals, and again at the start of every iteration, so what it
  // computes follows the current parameters.
  if (!c.estimate.empty()) EvaluateAt(c.estimate.data(), s.start, &ok);
  std::vector<double> x(c.binding.start);
  // A rejection at the starting values leaves no point to iterate from and ends the instruction.
  if (!OwnResiduals(c, x.data())) runtime::ReportError(kErrNoEntries);
  // An entry stays only where every equation has a residual; the ends stay as they are.
  if (s.mask == nullptr) language::ESample::AllocateMask(s);
  for (std::int64_t t = s.start; t <= s.end; ++t)
    if (s.Included(t) && !Usable(c, t, false)) s.Exclude(t);
  if (language::ESample::Count(s) == 0) runtime::ReportError(kErrNoEntries);
  // A mask that excludes nothing is dropped, so the sample counts as a plain range again.
  if (!language::ESample::IsMasked(s)) s.mask = nullptr;

  Optimizer& o = c.record;
  Optimizer::Init(o, n, false);
  Optimizer::AllocateHillClimbing(o, n, false);
  // The derivative of u'S^-1 u is 2 D'S^-1 u, but SigmaProducts stores it without the 2: with u =
  // 2, D = 3 and S = 1 the slope is 12 and g is 6. This flag tells the optimiser so.
  o.half_gradient = 1;
  o.trace = estimation::OptionSwitch(kTra) ? 1 : 0;
  o.settings.iterations = estimation::OptionInteger(kIte);
  o.settings.subiterations = static_cast<std::int32_t>(estimation::OptionInteger(kSub));
  // A missing value given for the option leaves the optimiser's default in place.
  if (estimation::OptionGiven(kCvc) && Valid(estimation::OptionReal(kCvc)))
    o.settings.criterion = estimation::OptionReal(kCvc);
  o.method = static_cast<std::int32_t>(estimation::OptimizerMethod::kGaussNewton);
  std::copy(x.begin(), x.end(), o.x());
  const auto* fixed = estimation::OptionObject<language::MATRIX>(kCv);
  c.sigma.assign(static_cast<std::size_t>(w * (w + 1) / 2), 0.0);
  if (fixed != nullptr) {
    CheckSquare(fixed, w);
    const auto* data = static_cast<const double*>(fixed->RawData());
    std::copy(data, data + w * (w + 1) / 2, c.sigma.begin());
  } else {
    // Without a CV matrix the first S is the identity, so the first pass is plain least squares
    // over all equations.
    for (std::int64_t i = 0; i < w; ++i) c.sigma[static_cast<std::size_t>(numerics::PackedIndex(i, i))] = 1.0;
  }
  std::int64_t rank = n;
  // The bound is inclusive: an iteration limit of 0 still makes one pass.
  for (std::int64_t k = 0; k <= o.settings.iterations; ++k) {
    // The factoring works in place, so a copy is inverted. The error reports the rank plus one:
    // rank 2 out of 3 gives 3.
    c.inverse = c.sigma;
    const std::int64_t srank = numerics::CholeskyFactor(c.inverse.data(), w, numerics::kCholeskyInverse);
    if (srank < w) runtime::ReportError(kErrSingular, static_cast<long>(srank + 1));
    if (!c.estimate.empty()) EvaluateAt(c.estimate.data(), s.start, &ok);
    SigmaProducts(c, o.x());
    // Turns H into its inverse, which serves both the step and, after the last pass, the
    // coefficient covariance. The rank is kept for the results.
    rank = numerics::CholeskyFactor(o.inverse_hessian(), n, numerics::kCholeskyInverse);
    // The criterion is computed again because S may have changed since the last step; values from
    // passes with different S are not comparable.
    double value = SigmaCriterion(c, o.x());
    const double old_value = value;
    o.iteration = k;
    Optimizer::HillClimbStep(value, &CriterionCall, o, &c);
    // The step may have ended on a trial point, so the accepted parameters are stored again.
    estimation::ParmsetStore(c.binding, o.x());
    if (o.trace) Optimizer::PrintIteration(o, old_value, value);
    // Convergence at k = 0 is not accepted, because without CV that pass used the identity and no
    // estimated S has entered yet. Status 2 stops at any pass.
    if ((o.status == 1 && k >= 1) || o.status == 2) break;
    // A fixed CV matrix is never replaced. Otherwise S comes from the residuals at the new point,
    // still scaled by the Jacobian, and is used in the next pass.
    if (fixed == nullptr) {
      OwnResiduals(c, o.x());
      ResidualCovariance(c, c.sigma);
    }
  }

  // The final residuals, without the Jacobian scaling, and the system's covariance.
  c.raw = true;
  OwnResiduals(c, o.x());
  estimation::ParmsetStore(c.binding, o.x());
  std::vector<double> sigma;
  const std::int64_t rows = ResidualCovariance(c, sigma);
  estimation::RegressionResults r;
  estimation::RegressionResults::Init(r);
  r.regressor_count = n;
  estimation::RegressionResults::Allocate(r, 0);
  std::copy_n(o.x(), n, r.coefficients);
  // H^-1 is taken as it stands, with no residual variance multiplied in, because the weighting by
  // S^-1 already carries the scale.
  std::copy_n(o.inverse_hessian(), o.PackedSize(), r.covariance);
  for (std::int64_t i = 0; i < n; ++i)
    std::snprintf(r.labels + i * static_cast<std::int64_t>(estimation::kLabelSize), estimation::kLabelSize, "%s",
                  c.binding.parameters[static_cast<std::size_t>(i)].label);
  r.sample = s;
  r.state = 67;
  r.covariance_mode = 2;
  r.least_squares = false;
  r.covariance_switch = 1;
  // c.inverse is still that of the last pass, so this weights the final residuals by the S used in
  // that step and not by the sigma just computed.
  const double criterion = SigmaCriterion(c, o.x());
  r.function_value = criterion;
  // An estimated S adds its distinct elements: 5 coefficients and 2 equations count as 5 + 3 = 8.
  // Under CV only the coefficients count.
  r.FreeParameters() = n + (fixed == nullptr ? w * (w + 1) / 2 : 0);
  r.Observations() = rows;
  r.Rank() = rank;
  r.AdjustmentA() = 0;
  // Factored in a copy, since sigma is still needed for the outputs below.
  std::vector<double> factor = sigma;
  double log_det = 0;
  const std::int64_t srank = numerics::CholeskyFactor(factor.data(), w, numerics::kCholeskyFactorOnly, &log_det);
  const double t_count = static_cast<double>(rows);
  // The w in the bracket is the trace of S^-1 S, which replaces the weighted sum of squares at the
  // estimated S. One equation, 100 entries, S = 1 and no JAC give -91.894 - 50 = -141.894. A
  // singular S has no log determinant, so the value is missing.
  r.log_likelihood = srank == w ? -kHalfLogTwoPi * static_cast<double>(w) * t_count -
                                      0.5 * t_count * (static_cast<double>(w) + log_det) + c.log_jacobian
                                : runtime::MissingValue();
  estimation::RegressionResults::TakeSampleArrays(r, s.end);
  estimation::REGOUT report(estimation::OptionSwitch(kPri));
  report.Header(r, estimation::OptionText(kTit), "Non-Linear System Estimation", nullptr);
  report.Convergence(o);
  report.StdErrorNote(r);
  report.Statistics(r, nullptr, nullptr, estimation::kStatObservations | estimation::kStatLogLikelihood);
  // A block per equation with a dependent variable: its fit over the same entries, with
  // the sums divided by the number of entries.
  const std::int64_t adjustment = r.AdjustmentB();
  // The adjustment and the dependent variable are changed just for these blocks and put back after
  // the loop, before the record is published.
  r.AdjustmentB() = -n;
  for (Equation& e : c.equations) {
    if (e.y.empty()) continue;
    r.dependent = e.frml->dependent;
    report.Statistics(r, e.u.data(), e.y.data(), kEquationStatistics);
  }
  r.dependent = nullptr;
  r.AdjustmentB() = adjustment;
  r.Observations() = rows;
  estimation::REGTABLEOUTPUT table;
  table.coefficients = r.coefficients;
  table.covariance = r.covariance;
  table.standard_errors = r.standard_errors;
  table.labels = r.labels;
  table.count = n;
  table.mode = 2;
  table.observations_suppressed = r.observations_suppressed;
  report.CoefficientTable(table);
  report.Output();
  const bool vcv = estimation::OptionSwitch(kVcv);
  if (vcv) estimation::ShowRegressionCovariance(r);
  estimation::PublishRegression(r, vcv, kPublishNlsystem);
  // The residuals stored are the raw ones from the final evaluation. Entries dropped from the
  // sample are written as missing, so old values in the range do not survive.
  if (auto* res = estimation::OptionObject<language::MATRIX>(kRes)) {
    const std::vector<void*> elements = language::DimensionForOutput(res, w, 1);
    for (std::int64_t j = 0; j < w && j < static_cast<std::int64_t>(elements.size()); ++j) {
      auto* series = static_cast<language::SERIES*>(elements[static_cast<std::size_t>(j)]);
      language::SERIES::BeginWrite(series, {s.start, s.end});
      for (std::int64_t t = s.start; t <= s.end; ++t)
        *static_cast<double*>(language::SERIES::EntryAddress(series, t)) =
            s.Included(t) ? c.equations[static_cast<std::size_t>(j)].u[static_cast<std::size_t>(t)] : runtime::MissingValue();
    }
  }
  if (auto* cvo = estimation::OptionObject<language::MATRIX>(kCvo)) {
    // A SYMMETRIC target stores the packed lower triangle; any other the full matrix.
    const std::vector<void*> elements = language::DimensionForOutput(cvo, w, w);
    // The element count tells the two layouts apart: for w = 2 the packed form has 3 elements and
    // the full one 4. For w = 1 both have one, and either path stores the same value.
    if (elements.size() == sigma.size()) {
      for (std::size_t k = 0; k < sigma.size(); ++k) *static_cast<double*>(elements[k]) = sigma[k];
    } else {
      // The full matrix is filled by columns, so element (i, j) is at i + j * w.
      for (std::int64_t i = 0; i < w; ++i)
        for (std::int64_t j = 0; j < w; ++j)
          if (static_cast<std::size_t>(i + j * w) < elements.size())
            *static_cast<double*>(elements[static_cast<std::size_t>(i + j * w)]) = numerics::SymmetricAt(sigma.data(), i, j);
    }
  }
  // SetSigmaLogdet takes a pointer it could write through, and sigma is shown again below, so it
  // gets a copy.
  std::vector<double> published = sigma;
  estimation::SetSigmaLogdet(published.data(), w);
  // Set after PublishRegression, so the system's values stand over any it stored under the same
  // names.
  language::SetReservedScalar("%LOGL", r.log_likelihood);
  language::SetReservedScalar("%NVAR", w);
  language::SetReservedScalar("%CONVCRIT", o.final_criterion);
  language::SetReservedScalar("%CVCRIT", o.final_criterion);
  language::SetReservedScalar("%ITERS", static_cast<std::int64_t>(o.iteration));
  // Reaching the iteration limit or stopping with status 2 both give 0.
  language::SetReservedScalar("%CONVERGED", static_cast<std::int64_t>(o.status == 1 ? 1 : 0));
  language::SetReservedScalar("%UZWZU", criterion);
  language::SetReservedScalar("%FUNCVAL", criterion);
  if (estimation::OptionSwitch(kSig)) {
    // One flat buffer with a slot of kLabelSize for each equation, the layout the covariance
    // report is given.
    std::vector<char> labels(static_cast<std::size_t>(w) * estimation::kLabelSize + 1, 0);
    for (std::int64_t j = 0; j < w; ++j) {
      const Equation& e = c.equations[static_cast<std::size_t>(j)];
      char* slot = labels.data() + j * static_cast<std::int64_t>(estimation::kLabelSize);
      // The label is the dependent variable's name, then the formula's own name, then a number
      // counted from 1, so an unnamed first equation shows Residual(1).
      if (e.frml != nullptr && e.frml->dependent != nullptr)
        std::snprintf(slot, estimation::kLabelSize, "%.16s", e.frml->dependent->Name());
      else if (e.frml != nullptr && e.frml->Name() != nullptr && e.frml->Name()[0] != 0) std::snprintf(slot, estimation::kLabelSize, "%.16s", e.frml->Name());
      else std::snprintf(slot, estimation::kLabelSize, "Residual(%ld)", static_cast<long>(j + 1));
    }
    std::vector<double> shown = sigma;
    estimation::ShowCovarianceReport("Covariance\\Correlation Matrix of Residuals", labels.data(), shown.data(), w, true);
  }
}

void InstallNlsystemHandler() {
  const auto table = interp::InstructionTable();
  // Rows are numbered from 1 while the table is indexed from 0, hence k - 1. The search does not
  // stop at a match, so each row with this key gets the handler.
  for (int k = interp::kFirstDispatchedRow; k <= interp::kInstructionCount; ++k)
    if (std::string_view(table[static_cast<std::size_t>(k - 1)].key) == "NLS") interp::RegisterInstructionHandler(k, &InstrNLS);
}

}  // namespace quob::regression
