// SMPL: resets or sets the default sample, with a mask from a formula or a series list.
#include "instructions/transform/series/smpl_instruction.h"

#include "instructions/transform/default_range.h"
#include "instructions/transform/entry_scope.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/regressor_card.h"
#include "language/predefined_types.h"
#include "language/series.h"

namespace quob::transform {
namespace {

// Options of SMPL, in the order of its option list.
enum SmplOption { kSer = 0, kReg = 1 };

// Step 1: start 1, end the default length, no list, flag off.
void ResetSmpl() {
  language::SampleState& g = language::GetSampleState();
  g.smpl_start = 1;
  g.smpl_end = g.default_length;
  g.exclusion_list.clear();
  g.smpl_set = false;
}

// Step 4: flag on, the ends found and the mask's exclusion list; a first end fixes the length.
void StoreSmpl(const language::ESample& s) {
  language::SampleState& g = language::GetSampleState();
  if (g.default_length == kNotGiven && s.end != kNotGiven && s.end != kEmpty) {
    g.default_length = s.end;
    ResetSmpl();
  }
  g.smpl_set = true;
  g.smpl_start = s.start;
  g.smpl_end = s.end;
  g.exclusion_list = language::ESample::ToExclusionList(s);
  if (g.exclusion_list.size() <= 1) g.exclusion_list.clear();
}

}  // namespace

void SetSmpl(std::int64_t start, std::int64_t end, const language::EntryFormula* formula) {
  ResetSmpl();
  if (start == kNotGiven && end == kNotGiven && formula == nullptr) return;
  language::ESample s;
  s.start = start;
  s.end = end;
  if (formula != nullptr) {
    s = DefaultRange(start, end, RangeRules{false, false, false, false});
    EntryScope scope;
    language::ESample::ApplySmpl(s, formula);
  }
  StoreSmpl(s);
}

void SetSmplFromSeries(std::int64_t start, std::int64_t end, const std::vector<LaggedSeries>& list) {
  ResetSmpl();
  language::ESample s;
  s.start = start;
  s.end = end;
  s.pending = true;
  for (const LaggedSeries& item : list) language::ESample::FitToSeries(s, item.series, item.lag);
  if (s.pending) s = DefaultRange(start, end, RangeRules{true, false, false, false});
  if (s.start != kEmpty && s.end >= s.start) {
    for (const LaggedSeries& item : list) language::ESample::DropMissing(s, item.series, item.lag);
  }
  StoreSmpl(s);
}

void InstrSMP() {
  const std::int64_t start = EntryParameter(1), end = EntryParameter(2);
  if (OptionSwitch(kReg)) {
    SetSmplFromSeries(start, end, ReadRegressorCard(0));
    return;
  }
  const CompiledFormula formula = OptionFormula(kSer);
  SetSmpl(start, end, formula.OrNull());
}

}  // namespace quob::transform
