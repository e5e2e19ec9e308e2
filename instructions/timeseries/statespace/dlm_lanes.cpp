// DLM's criterion at several parameter vectors in one pass over the entries.
#include "instructions/timeseries/statespace/dlm_lanes.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "estimation/optimise/parmset_binding.h"
#include "instructions/timeseries/statespace/dlm_context.h"
#include "instructions/timeseries/statespace/dlm_option_source.h"
#include "instructions/timeseries/statespace/kalman_filter_lanes.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/machine/parmset_parameters.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

// Opcodes of the expression machine that a fixed formula is made of (kAnyWord: any operand).
constexpr std::int64_t kOpStart = 20, kOpReal = 3, kOpVariable = 6, kOpEntry = 12, kOpSeriesEntry = 616,
                       kOpReadReal = 609, kOpDefined = 16, kTypeRealReference = 43, kOpPushInteger = 4, kOpLag = 545,
                       kAnyWord = -1;

// Opcodes that can write what another evaluation reads (an array literal's own elements,
// opcode 11, are no such thing).
constexpr std::int64_t kOpUserFunction = 24, kOpDo = 28, kOpAssignInteger = 517,
                       kOpAssignReal = 518, kOpMatrixPoke = 241, kOpParmsetPoke = 244, kOpModelPoke = 411,
                       kOpFirstDraw = 428, kOpLastDraw = 457;

// The engine's sources, in one order for every lane.
constexpr KalmanSource KalmanModel::*kSources[] = {
    &KalmanModel::A,  &KalmanModel::B,  &KalmanModel::Q,   &KalmanModel::R,   &KalmanModel::F,  &KalmanModel::SW,
    &KalmanModel::C,  &KalmanModel::Y,  &KalmanModel::MU,  &KalmanModel::SV,  &KalmanModel::X0, &KalmanModel::SX0,
    &KalmanModel::SH0, &KalmanModel::G, &KalmanModel::Z,   &KalmanModel::DISCOUNT, &KalmanModel::VDISCOUNT};
constexpr std::size_t kSourceCount = sizeof kSources / sizeof kSources[0];

// The fixed formula's value at the entry: evaluated by the first lane that asks, taken as
// it is by the others; a missing system element spoils the pass of every lane that reads it.
const double* SharedEntry(std::int64_t entry, void* data) {
  auto& s = *static_cast<DlmSharedSource*>(data);
  bool* spoiled = s.source->spoiled;
  if (!s.evaluated || (s.per_entry && s.entry != entry)) {
    const bool before = spoiled != nullptr && *spoiled;
    if (spoiled != nullptr) *spoiled = false;
    s.value = EvaluateOptionMatrix(entry, s.source);
    s.spoiled = spoiled != nullptr && *spoiled;
    if (spoiled != nullptr) *spoiled = before || s.spoiled;
    s.entry = entry;
    s.evaluated = true;
  } else if (s.spoiled && spoiled != nullptr) {
    *spoiled = true;
  }
  return s.value;
}

// A formula that is a plain REAL variable, read where it is stored: what EvaluateOptionMatrix
// makes of the 1 x 1 value, without running the formula (the variable holds the lane's
// parameter once the lane is entered).
const double* DirectEntry(std::int64_t, void* data) {
  auto& d = *static_cast<DlmDirectSource*>(data);
  DlmMatrixSource& s = *d.source;
  const double x = *d.address;
  s.out.resize(1);
  s.out[0] = x;
  if (!runtime::IsValidValue(x) && !s.keep_missing) {
    if (s.system && s.spoiled != nullptr) *s.spoiled = true;
    return nullptr;
  }
  return s.out.data();
}

// True when a 1 x 1 value is the form the source expects (as EvaluateOptionMatrix checks it).
bool TakesOneByOne(const DlmMatrixSource& s) {
  switch (s.kind) {
    case kDlmVector: return std::max(s.rows, s.cols) == 1;
    case kDlmSymmetric: return s.rows == 1;
    default: return s.rows == 1 && s.cols == 1;
  }
}

// Before a step of lane l: its parameters stored and its own spoiled flag in place.
void EnterLane(std::int64_t lane, void* data) {
  auto& c = *static_cast<DlmContext*>(data);
  DlmLanes& s = c.lanes;
  if (s.current == lane) return;
  if (s.current >= 0) s.spoiled[static_cast<std::size_t>(s.current)] = c.spoiled ? 1 : 0;
  // ParmsetStore without the update formulas, which the lanes run only without.
  const double* x = s.points + lane * s.stride + c.binding.offset;
  for (std::int64_t i = 0; i < c.binding.n; ++i) *c.binding.parameters[static_cast<std::size_t>(i)].value = x[i];
  c.spoiled = s.spoiled[static_cast<std::size_t>(lane)] != 0;
  s.current = lane;
}

bool Runnable(const DlmContext& c) {
  const KalmanModel& km = c.km;
  if (!(c.type == kDlmFilter || (c.type == kDlmSmooth && !c.final_pass))) return false;
  if (!c.sta.empty() || !c.rej.empty() || !c.onl.empty() || c.reject_constraints) return false;
  if (km.hook != nullptr || c.binding.n <= 0 || interp::ParmsetHasUpdates(c.binding.set)) return false;
  // Destinations other than the state store of the iterations would see the lanes' steps
  // interleaved.
  if (km.state_variances.IsSet() || km.VHAT.IsSet() || km.SVHAT.IsSet() || km.WHAT.IsSet() || km.SWHAT.IsSet() ||
      km.YHAT.IsSet() || km.GAIN.IsSet() || km.control_gain.IsSet())
    return false;
  return km.lik == nullptr && km.sig == nullptr && km.dfh == nullptr;
}

}  // namespace

DlmFormulaForm DlmFormulaFormOf(const std::vector<std::int64_t>& code) {
  if (code.size() <= static_cast<std::size_t>(interp::kCodeWordFirst)) return {};
  const std::int64_t end = code[interp::kCodeWordEnd];
  std::int64_t i = interp::kCodeWordFirst;
  if (i < end && code[static_cast<std::size_t>(i)] == kOpStart) ++i;
  const auto words = [&](std::initializer_list<std::int64_t> pattern) {
    if (end - i != static_cast<std::int64_t>(pattern.size())) return false;
    std::int64_t j = i;
    for (const std::int64_t w : pattern) {
      if (w != kAnyWord && code[static_cast<std::size_t>(j)] != w) return false;
      ++j;
    }
    return true;
  };
  const auto* address = i + 1 < end ? reinterpret_cast<const void*>(code[static_cast<std::size_t>(i + 1)]) : nullptr;
  if (words({kOpReal, kAnyWord})) return {DlmFormulaForm::kConstant, nullptr};
  if (words({kOpVariable, kAnyWord, language::kTypeSeriesReal, kOpEntry, kOpSeriesEntry, kOpReadReal}))
    return {DlmFormulaForm::kSeries, address};
  if (words({kOpVariable, kAnyWord, kTypeRealReference, kOpReadReal})) return {DlmFormulaForm::kReal, address};
  for (const std::int64_t type : {language::kTypeVectorReal, language::kTypeRectReal, language::kTypeSymReal})
    if (words({kOpVariable, kAnyWord, type, kOpDefined})) return {DlmFormulaForm::kArray, address};
  return {};
}

bool DlmFormulaIsFixed(const DlmFormulaForm& form, const estimation::ParmsetBinding& binding) {
  const auto holds_parameter = [&](const void* from, std::size_t bytes) {
    const auto* begin = static_cast<const char*>(from);
    for (const interp::ParmsetParameter& p : binding.parameters) {
      const auto* at = reinterpret_cast<const char*>(p.value);
      if (at >= begin && at < begin + bytes) return true;
    }
    return false;
  };
  switch (form.kind) {
    case DlmFormulaForm::kConstant:
    case DlmFormulaForm::kSeries: return true;
    case DlmFormulaForm::kReal: return form.address != nullptr && !holds_parameter(form.address, sizeof(double));
    case DlmFormulaForm::kArray: {
      const auto* m = static_cast<const language::MATRIX*>(form.address);
      return m != nullptr && !holds_parameter(m->RawData(), static_cast<std::size_t>(m->ElementCount()) * sizeof(double));
    }
    default: return false;
  }
}

bool DlmFormulaMayWrite(const std::vector<std::int64_t>& code) {
  if (code.size() <= static_cast<std::size_t>(interp::kCodeWordFirst)) return false;
  const std::int64_t end = code[interp::kCodeWordEnd];
  const auto at = [&](std::int64_t i) { return i < end ? code[static_cast<std::size_t>(i)] : 0; };
  for (std::int64_t i = interp::kCodeWordFirst; i < end; ++i) {
    const std::int64_t w = code[static_cast<std::size_t>(i)];
    // A real series at the entry, or lagged: its type word is not a call.
    if (w == kOpVariable && at(i + 2) == language::kTypeSeriesReal) {
      if (at(i + 3) == kOpEntry && at(i + 4) == kOpSeriesEntry && at(i + 5) == kOpReadReal) {
        i += 5;
        continue;
      }
      if (at(i + 3) == kOpPushInteger && at(i + 5) == kOpLag && at(i + 6) == kOpSeriesEntry && at(i + 7) == kOpReadReal) {
        i += 7;
        continue;
      }
    }
    if (w == kOpUserFunction || w == kOpDo || w == kOpAssignInteger || w == kOpAssignReal ||
        w == kOpMatrixPoke || w == kOpParmsetPoke || w == kOpModelPoke || (w >= kOpFirstDraw && w <= kOpLastDraw))
      return true;
  }
  return false;
}

DlmPassSources::DlmPassSources(DlmContext& c) : c_(c) {
  if (c.km.hook != nullptr) return;
  // The forms taken without running them write nothing (and a series' type word would look
  // like a call).
  const auto may_write = [](const DlmMatrixSource& f) {
    return DlmFormulaFormOf(f.code).kind == DlmFormulaForm::kOther && DlmFormulaMayWrite(f.code);
  };
  for (const DlmMatrixSource& f : c.formulas)
    if (may_write(f)) return;
  if (may_write(c.vdi)) return;
  DlmLanes& s = c.lanes;
  s.pass_shared.assign(kSourceCount, {});
  s.pass_direct.assign(kSourceCount, {});
  own_.resize(kSourceCount);
  for (std::size_t j = 0; j < kSourceCount; ++j) {
    KalmanSource& source = c.km.*kSources[j];
    own_[j] = source;
    if (source.op != &EvaluateOptionMatrix) continue;
    auto* formula = static_cast<DlmMatrixSource*>(source.data);
    const DlmFormulaForm form = DlmFormulaFormOf(formula->code);
    if (form.kind == DlmFormulaForm::kReal && form.address != nullptr && TakesOneByOne(*formula)) {
      s.pass_direct[j] = {formula, static_cast<const double*>(form.address)};
      source = {&DirectEntry, &s.pass_direct[j]};
    } else if (form.kind == DlmFormulaForm::kConstant || (form.kind == DlmFormulaForm::kArray && form.address != nullptr)) {
      // Nothing stores into the parameters within one pass: any array variable stays as it is.
      s.pass_shared[j].source = formula;
      s.pass_shared[j].per_entry = false;
      source = {&SharedEntry, &s.pass_shared[j]};
    }
  }
}

DlmPassSources::~DlmPassSources() {
  if (own_.empty()) return;
  for (std::size_t j = 0; j < kSourceCount; ++j) c_.km.*kSources[j] = own_[j];
}

bool DlmLaneValues(DlmContext& c, const double* points, std::int64_t lanes, double* values,
                   const DlmLaneOutputs* outputs) {
  if (lanes < 1 || !Runnable(c)) return false;
  DlmLanes& s = c.lanes;
  const auto L = static_cast<std::size_t>(lanes);
  // The sources of fixed formulas share one evaluation per entry; the others run per lane.
  s.shared.resize(kSourceCount);
  s.direct.resize(kSourceCount);
  std::array<KalmanSource, kSourceCount> own{};
  for (std::size_t j = 0; j < kSourceCount; ++j) {
    const KalmanSource& source = c.km.*kSources[j];
    own[j] = source;
    DlmSharedSource& shared = s.shared[j];
    DlmDirectSource& direct = s.direct[j];
    shared = {};
    direct = {};
    if (source.op == &EvaluateOptionMatrix) {
      auto* formula = static_cast<DlmMatrixSource*>(source.data);
      const DlmFormulaForm form = DlmFormulaFormOf(formula->code);
      if (form.kind == DlmFormulaForm::kReal && form.address != nullptr && TakesOneByOne(*formula)) {
        direct = {formula, static_cast<const double*>(form.address)};
      } else if (DlmFormulaIsFixed(form, c.binding)) {
        shared.source = formula;
        shared.per_entry = form.kind == DlmFormulaForm::kSeries;
      } else if (DlmFormulaMayWrite(formula->code)) {
        return false;
      }
    }
  }
  s.models.resize(L);
  s.pointers.resize(L);
  s.spoiled.assign(L, 0);
  for (std::size_t l = 0; l < L; ++l) {
    KalmanModel& m = s.models[l];
    m = c.km;
    m.first_counted = c.start + c.skip;
    m.pass_kind = kPassFilter;
    for (std::size_t j = 0; j < kSourceCount; ++j)
      if (s.direct[j].source != nullptr) m.*kSources[j] = {&DirectEntry, &s.direct[j]};
      else if (s.shared[j].source != nullptr) m.*kSources[j] = {&SharedEntry, &s.shared[j]};
    s.pointers[l] = &m;
  }
  if (outputs != nullptr) {
    s.blocks.resize(2 * L);
    for (std::size_t l = 0; l < L; ++l) {
      s.blocks[2 * l] = {0, 1, outputs->residuals[l]};
      s.blocks[2 * l + 1] = {0, 1, outputs->variances[l]};
      s.models[l].VHAT = {&EntryBlockDestination, &s.blocks[2 * l]};
      s.models[l].SVHAT = {&EntryBlockDestination, &s.blocks[2 * l + 1]};
    }
  }
  s.points = points;
  s.stride = c.record.n;
  s.current = -1;
  c.record.function_calls += lanes;
  runtime::PushTemp(0);
  c.spoiled = false;
  KalmanFilterLanes(s.pointers.data(), lanes, c.range, &EnterLane, &c);
  runtime::MemPopTemp();
  s.spoiled[static_cast<std::size_t>(s.current)] = c.spoiled ? 1 : 0;
  const double missing = runtime::MissingValue();
  for (std::size_t l = 0; l < L; ++l) {
    KalmanModel& m = s.models[l];
    // A system matrix that could not be formed at some entry leaves no valid value.
    if (s.spoiled[l] != 0) m.function_value = missing;
    values[l] = runtime::IsValidValue(m.function_value) ? -m.function_value : missing;
  }
  s.mean_log_dets.resize(L);
  for (std::size_t l = 0; l < L; ++l) s.mean_log_dets[l] = s.models[l].mean_log_det;
  // The model as the last lane's pass leaves it, with its own sources and destinations.
  KalmanModel& last = s.models[L - 1];
  for (std::size_t j = 0; j < kSourceCount; ++j) last.*kSources[j] = own[j];
  last.VHAT = c.km.VHAT;
  last.SVHAT = c.km.SVHAT;
  std::swap(c.km, last);
  c.spoiled = s.spoiled[L - 1] != 0;
  return true;
}

}  // namespace quob::timeseries
