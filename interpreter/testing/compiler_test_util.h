// Fixture and helpers for the lexer, typing and compiler tests: fresh tables,
// built-in names declared, diagnostics captured, one-line compiles.
#pragma once
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>
#include <utility>
#include <vector>

#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/expr_disassembler.h"
#include "interpreter/expression/expression_compiler.h"
#include "interpreter/expression/expression_typing.h"
#include "language/language_hooks.h"
#include "language/language_reset.h"
#include "language/predefined_types.h"
#include "language/symbol_table.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/text_source.h"

namespace quob::interp::testing {

//! Everything printed through the language's diagnostic hook.
inline std::string& PrintedText() {
  static std::string text;
  return text;
}

inline void CapturePrint(const char* format, va_list args) {
  char buffer[4096];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  PrintedText() += buffer;
}

inline int QuietErrors(const char*) { return 0; }

//! The outcome of one compile.
struct Compiled {
  int error = 0;                    //!< error number raised (0: none)
  bool complete = false;            //!< Compile returned true
  std::vector<std::int64_t> words;  //!< the whole code record
  std::string rest;                 //!< what the source still holds on its line
  //! The compact listing with the addresses of declared variables shown as their names.
  std::string Listing() const {
    std::string text = words.empty() ? "" : DisassembleCompact(words.data());
    for (const auto& [address, name] : Names()) {
      const std::string number = std::to_string(address);
      for (std::size_t at = text.find(number); at != std::string::npos; at = text.find(number))
        text.replace(at, number.size(), name);
    }
    return text;
  }
  //! Addresses of the variables declared by the test, with their names.
  static std::vector<std::pair<std::int64_t, std::string>>& Names() {
    static std::vector<std::pair<std::int64_t, std::string>> names;
    return names;
  }
};

class CompilerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    language::ResetLanguageHooks();
    language::GetLanguageHooks().declare_builtins = &DeclareBuiltinSymbols;
    language::GetLanguageHooks().print = &CapturePrint;
    language::ResetLanguageState();
    ResetExpressionCompiler();
    PrintedText().clear();
    Compiled::Names().clear();
    previous_ = runtime::SetErrorCallback(&QuietErrors);
  }
  void TearDown() override {
    runtime::SetErrorCallback(previous_);
    language::ResetLanguageHooks();
  }

  //! Declares a global variable of a type; returns its value address.
  void* Declare(const char* name, std::int64_t type) {
    void* value = language::DeclareGlobalVariable(name, type);
    Compiled::Names().emplace_back(reinterpret_cast<std::int64_t>(value), name);
    return value;
  }

  //! Compiles text in a context against an expected type.
  Compiled Compile(const char* text, std::int64_t expected = language::kTypeAny, int context = 1) {
    Compiled out;
    runtime::StringSource source(text);
    runtime::LastErrorNumber = 0;
    try {
      out.complete = GlobalExpressionCompiler().Compile(expected, context, &source);
      if (out.complete) {
        const CodeBuffer& code = SharedCodeBuffer();
        out.words.assign(code.Data(), code.Data() + code.Size());
      }
    } catch (int) {
      out.error = static_cast<int>(runtime::LastErrorNumber);
      if (out.error == 0) out.error = -1;
    }
    char line[512] = "";
    source.ReadLine(line, sizeof line - 1);
    out.rest = line;
    const std::size_t cut = out.rest.find_first_of("\n\xFE");
    if (cut != std::string::npos) out.rest.resize(cut);
    return out;
  }

  //! The type id of a descriptor {16, kind, base}.
  static std::int64_t Descriptor(std::int64_t kind, std::int64_t base) {
    return language::GetTypeTable().Intern(language::kCatDescriptor, kind, base);
  }

 private:
  runtime::ErrorCallback previous_ = nullptr;
};

}  // namespace quob::interp::testing
