// The EQUATION and ASSOCIATE instructions, the installer of the equation handlers and the
// reset of the equation state.
#include "interpreter/instructions/equation_handlers.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "interpreter/reader/dispatcher.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/reader/instruction_set.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "language/equation.h"
#include "language/equation_tables.h"
#include "language/frml.h"
#include "language/frml_parmset.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/series_tables.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"

namespace quob::interp {
namespace {

using language::EQUATION;
using language::EquationTerm;
using language::SERIES;

constexpr int kMissingParameter = 403;
constexpr int kNoSeriesTable = 501;
constexpr int kUnknownFormat = 1843;
constexpr std::int64_t kConstantNotGiven = 2;
constexpr std::int64_t kRealListKind = 8;
constexpr std::int64_t kRealListBase = 2;

// Options of EQUATION, in descriptor order.
enum EquOption { kEquCon, kEquAr, kEquMa, kEquIde, kEquReg, kEquEnt, kEquLas, kEquFrm, kEquCoe, kEquVar, kEquEmp };
// Options of ASSOCIATE, in descriptor order.
enum AssOption { kAssPer, kAssCoe, kAssFrm, kAssVar, kAssRes, kAssFor, kAssUni, kAssFre, kAssBin };

// The formula of the equation rebuilt from its terms and coefficients.
void RebuildFormula(EQUATION* eq) {
  if (eq->formula == nullptr) return;
  eq->formula->BuildLinear(eq->size, eq->terms, eq->Coefficients(), nullptr, nullptr);
  eq->formula->dependent = eq->dependent;
}

// 1 CONSTANT, 0 NOCONSTANT, 2 neither (the switch's default).
std::int64_t ConstantSwitch() { return OptionCount(kEquCon); }

SERIES* MovingAverageSeries() {
  SERIES* ma = language::SpecialSeries(language::kSeriesMovingAverage);
  if (ma == nullptr) runtime::ReportError(kNoSeriesTable);
  return ma;
}

// Terms of an equation defined from lags and a regressor card (no "LAS").
void DefineFromLists(EQUATION* eq) {
  const LagSource ar_source = OptionWritten(kEquAr) ? LagOption(kEquAr) : LagParameter(3);
  const LagSource ma_source = OptionWritten(kEquMa) ? LagOption(kEquMa) : LagParameter(4);
  const bool arma = ar_source.given || ma_source.given;
  const bool empty = OptionOn(kEquEmp);
  const bool read_card = (OptionOn(kEquReg) || !arma) && !empty;
  const std::int64_t con = ConstantSwitch();
  const bool constant = (con == 1 || (con == kConstantNotGiven && arma)) && !empty;
  const std::vector<std::int64_t> ar = ExpandLags(ar_source);
  const std::vector<std::int64_t> ma = ExpandLags(ma_source);
  std::vector<EquationTerm> card;
  if (read_card) card = ReadRegressorCard(OptionCount(kEquEnt));
  SERIES* dependent = static_cast<SERIES*>(ParameterObject(2));
  std::vector<EquationTerm> terms;
  if (constant) terms.push_back({language::GetConstantSeries(), 0});
  for (std::int64_t lag : ar) terms.push_back({dependent, lag});
  terms.insert(terms.end(), card.begin(), card.end());
  if (!ma.empty()) {
    SERIES* mvg = MovingAverageSeries();
    for (std::int64_t lag : ma) terms.push_back({mvg, lag});
  }
  eq->SetSize(static_cast<std::int64_t>(terms.size()));
  std::copy(terms.begin(), terms.end(), eq->terms);
  eq->dependent = dependent;
  eq->identity = OptionOn(kEquIde);
  eq->formula = static_cast<language::FRML*>(OptionObjectOf(kEquFrm, language::kCatFrml));
}

// The n values of the coefficients of ASSOCIATE when they come from a card.
std::vector<double> CoefficientsFromCard(std::int64_t n) {
  const std::int64_t kind = language::GetTypeTable().Intern(language::kCatDescriptor, kRealListKind, kRealListBase);
  const CardValues card = ReadSupplementaryCard(kind, n, false);
  std::vector<double> values(static_cast<std::size_t>(n), 0.0);
  for (std::int64_t k = 0; k < std::min(n, card.count); ++k)
    std::memcpy(&values[static_cast<std::size_t>(k)], &card.words[static_cast<std::size_t>(k)], sizeof(double));
  return values;
}

// The n values of ASSOCIATE read through the data readers; false when the unit did not open.
bool CoefficientsFromFile(std::int64_t n, std::vector<double>& values) {
  CoefficientFileRequest request;
  request.format_text = static_cast<const char*>(OptionPointer(kAssFor));
  request.unit_name = static_cast<const char*>(OptionPointer(kAssUni));
  request.free_format = OptionOn(kAssFre);
  request.binary = OptionOn(kAssBin);
  const CoefficientFileReader reader = InstalledCoefficientFileReader();
  if (reader == nullptr) {
    const char* named = request.format_text != nullptr ? request.format_text : (request.binary ? "BINARY" : "FREE");
    runtime::ReportError(kUnknownFormat, named);
  }
  values.assign(static_cast<std::size_t>(n), 0.0);
  return reader(request, values.data(), n);
}

struct HandlerRow {
  const char* key;
  InstructionHandler handler;
};

constexpr HandlerRow kHandlers[] = {
    {"EQU", &InstrEQU},
    {"ASS", &InstrASS},
    {"FRM", &InstrFRM},
    {"GRO", &InstrGRO},
};

int NumberOfKey(const char* key) {
  for (int n = kFirstDispatchedRow; n <= kInstructionCount; ++n)
    if (std::strcmp(kInstructionSet[n - 1].key, key) == 0) return n;
  return 0;
}

}  // namespace

void InstrEQU() {
  auto* eq = static_cast<EQUATION*>(ParameterObject(1));
  if (eq == nullptr) runtime::ReportError(kMissingParameter, "EQUATION", "equation");
  if (OptionOn(kEquLas)) {
    eq->FromLastRegression();
    if (ParameterPresent(2)) eq->dependent = static_cast<SERIES*>(ParameterObject(2));
  } else {
    DefineFromLists(eq);
  }
  if (OptionWritten(kEquCoe)) {
    const double* values = CoefficientValues(OptionArray(kEquCoe), eq->size);
    std::copy(values, values + eq->size, eq->Coefficients());
    RebuildFormula(eq);
  }
  // An equation from the last regression keeps the regression's variance unless VAR is given.
  if (OptionWritten(kEquVar)) eq->variance = OptionRealValue(kEquVar);
  else if (!OptionOn(kEquLas)) eq->variance = 0.0;
}

void InstrASS() {
  auto* eq = static_cast<EQUATION*>(ParameterObject(1));
  if (eq == nullptr) runtime::ReportError(kMissingParameter, "ASSOCIATE", "equation");
  eq->Validate(false);
  const std::int64_t n = eq->size;
  if (OptionWritten(kAssVar)) eq->variance = OptionRealValue(kAssVar);
  if (auto* res = static_cast<SERIES*>(OptionObjectOf(kAssRes, language::kCatSeries))) eq->CopyResiduals(res);
  if (OptionWritten(kAssFrm)) eq->formula = static_cast<language::FRML*>(OptionObjectOf(kAssFrm, language::kCatFrml));
  // COE is a switch that is on unless written off ("NOCOE").
  if (OptionWritten(kAssCoe) && !OptionOn(kAssCoe)) return;
  eq->linked = nullptr;
  std::vector<double> values;
  if (ParameterPresent(2)) {
    auto* vector = static_cast<language::MATRIX*>(ParameterObject(2));
    const double* data = CoefficientValues(vector, n);
    if (OptionOn(kAssPer)) eq->linked = const_cast<double*>(data);
    values.assign(data, data + n);
  } else if (OptionOn(kAssFre) || OptionOn(kAssBin) || OptionWritten(kAssFor)) {
    if (!CoefficientsFromFile(n, values)) return;  // the unit did not open: nothing changes
  } else {
    values = CoefficientsFromCard(n);
  }
  const std::int64_t count = std::min<std::int64_t>(eq->CoefficientCount(), static_cast<std::int64_t>(values.size()));
  std::copy(values.begin(), values.begin() + count, eq->Coefficients());
  RebuildFormula(eq);
}

void InstallEquationHandlers() {
  for (const HandlerRow& row : kHandlers) {
    const int number = NumberOfKey(row.key);
    if (number != 0) RegisterInstructionHandler(number, row.handler);
  }
}

void ResetEquationState() {
  language::ResetEquationTables();
  language::ResetDefaultParmset();
  language::InstallEquationValueHooks();
}

}  // namespace quob::interp
