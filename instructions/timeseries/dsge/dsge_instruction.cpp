// The DSGE instruction: options, the three modes and the solution's outputs.
#include "instructions/timeseries/dsge/dsge_instruction.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "instructions/timeseries/dsge/dsge_model.h"
#include "instructions/timeseries/dsge/dsge_steady_state.h"
#include "instructions/timeseries/dsge/linear_system_components.h"
#include "instructions/transform/array_outputs.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/reader/debug_switches.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/matrix.h"
#include "language/model.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "numerics/linear_rational_solver.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"

namespace quob::timeseries {
namespace {

using language::MATRIX;
using transform::OptionGiven;
using transform::OptionSet;
using transform::OptionInteger;
using transform::OptionObject;
using transform::OptionReal;
using transform::OptionSwitch;

// The instruction gets a linear system either from the components given by the user or by taking a
// model apart, solving its steady state if an expansion is asked for, and linearising it. The
// system then goes to the QZ solver, whose results land in the arrays named by the options. Under
// output analysis it stops once the system and reference values are written.
enum Option { kMod, kIni, kIte, kCvc, kExp, kA, kF, kZ, kEtz, kCut, kSte, kTra, kSol, kAna, kFor, kCom, kDef, kCon, kRoo, kXss };
enum Expansion : std::int64_t { kNone = 1, kLevels = 2, kLogs = 3 };
enum Analysis : std::int64_t { kFull = 1, kOutput = 2, kInput = 3 };

constexpr int kNoUniqueSolution = 1317;
constexpr int kLapackFailed = 1510;

MATRIX* TargetOption(int option) { return static_cast<MATRIX*>(OptionObject(option)); }

// Handed to the solver as a callback when activity tracing is on.
void RootTrace(std::int64_t i, double abs_alpha, double beta) {
  runtime::FormatOutput("Root %ld %lg %lg\n", static_cast<long>(i), abs_alpha, beta);
}

// The "<<" value of a list item, when it has one.
bool StartValue(const interp::ParameterRecord& r, double* value) {
  // The value is held as a 64-bit word: a real is recovered from its bits, an integer by
  // conversion.
  if (r.target_type == language::kTypeReal) {
    *value = std::bit_cast<double>(r.target_value[0]);
    return true;
  }
  if (r.target_type == language::kTypeInteger) {
    *value = static_cast<double>(r.target_value[0]);
    return true;
  }
  return false;
}

// The model taken apart and linearised (ANA=FUL and ANA=OUT); false under OUT.
void BuildFromModel(std::int32_t form, numerics::LinearSystem* system, std::vector<double>* reference_values) {
  auto* model = static_cast<language::MODEL*>(OptionObject(kMod));
  if (model == nullptr) runtime::ReportError(210, "DSGE", "MODEL");
  const std::int64_t nv = model->count;
  const std::int64_t expansion = OptionInteger(kExp);
  // Under a log expansion the default start is 1, as zero has no logarithm.
  std::vector<double> x0(static_cast<std::size_t>(nv), expansion == kLogs ? 1.0 : 0.0);
  if (auto* ini = static_cast<MATRIX*>(OptionObject(kIni))) {
    const double* values = transform::InputArrayData(ini, "DSGE");
    // A short INI array fills the leading variables and leaves the rest at their default; surplus
    // elements are ignored.
    const std::int64_t count = std::min(ini->ElementCount(), nv);
    std::copy(values, values + count, x0.begin());
  }
  const interp::ParameterBlock& block = interp::CurrentParameters();
  std::vector<language::SERIES*> listed;
  for (std::int64_t k = 1; k <= block.Count(); ++k) {
    const interp::ParameterRecord& r = block.Record(k);
    // An empty record takes no position, so the start values stay aligned with the series actually
    // listed.
    if (r.type == 0) continue;
    double value = 0.0;
    const auto position = static_cast<std::int64_t>(listed.size());
    // A "<<" value overrides the one from INI. The bound matters because the list is compared with
    // the model's equation count only after this loop, and a longer list would write past x0.
    if (position < nv && StartValue(r, &value)) x0[static_cast<std::size_t>(position)] = value;
    listed.push_back(static_cast<language::SERIES*>(r.Object()));
  }
  DsgeModel dsge;
  ReadEquations(*model, &dsge);
  if (static_cast<std::int64_t>(listed.size()) != nv)
    runtime::ReportError(1312, static_cast<long>(nv), static_cast<long>(listed.size()));
  // One series per equation is needed here: listed is read with length nv.
  TakeApart(listed.data(), nv, &dsge);

  // Without an expansion no steady state is solved, and x0 passes on with the starting values as
  // they are.
  if (expansion != kNone) {
    SteadyStateOptions options;
    options.iterations = OptionInteger(kIte);
    options.criterion = OptionSet(kCvc) ? OptionReal(kCvc) : 1e-5;
    options.logs = expansion == kLogs;
    options.svd = OptionInteger(kSol) == 2;
    options.trace = OptionSwitch(kTra);
    SolveSteadyState(&dsge, x0.data(), options);
    if (MATRIX* ste = TargetOption(kSte)) std::copy(x0.begin(), x0.end(), transform::RealOutput(ste, nv, 1));
  }
  // The state vector comes before linearisation, which fills the system laid out here, and both
  // use the x0 left by the steady state solution.
  BuildStateVector(&dsge, form, OptionInteger(kCon), x0.data(), system);
  Linearise(&dsge, expansion == kLogs, system);
  // Columns without a reference keep zero. With n = 3 and one reference of 2.5 at column 1, the
  // result is 0, 2.5, 0.
  reference_values->assign(static_cast<std::size_t>(system->n), 0.0);
  for (const DsgeReference& r : dsge.references) (*reference_values)[static_cast<std::size_t>(r.column)] = r.value;
}

// The target becomes a vector of three matrices. With n = 5, two unstable roots and k = 1 their
// sizes are 5x2, 2x2 and 2x1.
void StoreForwardBlock(MATRIX* target, const numerics::ForwardBlock& block, std::int64_t n, std::int64_t k) {
  target->SetType(language::kShapeVector, language::kTypeRectReal);
  MATRIX::Dimension(target, 3, 1);
  auto* parts = static_cast<unsigned char*>(target->RawData());
  const std::int64_t nu = block.unstable;
  const double* data[3] = {block.loading, block.transition, block.shocks};
  const std::int64_t rows[3] = {n, nu, nu}, cols[3] = {nu, nu, k};
  for (int e = 0; e < 3; ++e) {
    // The elements lie one after another in the raw data, so each is reached by a byte offset of
    // ElementSize.
    auto* element = reinterpret_cast<MATRIX*>(parts + e * target->ElementSize());
    element->SetType(language::kShapeRectangular, language::kTypeReal);
    auto* out = static_cast<double*>(MATRIX::Dimension(element, rows[e], cols[e]));
    // An empty block, as with no shocks, is dimensioned but not copied.
    if (rows[e] * cols[e] > 0) std::memcpy(out, data[e], static_cast<std::size_t>(rows[e] * cols[e]) * sizeof(double));
  }
}

void Solve(const numerics::LinearSystem& s) {
  const std::int64_t n = s.n, k = s.k;
  double* a = transform::RealOutput(TargetOption(kA), n, n);
  double* f = transform::RealOutput(TargetOption(kF), n, k);
  double* z = transform::RealOutput(TargetOption(kZ), n, 1);
  // Roots are optional: a null pointer tells the solver that none are wanted.
  double* roots = TargetOption(kRoo) != nullptr ? transform::RealOutput(TargetOption(kRoo), n, 1) : nullptr;
  const bool trace = interp::GetDebugSwitches().activity_trace;
  // Tracing also leaves the system's matrices in reserved arrays, set before the solver is called.
  if (trace) {
    language::SetReservedArray("%VECMPI", n, n, s.G0);
    language::SetReservedArray("%VECMALPHA", n, n, s.G1);
    language::SetReservedArray("%COEFF", n, s.m, s.Pi);
    language::SetReservedArray("%PRIOR", n, k, s.Psi);
  }
  numerics::SolverStatus status;
  if (trace) status.root_trace = &RootTrace;
  numerics::ForwardBlock forward;
  MATRIX* etz = TargetOption(kEtz);
  // The cutoff between stable and unstable roots is 1 unless CUT is given.
  const double cut = OptionSet(kCut) ? OptionReal(kCut) : 1.0;
  const numerics::SolveResult result = numerics::SolveLinearModelQZ(
      s.G0, s.G1, s.C, n, s.Psi, k, s.Pi, s.m, cut, a, f, z, etz != nullptr ? &forward : nullptr, roots, &status);
  if (result == numerics::kSolveLapackFailed) runtime::ReportError(kLapackFailed, static_cast<long>(status.info), status.routine);
  if (result == numerics::kSolveNotUnique) runtime::ReportError(kNoUniqueSolution);
  // ETZ is written only when there are unstable roots; otherwise the target is not touched.
  if (etz != nullptr && forward.unstable > 0) StoreForwardBlock(etz, forward, n, k);
}

}  // namespace

void InstrDSG() {
  const std::int64_t analysis = OptionInteger(kAna);
  // Full analysis fixes the simultaneous form, so the FOR option counts only in the other two
  // modes.
  const auto form = static_cast<std::int32_t>(analysis == kFull ? std::int64_t{numerics::kFormSimultaneous} : OptionInteger(kFor));
  numerics::LinearSystem system;
  if (analysis == kInput) {
    ReadComponents(static_cast<MATRIX*>(OptionObject(kCom)), form, &system);
  } else {
    std::vector<double> reference_values;
    BuildFromModel(form, &system, &reference_values);
    // COM is an output here, also under full analysis, whereas input analysis reads the system
    // from it.
    if (MATRIX* com = static_cast<MATRIX*>(OptionObject(kCom))) WriteComponents(system, com);
    if (MATRIX* xss = TargetOption(kXss))
      std::copy(reference_values.begin(), reference_values.end(), transform::RealOutput(xss, system.n, 1));
    if (analysis == kOutput) return;
  }
  Solve(system);
}

}  // namespace quob::timeseries
