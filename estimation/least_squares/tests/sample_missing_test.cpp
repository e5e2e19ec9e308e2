// Entries excluded for missing, out-of-range or other-individual values of lagged regressors.
#include <gtest/gtest.h>

#include <vector>

#include "estimation/least_squares/estimation_sample.h"
#include "language/language_hooks.h"
#include "language/series.h"
#include "language/working_calendar.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

using language::SERIES;

// A formula being evaluated at entry 2, inside the first individual of a 4-period panel.
bool AtEntryTwo(std::int64_t* entry) {
  *entry = 2;
  return true;
}

TEST(SampleMissing, ExcludesByRangeLagPanelAndFormulaEntry) {
  const double na = runtime::MissingValue();
  struct Case {
    const char* what;
    bool has_values;
    std::int64_t lag;
    std::int32_t panel;  // periods per individual, 0 = no panel
    bool in_formula;
    std::vector<std::int64_t> excluded;
  };
  // With lag 1, entry t reads t - 1: entry 1 reads 0, entry 5 the missing value at 4, and entry 10
  // reads 9, past the data. A panel of 4 also drops entry 9, since entry 8 belongs to the previous
  // individual. Inside the formula only values of entries 1..4 count, so entry 6, reading 5, goes
  // too.
  const Case cases[] = {
      {"lag 0", true, 0, 0, false, {4, 9, 10}},
      {"lag 1", true, 1, 0, false, {1, 5, 10}},
      {"lead 2", true, -2, 0, false, {2, 7, 8, 9, 10}},
      {"lag 1 on a panel", true, 1, 4, false, {1, 5, 9, 10}},
      {"lag 1 on a panel inside a formula", true, 1, 4, true, {1, 5, 6, 7, 8, 9, 10}},
      {"lead 1 on a panel", true, -1, 4, false, {3, 4, 8, 9, 10}},
      {"no values", false, 0, 0, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  const std::vector<double> values = {1, 2, 3, na, 5, 6, 7, 8};  // entries 1..8
  for (const Case& c : cases) {
    runtime::PushTemp();
    SERIES* x = SERIES::Create(-1);
    // Without this call the series holds no values, and the whole range must be excluded.
    if (c.has_values) x->SetFromArray(values.data(), static_cast<std::int64_t>(values.size()));
    if (c.panel > 0) {
      language::WorkingCalendar().panel_kind = runtime::kPanel;
      language::WorkingCalendar().panel_record_length = c.panel;
    }
    // A reference to the shared hook, so the assignment below changes it for all callers until it
    // is put back.
    auto& formula_entry = language::GetLanguageHooks().formula_entry;
    const auto saved_hook = formula_entry;
    if (c.in_formula) formula_entry = &AtEntryTwo;
    ESample s;
    s.start = 1;
    s.end = 10;
    const Pair pairs[] = {{x, c.lag}};
    ESample::MarkMissing(s, pairs);
    std::vector<std::int64_t> excluded;
    for (std::int64_t t = 1; t <= 10; ++t)
      if (!s.Included(t)) excluded.push_back(t);
    EXPECT_EQ(excluded, c.excluded) << c.what;
    formula_entry = saved_hook;
    // The calendar is set only for cases with a panel, so its settings would otherwise carry over
    // into the next case without one.
    language::ResetWorkingCalendar();
    delete x;
    runtime::MemPopTemp();
  }
}

}  // namespace
}  // namespace quob::estimation
