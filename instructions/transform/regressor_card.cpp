// Regressor cards with lags and the last regression's variables.
#include "instructions/transform/regressor_card.h"

#include <span>

#include "estimation/least_squares/regression_results.h"
#include "estimation/least_squares/regressor_list.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "language/equation.h"
#include "language/predefined_types.h"
#include "language/type_table.h"

namespace quob::transform {
namespace {

// Produces lists of series with lags, either from a supplementary card or from the stored results
// of the last regression. Card items are a compact integer list that is counted, then expanded
// into pairs. The regression path also returns the sample, with its exclusions as one flag per
// entry.
constexpr std::int64_t kRegressorListKind = 8;  // an element or an array of INTEGER items

}  // namespace

std::vector<LaggedSeries> ReadRegressorCard(std::int64_t expected) {
  const std::int64_t kind =
      language::GetTypeTable().Intern(language::kCatDescriptor, kRegressorListKind, language::kTypeInteger);
  const interp::CardValues card = interp::ReadSupplementaryCard(kind, expected, expected == 0);
  const std::span<const std::int64_t> items(card.words.data(), static_cast<std::size_t>(card.count));
  // Counting first sizes the array that the expansion fills; an empty list skips the expansion.
  std::vector<estimation::Pair> pairs(static_cast<std::size_t>(estimation::CountRegressorList(items)));
  if (!pairs.empty()) estimation::ExpandRegressorList(pairs.data(), items);
  std::vector<LaggedSeries> list;
  list.reserve(pairs.size());
  for (const estimation::Pair& p : pairs) list.push_back({p.series, p.lag});
  return list;
}

bool LastRegression(bool with_dependent, LastRegressionVariables* out) {
  if (!estimation::LastRegressionExists()) return false;
  estimation::RegressionResults r;
  estimation::RegressionResults::Reset(r);  // copies at the current temporary level
  out->variables.clear();
  const estimation::Pair* pairs = r.Pairs();
  for (std::int64_t k = 0; pairs != nullptr && k < r.regressor_count; ++k)
    out->variables.push_back({pairs[k].series, pairs[k].lag});
  // The dependent variable goes last, with lag 0, so the regressors keep their positions.
  if (with_dependent && r.dependent != nullptr) out->variables.push_back({r.dependent, 0});
  out->range = language::ESample{};
  out->range.start = r.sample.start;
  out->range.end = r.sample.end;
  // An empty mask means that the regression carried no exclusions.
  out->mask.clear();
  if (r.sample.mask != nullptr && r.sample.end >= r.sample.start) {
    for (std::int64_t i = r.sample.start; i <= r.sample.end; ++i) out->mask.push_back(r.sample.Included(i) ? 1 : 0);
    // Taken after the loop because growing the vector can move its storage. The range points into
    // out->mask, which must stay unchanged while the range is in use. For a sample 3..6, flag 0
    // belongs to entry 3.
    out->range.mask = out->mask.data();
    out->range.mask_origin = r.sample.start;
  }
  return true;
}

bool IsConstantVariable(const LaggedSeries& v) { return language::IsConstantSeries(v.series); }

}  // namespace quob::transform
