// SST: the summing, product and extreme modes, fractiles, and the result variables.
#include "instructions/transform/series/sst_instruction.h"

#include "instructions/transform/compiled_formula.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/entry_scope.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"
#include "runtime/order_statistics.h"

namespace quob::transform {
namespace {

// Options of SST, in the order of its option list.
enum SstOption { kSmp = 0, kPro = 1, kMax = 2, kMin = 3, kMea = 4, kFra = 5, kPan = 6, kWei = 7, kSta = 8, kShu = 9 };

// A fractile request has no mode of its own. It travels as kSum, so Summarise has to test
// o.fractile and o.mean beside the mode.
enum class Mode { kSum, kProduct, kMaximum, kMinimum };

// The order of the tests settles conflicting switches: MEA wins over all others, then PRO, MAX and
// MIN. With MEA and MAX both on, the result is kSum, so a mean is computed and %MAXENT is not set.
Mode ModeOf(const SstOptions& o) {
  if (o.mean || !(o.product || o.maximum || o.minimum || o.fractile)) return Mode::kSum;
  if (o.product) return Mode::kProduct;
  if (o.maximum) return Mode::kMaximum;
  if (o.minimum) return Mode::kMinimum;
  return Mode::kSum;  // FRA alone: the buffer decides
}

// Running totals of one formula; a fresh one is made for each formula. Weights enter only the kSum
// case, so products and extremes use the plain values.
struct Accumulator {
  double sum = 0.0, weight = 0.0, product = 1.0, extreme = 0.0;
  std::int64_t count = 0, entry = 0;

  // Expects x and w already tested as valid. The count is raised first because the extreme cases
  // take the first value unconditionally: for -3, -5 the maximum is -3, not the initial 0. The
  // strict comparison keeps the earliest visited entry among equal extremes.
  void Add(Mode mode, double x, double w, std::int64_t e) {
    ++count;
    switch (mode) {
      case Mode::kSum: sum += w * x, weight += w; break;
      case Mode::kProduct: product *= x; break;
      case Mode::kMaximum:
        if (count == 1 || x > extreme) extreme = x, entry = e;
        break;
      case Mode::kMinimum:
        if (count == 1 || x < extreme) extreme = x, entry = e;
        break;
    }
  }
};

// Set up once by ComputeSst and used by each formula in turn. The index rules differ: weights go
// by the entry evaluated, the other arrays by the position in the range.
struct SstSample {
  language::ESample s;
  const double* weights;       // by entry - start
  const std::int64_t* shuffle; // by position - start
  double* buffer;              // FRA values by position - start
  std::int16_t* include;       // FRA inclusion by position - start
};

// Makes one pass over the range, accumulating valid values and, for FRA, also storing them, then
// picks the result from the mode and options.
SstResult Summarise(const language::EntryFormula* formula, SstSample& ss, const SstOptions& o, EntryScope& scope) {
  const Mode mode = ModeOf(o);
  const language::ESample& s = ss.s;
  Accumulator a;
  for (std::int64_t i = s.start; i <= s.end; ++i) {
    const std::int64_t k = i - s.start;
    // Cleared before any of the skips below, because the arrays are reused and a skipped position
    // would otherwise keep the flag of the previous formula.
    if (ss.buffer != nullptr) ss.include[k] = 0;
    if (!s.Included(i)) continue;
    // The mask is tested at position i, but T and the weight follow the shuffled entry. With start
    // 5, i = 6 and shuffle[1] = 9, the formula is evaluated at T = 9 and weighted by weights[4].
    const std::int64_t e = ss.shuffle != nullptr ? ss.shuffle[k] : i;
    scope.Set(e);
    double x = runtime::MissingValue();
    if (!formula->Evaluate(&x) || !runtime::IsValidValue(x)) continue;
    double w = 1.0;
    // A shuffled entry may lie outside start..end, where the weight array has no element. It gets
    // a missing weight and is skipped by the next test.
    if (ss.weights != nullptr) w = e >= s.start && e <= s.end ? ss.weights[e - s.start] : runtime::MissingValue();
    if (!runtime::IsValidValue(w)) continue;
    a.Add(mode, x, w, e);
    if (ss.buffer != nullptr) ss.buffer[k] = x, ss.include[k] = 1;
  }
  SstResult r;
  r.count = a.count;
  r.extreme_entry = a.entry;
  if (a.count == 0) {
    // A fractile of no values is missing, as every other mode but the sum is.
    r.value = mode == Mode::kSum && !o.fractile ? 0.0 : runtime::MissingValue();
  } else if (o.mean) {
    // Divides by the total weight, not the count: values 2 and 4 with weights 1 and 3 give 14 / 4
    // = 3.5.
    r.value = a.sum / a.weight;
  } else if (o.fractile) {
    // The buffer starts at position 0 whatever s.start is, so entries 5..12 become the range 0..7,
    // with include marking the filled positions.
    const runtime::EntryRange range{0, s.end - s.start, ss.include, nullptr};
    r.value = runtime::SampleFractile(ss.buffer, nullptr, range, o.probability);
  } else {
    r.value = mode == Mode::kSum ? a.sum : mode == Mode::kProduct ? a.product : a.extreme;
  }
  return r;
}

}  // namespace

std::vector<SstResult> ComputeSst(std::int64_t start, std::int64_t end,
                                  const std::vector<const language::EntryFormula*>& formulas, const SstOptions& o) {
  SstSample ss{DefaultRange(start, end, RangeRules{true, false, false, false}), nullptr, nullptr, nullptr, nullptr};
  language::ESample& s = ss.s;
  std::vector<SstResult> results;
  EntryScope scope(o.panel);
  // With the end before the start nothing is masked or allocated, and the loop in Summarise makes
  // no pass: a sum is then 0 and the other summaries are missing.
  if (s.end >= s.start) {
    language::ESample::ApplySmpl(s, o.sample);
    ss.weights = language::ESample::EvaluateSeries(s, o.weights, 2);
    const std::int64_t n = s.end - s.start + 1;
    if (o.fractile) {
      ss.buffer = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n)));
      ss.include = static_cast<std::int16_t*>(runtime::MemAllocTempBytes(static_cast<std::size_t>(n) * 2));
    }
  }
  // STA is evaluated once for the whole call, with T at the first entry, and not again before each
  // formula.
  scope.Set(s.start);
  if (o.start != nullptr) {
    double ignored = 0.0;
    o.start->Evaluate(&ignored);
  }
  if (o.shuffle != nullptr && s.end >= s.start) {
    const auto* data = static_cast<const std::int64_t*>(language::SERIES::Reserve(o.shuffle, {s.start, s.end}, "Using"));
    // Moves the pointer so that index 0 is the element for s.start: with storage from entry 1 and
    // a start of 5, it advances by 4.
    ss.shuffle = data + (s.start - o.shuffle->StorageFirst());
  }
  for (const language::EntryFormula* f : formulas) {
    // A null formula adds no result, so results match formulas by index only when none is null.
    // InstrSST relies on that match and passes addresses of existing objects.
    if (f == nullptr) continue;
    results.push_back(Summarise(f, ss, o, scope));
  }
  // With several formulas the reserved variables describe the last one; with none, %NOBS is 0.
  const SstResult last = results.empty() ? SstResult{} : results.back();
  language::SetReservedScalar("%NOBS", last.count);
  const Mode mode = ModeOf(o);
  if (mode == Mode::kMaximum && last.count > 0) language::SetReservedScalar("%MAXENT", last.extreme_entry);
  if (mode == Mode::kMinimum && last.count > 0) language::SetReservedScalar("%MINENT", last.extreme_entry);
  return results;
}

void InstrSST() {
  const CompiledFormula sample = OptionFormula(kSmp), weights = OptionFormula(kWei), start = OptionFormula(kSta);
  SstOptions o;
  o.sample = sample.OrNull();
  o.weights = weights.OrNull();
  o.start = start.OrNull();
  o.shuffle = OptionSeries(kShu);
  o.product = OptionSwitch(kPro);
  o.maximum = OptionSwitch(kMax);
  o.minimum = OptionSwitch(kMin);
  o.mean = OptionSwitch(kMea);
  o.fractile = OptionSet(kFra);
  o.probability = OptionReal(kFra);
  o.panel = OptionSwitch(kPan);
  const interp::ParameterBlock& block = interp::CurrentParameters();
  std::vector<CompiledFormula> compiled;
  std::vector<double*> targets;
  // Formulas begin at parameter 3, after the two range ends. Omitted ones are passed over, and
  // compiled and targets grow together so that their indexes agree.
  for (std::int64_t k = 3; k <= block.Count(); ++k) {
    const interp::ParameterRecord& r = block.Record(k);
    if (r.type == 0) continue;
    compiled.emplace_back(static_cast<std::int64_t*>(r.Object()));
    targets.push_back(r.target_type != 0 ? reinterpret_cast<double*>(r.target_value[0]) : nullptr);
  }
  // Addresses are taken only once compiled is complete, since growing the vector could move its
  // elements and leave the pointers dangling.
  std::vector<const language::EntryFormula*> formulas;
  for (const CompiledFormula& f : compiled) formulas.push_back(&f);
  const std::vector<SstResult> results = ComputeSst(EntryParameter(1), EntryParameter(2), formulas, o);
  for (std::size_t k = 0; k < results.size(); ++k)
    if (targets[k] != nullptr) *targets[k] = results[k].value;
}

}  // namespace quob::transform
