// The grouping shared by the panel instructions: GROUP values, BLOCK with ORG, or the
// panel working calendar, installed into a PanelStats record.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "estimation/panel/panel_stats.h"
#include "instructions/transform/compiled_formula.h"

namespace quob::regression {

struct PanelSetup {
  estimation::PanelStats stats;
  std::vector<double> group_values;  //!< entry-indexed GROUP values
  std::vector<estimation::ValueGroup> groups;
  std::optional<estimation::GROUPSEARCH> search;
  bool by_group = false;
};

//! The BLOCK and ORG options of an instruction.
struct PanelLayoutOptions {
  int block = -1, org = -1;
};

//! Sets up the grouping over the sample (GROUP entries where the value is missing are
//! excluded). Errors 1502 (BLOCK below 1) and 210 (no grouping at all).
void SetUpPanelGrouping(const char* instruction, language::ESample& sample, const transform::CompiledFormula& group,
                        const PanelLayoutOptions& options, PanelSetup& setup);

//! The formula's values over the sample's range as an entry-indexed array covering 0 .. end
//! (missing outside the range and where the formula has no value).
void FormulaEntryValues(language::ESample& sample, const transform::CompiledFormula& formula, std::vector<double>& out);

//! The series' values as an entry-indexed array covering 0 .. last (missing outside its data).
std::vector<double> EntryIndexedValues(const language::SERIES* series, std::int64_t last);

}  // namespace quob::regression
