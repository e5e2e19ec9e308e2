// FIND: general optimisation of an expression. While a block is compiled the statement is
// kept in a record, followed by the end of one evaluation, the exit jump and the body;
// when the record runs, each evaluation stores the trial parameters, runs the body and
// evaluates the expression.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "estimation/optimise/constrained_step.h"
#include "estimation/optimise/derivative_free.h"
#include "estimation/least_squares/estimation_report.h"
#include "estimation/formula_value.h"
#include "estimation/instruction_options.h"
#include "instructions/regression/nonlinear/nonlin_instruction.h"
#include "estimation/optimise/optimization_report.h"
#include "estimation/optimise/parmset_binding.h"
#include "estimation/statement_record.h"
#include "interpreter/blocks/block_compiler.h"
#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/blocks/compiled_code.h"
#include "interpreter/blocks/compiled_runner.h"
#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/expression_compiler.h"
#include "language/matrix.h"
#include "language/frml_parmset.h"
#include "language/parmset.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"
#include "runtime/text/text_source.h"

namespace quob::estimation {
namespace {

// Searches for the parameter values that minimise, maximise or bring to zero an expression,
// running a block of compiled statements before each evaluation. While a block is compiled,
// InstrFIN only checks the statement and lays down records. When the record runs, RunFind copies
// the options, binds the parameters and makes an optional preliminary pass and a main pass through
// RunPass. Every method gets its values from FindObjective, and all state of the run travels in
// one FindRun passed as the context pointer. Evaluations move both the stored parameters and the
// position in the compiled code, so both must be put back before control leaves.
enum Option : int { kPri, kVcv, kTra, kIte, kMet, kPme, kPit, kCvc, kPar, kSub, kStd, kHes, kTit, kRej, kOnl, kEst, kGri, kT0 };

// The only result of running the body that FindObjective accepts; any other means control left the
// block, which is an error.
constexpr int kEvaluationEnded = 27;
constexpr const char* kUsage = "FIND MIN/MAX/ROOT expression";
constexpr int kErrUsage = 303;
constexpr int kErrOptionRange = 1505;
// Bound on the absolute value of the expression at the final point of a ROOT search; above it the
// summary says that no root was found.
constexpr double kRootTolerance = 0.001;

// Method codes of the METHOD choices (SIM GEN BFG ANN GA CG EVA GRI) and of PMETHOD's
// (SIM GEN BFG ANN GA CG GRI).
constexpr std::int32_t kMethodCodes[] = {4, 5, 1, 9, 10, 8, 11, 12};
// Entry order must match the word tables below, since one choice number indexes both. PMETHOD has
// no EVA, so choice 7 means code 12 here but code 11 for METHOD.
constexpr std::int32_t kPreliminaryCodes[] = {4, 5, 1, 9, 10, 8, 12};
constexpr const char* kMethodWords[] = {"SIM", "GEN", "BFG", "ANN", "GA", "CG", "EVA", "GRI"};
constexpr const char* kPreliminaryWords[] = {"SIM", "GEN", "BFG", "ANN", "GA", "CG", "GRI"};

// Reads letters up to the first other character and compares only the first three, so "maximize"
// and "MAX" both give 1. The source is left just after the word, where the expression starts. The
// result later decides the sign that FindObjective applies.
int Direction(runtime::TextSource& source) {
  source.PeekNonBlank();
  std::string word;
  for (int ch = source.PeekChar(); std::isalpha(ch); ch = source.PeekChar()) {
    source.GetChar();
    word.push_back(static_cast<char>(std::toupper(ch)));
  }
  const std::string key = word.substr(0, 3);
  if (key == "MAX") return 1;
  if (key == "MIN") return 0;
  if (key == "ROO") return -1;
  runtime::ReportParseError(kErrUsage, kUsage);
  return 0;
}

// The text after the options: skips a leading "(...)".
std::string AfterOptions(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  if (at < text.size() && text[at] == '(') {
    // Counting depth keeps nested parentheses inside the list: "(A=(1,2)) MAX X" yields " MAX X".
    int depth = 0;
    for (; at < text.size(); ++at) {
      if (text[at] == '(') ++depth;
      if (text[at] == ')' && --depth == 0) {
        ++at;
        break;
      }
    }
  }
  // An unclosed list leaves the position at the end of the text, which gives an empty string, and
  // Direction then reports the usage error.
  return text.substr(at);
}

// Compile time: the statement becomes a record, then {13} {14, exit} and the block.
void CompileFind(runtime::TextSource& source) {
  // The start of a top-level block puts a blank after the keyword; before the option
  // list it would read as "no options" when the record runs.
  std::string text = ReadRestOfStatement(source);
  const std::size_t first = text.find_first_not_of(' ');
  if (first != std::string::npos && text[first] == '(') text.erase(0, first);
  runtime::StringSource check(AfterOptions(text).c_str());
  // Called for its error report and to move past the keyword, so that the next test can see
  // whether an expression follows. The expression itself is compiled only when the record runs.
  Direction(check);
  if (check.PeekNonBlank() == '\n' || check.PeekNonBlank() == runtime::kEndOfInput)
    runtime::ReportParseError(kErrUsage, kUsage);
  interp::CompilerStatus& c = *interp::CurrentCompiler();
  EmitStatementRecord(c, interp::CurrentInstruction().number, text);
  // These three words must directly follow the statement record, in this order, because RunFind
  // finds the exit and the body by fixed offsets from here.
  c.Emit(interp::kRecEvaluationEnd);
  c.Emit(interp::kRecHandlerJump);
  // Placeholder for the exit position, which is not known until the block is closed.
  c.Emit(0);
  // The two positions are the evaluation-end word, where a pass through the body finishes, and the
  // exit word just emitted. If the size is now 103, they are 100 and 102.
  c.PushBlock(interp::kBlockHandler, interp::kBlockIsLoop | interp::kBlockIsExplicit, c.Size() - 3, c.Size() - 1);
}

// A permanent copy of the named (or default) parameter set, deleted with the run.
struct SetCopy {
  language::PARMSET* set = nullptr;
  explicit SetCopy(language::PARMSET* source) {
    set = language::PARMSET::Create(-1);
    set->EnsureLists();
    language::PARMSET* from = source != nullptr ? source : language::DefaultParmset();
    // A source without lists leaves the copy with empty lists.
    if (from->HasLists()) set->Append(from);
  }
  ~SetCopy() { language::DeleteObject(set); }
  // The destructor deletes the set, so a second holder of the same pointer would delete it twice.
  SetCopy(const SetCopy&) = delete;
  SetCopy& operator=(const SetCopy&) = delete;
};

// State of one FIND run. The optimisers carry it as an untyped context pointer that FindObjective
// casts back, so it must stay at one address until the last evaluation.
struct FindRun {
  ParmsetBinding binding;
  Optimizer record;
  // Compiled expressions; an empty reject, only or estimate means that the option adds no step.
  std::vector<std::int64_t> objective, reject, only, estimate;
  int direction = 0;
  // Set by RunPass for methods that treat a point with an active constraint as having no value;
  // off for the final evaluation.
  bool reject_constraints = false;
  std::int64_t body = 0;  // first record of the block's statements
  std::vector<double> hessian;  // HES, n x n
  // One list of trial values per free parameter, in the order of the binding.
  std::vector<std::vector<double>> grid;
  bool gradient_incomplete = false;  // the last gradient met a point without a value
};

bool EvaluateCode(std::vector<std::int64_t>& code, double* value) { return EvaluateReal(code, value); }

double FindObjective(const double* x, void* context) {
  FindRun& run = *static_cast<FindRun*>(context);
  // Must come first: the conditions, the body and the expression below all read the stored
  // parameters, not x.
  ParmsetStore(run.binding, x);
  double v = 0;
  // The two conditions treat failure differently. ONLY discards the point when its evaluation
  // returns false, is missing or is zero; a REJECT evaluation that returns false discards nothing.
  // Both are tested before the body, so a discarded point does not run it.
  if (!run.only.empty() && (!EvaluateCode(run.only, &v) || !runtime::IsValidValue(v) || v == 0))
    return runtime::MissingValue();
  if (!run.reject.empty() && EvaluateCode(run.reject, &v) && v != 0) return runtime::MissingValue();
  if (run.reject_constraints && ParmsetAnyActive(run.binding)) return runtime::MissingValue();
  interp::CompiledSource* source = interp::TopCompiled();
  // The previous pass left the position at the end of the body, so each evaluation has to rewind
  // it.
  source->pc = run.body;
  if (interp::RunCompiledCode(false) != kEvaluationEnded) runtime::ReportError(kErrBlockLeft);
  if (!EvaluateCode(run.objective, &v) || !runtime::IsValidValue(v)) return runtime::MissingValue();
  // The optimisers only minimise: for MAX a value of 5 is returned as -5, and for ROOT a value of
  // -3 becomes 3.
  if (run.direction == 1) return -v;
  if (run.direction == -1) return std::fabs(v);
  return v;
}

// Forward differences of step 1e-6; on the first iteration the inverse Hessian is HES or
// the diagonal of inverse second differences.
void FindGradient(FindRun& run, bool first, bool with_hessian) {
  Optimizer& o = run.record;
  const std::int64_t n = o.n;
  std::vector<double> x(o.x(), o.x() + n);
  const double f0 = FindObjective(x.data(), &run);
  double* H = o.inverse_hessian();
  // The extra backward evaluations are made only on the first iteration and only when no HES
  // matrix was read.
  const bool diagonal = first && with_hessian && run.hessian.empty();
  run.gradient_incomplete = !runtime::IsValidValue(f0);
  if (first && with_hessian) {
    std::fill_n(H, o.PackedSize(), 0.0);
    // H holds the lower triangle row by row, while the supplied matrix is indexed by column. With
    // n = 3, element (2,1) goes from position 5 of the full matrix to position 4 of H.
    for (std::int64_t i = 0; i < n && !run.hessian.empty(); ++i)
      for (std::int64_t j = 0; j <= i; ++j) H[i * (i + 1) / 2 + j] = run.hessian[static_cast<std::size_t>(i + j * n)];
  }
  for (std::int64_t i = 0; i < n; ++i) {
    const double xi = x[static_cast<std::size_t>(i)];
    x[static_cast<std::size_t>(i)] = xi + 1e-6;
    const double f1 = FindObjective(x.data(), &run);
    // Multiplying by 1e6 divides by the step. A neighbour without a value gives a zero slope,
    // which looks flat, so the flag below records that this zero is not evidence of an optimum.
    o.g()[i] = runtime::IsValidValue(f1) ? (f1 - f0) * 1e6 : 0.0;
    if (!runtime::IsValidValue(f1)) run.gradient_incomplete = true;
    if (diagonal) {
      x[static_cast<std::size_t>(i)] = xi - 1e-6;
      const double f2 = FindObjective(x.data(), &run);
      const double h = f1 - 2 * f0 + f2;
      // The second derivative is h / 1e-12, so its inverse is 1e-12 / h: h = 4e-12 gives 0.25. The
      // absolute value keeps the diagonal from turning negative where the curvature has the wrong
      // sign, and a flat or missing difference gives 0.
      H[i * (i + 1) / 2 + i] = (!runtime::IsValidValue(h) || h == 0 || !runtime::IsValidValue(f1)) ? 0.0 : 1e-12 / std::fabs(h);
      o.function_calls += 1;
    }
    // Puts back the saved value rather than undoing the step by arithmetic, which could leave a
    // rounding error.
    x[static_cast<std::size_t>(i)] = xi;
    o.function_calls += 1;
  }
  // The differences leave a shifted point in the stored parameters, so the current point is stored
  // again.
  ParmsetStore(run.binding, o.x());
}

// The search never left its start although the gradient there is not negligible (its
// adjusted squared norm above the criterion) or could not be had: no convergence.
bool StuckAtStart(const FindRun& run, const std::vector<double>& start) {
  const Optimizer& o = run.record;
  // The comparison is exact, so even a tiny accepted move means the search has left its start.
  return std::equal(start.begin(), start.end(), o.x()) &&
         (o.gradient_norm > o.settings.criterion || run.gradient_incomplete);
}

// Gradient only: both flags are false, so the inverse Hessian is left alone.
void FindGradientCallback(Optimizer&, void* context) { FindGradient(*static_cast<FindRun*>(context), false, false); }

void RunBfgs(FindRun& run, std::int64_t limit) {
  Optimizer& o = run.record;
  const std::int64_t n = o.n;
  const bool constrained = run.binding.m > 0;
  // RunFind later tests for either of these two codes to decide whether a covariance matrix can be
  // had.
  o.method = static_cast<std::int32_t>(constrained ? OptimizerMethod::kBfgsInequalities : OptimizerMethod::kBfgs);
  Optimizer::AllocateHillClimbing(o, n, true);
  o.status = 0;
  o.subiteration_count = 0;
  double scratch = 0;
  // ESTIMATE is evaluated for its effects and its value is dropped. It runs before the first
  // function value and again at the start of each later iteration.
  if (!run.estimate.empty()) EvaluateCode(run.estimate, &scratch);
  double value = FindObjective(o.x(), &run);
  const std::vector<double> start(o.x(), o.x() + n);
  for (std::int64_t k = 1; k <= limit; ++k) {
    std::copy_n(o.x(), n, o.x0());
    std::copy_n(o.x(), n, o.new_coefficients());
    if (k > 1 && !run.estimate.empty()) {
      EvaluateCode(run.estimate, &scratch);
      // ESTIMATE may have changed what the function depends on, so the value from the last step
      // can no longer be compared with new ones.
      value = FindObjective(o.x(), &run);
    }
    // The first iteration also fills the inverse Hessian; later ones only refresh the gradient and
    // let the update below revise the matrix.
    FindGradient(run, k == 1, true);
    if (k > 1) {
      if (constrained) ConstrainedBFGSUpdate(o, run.binding);
      else Optimizer::BFGSUpdate(o);
    }
    const double old_value = value;
    // The update above compares the new point and gradient with those of the previous iteration,
    // so the old ones may be overwritten only after it.
    std::copy_n(o.x(), n, o.old_coefficients());
    std::copy_n(o.g(), n, o.old_gradient());
    o.iteration = k;
    if (constrained) ConstrainedStep(value, &FindObjective, o, run.binding, &run);
    else Optimizer::HillClimbStep(value, &FindObjective, o, &run);
    std::copy_n(o.x(), n, o.new_coefficients());
    if (o.trace) {
      if (constrained) ConstrainedIterationReport(run.binding, o);
      else Optimizer::PrintIteration(o, old_value, value);
    }
    // Running out of iterations leaves the status at 0, which stands for no convergence; with a
    // limit of 0 the loop body never runs.
    if (o.status != 0) break;
  }
  if (o.status == 1 && StuckAtStart(run, start)) o.status = 0;
  ParmsetStore(run.binding, o.x());
}

// A parameter that changes the value neither up nor down from the estimates by a step of
// 1e-4 (relative above 1) does not move the function.
void MarkUnmovedParameters(FindRun& run, std::vector<double>& covariance, double value) {
  Optimizer& o = run.record;
  std::vector<double> x(o.x(), o.x() + o.n);
  const double f0 = value;
  for (std::int64_t i = 0; i < o.n; ++i) {
    // A parameter at 0.5 is moved by 0.0001 and one at 250 by 0.025, so the step does not become
    // negligible for large values.
    const double xi = x[static_cast<std::size_t>(i)], h = 1e-4 * std::max(1.0, std::fabs(xi));
    x[static_cast<std::size_t>(i)] = xi + h;
    const double up = FindObjective(x.data(), &run);
    x[static_cast<std::size_t>(i)] = xi - h;
    const double down = FindObjective(x.data(), &run);
    x[static_cast<std::size_t>(i)] = xi;
    // Both sides must equal the centre exactly. The value passed in must therefore carry the sign
    // FindObjective uses, not the reported one.
    if (runtime::IsValidValue(f0) && up == f0 && down == f0)
      MarkUnmovedParameter(covariance, o.n, i, "FIND", run.binding.parameters[static_cast<std::size_t>(i)].label);
  }
}

void RunGrid(FindRun& run) {
  Optimizer& o = run.record;
  o.method = static_cast<std::int32_t>(OptimizerMethod::kGridSearch);
  const std::int64_t n = o.n;
  std::vector<std::size_t> index(static_cast<std::size_t>(n), 0);
  std::vector<double> x(static_cast<std::size_t>(n)), best;
  double best_value = runtime::MissingValue();
  // No parameters or an empty list means there is no grid point to visit, which ends in the error
  // below.
  bool any = n > 0;
  for (const auto& g : run.grid) any = any && !g.empty();
  while (any) {
    for (std::int64_t i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = run.grid[static_cast<std::size_t>(i)][index[static_cast<std::size_t>(i)]];
    const double v = FindObjective(x.data(), &run);
    ++o.function_calls;
    // Points without a value are skipped, and the strict comparison keeps the earliest of equal
    // points.
    if (runtime::IsValidValue(v) && (best.empty() || v < best_value)) {
      best = x;
      best_value = v;
    }
    std::int64_t i = n - 1;
    // Counts like an odometer with the last parameter fastest: lists of 2 and 3 values give (0,0),
    // (0,1), (0,2), (1,0) and so on, 6 points in all. When every index has rolled over, i drops
    // below 0 and the search ends.
    for (; i >= 0; --i) {
      if (++index[static_cast<std::size_t>(i)] < run.grid[static_cast<std::size_t>(i)].size()) break;
      index[static_cast<std::size_t>(i)] = 0;
    }
    if (i < 0) break;
  }
  if (best.empty()) runtime::ReportError(kErrNoGridPoint);
  std::copy(best.begin(), best.end(), o.x());
}

// One pass of a method; a method that rejects active constraints cannot move with an
// equality constraint (an error for METHOD, a skipped pass for PMETHOD).
void RunPass(FindRun& run, std::int32_t method, const char* word, std::int64_t limit, bool preliminary, double t0) {
  Optimizer& o = run.record;
  run.reject_constraints = RejectsActiveConstraints(method) && run.binding.m > 0;
  if (run.reject_constraints && ParmsetHasEquality(run.binding)) {
    if (preliminary) {
      runtime::ReportWarning(kWarnPassSkipped, word);
      return;
    }
    runtime::ReportError(kErrMethodCannotMove, word);
  }
  // Such a method never leaves a start that breaks an inequality (every point around it is
  // rejected too): it would report the start as the minimum.
  if (run.reject_constraints && o.n > 0) {
    // The constraint test looks at the stored parameters, so the start has to be stored before it.
    ParmsetStore(run.binding, o.x());
    if (ParmsetAnyActive(run.binding)) {
      run.reject_constraints = false;
      if (preliminary) {
        runtime::ReportWarning(kWarnPassSkippedAtStart, word);
        return;
      }
      runtime::ReportError(kErrStartBreaksInequality, word);
    }
  }
  o.settings.iterations = limit;
  // The main pass must not inherit the status of a preliminary one.
  o.status = 0;
  // The method code is still set here, because RunFind uses it to choose the covariance step.
  if (o.n == 0) {
    // Nothing is free: the expression is only evaluated.
    o.method = method == 1 && run.binding.m > 0 ? 2 : method;
    return;
  }
  switch (static_cast<OptimizerMethod>(method)) {
    case OptimizerMethod::kBfgs: RunBfgs(run, limit); break;
    case OptimizerMethod::kConjugateGradient:
      o.method = method;
      Optimizer::AllocateHillClimbing(o, o.n, true);
      o.line_function = &FindObjective;
      o.gradient = &FindGradientCallback;
      Optimizer::ConjugateGradient(o, &run);
      break;
    // Nothing to search: RunFind evaluates the function at the current point after the passes.
    case OptimizerMethod::kEvaluateOnly: o.method = method; break;
    case OptimizerMethod::kGridSearch: RunGrid(run); break;
    default: RunDerivativeFree(method, o, &FindObjective, &run, t0); break;
  }
  run.reject_constraints = false;
  // The last trial point need not be the best one, so the accepted point is stored for the next
  // pass or the final evaluation.
  ParmsetStore(run.binding, o.x());
}

std::vector<double> MatrixValues(const language::MATRIX* m, const char* what) {
  if (m == nullptr) runtime::ReportError(615, 0L, 0L);
  if (m->RawData() == nullptr) runtime::ReportError(601, m->Name() != nullptr ? m->Name() : what);
  const auto* d = static_cast<const double*>(m->RawData());
  std::vector<double> out;
  const std::int64_t rows = m->Rows(), cols = m->Cols();
  // Expands a stored lower triangle to a full matrix by writing each element to both halves: 1, 2,
  // 3 with two rows becomes 1, 2, 2, 3.
  if (m->Shape() == language::kShapeSymmetric || m->Shape() == language::kShapePacked) {
    out.assign(static_cast<std::size_t>(rows * rows), 0.0);
    for (std::int64_t i = 0; i < rows; ++i)
      for (std::int64_t j = 0; j <= i; ++j)
        out[static_cast<std::size_t>(i + j * rows)] = out[static_cast<std::size_t>(j + i * rows)] = d[i * (i + 1) / 2 + j];
    return out;
  }
  out.assign(d, d + m->ElementCount());
  (void)cols;
  return out;
}

void ReadHessian(FindRun& run, const language::MATRIX* h, std::int64_t n) {
  // Leaving the matrix empty makes FindGradient start from second differences.
  if (h == nullptr) return;
  // For a symmetric shape only the row count is checked; other shapes must be n by n.
  if (h->Rows() != n || (h->Cols() != n && h->Shape() != language::kShapeSymmetric))
    runtime::ReportError(605, static_cast<long>(n), static_cast<long>(n), static_cast<long>(h->Rows()),
                         static_cast<long>(h->Cols()));
  run.hessian = MatrixValues(h, "HESSIAN");
}

void ReadGrid(FindRun& run, const language::MATRIX* g, std::int64_t n) {
  if (g == nullptr) runtime::ReportError(615, 0L, 0L);
  const std::int64_t count = language::ElementCountOf(g->Rows(), g->Cols(), g->Shape());
  // The outer vector needs one entry per free parameter.
  if (count != n)
    runtime::ReportError(605, static_cast<long>(n), 1L, static_cast<long>(g->Rows()), static_cast<long>(g->Cols()));
  if (g->RawData() == nullptr && n > 0) runtime::ReportError(601, g->Name());
  auto* data = static_cast<char*>(g->RawData());
  for (std::int64_t i = 0; i < n; ++i) {
    // The inner vectors lie inline in the outer one's data, ElementSize bytes apart, and
    // MatrixValues checks each for missing data.
    const auto* v = reinterpret_cast<const language::MATRIX*>(data + i * g->ElementSize());
    std::vector<double> values = MatrixValues(v, "GRID");
    run.grid.push_back(std::move(values));
  }
}

// GRID as a VECTOR of VECTORs of REAL; anything else is no array (error 615).
const language::MATRIX* GridOption() {
  if (!OptionGiven(kGri)) return nullptr;
  const language::TypeTable& types = language::GetTypeTable();
  const std::int64_t type = OptionAt(kGri).type_id;
  // Order matters: the type number is validated before its category is looked up.
  if (type == 0 || !types.IsValid(type) || types.Category(type) != language::kCatVector) return nullptr;
  const std::int64_t element = types.Triple(type).element;
  if (types.Category(element) != language::kCatVector || types.Triple(element).element != language::kTypeReal) return nullptr;
  return OptionObject<language::MATRIX>(kGri);
}

void RunFind(runtime::TextSource& statement) {
  const std::string text = ReadRestOfStatement(statement);
  runtime::StringSource source(text.c_str());
  auto run = std::make_unique<FindRun>();
  run->direction = Direction(source);
  if (!interp::GlobalExpressionCompiler().Compile(language::kTypeReal, 1, &source))
    runtime::ReportParseError(kErrUsage, kUsage);
  const interp::CodeBuffer& buffer = interp::SharedCodeBuffer();
  // The compiler leaves its result in a shared buffer whose header gives the length, so the code
  // is copied out before anything else is compiled there.
  run->objective.assign(buffer.Data(), buffer.Data() + buffer[interp::kHeaderLength]);
  run->objective[interp::kCodeWordMode] = interp::kModeOwnTempLevel;
  interp::CompiledSource* compiled = interp::TopCompiled();
  const std::int64_t at = compiled->pc;  // the {13} record after this statement's record
  // The current position is that of the evaluation-end word. If it is 100, the exit is read from
  // word 102 and the body starts at 103.
  const std::int64_t exit = compiled->section->Word(at + 2);
  run->body = at + 3;
  // Everything the evaluations need is copied now: the block's own instructions reuse
  // the option block and free the statement's temporary memory.
  const bool print = OptionSwitch(kPri), vcv = OptionSwitch(kVcv), show_std = OptionSwitch(kStd);
  // The clamp keeps the index inside the table: choice 3 gives code 1 with the word BFG, and
  // anything below 1 falls back to the first entry.
  const std::int32_t method = kMethodCodes[std::clamp<std::int64_t>(OptionInteger(kMet), 1, 8) - 1];
  const char* method_word = kMethodWords[std::clamp<std::int64_t>(OptionInteger(kMet), 1, 8) - 1];
  std::int32_t pmethod = kPreliminaryCodes[std::clamp<std::int64_t>(OptionInteger(kPme), 1, 7) - 1];
  const char* pmethod_word = kPreliminaryWords[std::clamp<std::int64_t>(OptionInteger(kPme), 1, 7) - 1];
  // Without PITERS the count is 0, and the preliminary pass is skipped.
  const std::int64_t iterations = OptionInteger(kIte), piters = OptionSet(kPit) ? OptionInteger(kPit) : 0;
  if (iterations < 0) runtime::ReportError(kErrOptionRange, "ITERATIONS", static_cast<double>(iterations), ">= 0");
  const std::string title = OptionText(kTit) != nullptr ? OptionText(kTit) : "";
  const bool has_title = OptionText(kTit) != nullptr;
  const double t0 = OptionSet(kT0) ? OptionReal(kT0) : 0.0;
  run->reject = OptionCode(kRej);
  run->only = OptionCode(kOnl);
  run->estimate = OptionCode(kEst);
  // The binding works on this copy, which as a local lasts until the report at the end has been
  // made.
  const SetCopy copy(OptionObject<language::PARMSET>(kPar));
  ParmsetBind(copy.set, run->binding);
  const std::int64_t n = run->binding.n;
  Optimizer& o = run->record;
  Optimizer::Init(o, n, true);
  o.maximize = run->direction == 1 ? 1 : 0;
  o.trace = OptionSwitch(kTra) ? 1 : 0;
  o.settings.subiterations = static_cast<std::int32_t>(OptionInteger(kSub));
  // A missing value leaves the criterion set by Init in force.
  if (OptionSet(kCvc) && runtime::IsValidValue(OptionReal(kCvc))) o.settings.criterion = OptionReal(kCvc);
  o.gradient = &FindGradientCallback;
  // HES and GRID are read, and so checked, only if one of the two methods uses them.
  if (method == 1 || pmethod == 1) ReadHessian(*run, OptionObject<language::MATRIX>(kHes), n);
  if (method == 12 || pmethod == 12) ReadGrid(*run, GridOption(), n);
  std::copy(run->binding.start.begin(), run->binding.start.end(), o.x());
  ParmsetStore(run->binding, o.x());
  // The point this pass reaches stays in o.x() and becomes the start of the main pass.
  if (piters > 0) RunPass(*run, pmethod, pmethod_word, piters, true, t0);
  RunPass(*run, method, method_word, iterations, false, t0);
  // The final value at the estimates, without the constraint rejection.
  ParmsetRead(run->binding, o.x());
  // Also runs the body once more, so whatever the block computes matches the final estimates.
  const double objective = FindObjective(o.x(), run.get());
  // A function without a value at the estimates has not converged.
  if (!runtime::IsValidValue(objective)) o.status = 0;
  // The evaluations left the position inside the block; execution has to resume after it.
  compiled->pc = exit;
  OptimizationSummary summary;
  summary.description = "General Optimization";
  summary.instruction = "FIND";
  summary.title = has_title ? title.c_str() : nullptr;
  // Undoes the sign change made for MAX; for ROOT the absolute value is reported.
  summary.function_value = run->direction == 1 ? -objective : objective;
  // Written as a negated comparison so that a NaN also counts as no root.
  summary.root_not_found = run->direction == -1 && !(std::fabs(objective) <= kRootTolerance);
  summary.show_errors = method == 1 && show_std;
  summary.print = print;
  summary.vcv = vcv;
  if (o.method == static_cast<std::int32_t>(OptimizerMethod::kBfgs) ||
      o.method == static_cast<std::int32_t>(OptimizerMethod::kBfgsInequalities))
    summary.covariance = OptimizerCovariance(o, run->binding);
  if (!summary.covariance.empty()) {
    MarkUnmovedParameters(*run, summary.covariance, objective);
    // Marking evaluates the function at shifted points, so both the parameters and the exit
    // position have to be set again before the report.
    ParmsetStore(run->binding, o.x());
    compiled->pc = exit;
  }
  ReportOptimization(summary, o, run->binding);
}

}  // namespace

void InstrFIN() {
  runtime::TextSource& source = interp::StatementSource();
  // At compile time only a missing keyword or expression is caught here; wrong options, matrices
  // or constraints are reported when the record runs.
  if (CompilingBlock()) {
    CompileFind(source);
    return;
  }
  RunFind(source);
}

}  // namespace quob::estimation
