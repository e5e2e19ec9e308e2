// KFSET: inside a system definition, names the coefficient covariance arrays of recursive
// updating and says how the equations' error variances are obtained.
#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "instructions/timeseries/systems/system_instructions.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/reader/system_definition.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "runtime/errors/error_report.h"

namespace quob::timeseries {
namespace {

// Fills the current system definition from the options, the array list and the supplementary cards
// of one instruction. InstrKFS first decides whether the variances are to be fitted, then sets up
// the likelihood matrix and hands the arrays collected by ListedArrays to the system. Fitted
// variances end the work there; otherwise they come from the V array, from constants on a card or
// from a list of series, tried in that order. The enumerators are the option numbers given to the
// interp calls, so their order decides which option each call reads.
enum KfsetOption : int { kNam, kSca, kCon, kV, kLik, kVar };

constexpr int kNoSystem = 1101;
constexpr int kErrNoData = 601;
constexpr int kErrDimensions = 605;
constexpr int kErrTooFewItems = 703;
constexpr std::int64_t kKnownVariances = 2;

std::vector<language::MATRIX*> ListedArrays() {
  const interp::ParameterBlock& block = interp::CurrentParameters();
  std::vector<language::MATRIX*> out;
  // Records count from 1, and those without a type or an object are passed over, so the result can
  // be shorter than Count().
  for (std::int64_t k = 1; k <= block.Count(); ++k)
    if (block.Record(k).type != 0 && block.Record(k).Object() != nullptr)
      out.push_back(static_cast<language::MATRIX*>(block.Record(k).Object()));
  return out;
}

}  // namespace

void InstrKFS() {
  interp::SystemDefinition& s = interp::GetSystemDefinition();
  if (s.state < 1) runtime::ReportError(kNoSystem);
  // The larger count sizes everything below: 2 equations and 3 variables give n = 3.
  const std::int64_t n = std::max(s.numEquations, s.numVariables);
  const bool known = interp::OptionWritten(kVar) && interp::OptionCount(kVar) == kKnownVariances;
  language::MATRIX* v = interp::OptionWritten(kV) ? interp::OptionArray(kV) : nullptr;
  const bool v_given = interp::OptionWritten(kV);
  s.variancesFitted = interp::OptionOn(kSca) && !known && !v_given && interp::OptionOn(kCon) ? 1 : 0;
  s.kalmanState = 1;
  // Cleared before the option is looked at, so an earlier matrix does not stay attached when the
  // option is absent.
  s.likelihoodMatrix = nullptr;
  if (language::MATRIX* lik = interp::OptionArray(kLik)) {
    auto* data = static_cast<double*>(language::MATRIX::Dimension(lik, 2, n));
    std::fill_n(data, 2 * n, 0.0);
    s.likelihoodMatrix = lik;
  }
  std::string label;
  if (const auto* text = static_cast<const char*>(interp::OptionPointer(kNam))) {
    // The bound of 16 stops the scan when the text fills its field without a terminator; an
    // all-blank label ends up empty and is passed on as null.
    label.assign(text, strnlen(text, 16));
    while (!label.empty() && label.back() == ' ') label.pop_back();
  }
  interp::BindSystemMatrices(label.empty() ? nullptr : label.c_str(), ListedArrays(), s.kfsetArrays, s.numKfset);
  if (s.variancesFitted != 0) return;
  // A given V counts as constant even with kCon off.
  s.variancesConstant = interp::OptionOn(kCon) || v_given ? 1 : 0;
  s.varianceValues.clear();
  s.varianceSeries.clear();
  if (v_given) {
    if (v == nullptr || v->RawData() == nullptr) runtime::ReportError(kErrNoData, v != nullptr ? v->Name() : "V");
    // Only the element count is compared, so 1 x n and n x 1 both pass.
    if (v->ElementCount() != n)
      runtime::ReportError(kErrDimensions, static_cast<long>(n), 1L, static_cast<long>(v->Rows()), static_cast<long>(v->Cols()));
    const auto* d = static_cast<const double*>(v->RawData());
    s.varianceValues.assign(d, d + n);
  } else if (interp::OptionOn(kCon)) {
    const interp::CardValues card = interp::ReadSupplementaryCard(language::kTypeReal, n, false);
    // The card words carry the bit patterns of doubles, so a numeric cast would give wrong values.
    for (std::int64_t i = 0; i < n; ++i) s.varianceValues.push_back(std::bit_cast<double>(card.words[static_cast<std::size_t>(i)]));
  } else {
    const std::vector<std::int64_t> series = interp::ReadSeriesListCard(language::kTypeSeriesReal, false);
    // Surplus series are allowed: with n = 3 and five listed, the first three are used.
    if (static_cast<std::int64_t>(series.size()) < n)
      runtime::ReportError(kErrTooFewItems, static_cast<int>(n), static_cast<int>(series.size()));
    for (std::int64_t i = 0; i < n; ++i)
      s.varianceSeries.push_back(reinterpret_cast<language::SERIES*>(series[static_cast<std::size_t>(i)]));
  }
}

}  // namespace quob::timeseries
