// Fuzz target: program text from outside is compiled as an expression in every
// context; it must end in code or a numbered error, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "interpreter/expression/expression_compiler.h"
#include "interpreter/expression/expression_typing.h"
#include "language/language_hooks.h"
#include "language/language_reset.h"
#include "language/predefined_types.h"
#include "language/symbol_table.h"
#include "runtime/error_report.h"
#include "runtime/memory_manager.h"
#include "runtime/text_source.h"

namespace {

int Quiet(const char*) { return 0; }
void QuietPrint(const char*, va_list) {}

bool Setup() {
  quob::language::GetLanguageHooks().declare_builtins = &quob::interp::DeclareBuiltinSymbols;
  quob::language::GetLanguageHooks().print = &QuietPrint;
  quob::language::ResetLanguageState();
  quob::language::DeclareGlobalVariable("A", quob::language::kTypeReal);
  quob::language::DeclareGlobalVariable("M", quob::language::kTypeRectReal);
  quob::language::DeclareGlobalVariable("S", quob::language::kTypeSeriesReal);
  quob::runtime::SetErrorCallback(&Quiet);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = Setup();
  (void)ready;
  if (size < 1) return 0;
  const int context = data[0] % 11;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (text.find('\0') != std::string::npos) return 0;
  quob::runtime::StringSource source(text.c_str());
  try {
    quob::interp::GlobalExpressionCompiler().Compile(quob::language::kTypeAny, context, &source);
  } catch (int) {
  }
  return 0;
}
