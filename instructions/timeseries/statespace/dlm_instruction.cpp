// DLM: the range, the conformity of the option formulas at the first entry, the Kalman
// model's sources and destinations, the pass of TYPE (through the estimation phases) and
// the reserved variables.
#include "instructions/timeseries/statespace/dlm_instruction.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "estimation/instruction_options.h"
#include "instructions/regression/option_formula.h"
#include "instructions/timeseries/statespace/dlm_context.h"
#include "instructions/timeseries/statespace/dlm_options.h"
#include "instructions/timeseries/statespace/dlm_saved_model.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/machine/expression_machine.h"
#include "language/matrix.h"
#include "language/reserved_variables.h"
#include "language/sample.h"
#include "language/series.h"
#include "runtime/errors/cleanup_handlers.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

using namespace dlm;

constexpr int kErrWrongForm = 603;
constexpr int kErrCompanion = 210;
constexpr int kErrGWithout = 1703;
constexpr int kErrControlWithoutB = 1704;

// Engine callback that returns the memory of one entry's array, dimensioned to the target's form,
// so the engine writes its result straight into the series. It yields null when the series has no
// element address for the entry. AttachOutputs calls BeginWrite on the series before it hands this
// callback out.
double* SeriesArrayEntry(std::int64_t entry, void* data) {
  auto* target = static_cast<DlmSeriesTarget*>(data);
  void* element = language::SERIES::EntryAddress(target->series, entry);
  if (element == nullptr) return nullptr;
  return static_cast<double*>(
      language::MATRIX::Dimension(static_cast<language::MATRIX*>(element), target->rows, target->cols));
}

// The entry at which formulas evaluate, restored when the instruction ends.
struct EntryKeeper {
  std::int64_t saved = language::GetInterpreterCells().current_entry;
  // Both cells are put back because InstrDLM moves both to the first entry of the range.
  ~EntryKeeper() { interp::CurrentEntry() = language::GetInterpreterCells().current_entry = saved; }
};

// The option-context handler of the checks: popped when they end normally (an error
// unwinding through them runs or drops it with the rest of the list).
struct OptionContextScope {
  const char* name = nullptr;
  // The handler is given the address of the pointer, not the text, so Conform can change name for
  // the next option without pushing again. The object must therefore stay in place until Pop, and
  // there is no destructor that pops.
  OptionContextScope() { PushOptionContext(&name); }
  void Pop() { runtime::PopCleanupHandler(); }
};

void WrongForm(const DlmValue& v, const char* label, const char* form) {
  runtime::ReportError(kErrWrongForm, static_cast<long>(v.rows), static_cast<long>(v.cols), label, form);
}

// One row ties a formula slot to its option, the name shown in errors, and the kind and system
// flag that InstrDLM copies into the slot.
struct Shape {
  DlmFormula which;
  int option;
  const char* name;
  int kind;
  bool system;
};
// The order of the rows is free, since each one names its own slot. VDI has no row: it lives
// outside the formula array and is set up separately in InstrDLM.
constexpr Shape kShapes[] = {
    {kFA, kA, "A", kDlmRectangular, true},       {kFB, kB, "B", kDlmRectangular, false},
    {kFC, kC, "C", kDlmRectangular, false},      {kFF, kF, "F", kDlmRectangular, true},
    {kFY, kY, "Y", kDlmVector, false},           {kFSW, kSw, "SW", kDlmSymmetric, true},
    {kFSV, kSv, "SV", kDlmSymmetric, true},      {kFSX0, kSx0, "SX0", kDlmSymmetric, false},
    {kFX0, kX0, "X0", kDlmVector, false},        {kFQ, kQ, "Q", kDlmSymmetric, false},
    {kFR, kR, "R", kDlmSymmetric, false},        {kFZ, kZ, "Z", kDlmVector, false},
    {kFMU, kMu, "MU", kDlmVector, false},        {kFSH0, kSh0, "SH0", kDlmSymmetric, false},
    {kFDIS, kDis, "Disc", kDlmVector, false},
};

struct Dimensions {
  // For n, p and k, -1 means not fixed yet, which differs from a size of 0. The controls start at
  // 0 because B alone can bring any in.
  std::int64_t n = -1, p = -1, k = -1, d = 0;
};

// The sizes fixed by the formulas' values at the first entry, checked in order.
Dimensions Conform(DlmContext& c) {
  Dimensions z;
  auto& f = c.formulas;
  OptionContextScope scope;
  // Evaluates a formula at the first entry, setting the option name beforehand so that an error
  // during evaluation can be tied to it. The reference points into the formula's own value and
  // holds until that formula is evaluated again.
  auto probe = [&](DlmFormula which) -> const DlmValue& {
    scope.name = f[which].name;
    f[which].Evaluate(c.start);
    return f[which].value;
  };
  char form[64];
  if (f[kFA].Given()) {
    const DlmValue& v = probe(kFA);
    if (v.rows != v.cols) WrongForm(v, "DLM-A matrix", "NxN");
    z.n = v.rows;
  }
  if (f[kFF].Given()) {
    const DlmValue& v = probe(kFF);
    std::snprintf(form, sizeof form, "%dx* to match A", static_cast<int>(z.n));
    // With A 2x2, an F of 3x1 is refused as not "2x*". Without A, n is still -1, the test is
    // passed over and F's rows fix n.
    if (z.n >= 0 && v.rows != z.n) WrongForm(v, "DLM-F matrix", form);
    z.n = v.rows;
    z.k = v.cols;
  }
  if (f[kFSW].Given()) {
    const DlmValue& v = probe(kFSW);
    const std::int64_t size = v.rows;
    // With F the shocks are F's columns, so an F of 3x1 needs an SW of 1x1. Without F there is one
    // shock per state and SW has to match A.
    if (f[kFF].Given()) {
      std::snprintf(form, sizeof form, "%dx%d to match F", static_cast<int>(z.k), static_cast<int>(z.k));
      if (size != z.k || v.cols != z.k) WrongForm(v, "DLM-SW matrix", form);
    } else if (f[kFA].Given()) {
      std::snprintf(form, sizeof form, "%dx%d to match A", static_cast<int>(z.n), static_cast<int>(z.n));
      if (size != z.n || v.cols != z.n) WrongForm(v, "DLM-SW matrix", form);
    }
    // Without F, SW's order becomes the number of shocks, and also the number of states if A has
    // not fixed it.
    if (!f[kFF].Given()) {
      z.k = size;
      if (z.n < 0) z.n = size;
    }
  }
  if (f[kFY].Given()) {
    const DlmValue& v = probe(kFY);
    // Y may be a row or a column: 1x3 and 3x1 both give p = 3.
    z.p = std::max(v.rows, v.cols);
  }
  if (f[kFC].Given()) {
    const DlmValue& v = probe(kFC);
    const std::int64_t rc = v.rows, cc = v.cols;
    // Neither the states nor the observables fixed yet: C is n x p as it stands.
    if (z.n < 0 && z.p < 0) {
      z.n = rc;
      z.p = cc;
    }
    // Only Y has fixed a size so far, so the side of C that equals p is matched and the other
    // becomes n. With p = 2, a C of 3x2 gives n = 3. The test on cc keeps a C without columns from
    // setting n to 0 here.
    if (z.n < 0) {
      if (rc == z.p && cc != 0) z.n = cc;
      else if (cc == z.p) z.n = rc;
    }
    if (z.p < 0) {
      if (rc == z.n) z.p = cc;
      else if (cc == z.n) z.p = rc;
    }
    // C has to be n x p, with two exceptions: without observables its form does not matter, and
    // for a single observable it may be a row. With n = 3 and p = 1, both 3x1 and 1x3 pass.
    const bool fits = (rc == z.n && cc == z.p) || z.p == 0 || (z.p == 1 && rc == 1 && cc == z.n);
    std::snprintf(form, sizeof form, "%dx%d to match A and Y", static_cast<int>(z.n), static_cast<int>(z.p));
    if (!fits) WrongForm(v, "DLM-C matrix", form);
  }
  if (f[kFB].Given()) {
    const DlmValue& v = probe(kFB);
    std::snprintf(form, sizeof form, "%dx* to match A", static_cast<int>(z.n));
    if (z.n >= 0 && v.rows != z.n) WrongForm(v, "DLM-B matrix", form);
    z.n = v.rows;
    z.d = v.cols;
  }
  if (f[kFDIS].Given()) {
    const DlmValue& v = probe(kFDIS);
    std::snprintf(form, sizeof form, "%d-vector to match A", static_cast<int>(z.n));
    // A 1x1 value is one discount for all states and fits any n; otherwise the longer side must
    // equal n. With n = 4, a 1x1 gives discount_size 1 and a 4x1 or 1x4 gives 4.
    if (!(v.rows == 1 && v.cols == 1) && std::max(v.rows, v.cols) != z.n) WrongForm(v, "DLM-Discount matrix", form);
    c.km.discount_size = v.rows == 1 && v.cols == 1 ? 1 : z.n;
  }
  scope.Pop();
  // None of A, F, SW, C or B gave a positive number of states. The defaults below come after this
  // test, because k falls back on n.
  if (z.n <= 0) runtime::ReportError(kErrNoStates);
  if (z.p < 0) z.p = 0;
  if (z.k < 0) z.k = z.n;
  return z;
}

// An option not given becomes an empty source. Otherwise the model keeps the address of s, so s
// must stay in place for the whole pass.
KalmanSource SourceOf(DlmMatrixSource& s) {
  if (!s.Given()) return {};
  return {&EvaluateOptionMatrix, &s};
}

void SetForm(DlmMatrixSource& s, std::int64_t rows, std::int64_t cols) {
  s.rows = rows;
  s.cols = cols;
}

// The values are indexed by the entry number itself, not by the distance from the start: with a
// range from 5 to 9, values[5] is the first one written. A series that was not asked for is
// skipped.
void WriteRealSeries(language::SERIES* series, const DlmContext& c, const std::vector<double>& values) {
  if (series == nullptr) return;
  language::SERIES::BeginWrite(series, {c.start, c.end});
  for (std::int64_t t = c.start; t <= c.end; ++t)
    *static_cast<double*>(language::SERIES::EntryAddress(series, t)) = values[static_cast<std::size_t>(t)];
}

// The counts CON, LIM and ITERS and the prior degrees of freedom PDF below 0 stop DLM
// before anything is evaluated or written.
void CheckDlmOptions() {
  constexpr int kErrOutOfRange = 1505;
  const std::pair<int, const char*> counts[] = {{kCon, "CON"}, {kLim, "LIM"}, {kIte, "ITERS"}};
  for (const auto& [option, name] : counts)
    if (estimation::OptionGiven(option) && estimation::OptionInteger(option) < 0)
      runtime::ReportError(kErrOutOfRange, name, static_cast<double>(estimation::OptionInteger(option)), ">=0");
  // A PDF that IsValidValue rejects is not compared with 0 and passes this check.
  if (estimation::OptionSet(kPdf) && runtime::IsValidValue(estimation::OptionReal(kPdf)) && estimation::OptionReal(kPdf) < 0)
    runtime::ReportError(kErrOutOfRange, "PDF", estimation::OptionReal(kPdf), ">=0");
}

}  // namespace

// The destination carries the address of this target, so the target must not move while the model
// holds it.
KalmanDestination DlmSeriesTarget::Destination() {
  if (series == nullptr) return {};
  return {&SeriesArrayEntry, this};
}

// Switches the model between writing the requested output and keeping just the states. When off,
// the states still go to the context's own block, while the other destinations and the three
// statistic pointers are emptied.
void DlmContext::AttachOutputs(bool on) {
  if (on) {
    for (DlmSeriesTarget& t : targets)
      if (t.series != nullptr) language::SERIES::BeginWrite(t.series, {start, end});
    // States go directly into the user's series when there is one, and into the block otherwise,
    // so the engine has a place for them in both cases.
    km.states = targets[0].series != nullptr ? targets[0].Destination()
                                              : KalmanDestination{&EntryBlockDestination, &state_block};
    km.state_variances = targets[1].Destination();
    km.VHAT = targets[2].Destination();
    km.SVHAT = targets[3].Destination();
    km.WHAT = targets[4].Destination();
    km.SWHAT = targets[5].Destination();
    km.YHAT = targets[6].Destination();
    km.GAIN = targets[7].Destination();
    // A null pointer marks a statistic nobody asked for. InstrDLM has sized these vectors before
    // the run, and resizing them later would leave the pointers dangling.
    km.lik = lik_series != nullptr ? lik.data() : nullptr;
    km.sig = sig_series != nullptr ? sig.data() : nullptr;
    km.dfh = dfh_series != nullptr ? dfh.data() : nullptr;
    return;
  }
  km.states = {&EntryBlockDestination, &state_block};
  km.state_variances = km.VHAT = km.SVHAT = km.WHAT = km.SWHAT = km.YHAT = km.GAIN = {};
  km.lik = km.sig = km.dfh = nullptr;
}

void InstrDLM() {
  // The model holds addresses of the context's formulas, targets, blocks and hooks, so the context
  // has to stay in one place until the run is over.
  auto context = std::make_unique<DlmContext>();
  DlmContext& c = *context;
  EntryKeeper keeper;
  CheckDlmOptions();
  // Range and inclusion mask.
  language::ESample s = transform::DefaultRange(transform::EntryParameter(1), transform::EntryParameter(2),
                                                transform::RangeRules{true, false, false, false});
  transform::CheckRange(s);
  language::ESample::CheckStart(s);
  const regression::OptionFormula smpl(kSmp);
  language::ESample::ApplySmpl(s, smpl.OrNull());
  c.start = s.start;
  c.end = s.end;
  // Indexed by entry number, so a range of 3 to 5 takes 6 elements, and those before the start
  // stay 0.
  c.mask.assign(static_cast<std::size_t>(c.end + 1), 0);
  for (std::int64_t t = c.start; t <= c.end; ++t) c.mask[static_cast<std::size_t>(t)] = s.Included(t) ? 1 : 0;
  c.range = {c.start, c.end, c.mask.data()};
  interp::CurrentEntry() = language::GetInterpreterCells().current_entry = c.start;
  // Values outside the range are moved to its ends: 0 becomes 1 and 9 becomes 5.
  c.type = static_cast<int>(std::clamp<std::int64_t>(estimation::OptionInteger(kTyp), 1, 5));
  c.skip = std::max<std::int64_t>(estimation::OptionInteger(kCon), 0);

  c.sta = OptionCodeCopy(kSta);
  c.rej = OptionCodeCopy(kRej);
  c.onl = OptionCodeCopy(kOnl);
  c.est = OptionCodeCopy(kEst);
  // START is evaluated once, at the first entry, and its value is dropped; what counts is its
  // effect. It runs before Conform so that the matrix formulas can already use what it sets.
  if (!c.sta.empty()) {
    const char* name = "START";
    PushOptionContext(&name);
    double v = 0;
    EvaluateOptionScalar(c.sta, c.start, &v);
    runtime::PopCleanupHandler();
  }
  for (const Shape& shape : kShapes) {
    DlmMatrixSource& f = c.formulas[shape.which];
    f.name = shape.name;
    f.kind = shape.kind;
    f.system = shape.system;
    f.spoiled = &c.spoiled;
    f.code = OptionCodeCopy(shape.option);
  }
  c.formulas[kFY].keep_missing = true;
  // GET: the saved model's formulas in place of this instruction's matrix options.
  if (estimation::OptionGiven(kGet)) {
    // All the codes are replaced, so a slot that is empty in the saved model also clears the
    // option given here. Names, kinds and flags stay as set above. This must come before has_y and
    // Conform, which look at the codes.
    std::array<std::vector<std::int64_t>, kFormulaCount> saved;
    if (!ReadDlmModel(estimation::OptionObject<void>(kGet), saved)) runtime::ReportError(kErrNotSaved);
    for (std::size_t i = 0; i < saved.size(); ++i) c.formulas[i].code = std::move(saved[i]);
  }
  c.has_y = c.formulas[kFY].Given();
  const Dimensions z = Conform(c);
  const std::int64_t n = z.n, p = z.p, k = z.k, d = z.d;
  auto& f = c.formulas;
  // The forms can be set only now, since they need the sizes Conform worked out from the values at
  // the first entry.
  SetForm(f[kFA], n, n);
  SetForm(f[kFB], n, d);
  SetForm(f[kFQ], n, n);
  SetForm(f[kFR], d, d);
  SetForm(f[kFSW], k, k);
  SetForm(f[kFF], n, k);
  SetForm(f[kFSV], p, p);
  SetForm(f[kFC], n, p);
  SetForm(f[kFY], p, 1);
  SetForm(f[kFX0], n, 1);
  SetForm(f[kFSX0], n, n);
  SetForm(f[kFSH0], n, n);
  SetForm(f[kFZ], n, 1);
  SetForm(f[kFMU], p, 1);
  KalmanModel& km = c.km;
  // Conform stored this in the model before km.Init runs; the copy is put back afterwards, so the
  // size does not depend on what Init does with the field.
  const std::int64_t discount_size = km.discount_size;
  SetForm(f[kFDIS], discount_size, 1);

  if (c.type == kDlmControl && !f[kFB].Given()) runtime::ReportError(kErrControlWithoutB);
  const bool exact = estimation::OptionSwitch(kExa);
  // The kExa switch wins over the PRESAMPLE number, which is otherwise held within 1 to 4. A G
  // option further down replaces either choice.
  const int presample = exact ? kPresampleDiffuse : static_cast<int>(std::clamp<std::int64_t>(estimation::OptionInteger(kPre), 1, 4));
  if (presample == kPresampleErgodic && !f[kFSW].Given())
    runtime::ReportError(kErrCompanion, "DLM", "SW when you use PRESAMPLE=ERGODIC");
  if (c.has_y && !f[kFC].Given()) runtime::ReportError(kErrCompanion, "DLM", "C when you use the Y option");

  // Model.
  km.Init(n, d, p, k);
  km.discount_size = discount_size;
  // The kSca switch takes precedence over the kVar number, which is held within 1 to 3.
  km.variance_mode = estimation::OptionSwitch(kSca)
                         ? kVarianceConcentrated
                         : static_cast<int>(std::clamp<std::int64_t>(estimation::OptionInteger(kVar), 1, 3));
  km.covariance_limit = std::max<std::int64_t>(estimation::OptionInteger(kLim), 0);
  km.presample = presample;
  km.prior_df = estimation::OptionSet(kPdf) ? estimation::OptionReal(kPdf) : 0.0;
  km.prior_scale = estimation::OptionSet(kPsc) ? estimation::OptionReal(kPsc) : 0.0;
  km.A = SourceOf(f[kFA]);
  km.B = SourceOf(f[kFB]);
  km.Q = SourceOf(f[kFQ]);
  km.R = SourceOf(f[kFR]);
  km.F = SourceOf(f[kFF]);
  km.SW = SourceOf(f[kFSW]);
  km.C = SourceOf(f[kFC]);
  km.Y = SourceOf(f[kFY]);
  km.MU = SourceOf(f[kFMU]);
  km.SV = SourceOf(f[kFSV]);
  km.X0 = SourceOf(f[kFX0]);
  km.SX0 = SourceOf(f[kFSX0]);
  km.SH0 = SourceOf(f[kFSH0]);
  km.Z = SourceOf(f[kFZ]);
  km.DISCOUNT = SourceOf(f[kFDIS]);
  // VDI is a scalar source of its own. It is read from this instruction's options even with GET,
  // and SAVE does not store it.
  c.vdi.name = "VDI";
  c.vdi.code = OptionCodeCopy(kVdi);
  SetForm(c.vdi, 1, 1);
  km.VDISCOUNT = SourceOf(c.vdi);

  // G: the stationary combinations of the presample state, the same at every entry.
  std::vector<double> g_values;
  if (estimation::OptionGiven(kG)) {
    const auto* g = estimation::OptionObject<language::MATRIX>(kG);
    if (g == nullptr) runtime::ReportError(615, 0L, 0L);
    if (g->RawData() == nullptr) runtime::ReportError(601, g->Name());
    // Each row of G combines the n states: with n = 4, a 2x4 matrix is accepted and gives g_rows =
    // 2.
    if (g->Cols() != n)
      runtime::ReportError(kErrWrongForm, static_cast<long>(g->Rows()), static_cast<long>(g->Cols()), "DLM-G matrix", "rxN");
    if (!f[kFA].Given() || !f[kFSW].Given()) runtime::ReportError(kErrGWithout);
    const auto* data = static_cast<const double*>(g->RawData());
    // The values are copied, so a formula or hook that changes the user's matrix during the run
    // does not change G. The vector is declared outside this block because km.G points into it
    // until the run ends.
    g_values.assign(data, data + g->Rows() * g->Cols());
    km.g_rows = g->Rows();
    km.presample = kPresampleG;
    km.G = {&FixedArray, g_values.data()};
  }
  km.free_states = estimation::OptionSwitch(kFre) ? 1 : 0;
  // The hooks need n for their argument arrays, so they are read after Conform.
  ReadDlmHooks(c.hooks, n);
  if (c.hooks.Any()) {
    km.hook = &DLMHook;
    km.hook_data = &c.hooks;
  }

  // Destinations.
  const std::int64_t entries = c.end - c.start + 1;
  // Holds n doubles per entry, stored from the first entry of the range: 2 states over 100 entries
  // take 200.
  c.state_buffer.assign(static_cast<std::size_t>(n * entries), 0.0);
  c.state_block = {c.start, n, c.state_buffer.data()};
  if (c.type == kDlmControl) {
    // Each entry takes n*d doubles; the max keeps the buffer from being empty when d is 0.
    c.control_buffer.assign(static_cast<std::size_t>(n * std::max<std::int64_t>(d, 1) * entries), 0.0);
    c.control_block = {c.start, n * d, c.control_buffer.data()};
    km.control_gain = {&EntryBlockDestination, &c.control_block};
  }
  // The smoothed shocks have F's column count when F is given, else one per state. An F of 3x1
  // makes WHAT and SWHAT 1x1.
  const std::int64_t shocks = f[kFF].Given() ? k : n;
  auto target = [&](int index, language::SERIES* series, std::int64_t rows, std::int64_t cols) {
    c.targets[static_cast<std::size_t>(index)] = {series, rows, cols};
  };
  // The index numbers must agree with those in AttachOutputs, which maps 0 to the states, 1 to
  // their variances and 2 to 7 to VHAT through GAIN.
  target(0, transform::SeriesParameter(3), n, 1);
  target(1, transform::SeriesParameter(4), n, n);
  target(2, estimation::OptionObject<language::SERIES>(kVha), p, 1);
  target(3, estimation::OptionObject<language::SERIES>(kSvh), p, p);
  target(4, estimation::OptionObject<language::SERIES>(kWha), shocks, 1);
  target(5, estimation::OptionObject<language::SERIES>(kSwh), shocks, shocks);
  target(6, estimation::OptionObject<language::SERIES>(kYha), p, 1);
  target(7, estimation::OptionObject<language::SERIES>(kGai), n, p);
  c.lik_series = estimation::OptionObject<language::SERIES>(kLik);
  c.sig_series = estimation::OptionObject<language::SERIES>(kSig);
  c.dfh_series = estimation::OptionObject<language::SERIES>(kDfh);
  const double missing = runtime::MissingValue();
  // Filled with missing values first, so an entry for which the pass stores nothing is written out
  // as missing rather than as 0.
  for (auto* v : {&c.lik, &c.sig, &c.dfh}) v->assign(static_cast<std::size_t>(c.end + 1), missing);

  // Everything the model points to has to be in place before this call; the series and reserved
  // variables below are filled from what it leaves in the context.
  RunDlmEstimation(c);

  WriteRealSeries(c.lik_series, c, c.lik);
  WriteRealSeries(c.sig_series, c, c.sig);
  WriteRealSeries(c.dfh_series, c, c.dfh);
  const double fv = km.function_value;
  language::SetReservedScalar("%FUNCVAL", fv);
  // A control pass sets %FUNCVAL but leaves %LOGL as it was. Likewise %VARIANCE is left alone when
  // the variance is treated as known.
  if (c.type != kDlmControl) language::SetReservedScalar("%LOGL", fv);
  if (km.variance_mode != kVarianceKnown) language::SetReservedScalar("%VARIANCE", km.variance_estimate);
  language::SetReservedScalar("%NOBS", km.nobs);
  if (estimation::OptionGiven(kSav)) {
    // These are the codes actually used, so after GET the loaded model is saved again, not this
    // instruction's own matrix options.
    std::array<const std::vector<std::int64_t>*, kFormulaCount> used{};
    for (std::size_t i = 0; i < used.size(); ++i) used[i] = &c.formulas[i].code;
    SaveDlmModel(estimation::OptionObject<void>(kSav), used);
  }
}

}  // namespace quob::timeseries
