// TEST, EXCLUDE and CDF: Wald tests of coefficients of the last regression, and the
// significance of a statistic the user supplies.
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>

#include "instructions/regression/hypotheses/hypothesis_instructions.h"
#include "instructions/regression/hypotheses/test_frame.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "numerics/distributions.h"
#include "numerics/normal_distribution.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

// Runs TEST, EXCLUDE and CDF. The first two check the last regression, choose coefficients into
// the shared test frame, copy in the coefficients and covariance, and hand over to WaldSubsetTest,
// which prints and publishes. TEST may then replace the copied values with matrices the user
// supplies, so the copy has to come first. CDF does not use the frame: it turns a statistic and
// its degrees straight into a significance level and sets the reserved variables itself.
constexpr int kNoData = 601;
constexpr int kWrongSize = 605;
constexpr int kCardCount = 703;
constexpr int kNothingTested = 4504;
constexpr int kMissingParameter = 403;
constexpr int kNotInList = 404;

// The numbering starts at 4 because ReadTestSettings takes options 0 to 3 for both instructions.
enum TestOption : int { kTesCoe = 4, kTesCov = 5, kTesEnt = 6, kTesAll = 7, kTesVec = 8, kTesZer = 9 };
enum ExcludeOption : int { kExcEnt = 4, kExcAll = 5 };

// A VECTOR option of k values (errors 601, 605).
const double* VectorOption(int option, std::int64_t k) {
  auto* m = static_cast<language::MATRIX*>(interp::OptionPointer(option));
  // Null means the option was not given, and the caller keeps its default. A matrix that was
  // declared but has no data is an error instead.
  if (m == nullptr) return nullptr;
  if (m->RawData() == nullptr) runtime::ReportError(kNoData, m->Name());
  return interp::CoefficientValues(m, k);
}

// A K x K SYMMETRIC option into packed storage (errors 601, 605).
bool SymmetricOption(int option, std::int64_t k, std::vector<double>& packed) {
  auto* m = static_cast<language::MATRIX*>(interp::OptionPointer(option));
  if (m == nullptr) return false;
  if (m->RawData() == nullptr) runtime::ReportError(kNoData, m->Name());
  if (m->Rows() != k || m->Cols() != k)
    runtime::ReportError(kWrongSize, static_cast<long>(k), static_cast<long>(k), static_cast<long>(m->Rows()),
                         static_cast<long>(m->Cols()));
  // Packed storage holds the lower triangle by rows: k = 3 needs 6 elements, and row 2, column 1
  // (0-based) lands at 3 + 1 = 4. For a rectangular matrix the part above the diagonal is not
  // read. The vector is left alone when the option is absent, so the regression's covariance stays
  // in force.
  packed.resize(static_cast<std::size_t>(k * (k + 1) / 2));
  for (std::int64_t i = 0; i < k; ++i)
    for (std::int64_t j = 0; j <= i; ++j)
      packed[static_cast<std::size_t>(i * (i + 1) / 2 + j)] =
          *static_cast<const double*>(m->Shape() == language::kCatSymmetric
                                          ? language::MATRIX::SymmetricElementAddress(m, i + 1, j + 1)
                                          : language::MATRIX::RectElementAddress(m, i + 1, j + 1));
  return true;
}

// Copies the values instead of pointing at them, so TEST can override the frame without changing
// the regression record.
void UseLastRegression(const estimation::RegressionResults& r) {
  TestFrame& f = GetTestFrame();
  const std::int64_t k = r.regressor_count;
  f.coefficients.assign(r.coefficients, r.coefficients + k);
  f.covariance.assign(r.covariance, r.covariance + k * (k + 1) / 2);
}

// The word of a parameter: a LABEL's characters or a STRING's text.
std::string WordParameter(int k) {
  const interp::ParameterRecord& p = interp::CurrentParameters().Record(k);
  if (p.type == language::kTypeLabel) {
    // The seventeenth byte stays zero and ends the string when a label fills its 16 characters.
    // The trailing blanks are stripped below so that a padded label compares like a plain word.
    char text[17] = {};
    std::memcpy(text, p.value, 16);
    std::string s(text);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  if (p.type == language::kTypeString && p.Object() != nullptr) return static_cast<const char*>(p.Object());
  return {};
}

// A record of type 0 stands for a parameter that was not written.
bool ParameterGiven(int k) { return interp::CurrentParameters().Record(k).type != 0; }

// An integer statistic is converted, so 5 and 5.0 are equivalent; an omitted parameter reads as
// zero.
double RealParameter(int k) {
  const interp::ParameterRecord& p = interp::CurrentParameters().Record(k);
  if (p.type == language::kTypeInteger) return static_cast<double>(p.Integer());
  return p.type == 0 ? 0.0 : p.Real();
}

std::int64_t IntegerParameter(int k) {
  const interp::ParameterRecord& p = interp::CurrentParameters().Record(k);
  // A real number of degrees is truncated, so 3.7 becomes 3.
  if (p.type == language::kTypeReal) return static_cast<std::int64_t>(p.Real());
  return p.Integer();
}

}  // namespace

void InstrTES() {
  const estimation::RegressionResults& r = TestedRegression(kTestByNumber, "TEST Instruction");
  const TestSettings settings = ReadTestSettings();
  TestFrame& f = GetTestFrame();
  const std::int64_t k = r.regressor_count;
  // ALL needs no coefficient card, so the next card read is the one with hypothesised values, if
  // that is needed.
  if (interp::OptionOn(kTesAll)) {
    SelectAllCoefficients(k);
  } else {
    std::vector<std::int64_t> numbers = ReadCoefficientNumbers(interp::OptionCount(kTesEnt));
    CheckCoefficientNumbers(numbers, k);
    f.index = numbers;
    f.count = static_cast<std::int64_t>(numbers.size());
    f.labels.clear();
  }
  std::vector<double> h;
  bool have_values = false;
  // VECTOR takes precedence over ZERO and over the value card.
  if (const double* given = VectorOption(kTesVec, k)) {
    // A missing element drops its coefficient from the test.
    std::vector<std::int64_t> kept;
    // The vector is indexed by coefficient number, not by position on the card, and h is built in
    // step with the kept indices. Testing three coefficients against (1, missing, 0) leaves index
    // {0, 2} and h {1, 0}.
    for (std::int64_t c : f.index) {
      if (!runtime::IsValidValue(given[c])) continue;
      kept.push_back(c);
      h.push_back(given[c]);
    }
    f.index = kept;
    f.count = static_cast<std::int64_t>(kept.size());
    have_values = true;
  } else if (!interp::OptionOn(kTesZer)) {
    // The card is read for f.count values, so the coefficients must be settled first. Too few
    // values is an error, while extra ones bring a warning and are ignored.
    const interp::CardValues card = interp::ReadSupplementaryCard(language::kTypeReal, f.count, true);
    if (card.count < f.count) runtime::ReportError(kCardCount, static_cast<int>(f.count), static_cast<int>(card.count));
    if (card.count > f.count)
      runtime::ReportWarning(kCardCount, static_cast<int>(f.count), static_cast<int>(card.count));
    // The card stores reals as raw 64-bit words, so the bits are reinterpreted rather than
    // converted.
    for (std::int64_t i = 0; i < f.count; ++i) h.push_back(std::bit_cast<double>(card.words[static_cast<std::size_t>(i)]));
    have_values = true;
  }
  // An empty card, or a VEC whose elements are all missing, leaves nothing to test.
  if (f.count == 0) runtime::ReportError(kNothingTested, "TEST");
  // Must precede the COV and COE overrides, which would otherwise be overwritten by the
  // regression's own values.
  UseLastRegression(r);
  SymmetricOption(kTesCov, k, f.covariance);
  if (const double* b = VectorOption(kTesCoe, k)) f.coefficients.assign(b, b + k);
  // Null makes WaldSubsetTest test against zero and print the list of tested regressors.
  WaldSubsetTest(have_values ? h.data() : nullptr, settings);
}

void InstrEXC() {
  const estimation::RegressionResults& r = TestedRegression(kTestPairs, "EXCLUDE Instruction");
  const TestSettings settings = ReadTestSettings();
  // EXCLUDE works by name, so it asks for the pairs capability. ReadTestRegressors looks the names
  // up in the last regression, and the hypothesised values are zero.
  if (interp::OptionOn(kExcAll)) SelectAllCoefficients(r.regressor_count);
  else ReadTestRegressors(interp::OptionCount(kExcEnt));
  UseLastRegression(r);
  WaldSubsetTest(nullptr, settings);
}

void InstrCDF() {
  const bool print = interp::OptionOn(0);
  const char* title = interp::OptionString(1);
  std::string word = WordParameter(1);
  if (word.empty() || !ParameterGiven(2)) runtime::ReportError(kMissingParameter, "CDF", "distribution and statistic");
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Three letters identify the distribution, so chisqr and CHISQUARED both give CHI. The position
  // in kKeys is the case number in the switch, so the two orders must agree.
  const std::string key = word.substr(0, 3);
  static constexpr const char* kList = "FTEST,TTEST,CHISQR,NORMAL";
  static constexpr const char* kKeys[] = {"FTE", "TTE", "CHI", "NOR"};
  int which = -1;
  for (int i = 0; i < 4; ++i)
    if (key == kKeys[i]) which = i;
  if (which < 0) runtime::ReportError(kNotInList, word.c_str(), kList);
  double x = RealParameter(2);
  // A missing statistic is evaluated, printed and published as zero.
  if (!runtime::IsValidValue(x)) x = 0.0;
  if (print && title != nullptr) runtime::FormatOutput("\n%s\n", title);
  double p = 0.0;
  // Absent degrees become 0 for now; the cases that need them report the omission before
  // computing.
  const long d1 = ParameterGiven(3) ? static_cast<long>(IntegerParameter(3)) : 0;
  const long d2 = ParameterGiven(4) ? static_cast<long>(IntegerParameter(4)) : 0;
  switch (which) {
    case 0:
      if (!ParameterGiven(3) || !ParameterGiven(4)) runtime::ReportError(kMissingParameter, "CDF FTEST", "degree1 and degree2");
      p = numerics::FTestSignif(x, static_cast<double>(d1), static_cast<double>(d2));
      if (print) runtime::FormatOutput("F(%ld,%ld)=%13.5lg with Significance Level %9.8lf\n", d1, d2, x, p);
      language::SetReservedScalar("%NDFTEST", static_cast<std::int64_t>(d1));
      break;
    case 1:
      if (!ParameterGiven(3)) runtime::ReportError(kMissingParameter, "CDF TTEST", "degree1");
      p = numerics::TTestSignif(x, static_cast<double>(d1));
      if (print) runtime::FormatOutput("t(%ld)=%11.6lg with Significance Level %9.8lf\n", d1, x, p);
      language::SetReservedScalar("%NDFTEST", static_cast<std::int64_t>(d1));
      break;
    case 2:
      if (!ParameterGiven(3)) runtime::ReportError(kMissingParameter, "CDF CHISQR", "degree1");
      p = numerics::ChiSquareSignif(x, static_cast<double>(d1));
      if (print) runtime::FormatOutput("Chi-Squared(%ld)=%14.6lg with Significance Level %9.8lf\n", d1, x, p);
      language::SetReservedScalar("%NDFTEST", static_cast<std::int64_t>(d1));
      break;
    default: {
      double tail = 0.0;
      numerics::NormalCDF(x, &tail);
      // The normal significance is two-tailed: a tail of 0.025 gives 0.05. There are no degrees
      // here, so %NDFTEST is not set.
      p = 2.0 * tail;
      if (print) runtime::FormatOutput("Normal Statistic = %11.6lg with Significance Level %9.8lf\n", x, p);
      break;
    }
  }
  // Set after the switch, so a case that stops on absent degrees publishes neither value.
  language::SetReservedScalar("%CDSTAT", x);
  language::SetReservedScalar("%SIGNIF", p);
}

}  // namespace quob::regression
