// The FRML instruction: a formula compiled from the rest of the line, or a linear
// formula built from an equation, the last regression or a regressor card.
#include <algorithm>
#include <vector>

#include "interpreter/blocks/block_compiler.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/instructions/equation_handlers.h"
#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/expression_compiler.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/expression/opcodes.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/reader/source_stack.h"
#include "language/equation.h"
#include "language/equation_last_regression.h"
#include "language/frml.h"
#include "language/frml_parmset.h"
#include "language/matrix.h"
#include "language/parmset.h"
#include "language/predefined_types.h"
#include "language/type_table.h"
#include "language/variable_factory.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/text_source.h"

namespace quob::interp {
namespace {

using language::EquationTerm;
using language::FRML;

constexpr int kMissingParameter = 403;
constexpr int kTypeMismatch = 122;
constexpr int kParmsetNeedsHolder = 210;
constexpr int kUnreadableExpression = 620;
constexpr int kMissingEquals = 105;
constexpr int kModeCompiling = 2;
constexpr int kFormulaKind = 4;
constexpr int kFormulaDefinitionContext = 8;
constexpr int kSingleContext = 0;

// Options of FRML, in descriptor order.
enum FrmOption { kFrmEqu, kFrmLas, kFrmIde, kFrmAdd, kFrmPar, kFrmNam, kFrmVec, kFrmVar, kFrmRes, kFrmFix, kFrmReg, kFrmCoe };

// What a linear build starts from.
struct LinearSource {
  std::vector<EquationTerm> terms;
  std::vector<double> coefficients;
  language::SERIES* dependent = nullptr;
  bool identity = false;
};

LinearSource FromEquation(FRML* formula, language::EQUATION* eq) {
  LinearSource src;
  const std::int64_t n = std::max<std::int64_t>(eq->size, 0);
  src.terms.assign(eq->terms, eq->terms + n);
  const double* c = eq->Coefficients();
  src.coefficients.assign(static_cast<std::size_t>(n), 0.0);
  if (c != nullptr) std::copy(c, c + n, src.coefficients.begin());
  src.dependent = eq->dependent;
  src.identity = eq->identity;
  formula->CopyResiduals(eq->residuals);
  formula->variance = eq->variance;
  return src;
}

// ADDPARMS and PARMSET: one member per coefficient holder of the formula just built.
void AddParmsetMembers(const LinearSource& src) {
  const bool add = OptionOn(kFrmAdd);
  auto* named = static_cast<language::PARMSET*>(OptionObjectOf(kFrmPar, language::kCatBasic, language::kTypeParmset));
  if (!add && !OptionWritten(kFrmPar)) return;
  language::PARMSET* set = named != nullptr ? named : language::DefaultParmset();
  set->EnsureLists();
  if (named != nullptr && !add) set->Clear();
  const auto n = static_cast<std::int64_t>(src.terms.size());
  if (language::MATRIX* vector = OptionArray(kFrmVec)) {
    language::AddVectorMembers(set, vector, src.terms.data(), n);
  } else if (const char* prefix = OptionString(kFrmNam)) {
    language::AddNamedMembers(set, prefix, n);
  } else {
    runtime::ReportError(kParmsetNeedsHolder, "FRML with ADDPARMS or PARMSET", "VECTOR or NAMES");
  }
}

LinearSource FromLastRegression() {
  const language::LastRegressionView r = language::RequireLastRegression(language::kRegressionMakesFormula);
  LinearSource src;
  if (r.count > 0) {
    src.terms.assign(r.terms, r.terms + r.count);
    src.coefficients.assign(r.coefficients, r.coefficients + r.count);
  }
  src.dependent = r.dependent;
  return src;
}

void BuildLinearFormula(FRML* formula, LinearSource& src, bool from_equation) {
  const auto n = static_cast<std::int64_t>(src.terms.size());
  if (OptionWritten(kFrmCoe)) {
    const double* values = CoefficientValues(OptionArray(kFrmCoe), n);
    src.coefficients.assign(values, values + n);
  }
  formula->BuildLinear(n, src.terms.data(), src.coefficients.data(), OptionString(kFrmNam), OptionArray(kFrmVec));
  formula->dependent = src.dependent;
  formula->identity = from_equation ? src.identity : OptionOn(kFrmIde);
  formula->fixed = false;
  AddParmsetMembers(src);
}

// Compiles one expression of the type from the current source (a parse error when unreadable).
std::vector<std::int64_t> CompileCopy(runtime::TextSource& source, std::int64_t type, int context) {
  if (!GlobalExpressionCompiler().Compile(type, context, &source)) runtime::ReportParseError(kUnreadableExpression);
  const CodeBuffer& code = SharedCodeBuffer();
  return std::vector<std::int64_t>(code.Data(), code.Data() + code.Size());
}

// Evaluates the definition-time "&" records into the formula code.
void EvaluateDeferred(std::vector<std::int64_t>& code, std::vector<std::int64_t> deferred) {
  std::size_t at = 0;
  while (at + 1 < deferred.size()) {
    const auto index = static_cast<std::size_t>(deferred[at]);
    std::int64_t* record = &deferred[at + 1];
    std::int64_t type = 0;
    EvalExpr(&type, record);
    if (index + 1 < code.size()) code[index + 1] = ResultSlot()->words[0];
    at += 1 + static_cast<std::size_t>(std::max<std::int64_t>(record[0], 1));
  }
}

// A formula of another element type than REAL stores its value into a holder that the
// compiler leaves empty ([6, 0, descriptor] after the frame opcode): a permanent value.
void PlaceResultHolder(std::vector<std::int64_t>& code, std::int64_t element_type) {
  constexpr std::size_t kHolderOp = kHeaderWords + 1;
  if (code.size() > kHolderOp + 1 && code[kHolderOp] == kOpPushTyped && code[kHolderOp + 1] == 0)
    code[kHolderOp + 1] = reinterpret_cast<std::int64_t>(language::CreateVariable(element_type, -1));
}

void DefineFromExpression(FRML* formula, std::int64_t element_type) {
  // At top level the statement's own source; in a running block the record's text.
  runtime::TextSource& source = StatementSource();
  std::vector<std::int64_t> dependent_code;
  if (source.PeekNonBlank() != '=') dependent_code = CompileCopy(source, language::kTypeSeriesReal, kSingleContext);
  if (source.PeekNonBlank() != '=') runtime::ReportParseError(kMissingEquals);
  source.GetChar();
  const std::int64_t type = language::GetTypeTable().Intern(language::kCatDescriptor, kFormulaKind, element_type);
  std::vector<std::int64_t> code = CompileCopy(source, type, kFormulaDefinitionContext);
  if (element_type != language::kTypeReal) PlaceResultHolder(code, element_type);
  EvaluateDeferred(code, GlobalExpressionCompiler().Deferred());
  language::SERIES* dependent = nullptr;
  if (!dependent_code.empty()) {
    std::int64_t result = 0;
    EvalExpr(&result, dependent_code.data());
    dependent = static_cast<language::SERIES*>(ResultSlot()->address);
  }
  formula->SetCode(code.data(), code.empty() ? 0 : std::min<std::int64_t>(code[0], static_cast<std::int64_t>(code.size())));
  formula->SetResiduals(nullptr, {0, 0});
  formula->dependent = dependent;
  formula->identity = OptionOn(kFrmIde);
  formula->fixed = OptionOn(kFrmFix);
  formula->variance = OptionWritten(kFrmVar) ? OptionRealValue(kFrmVar) : 0.0;
}

// The element type of the formula parameter; a variable that is no formula is a type mismatch.
std::int64_t FormulaElementType(std::int64_t type) {
  language::TypeTable& types = language::GetTypeTable();
  const std::int64_t base = types.IsValid(type) ? types.Unwrap(type) : 0;
  if (base != 0 && types.Category(base) == language::kCatFrml) return types.Triple(base).element;
  char given[256] = "";
  if (base != 0) types.DisplayName(base, given, sizeof given);
  runtime::ReportError(kTypeMismatch, given, "FRML");
  return 0;
}

}  // namespace

void InstrFRM() {
  const bool linear = OptionWritten(kFrmEqu) || OptionOn(kFrmLas) || OptionOn(kFrmReg);
  const bool compiling = GetInterpreterState().mode == kModeCompiling;
  if (compiling && linear) return;  // the work is done when the block runs
  auto* formula = static_cast<FRML*>(ParameterObject(1));
  if (formula == nullptr) runtime::ReportError(kMissingParameter, "FRML", "frml");
  const std::int64_t element_type = FormulaElementType(CurrentParameters().Record(1).type);
  if (!linear) {
    DefineFromExpression(formula, element_type);
    return;
  }
  if (element_type != language::kTypeReal) runtime::ReportError(kTypeMismatch, "FRML[REAL]", "Other FRML");
  LinearSource src;
  bool from_equation = false;
  if (auto* eq = static_cast<language::EQUATION*>(OptionObjectOf(kFrmEqu, language::kCatBasic, language::kTypeEquation))) {
    src = FromEquation(formula, eq);
    from_equation = true;
  } else if (OptionOn(kFrmReg)) {
    src.terms = ReadRegressorCard(0);
    src.coefficients.assign(src.terms.size(), 0.0);
  } else {
    src = FromLastRegression();
  }
  BuildLinearFormula(formula, src, from_equation);
}

}  // namespace quob::interp
