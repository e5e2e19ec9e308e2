// SPECIFY: the prior on a VAR's lag coefficients (tightness, relative weights, lag decay
// and the own first lag's mean), and its summary at END(SYSTEM).
#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "instructions/timeseries/systems/system_instructions.h"
#include "instructions/timeseries/systems/var_prior.h"
#include "instructions/transform/report_output.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/reader/system_definition.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/spreadreport.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

// Turns the options and cards of SPECIFY into the prior kept in the shared SystemDefinition, and
// prints it later. InstrSPE needs the system's variables to be known; it fills an (n+1) by n array
// of relative weights with the prior means in the last row, then sets tightness and lag decay. A
// full prior bypasses all that and is kept as a reference to the user's array. PrintPriorSummary
// reads the same fields back and publishes the array as %PRIOR.
enum SpecifyOption : int { kTyp, kMea, kDec, kTig, kFul, kMat, kLag, kSca, kMve, kPri };

constexpr int kNoVariables = 1102;
constexpr int kNotAbove = 1505;
constexpr int kErrNoData = 601;
constexpr int kErrDimensions = 605;

// The card's words carry the bits of a real, so they are reinterpreted, not converted as numbers.
double CardReal(const interp::CardValues& card, std::int64_t i) {
  return std::bit_cast<double>(card.words[static_cast<std::size_t>(i)]);
}

// The circle of series, its distance weights and the weights of series off the circle.
void BuildCircularPriorWeights(interp::SystemDefinition& s) {
  const std::int64_t n = s.numVariables;
  // The cards must be read in this order, since the number of distance weights on the third
  // depends on the length of the circle on the second.
  const interp::CardValues q = interp::ReadSupplementaryCard(language::kTypeReal, 3, false);
  const std::vector<std::int64_t> circle = interp::ReadSeriesListCard(language::kTypeSeriesReal, false);
  const auto c = static_cast<std::int64_t>(circle.size());
  const interp::CardValues d = interp::ReadSupplementaryCard(language::kTypeReal, c > 1 ? c - 1 : 0, c <= 1);
  auto position = [&](const language::SERIES* v) {
    // A series off the circle gives -1; one listed twice counts at its last place.
    std::int64_t at = -1;
    for (std::int64_t i = 0; i < c; ++i)
      if (reinterpret_cast<const language::SERIES*>(circle[static_cast<std::size_t>(i)]) == v) at = i;
    return at;
  };
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t m = 0; m < n; ++m) {
      double w = 1.0;
      if (m != j) {
        const std::int64_t a = position(s.variables[static_cast<std::size_t>(j)]),
                           b = position(s.variables[static_cast<std::size_t>(m)]);
        // Here a is the place of the dependent variable and b that of the regressor. The first
        // card's weights are, in order, for only the dependent on the circle, for neither, and for
        // only the regressor.
        if (a < 0 && b < 0) w = CardReal(q, 1);
        else if (a < 0) w = CardReal(q, 2);
        else if (b < 0) w = CardReal(q, 0);
        else {
          const std::int64_t gap = a > b ? a - b : b - a;
          // Distance is measured the shorter way round: on a circle of 5, places 0 and 4 are 1
          // apart and take the first distance weight.
          const std::int64_t k = std::min(gap, c - gap);
          // Distance k uses weight k - 1; a distance of zero or one without a weight on the card
          // gives 0.
          w = k >= 1 && k - 1 < d.count ? CardReal(d, k - 1) : 0.0;
        }
      }
      s.priorWeights[static_cast<std::size_t>(m + j * (n + 1))] = w;
    }
}

const double* ArrayData(language::MATRIX* m, const char* what) {
  if (m == nullptr || m->RawData() == nullptr) runtime::ReportError(kErrNoData, m != nullptr ? m->Name() : what);
  return static_cast<const double*>(m->RawData());
}

}  // namespace

void InstrSPE() {
  interp::SystemDefinition& s = interp::GetSystemDefinition();
  if (s.state < 2) runtime::ReportError(kNoVariables);
  const std::int64_t n = s.numVariables;
  s.priorType = static_cast<std::int32_t>(interp::OptionWritten(kTyp) ? interp::OptionCount(kTyp) : 1);
  s.priorPrint = interp::OptionOn(kPri) ? 1 : 0;
  // One row more than there are variables, for the means filled in at the end.
  s.priorWeights.assign(static_cast<std::size_t>(n * (n + 1)), 0.0);
  if (interp::OptionWritten(kFul)) {
    // FULL overrides TYPE. Only the array's pointer is kept, so the array must still exist when
    // the prior is used. Its presence is checked here, its shape in MixedPriorSetup.
    s.priorType = 4;
    s.fullPrior = interp::OptionArray(kFul);
    ArrayData(s.fullPrior, "FULL");
    s.fullPriorScale = interp::OptionOn(kSca) ? 1 : 0;
    return;
  }
  if (s.priorType == 1) {
    const interp::ParameterBlock& block = interp::CurrentParameters();
    double other = 1.0;
    // Without the parameter the other variables get weight 1, the same as a variable's own lags.
    if (block.Count() >= 1 && block.Record(1).type != 0) {
      other = block.Record(1).Real();
      // Written as a negation so that a NaN is rejected too.
      if (!(other > 0)) runtime::ReportError(kNotAbove, "other's weight", other, ">0");
    }
    for (std::int64_t j = 0; j < n; ++j)
      for (std::int64_t m = 0; m < n; ++m) s.priorWeights[static_cast<std::size_t>(m + j * (n + 1))] = m == j ? 1.0 : other;
  } else if (s.priorType == 2) {
    if (language::MATRIX* mat = interp::OptionArray(kMat)) {
      const auto* d = static_cast<const double*>(language::MATRIX::Data(mat, n, n));
      // In the user's matrix row j is the equation, while the stored array keeps each equation in
      // a column, so the copy transposes. With n = 2, equation 0's weight on variable 1 moves from
      // d[2] to element 1.
      for (std::int64_t j = 0; j < n; ++j)
        for (std::int64_t m = 0; m < n; ++m) s.priorWeights[static_cast<std::size_t>(m + j * (n + 1))] = d[j + m * n];
    } else {
      const interp::CardValues card = interp::ReadSupplementaryCard(language::kTypeReal, n * n, false);
      // The card lists all weights of one equation before those of the next.
      for (std::int64_t j = 0; j < n; ++j)
        for (std::int64_t m = 0; m < n; ++m) s.priorWeights[static_cast<std::size_t>(m + j * (n + 1))] = CardReal(card, j * n + m);
    }
  } else {
    BuildCircularPriorWeights(s);
  }
  s.tightness = interp::OptionWritten(kTig) ? interp::OptionRealValue(kTig) : 0.2;
  if (!(s.tightness > 0)) runtime::ReportError(kNotAbove, "TIGHT option", s.tightness, ">0");
  s.lagDecayType = static_cast<std::int32_t>(interp::OptionWritten(kLag) ? interp::OptionCount(kLag) : 1);
  // Each default switches decay off: 1 for geometric and 0 for harmonic make the factor 1 at every
  // lag.
  s.decay = interp::OptionWritten(kDec) ? interp::OptionRealValue(kDec) : (s.lagDecayType == 2 ? 1.0 : 0.0);
  if (interp::OptionWritten(kMve)) {
    language::MATRIX* mve = interp::OptionArray(kMve);
    const double* d = ArrayData(mve, "MVE");
    // One mean per equation is required; only the number of elements is checked, so a row or a
    // column will do.
    if (mve->ElementCount() != n)
      runtime::ReportError(kErrDimensions, static_cast<long>(n), 1L, static_cast<long>(mve->Rows()), static_cast<long>(mve->Cols()));
    for (std::int64_t j = 0; j < n; ++j) s.priorWeights[static_cast<std::size_t>(n + j * (n + 1))] = d[j];
  } else {
    // The default mean of 1 on the own first lag centres each equation on a random walk.
    const double mean = interp::OptionWritten(kMea) ? interp::OptionRealValue(kMea) : 1.0;
    for (std::int64_t j = 0; j < n; ++j) s.priorWeights[static_cast<std::size_t>(n + j * (n + 1))] = mean;
  }
}

void PrintPriorSummary(interp::SystemDefinition& s) {
  // A full prior has no relative weights to show. Returning here also leaves %PRIOR unset.
  if (s.priorType < 1 || s.priorType > 3 || s.priorPrint == 0) return;
  const std::int64_t n = s.numVariables;
  language::SPREADREPORT* r = transform::NewTemporaryReport();
  r->SetTitle("Summary of Prior");
  char text[128];
  r->PutTextSpan(0, 0, n, 0, "Summary of the Prior...");
  std::snprintf(text, sizeof text, "Tightness Parameter %lf", s.tightness);
  r->PutTextSpan(1, 0, n, 0, text);
  std::snprintf(text, sizeof text, "%s Lag Decay with Parameter %lf", s.lagDecayType == 1 ? "Harmonic" : "Geometric", s.decay);
  r->PutTextSpan(2, 0, n, 0, text);
  r->PutTextSpan(3, 0, n, 0, "Standard Deviations as Fraction of Tightness and Prior Means");
  r->PutTextSpan(4, 0, n, 0, "Listed Under the Dependent Variable");
  for (std::int64_t j = 0; j < n; ++j) r->PutText(5, j + 1, 0, s.variables[static_cast<std::size_t>(j)]->Name());
  // The extra pass m = n prints the row of means under the weights, which start at report row 6
  // below the headings.
  for (std::int64_t m = 0; m <= n; ++m) {
    r->PutText(6 + m, 0, 0, m < n ? s.variables[static_cast<std::size_t>(m)]->Name() : "Mean");
    for (std::int64_t j = 0; j < n; ++j) r->PutReal(6 + m, j + 1, 0, s.priorWeights[static_cast<std::size_t>(m + j * (n + 1))]);
  }
  r->AutoFormatRange(6, 6 + n, 1, n, 10);
  r->FitColumnWidth(language::kReportAllColumns);
  transform::OutputReport(r, nullptr);
  // A copy: a later SPECIFY may move the weights.
  language::SetReservedArray("%PRIOR", n + 1, n, s.priorWeights.data());
}

}  // namespace quob::timeseries
