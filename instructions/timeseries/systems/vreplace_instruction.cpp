// VREPLACE: substitutes a series of the equation being modified by a lag polynomial in
// another series (differences, a filter, an equation's polynomial, a lag or prewhitening),
// or renormalises the equation on another of its variables (SWAP).
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "estimation/differencing_polynomial.h"
#include "estimation/filter_weights.h"
#include "instructions/timeseries/systems/equation_modification.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/reader/system_definition.h"
#include "language/equation_listing.h"
#include "language/equation_tables.h"
#include "language/predefined_types.h"
#include "language/series_tables.h"
#include "language/working_calendar.h"
#include "runtime/calendar/calendar.h"
#include "runtime/errors/error_report.h"

namespace quob::timeseries {
namespace {

// Rewrites the equation under modification so that one series is expressed through another. The
// instruction reads an operation and turns it into a lag polynomial p with old = p(L) new; the old
// series' terms, taken out as a second polynomial q, are multiplied by p and put back as terms in
// the new series. A moving average part from PREWHITE multiplies the rest of the equation too.
// SWAP takes a separate path that solves the equation for another variable in place. The equation
// must have been selected beforehand in the shared modification state.
enum Option : int { kPri };

constexpr int kErrMissingParameter = 403;
constexpr int kErrNotAChoice = 404;
constexpr int kErrSecondWord = 405;
constexpr int kErrNotInEquation = 805;
constexpr int kErrNotDependent = 806;
constexpr int kErrZeroCoefficient = 807;
constexpr int kErrLagOfDependent = 808;
constexpr int kErrNoTarget = 811;
constexpr const char* kTable = "DIFF,SDIFF,FILTER,EQUATION,PREWHITE,LAG,SWAP";

// The operations follow the order of the word list in OperationOf, which turns position i into
// value i + 1; the two must change together.
enum Operation : int { kNone = 0, kDiff, kSdiff, kFilter, kEquation, kPrewhite, kLag, kSwap };

// The word of parameter k, upper case ("" when absent).
std::string WordOf(int k) {
  const interp::ParameterRecord& r = interp::CurrentParameters().Record(k);
  std::string word;
  if (r.type == language::kTypeLabel) {
    const auto* text = reinterpret_cast<const char*>(r.value);
    // A label may fill all 16 characters with no terminator, so the length bounds the loop as
    // well.
    for (std::size_t i = 0; i < 16 && text[i] != '\0'; ++i) word.push_back(text[i]);
  } else if (r.type == language::kTypeString && r.Object() != nullptr) {
    word = static_cast<const char*>(r.Object());
  }
  while (!word.empty() && word.back() == ' ') word.pop_back();
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return word;
}

// The operation a word names by its first three letters; error 404 outside the table.
Operation OperationOf(const std::string& word) {
  // Just three letters are compared, so DIFF and DIFFERENCES are the same operation, while a
  // shorter word such as DI matches nothing and gives error 404.
  static constexpr const char* kWords[] = {"DIF", "SDI", "FIL", "EQU", "PRE", "LAG", "SWA"};
  if (word.empty()) return kNone;
  for (int i = 0; i < 7; ++i)
    if (word.compare(0, 3, kWords[i]) == 0) return static_cast<Operation>(i + 1);
  runtime::ReportError(kErrNotAChoice, word.c_str(), kTable);
  return kNone;
}

// A parameter left out reads as 0, and given tells it apart from a 0 that was entered.
std::int64_t IntegerOf(int k, bool* given) {
  const std::int64_t v = transform::EntryParameter(k);
  *given = v != transform::kNotGiven;
  return *given ? v : 0;
}

std::int64_t SeasonalSpan() {
  const double p = language::WorkingCalendar().PeriodsPerYear();
  // Rounds to the nearest whole period, so 52.18 becomes 52; calendars with less than one period a
  // year get a span of 1.
  return p >= 1 ? static_cast<std::int64_t>(p + 0.5) : 1;
}

char* NameOf(const language::SERIES* s, char* buffer) {
  language::SeriesNameOf(s, buffer);
  return buffer;
}

// Solves the equation for new_series, which must appear at lag 0 with a nonzero coefficient v. For
// y = 2x + 3z, swapping y and x gives x = 0.5y - 1.5z, and the variance is divided by 4. The
// checks come before the first assignment, so an error leaves the equation as it was.
void Swap(language::EQUATION* target, language::SERIES* old_series, language::SERIES* new_series) {
  char a[17], b[17];
  std::int64_t found = -1;
  for (std::int64_t i = 0; i < target->size && found < 0; ++i)
    if (target->terms[i].series == new_series && target->terms[i].lag == 0) found = i;
  if (found < 0) runtime::ReportError(kErrNotInEquation, target->Label(), NameOf(new_series, a));
  if (target->dependent != old_series) runtime::ReportError(kErrNotDependent, NameOf(old_series, a), target->Label());
  double* c = target->Coefficients();
  const double v = c[found];
  if (v == 0) runtime::ReportError(kErrZeroCoefficient, NameOf(new_series, b), target->Label());
  for (std::int64_t i = 0; i < target->size; ++i) c[i] *= -1.0 / v;
  // The loop has just turned this coefficient into -1; the slot now holds the old dependent
  // variable, whose coefficient is 1/v.
  c[found] = 1.0 / v;
  target->terms[found].series = old_series;
  target->variance *= 1.0 / (v * v);
  target->dependent = new_series;
}

}  // namespace

void InstrVRE() {
  interp::EquationModification& m = interp::GetEquationModification();
  // The code below uses the equation without another check, so it relies on ReportError not
  // returning.
  if (m.flag == 0 || m.equation == nullptr) runtime::ReportError(kErrNoTarget);
  language::SERIES* old_series = transform::SeriesParameter(1);
  if (old_series == nullptr) runtime::ReportError(kErrMissingParameter, "VREPLACE", "oldseries");
  language::SERIES* new_series = transform::SeriesParameter(3);
  if (new_series == nullptr) runtime::ReportError(kErrMissingParameter, "VREPLACE", "newseries");
  language::EQUATION* target = m.equation;
  const bool pri = transform::OptionSwitch(kPri);

  const std::string word1 = WordOf(4), word2 = WordOf(6);
  bool given1 = false, given2 = false;
  const std::int64_t n1 = IntegerOf(5, &given1), n2 = IntegerOf(7, &given2);
  Operation op = OperationOf(word1);
  const Operation op2 = OperationOf(word2);
  std::int64_t d = 0, sd = 0;
  if (op == kNone) {
    op = kDiff;  // no word: differences of the integer's degree (none: old = new)
    d = n1;
  } else if (op == kDiff) {
    d = given1 ? n1 : 1;
  } else if (op == kSdiff) {
    sd = given1 ? n1 : 1;
  }
  // A second word is accepted just to combine DIFF with SDIFF, in either order, its degree
  // defaulting to 1. An omitted first word already counts as DIFF here.
  if (op2 != kNone) {
    if (op == kDiff && op2 == kSdiff) sd = given2 ? n2 : 1;
    else if (op == kSdiff && op2 == kDiff) d = given2 ? n2 : 1;
    else runtime::ReportError(kErrSecondWord, word2.c_str(), word1.c_str());
  }
  if (op == kSwap) {
    Swap(target, old_series, new_series);
    if (pri) language::PrintEquationListing(*target);
    return;
  }

  // Taken before anything changes, because the old series as dependent variable needs its own term
  // in q and a new dependent variable at the end.
  const bool on_dependent = target->dependent == old_series;
  estimation::FilterWeights p;
  std::vector<std::int64_t> ma_lags;
  std::vector<double> ma_coefficients;
  switch (op) {
    case kDiff: case kSdiff: p = estimation::DifferencingPolynomial(d, sd, SeasonalSpan()); break;
    case kFilter: p = estimation::FilterFromEquation(nullptr); break;
    case kEquation: {
      if (!given1) runtime::ReportError(kErrMissingParameter, "VREPLACE with EQUATION", "equation");
      p = estimation::FilterFromEquation(language::GetEquationByNumber(n1));
      break;
    }
    case kLag:
      if (on_dependent) runtime::ReportError(kErrLagOfDependent);
      // Old{k} becomes new{k + n1}: with LAG 2, 0.4 old{1} turns into 0.4 new{3}. An omitted
      // integer gives lag 0, a plain substitution.
      p.lags = {n1};
      p.coefficients = {1.0};
      break;
    case kPrewhite: {
      if (!given1) runtime::ReportError(kErrMissingParameter, "VREPLACE with PREWHITE", "equation");
      const language::EQUATION* e = language::GetEquationByNumber(n1);
      e->Validate(true);
      // The named equation's own coefficients at its AR lags give 1 - sum a L^k; its MA
      // coefficients multiply the equation through in step 9.
      p.lags = {0};
      p.coefficients = {1.0};
      const double* c = e->Coefficients();
      for (std::int64_t i = 0; i < e->size; ++i) {
        const language::SERIES* s = e->terms[i].series;
        // An own-lag coefficient of 0.8 at lag 1 gives p = 1 - 0.8L. Terms that are neither own
        // lags nor moving average terms are left out of the filter.
        if (s == e->dependent && e->terms[i].lag > 0) {
          p.lags.push_back(e->terms[i].lag);
          p.coefficients.push_back(-c[i]);
        } else if (s != nullptr && s->Number() == language::kSeriesMovingAverage && e->terms[i].lag != 0) {
          ma_lags.push_back(e->terms[i].lag);
          ma_coefficients.push_back(c[i]);
        }
      }
      break;
    }
    default: break;
  }

  // The old series' terms come out, recorded as (lag, coefficient).
  std::vector<std::int64_t> q_lags;
  // With the old series on the left, the equation is read as 0 = -old + the right side, hence the
  // entry of -1 at lag 0. It must stay first, since the product loop recognises it by j == 0.
  std::vector<double> q_coefficients;
  if (on_dependent) {
    q_lags.push_back(0);
    q_coefficients.push_back(-1.0);
  }
  language::EquationBuilder builder;
  builder.Reset(target);
  for (auto& e : builder.entries)
    if (e.series == old_series) {
      q_lags.push_back(e.lag);
      q_coefficients.push_back(e.coefficient);
      e.series = nullptr;
    }
  if (q_lags.empty()) {
    char a[17];
    runtime::ReportError(kErrNotInEquation, target->Label(), NameOf(old_series, a));
  }
  // A copy of the other terms, taken before new ones are added: the moving average step must
  // multiply these terms alone, and it adds to the builder while walking through them.
  std::vector<language::EquationBuilder::Entry> remaining;
  for (const auto& e : builder.entries)
    if (e.series != nullptr) remaining.push_back(e);
  for (std::size_t i = 0; i < p.lags.size(); ++i)
    for (std::size_t j = 0; j < q_lags.size(); ++j) {
      const std::int64_t lag = p.lags[i] + q_lags[j];
      // Differencing the dependent variable of old = 0.5 old{1} shows the product: p is 1 and -1,
      // q is -1 and 0.5. The lag 0 product is skipped because it is the new left side; new{1}
      // receives 0.5 + 1 = 1.5 and new{2} receives -0.5.
      if (on_dependent && lag == 0 && j == 0) continue;  // the new dependent variable
      builder.AddTerm(new_series, lag, p.coefficients[i] * q_coefficients[j]);
    }
  if (on_dependent) builder.dependent = new_series;
  language::SERIES* moving_average = language::SpecialSeries(language::kSeriesMovingAverage);
  for (std::size_t k = 0; k < ma_lags.size(); ++k) {
    const std::int64_t b = ma_lags[k];
    const double c = ma_coefficients[k];
    // Multiplying through by 1 + cL^b also puts c times the lagged dependent variable on the left,
    // and moving it to the right gives -c. When the old series was the dependent variable, the
    // product loop has already covered the left side.
    if (!on_dependent) builder.AddTerm(target->dependent, b, -c);
    builder.AddTerm(moving_average, b, c);
    for (const auto& e : remaining) builder.AddTerm(e.series, e.lag + b, c * e.coefficient);
  }
  builder.Build(target, true);
  if (pri) language::PrintEquationListing(*target);
}

}  // namespace quob::timeseries
