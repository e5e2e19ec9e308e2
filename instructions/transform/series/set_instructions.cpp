// SET and CSET: the entry loops over a range, a sample mask and a scratch buffer.
#include "instructions/transform/series/set_instructions.h"

#include <cstring>

#include "instructions/transform/compiled_formula.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/entry_scope.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/machine/block_formula.h"
#include "language/series.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::transform {
namespace {

constexpr int kNoFormula = 303;
constexpr int kNoTarget = 403;
constexpr int kBackwards = 511;

// Options of SET and CSET, in the order of their option lists.
enum SetOption { kScr = 0, kFir = 1, kSmp = 2, kSta = 3, kPan = 4 };

// Parameters: target, start, end, formula (the "=" is read by the parameter reader).
enum SetParameter { kTarget = 1, kStart = 2, kEnd = 3, kFormula = 4 };

double* RealEntry(language::SERIES* series, std::int64_t entry) {
  return static_cast<double*>(language::SERIES::EntryAddress(series, entry));
}

// A temporary buffer of n zeros (at least one).
double* ZeroedBuffer(std::int64_t n) {
  const auto count = static_cast<std::size_t>(n > 0 ? n : 1);
  auto* buffer = static_cast<double*>(runtime::MemAllocTemp8(count));
  std::memset(buffer, 0, count * sizeof(double));
  return buffer;
}

// Target checks and storage; an inverted range (both ends given) is error 511.
void PrepareTarget(language::SERIES* target, const language::ESample& s, const char* instruction) {
  if (target == nullptr) runtime::ReportError(kNoTarget, instruction, "series");
  if (s.start != kEmpty && s.start >= 1 && s.end < s.start)
    runtime::ReportError(kBackwards, static_cast<long>(s.start), static_cast<long>(s.end));
  language::SERIES::BeginWrite(target, {s.start, s.end});
  if (!target->HasStorage()) runtime::ReportError(kNoTarget, instruction, "series");
}

double EvaluateOrMissing(const language::EntryFormula* formula) {
  double v = runtime::MissingValue();
  if (!formula->Evaluate(&v)) return runtime::MissingValue();
  return v;
}

// The real loop over blocks of entries, for a formula the block form takes: false when it
// does not. A formula that draws random numbers runs only where no entry is left out, so
// that the draws fall to the same entries.
bool BlockLoop(language::SERIES* target, const language::ESample& s, std::int64_t from,
               const language::EntryFormula* formula, double* scratch, EntryScope& scope) {
  const auto* compiled = dynamic_cast<const CompiledFormula*>(formula);
  if (compiled == nullptr || compiled->Code() == nullptr) return false;
  interp::BlockFormula block(compiled->Code(), target);
  if (!block.Ready() || (block.Draws() && s.mask != nullptr)) return false;
  double values[interp::BlockFormula::kBlockEntries];
  for (std::int64_t i = from; i <= s.end; i += interp::BlockFormula::kBlockEntries) {
    runtime::PumpMessages(0);  // the stop check between blocks
    const std::int64_t left = s.end - i + 1;
    const int n = static_cast<int>(left < interp::BlockFormula::kBlockEntries ? left : interp::BlockFormula::kBlockEntries);
    // The block's entries of the target, when they lie side by side in its storage.
    double* place = nullptr;
    if (scratch == nullptr) {
      scope.Set(i);
      double* first = RealEntry(target, i);
      scope.Set(i + n - 1);
      if (first != nullptr && RealEntry(target, i + n - 1) == first + (n - 1)) place = first;
    }
    if (place != nullptr && s.mask == nullptr) {  // every entry is written: straight into the target
      block.Evaluate(i, n, place);
      continue;
    }
    block.Evaluate(i, n, values);
    for (int k = 0; k < n; ++k) {
      if (!s.Included(i + k)) continue;
      if (scratch != nullptr) {
        scratch[i + k - s.start] = values[k];
      } else if (place != nullptr) {
        place[k] = values[k];
      } else {
        scope.Set(i + k);  // the store is made at T, as the panel rule needs
        *RealEntry(target, i + k) = values[k];
      }
    }
  }
  return true;
}

// The real loop: into the series itself, so a recursion sees the values just computed.
void RealLoop(language::SERIES* target, const language::ESample& s, std::int64_t from,
              const language::EntryFormula* formula, double* scratch, EntryScope& scope) {
  for (std::int64_t i = from; i <= s.end; ++i) {
    if (!s.Included(i)) continue;
    scope.Set(i);
    const double v = EvaluateOrMissing(formula);
    if (scratch != nullptr) scratch[i - s.start] = v;
    else *RealEntry(target, i) = v;
  }
}

// CSET's own sample formula: evaluated at the start entry first; the mask over the range.
void ComplexSampleMask(language::ESample& s, const language::EntryFormula* sample, EntryScope& scope) {
  double v = 0.0;
  scope.Set(s.start);
  if (sample != nullptr && !sample->IsMissingSeriesReference() && sample->Evaluate(&v)) {
    if (s.end < s.start) runtime::ReportError(kBackwards, static_cast<long>(s.start), static_cast<long>(s.end));
    language::ESample::AllocateMask(s);
    for (std::int64_t i = s.start; i <= s.end; ++i) {
      scope.Set(i);
      if (!sample->Evaluate(&v) || !runtime::IsValidValue(v) || v == 0.0) s.Exclude(i);
    }
    return;
  }
  const std::vector<std::int64_t>& list = language::GetSampleState().exclusion_list;
  if (!list.empty() && s.end >= s.start) language::ESample::FromExclusionList(s, list.data());
}

void StoreComplex(language::SERIES* target, std::int64_t entry, double re, double im) {
  auto* place = static_cast<double*>(language::SERIES::EntryAddress(target, entry));
  place[0] = re;
  place[1] = im;
}

}  // namespace

void SetSeries(language::SERIES* target, std::int64_t start, std::int64_t end,
               const language::EntryFormula* formula, const SetOptions& options) {
  language::ESample s = DefaultRange(start, end, RangeRules{true, false, false, false});
  if (s.end >= s.start && s.start != kEmpty) {
    EntryScope sample_scope;
    language::ESample::ApplySmpl(s, options.sample);
  }
  PrepareTarget(target, s, "SET");
  EntryScope scope(options.panel);
  double* scratch = nullptr;
  if (options.scratch) scratch = ZeroedBuffer(s.end - s.start + 1);
  scope.Set(s.start);
  if (options.start != nullptr) EvaluateOrMissing(options.start);
  std::int64_t from = s.start;
  if (options.first != nullptr) {
    const double v = EvaluateOrMissing(options.first);
    if (scratch != nullptr) scratch[0] = v;
    else *RealEntry(target, s.start) = v;
    ++from;
  }
  if (formula == nullptr) runtime::ReportError(kNoFormula, "SET series start end = expression(T)");
  if (!BlockLoop(target, s, from, formula, scratch, scope)) RealLoop(target, s, from, formula, scratch, scope);
  if (scratch == nullptr) return;
  for (std::int64_t i = s.start; i <= s.end; ++i)
    if (s.Included(i)) *RealEntry(target, i) = scratch[i - s.start];
}

void SetComplexSeries(language::SERIES* target, std::int64_t start, std::int64_t end, const CompiledFormula* formula,
                      const SetOptions& options, const CompiledFormula* first) {
  language::ESample s = DefaultRange(start, end, RangeRules{false, true, true, false});
  EntryScope scope(options.panel);
  ComplexSampleMask(s, options.sample, scope);
  PrepareTarget(target, s, "CSET");
  double* scratch = nullptr;
  if (options.scratch) scratch = ZeroedBuffer(2 * (s.end - s.start + 1));
  auto store = [&](std::int64_t i, double re, double im) {
    if (scratch != nullptr) {
      scratch[2 * (i - s.start)] = re;
      scratch[2 * (i - s.start) + 1] = im;
    } else {
      StoreComplex(target, i, re, im);
    }
  };
  auto evaluate = [](const CompiledFormula* f, double* re, double* im) {
    if (!f->EvaluateComplex(re, im)) *re = *im = runtime::MissingValue();
  };
  scope.Set(s.start);
  if (options.start != nullptr) EvaluateOrMissing(options.start);
  std::int64_t from = s.start;
  double re = 0.0, im = 0.0;
  if (first != nullptr) {
    evaluate(first, &re, &im);
    store(s.start, re, im);
    ++from;
  }
  if (formula == nullptr) runtime::ReportError(kNoFormula, "CSET series start end = expression(T)");
  for (std::int64_t i = from; i <= s.end; ++i) {
    if (!s.Included(i)) continue;
    scope.Set(i);
    evaluate(formula, &re, &im);
    store(i, re, im);
  }
  if (scratch == nullptr) return;
  for (std::int64_t i = s.start; i <= s.end; ++i)
    if (s.Included(i)) StoreComplex(target, i, scratch[2 * (i - s.start)], scratch[2 * (i - s.start) + 1]);
}

void InstrSET() {
  const CompiledFormula formula(CodeParameter(kFormula));
  const CompiledFormula first = OptionFormula(kFir), sample = OptionFormula(kSmp), start = OptionFormula(kSta);
  SetOptions options;
  options.scratch = OptionSwitch(kScr);
  options.first = first.OrNull();
  options.sample = sample.OrNull();
  options.start = start.OrNull();
  options.panel = OptionSwitch(kPan);
  SetSeries(SeriesParameter(kTarget), EntryParameter(kStart), EntryParameter(kEnd), formula.OrNull(), options);
}

void InstrCSE() {
  const CompiledFormula formula(CodeParameter(kFormula));
  const CompiledFormula first = OptionFormula(kFir), sample = OptionFormula(kSmp), start = OptionFormula(kSta);
  SetOptions options;
  options.scratch = OptionSwitch(kScr);
  options.sample = sample.OrNull();
  options.start = start.OrNull();
  options.panel = OptionSwitch(kPan);
  SetComplexSeries(SeriesParameter(kTarget), EntryParameter(kStart), EntryParameter(kEnd),
                   formula.Given() ? &formula : nullptr, options, first.Given() ? &first : nullptr);
}

}  // namespace quob::transform
