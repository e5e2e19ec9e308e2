// Fuzz target: program text from outside is compiled as an expression in every context,
// and the code of the contexts that run by themselves is executed; each must end in a
// value or a numbered error, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/quob_application.h"
#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/expression_compiler.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/session/statement.h"
#include "language/predefined_types.h"
#include "language/symbol_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/text/text_source.h"

namespace {

constexpr int kContexts = 11;
constexpr int kFormulaDefinition = 8;  // code of a formula runs only inside its formula
constexpr int kKind7 = 9;

int Quiet(const char*) { return 0; }

bool Setup() {
  static quob::app::QUOBAppl application;
  application.StartUp("/nonexistent/quob-fuzz.conf");
  quob::runtime::SetErrorCallback(&Quiet);
  return true;
}

// Every input starts from the same variables, so that a finding does not depend on what
// earlier inputs assigned.
void FreshVariables() {
  quob::interp::ResetInterpreter(false);
  quob::language::DeclareGlobalVariable("A", quob::language::kTypeReal);
  quob::language::DeclareGlobalVariable("M", quob::language::kTypeRectReal);
  quob::language::DeclareGlobalVariable("S", quob::language::kTypeSeriesReal);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = Setup();
  (void)ready;
  if (size < 1) return 0;
  const int context = data[0] % kContexts;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (text.find('\0') != std::string::npos) return 0;
  FreshVariables();
  quob::runtime::StringSource source(text.c_str());
  quob::runtime::PushTemp();
  try {
    if (quob::interp::GlobalExpressionCompiler().Compile(quob::language::kTypeAny, context, &source) &&
        context != kFormulaDefinition && context != kKind7) {
      std::int64_t type = 0;
      quob::interp::EvalExpr(&type, quob::interp::SharedCodeBuffer().Data());
    }
  } catch (int) {
  }
  quob::interp::ResetEvalStack();
  quob::runtime::MemPopTemp();
  return 0;
}
