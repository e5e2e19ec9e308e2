// Reading the query dialog's typed line with a compiler of its own, errors trapped into
// the alert box so that the dialog stays open for a correction.
#include "interpreter/instructions/query_values.h"

#include <cstdint>
#include <cstring>

#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/expression_compiler.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_values.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/predefined_types.h"
#include "language/type_table.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/name16.h"
#include "runtime/text/text_source.h"

namespace quob::interp {
namespace {

enum QueryOption { kQueryVerify = 3, kQueryErrors = 4 };

constexpr int kArrayTarget = 1214;
constexpr int kUnreadableExpression = 620;
constexpr std::int64_t kTextItemKind = 6;
constexpr int kStringContext = 1;  // a STRING takes the rest of the line
constexpr int kValueContext = 7;   // a value ends at a blank or a comma
constexpr std::size_t kStringRoom = 256;

bool AtLineEnd(int c) { return c == '\n' || c == '\r' || c < 0; }

// The type a target's value is compiled as: the text item of LABEL or STRING, else its own.
std::int64_t CompiledType(std::int64_t type) {
  if (type != language::kTypeLabel && type != language::kTypeString) return type;
  return language::GetTypeTable().Intern(language::kCatDescriptor, kTextItemKind, type);
}

void Store(std::int64_t type, void* place, EvalSlot& slot) {
  AssignValue(&slot, type);
  switch (type) {
    case language::kTypeComplex: std::memcpy(place, slot.words, 16); return;
    case language::kTypeLabel: std::memcpy(place, slot.label, 16); return;
    case language::kTypeString: {
      const auto* text = static_cast<const char*>(slot.address);
      const std::size_t n = text != nullptr ? strnlen(text, kStringRoom - 1) : 0;
      char* out = static_cast<char*>(place);
      if (n > 0) std::memmove(out, text, n);
      out[n] = '\0';
      return;
    }
    default: std::memcpy(place, slot.words, 8); return;
  }
}

// Reads the next value into the target; false when the line has ended first.
bool ReadTarget(ExpressionCompiler& compiler, runtime::TextSource& source, const ParameterRecord& target) {
  int c = source.PeekNonBlank();
  if (AtLineEnd(c)) return false;
  if (c == ',') {
    source.GetChar();
    if (AtLineEnd(source.PeekNonBlank())) return false;
  }
  const int context = target.type == language::kTypeString ? kStringContext : kValueContext;
  if (!compiler.Compile(CompiledType(target.type), context, &source))
    runtime::ReportParseError(kUnreadableExpression);
  std::int64_t type = 0;
  EvalExpr(&type, SharedCodeBuffer().Data());
  if (target.Object() != nullptr) Store(target.type, target.Object(), *ResultSlot());
  return true;
}

// False only when VERIFY is given and evaluates to 0.
bool Verified() {
  auto* code = static_cast<std::int64_t*>(OptionObject(kQueryVerify));
  // A bare name of a variable that does not exist reads as an INTEGER: not given.
  if (code == nullptr || OptionValueType(kQueryVerify) == language::kTypeInteger) return true;
  code[kCodeWordMode] = kModeOwnTempLevel;
  std::int64_t type = 0;
  EvalExpr(&type, code);
  const EvalSlot& slot = *ResultSlot();
  bool holds = true;
  if (type == language::kTypeReal) holds = slot.real != 0.0;
  else if (type == language::kTypeInteger) holds = slot.integer != 0;
  else if (type == language::kTypeComplex) holds = slot.complex.re != 0.0 || slot.complex.im != 0.0;
  if (holds) return true;
  const char* message = OptionText(kQueryErrors);
  runtime::AlertBox(message != nullptr ? message : "Illegal Value");
  return false;
}

}  // namespace

void QueryParseValues(bool* accepted, const char* text) {
  *accepted = false;
  runtime::ErrorTrapState trap;
  runtime::BeginErrorTrap(&trap);
  try {
    runtime::StringSource source(text != nullptr ? text : "");
    ExpressionCompiler compiler;
    const ParameterBlock& block = CurrentParameters();
    bool every = true;
    for (std::int64_t k = 1; k <= block.Count() && every; ++k) {
      const ParameterRecord& target = block.Record(k);
      if (target.type == 0) break;
      if (IsArrayType(target.type)) {
        runtime::ReportWarning(kArrayTarget);
        continue;
      }
      every = ReadTarget(compiler, source, target);
    }
    *accepted = every && Verified();
  } catch (int) {
    *accepted = false;
  }
  runtime::EndErrorTrap(&trap);
}

}  // namespace quob::interp
