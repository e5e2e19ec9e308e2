// The estimation report and the published results of FIND and MAXIMIZE.
#include "estimation/optimise/optimization_report.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "estimation/optimise/constrained_step.h"
#include "estimation/least_squares/estimation_report.h"
#include "estimation/least_squares/regressor_list.h"
#include "language/reserved_variables.h"
#include "numerics/packed_kernels.h"
#include "runtime/missing_value.h"
#include "runtime/errors/error_report.h"

namespace quob::estimation {

// Turns a finished optimisation into a printed report and reserved variables. The covariance comes
// from the inverse Hessian, projected when there are constraints, and an empty vector means there
// is none; callers can blank out parameters in it before passing it on in the summary.
// ReportOptimization copies record and summary into a RegressionResults, prints from that, and
// then publishes from it, so the order of its steps matters.
std::vector<double> OptimizerCovariance(Optimizer& o, const ParmsetBinding& b) {
  std::vector<double> out(static_cast<std::size_t>(o.PackedSize()), 0.0);
  if (o.hill.empty()) return {};
  if (b.m > 0) ProjectInverseHessian(out.data(), b, o);
  else std::copy_n(o.inverse_hessian(), o.PackedSize(), out.data());
  return out;
}

void MarkUnmovedParameter(std::vector<double>& covariance, std::int64_t n, std::int64_t i, const char* instruction,
                          const char* label) {
  runtime::ReportWarning(kWarnUnmovedParameter, instruction, label);
  // The warning is given even without a covariance, but there is then nothing to mark.
  if (covariance.size() < static_cast<std::size_t>(n * (n + 1) / 2)) return;
  // Only the lower triangle is stored, so the larger index goes first. For n = 3 and i = 1 this
  // marks (1,0), (1,1) and (2,1).
  for (std::int64_t j = 0; j < n; ++j)
    covariance[static_cast<std::size_t>(numerics::PackedIndex(std::max(i, j), std::min(i, j)))] = runtime::MissingValue();
}

// The binding must describe at least n parameters in the order of the record's coefficients,
// because labels and values are paired by index.
void ReportOptimization(const OptimizationSummary& s, const Optimizer& o, const ParmsetBinding& b) {
  const std::int64_t n = o.n;
  RegressionResults r;
  RegressionResults::Init(r);
  r.regressor_count = n;
  RegressionResults::Allocate(r, 0);
  for (std::int64_t i = 0; i < n; ++i) {
    std::snprintf(r.labels + i * static_cast<std::int64_t>(kLabelSize), kLabelSize, "%s",
                  b.parameters[static_cast<std::size_t>(i)].label);
    r.coefficients[i] = o.x()[i];
  }
  const bool has_cov = !s.covariance.empty();
  const bool bfgs = o.method == static_cast<std::int32_t>(OptimizerMethod::kBfgs) ||
                    o.method == static_cast<std::int32_t>(OptimizerMethod::kBfgsInequalities);
  // Each BFGS update adds only limited curvature information, so fewer updates than parameters,
  // say 2 for 5, leave H partly at its starting values and the standard errors doubtful.
  if (bfgs && has_cov && s.show_errors && n > 0 && o.bfgs_updates < n)
    runtime::ReportWarning(kWarnFewUpdates, s.instruction, static_cast<long>(o.bfgs_updates), static_cast<long>(n));
  if (has_cov) std::copy(s.covariance.begin(), s.covariance.end(), r.covariance);
  r.covariance_switch = has_cov ? 1 : 0;
  r.covariance_mode = 2;
  r.state = s.show_errors ? 0x43 : 0x03;
  r.function_value = s.function_value;
  if (s.sample != nullptr) r.sample = *s.sample;
  if (s.robust != nullptr) {
    r.options = *s.robust;
    r.robust_note = true;
  }
  const std::string method(Optimizer::MethodName(o));
  REGOUT report(s.print);
  report.Header(r, s.title, s.description, method.c_str());
  report.StdErrorNote(r);
  if (s.root_not_found) report.AddText("****Root Not Found****");
  else report.Convergence(o);
  report.Statistics(r, nullptr, nullptr, (s.sample != nullptr ? kStatObservations : 0) | kStatFunctionValue);
  REGTABLEOUTPUT table = REGTABLEOUTPUT::Of(r);
  table.count = n;
  table.mode = 2;
  // Both are needed: without a covariance there is nothing to compute the errors from.
  table.show_errors = s.show_errors && has_cov;
  report.CoefficientTable(table);
  report.Output();
  if (s.vcv && has_cov) ShowRegressionCovariance(r);
  // Cleared only after the table and covariance display have used r, so that PublishRegression
  // sees no covariance when errors were not requested.
  if (!s.show_errors) r.covariance_switch = 0;
  PublishRegression(r, s.vcv, s.publish_flags);
  PublishConvergence(o);
  if (b.m > 0) language::SetReservedArray("%LAGRANGE", b.m, 1, b.lagrange.data());
  language::SetReservedScalar("%FUNCVAL", s.function_value);
  if (s.log_likelihood) language::SetReservedScalar("%LOGL", s.function_value);
}

// Only status 1 counts as converged; status 2, which ConvergenceTest sets after repeated refusals,
// is published as 0.
void PublishConvergence(const Optimizer& o) {
  language::SetReservedScalar("%CONVCRIT", o.final_criterion);
  language::SetReservedScalar("%CVCRIT", o.final_criterion);
  language::SetReservedScalar("%ITERS", static_cast<std::int64_t>(o.iteration));
  language::SetReservedScalar("%CONVERGED", static_cast<std::int64_t>(o.status == 1 ? 1 : 0));
}

}  // namespace quob::estimation
