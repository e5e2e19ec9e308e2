// EWI: the left side names an array with plain INTEGER variables as subscripts; the
// assignment is compiled once and run for every element in storage order.
#include "interpreter/instructions/ewi_instruction.h"

#include <cctype>
#include <string>
#include <vector>

#include "interpreter/blocks/block_compiler.h"
#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/expression_compiler.h"
#include "interpreter/machine/expression_machine.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/text_source.h"

namespace quob::interp {
namespace {

constexpr int kStatementContext = 1;
constexpr int kReferenceContext = 2;
constexpr int kUnreadableExpression = 620;
constexpr int kNotPlainInteger = 612;
constexpr int kNullArray = 615;
constexpr int kNoData = 601;

// The statement's text up to its end (the end left unread).
std::string StatementText(runtime::TextSource& source) {
  std::string text;
  bool quoted = false;
  for (int c = source.GetChar(); c != runtime::kEndOfInput && c != runtime::kNoInputNow; c = source.GetChar()) {
    if (c == '"') quoted = !quoted;
    if (c == '\n' || c == '\r' || (c == ';' && !quoted)) {
      source.UngetChar(c);
      break;
    }
    text.push_back(static_cast<char>(c));
  }
  return text;
}

bool IsNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '%' || c == '_' || c == '$';
}

std::string Trimmed(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a])) != 0) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])) != 0) --b;
  return s.substr(a, b - a);
}

bool IsPlainName(const std::string& s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0])) != 0) return false;
  for (char c : s)
    if (!IsNameCharacter(c)) return false;
  return true;
}

// The left side split into the array name and its subscripts (error 612 unless each
// subscript is a name); the "=" must follow it.
void SplitLeftSide(const std::string& text, std::string& array, std::vector<std::string>& subscripts) {
  std::size_t p = 0;
  while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])) != 0) ++p;
  const std::size_t name_start = p;
  while (p < text.size() && IsNameCharacter(text[p])) ++p;
  array = text.substr(name_start, p - name_start);
  while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])) != 0) ++p;
  if (array.empty() || p >= text.size() || text[p] != '(') runtime::ReportError(kNotPlainInteger);
  const std::size_t close = text.find(')', p);
  if (close == std::string::npos) runtime::ReportError(kNotPlainInteger);
  std::string inside = text.substr(p + 1, close - p - 1);
  for (std::size_t from = 0;;) {
    const std::size_t comma = inside.find(',', from);
    subscripts.push_back(Trimmed(inside.substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  for (const std::string& s : subscripts)
    if (!IsPlainName(s)) runtime::ReportError(kNotPlainInteger);
  p = close + 1;
  while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])) != 0) ++p;
  if (p >= text.size() || text[p] != '=' || (p + 1 < text.size() && text[p + 1] == '='))
    runtime::ReportParseError(kUnreadableExpression);
}

// Compiles the text as an expression of the type in the context; a copy of its code.
std::vector<std::int64_t> CompileText(const std::string& text, std::int64_t type, int context) {
  runtime::StringSource source(text.c_str());
  if (!GlobalExpressionCompiler().Compile(type, context, &source)) runtime::ReportParseError(kUnreadableExpression);
  const std::int64_t* code = SharedCodeBuffer().Data();
  return std::vector<std::int64_t>(code, code + code[kCodeWordLength]);
}

EvalSlot* Run(std::vector<std::int64_t>& code) {
  std::int64_t type = 0;
  EvalExpr(&type, code.data());
  return ResultSlot();
}

// The address of a subscript, which must be a plain INTEGER variable (error 612).
std::int64_t* IntegerVariable(const std::string& name) {
  std::vector<std::int64_t> code = CompileText(name, language::kTypeAny, 0);
  EvalSlot* value = Run(code);
  if (value->type != language::kTypeInteger) runtime::ReportError(kNotPlainInteger);
  const std::int64_t reference = language::GetTypeTable().Intern(language::kCatDescriptor, 3, language::kTypeInteger);
  code = CompileText(name, reference, kReferenceContext);
  return static_cast<std::int64_t*>(Run(code)->address);
}

}  // namespace

void InstrEWI() {
  const std::string text = StatementText(StatementSource());
  std::string name;
  std::vector<std::string> subscripts;
  SplitLeftSide(text, name, subscripts);

  std::vector<std::int64_t> array_code = CompileText(name, language::kTypeAny, 0);
  const EvalSlot* value = Run(array_code);
  const std::int64_t category = language::GetTypeTable().Category(value->type);
  if (category < language::kCatVector || category > language::kCatPacked) runtime::ReportError(kNotPlainInteger);
  auto* array = static_cast<language::MATRIX*>(value->address);
  if (array == nullptr) runtime::ReportError(kNullArray, 0L, 0L);
  const std::int64_t shape = array->Shape();
  const bool two = shape != language::kShapeVector;
  if (subscripts.size() != (two ? 2u : 1u)) runtime::ReportError(kNotPlainInteger);
  if (array->RawData() == nullptr) runtime::ReportError(kNoData, array->Name());
  std::int64_t* row = IntegerVariable(subscripts[0]);
  std::int64_t* col = two ? IntegerVariable(subscripts[1]) : nullptr;

  std::vector<std::int64_t> assignment = CompileText(text, language::kTypeAny, kStatementContext);
  // Each run releases its own temporaries.
  assignment[kCodeWordMode] = kModeOwnTempLevel;
  const std::int64_t old_row = *row, old_col = col != nullptr ? *col : 0;
  const std::int64_t rows = array->Rows(), cols = array->Cols();
  try {
    if (shape == language::kShapeVector) {
      for (std::int64_t i = 1; i <= rows; ++i) {
        *row = i;
        Run(assignment);
      }
    } else if (shape == language::kShapeRectangular) {
      for (std::int64_t j = 1; j <= cols; ++j)
        for (std::int64_t i = 1; i <= rows; ++i) {
          *row = i;
          *col = j;
          Run(assignment);
        }
    } else {
      for (std::int64_t i = 1; i <= rows; ++i)
        for (std::int64_t j = 1; j <= i; ++j) {
          *row = i;
          *col = j;
          Run(assignment);
        }
    }
  } catch (...) {
    *row = old_row;
    if (col != nullptr) *col = old_col;
    throw;
  }
  *row = old_row;
  if (col != nullptr) *col = old_col;
}

}  // namespace quob::interp
