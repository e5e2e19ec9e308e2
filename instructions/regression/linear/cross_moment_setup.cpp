// The common set-up of CMOM and MCOV: variables, sample, weights, the entry map and the
// sample kept with the cross-moment state.
#include "instructions/regression/linear/cross_moment_setup.h"
#include "instructions/regression/entry_parameter.h"

#include <cmath>
#include <cstring>

#include "estimation/least_squares/instrument_list.h"
#include "estimation/least_squares/regression_results.h"
#include "estimation/least_squares/regressor_list.h"
#include "instructions/regression/option_formula.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/equation_builder.h"
#include "language/model.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "runtime/errors/error_report.h"

namespace quob::regression {
namespace {

// Turns the moment options into a variable list and an estimation sample, then hands both on as
// row descriptions for accumulation. CrossMomentSetup comes first and fills the list and the
// provisional sample; NarrowSample may tighten it for further series; FinishSample then settles
// the range and copies the spread, weights and entry map over it. RowsOf and CrossMomentKeepSample
// read those results, so they belong after FinishSample. The vectors in MomentSetup are indexed
// from the sample start, not by entry number.
constexpr int kNoLastRegression = 1401;
constexpr int kNoInstruments = 1408;

const interp::OptionRecord& Opt(int k) { return interp::CurrentOptions()[k]; }
// Requires a nonzero value as well as the given flag, so callers can cast the value to a pointer
// without a separate null test.
bool Given(int k) { return Opt(k).given != 0 && Opt(k).value != 0; }

// The dependent variable goes last, at lag 0, and only when its option is on and the source has
// one.
void AddDependent(std::vector<estimation::Pair>& out, language::SERIES* dependent) {
  if (Opt(kMomDep).value != 0 && dependent != nullptr) out.push_back({dependent, 0});
}

// The sources are tried in a fixed order and the first one switched on wins: last regression,
// instruments, model, equation, then a card. With both the last-regression and instrument options
// on, the regression supplies the list.
std::vector<estimation::Pair> Variables() {
  std::vector<estimation::Pair> out;
  if (Opt(kMomLas).value != 0) {
    if (!estimation::LastRegressionExists()) runtime::ReportError(kNoLastRegression);
    const estimation::RegressionResults& last = estimation::LastRegressionRecord();
    out.assign(last.Pairs(), last.Pairs() + last.regressor_count);
    AddDependent(out, last.dependent);
  } else if (Opt(kMomIns).value != 0) {
    out = estimation::InstrumentList();
    if (out.empty()) runtime::ReportError(kNoInstruments);
  } else if (Given(kMomMod)) {
    language::EquationBuilder builder;
    reinterpret_cast<const language::MODEL*>(Opt(kMomMod).value)->CollectTerms(&builder, Opt(kMomDep).value != 0);
    // Entries without a series are passed over, so the list can be shorter than the builder's.
    for (const auto& e : builder.entries)
      if (e.series != nullptr) out.push_back({e.series, e.lag});
  } else if (Given(kMomEqu)) {
    const auto* e = reinterpret_cast<const language::EQUATION*>(Opt(kMomEqu).value);
    // The equation is validated before its terms are copied.
    e->Validate(false);
    out.assign(e->terms, e->terms + e->size);
    AddDependent(out, e->dependent);
  } else {
    out = interp::ReadRegressorCard(Opt(kMomEnt).value);
  }
  return out;
}

}  // namespace

void CrossMomentSetup(MomentSetup& m, std::int64_t multiplier) {
  m.variables = Variables();
  const auto n = static_cast<std::int64_t>(m.variables.size());
  // Only the matrix order is multiplied, not the list: 4 variables with multiplier 3 give c = 12,
  // while multiplier 0 or 1 leaves c = 4.
  m.c = multiplier > 1 ? n * multiplier : n;
  m.mat = Given(kMomMat) ? reinterpret_cast<language::MATRIX*>(Opt(kMomMat).value) : nullptr;
  estimation::ESample& s = m.sample;
  s.start = EntryParameter(1);
  s.end = EntryParameter(2);
  s.pending = true;
  estimation::ESample::IncludeSeries(s, m.variables);
  const OptionFormula smpl(kMomSmp);
  language::ESample::ApplySmpl(s, smpl.OrNull());
  estimation::ESample::MarkMissing(s, m.variables);
  estimation::CrossMomentState& state = estimation::GetCrossMomentState();
  // Assigning, not or-ing, clears the flags of an earlier run. A target matrix sets the bit that
  // later stops the sample from being kept.
  state.flags = m.mat != nullptr ? estimation::kMomentSampleNotSaved : 0;
}

// Applies the same two steps as the set-up to further series, so entries lost to either list are
// out for both. It has to run before FinishSample measures the range.
void NarrowSample(MomentSetup& m, const std::vector<estimation::Pair>& pairs) {
  estimation::ESample::IncludeSeries(m.sample, pairs);
  estimation::ESample::MarkMissing(m.sample, pairs);
}

void FinishSample(MomentSetup& m, int shuffle_option) {
  estimation::ESample& s = m.sample;
  language::ESample::Normalize(s);
  // Entries 11 to 20 give length 10; an end before the start gives 0, which skips the formulas and
  // the map and leaves their vectors empty.
  const std::int64_t length = s.end >= s.start ? s.end - s.start + 1 : 0;
  const OptionFormula spread(kMomSpr), weight(kMomWei);
  // The values are copied into the set-up, element 0 belonging to entry s.start. A null result
  // leaves the vector empty.
  if (spread.OrNull() != nullptr && length > 0)
    if (const double* v = language::ESample::EvaluateSeries(s, &spread, 3)) m.spread.assign(v, v + length);
  if (weight.OrNull() != nullptr && length > 0)
    if (const double* v = language::ESample::EvaluateSeries(s, &weight, 2)) m.weights.assign(v, v + length);
  if (shuffle_option >= 0 && Given(shuffle_option) && length > 0) {
    auto* series = reinterpret_cast<language::SERIES*>(Opt(shuffle_option).value);
    const auto* data = static_cast<const std::int64_t*>(language::SERIES::Reserve(series, {s.start, s.end}, "Using"));
    // The data pointer stands at the series' first stored entry, so the range is offset from
    // there: storage from 1 and a sample of 11 to 20 copy elements 10 to 19.
    m.map.assign(data + (s.start - series->StorageFirst()), data + (s.end - series->StorageFirst()) + 1);
  }
  language::ESample::Check(s);
  if (!m.map.empty()) {
    // The check looks the map up by entry number, while m.map counts from the start. For 11 to 20
    // this makes 21 slots, with m.map[0] in slot 11 and zeros below it.
    std::vector<std::int64_t> by_entry(static_cast<std::size_t>(s.end + 1), 0);
    for (std::int64_t t = s.start; t <= s.end; ++t) by_entry[static_cast<std::size_t>(t)] = m.map[static_cast<std::size_t>(t - s.start)];
    // The map is attached to a copy of the sample, so m.sample never holds a pointer to by_entry,
    // which dies with this block.
    estimation::ESample checked = s;
    checked.entry_map = by_entry.data();
    estimation::ESample::CheckEntryMap(checked, s.start, s.end);
  }
}

estimation::MomentRows RowsOf(const MomentSetup& m, const std::vector<estimation::Pair>& pairs) {
  estimation::MomentRows rows;
  for (const estimation::Pair& p : pairs) {
    // A null series pointer marks the constant in the row description.
    rows.series.push_back(language::IsConstantSeries(p.series) ? nullptr : p.series);
    rows.lags.push_back(p.lag);
  }
  rows.start = m.sample.start;
  rows.end = m.sample.end;
  rows.mask = m.sample.mask;
  rows.mask_origin = m.sample.mask_origin;
  rows.spread = m.spread;
  rows.weights = m.weights;
  rows.index_map = m.map;
  return rows;
}

void CrossMomentKeepSample(const MomentSetup& m) {
  estimation::CrossMomentState& state = estimation::GetCrossMomentState();
  // The old sample is cleared before the flag test, so a run that does not save its sample cannot
  // leave an earlier one beside the new state.
  state.sample = estimation::CrossMomentSample{};
  if ((state.flags & estimation::kMomentSampleNotSaved) != 0) return;
  estimation::CrossMomentSample& k = state.sample;
  k.start = m.sample.start;
  k.end = m.sample.end;
  k.exclusion_list = language::ESample::ToExclusionList(m.sample);
  k.spread = m.spread;
  k.weights = m.weights;
  k.index_map = m.map;
}

std::vector<char> MomentLabels(const std::vector<estimation::Pair>& pairs) {
  // Labels sit in fixed-width slots, label i at i * kLabelSize. The extra byte keeps a terminator
  // after the last slot and the buffer non-empty for an empty list.
  std::vector<char> labels(pairs.size() * estimation::kLabelSize + 1, '\0');
  for (std::size_t i = 0; i < pairs.size(); ++i) estimation::RegressorLabel(pairs[i], labels.data() + i * estimation::kLabelSize);
  return labels;
}

}  // namespace quob::regression
