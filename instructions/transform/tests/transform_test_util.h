// Fixture of the transformation tests: fresh language state, series made from values,
// formulas compiled from text, reserved variables read back and errors caught by number.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "instructions/transform/compiled_formula.h"
#include "instructions/transform/default_range.h"
#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/expression_compiler.h"
#include "interpreter/machine/expression_machine.h"
#include "language/type_table.h"
#include "interpreter/expression/expression_typing.h"
#include "language/language_hooks.h"
#include "language/language_reset.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/symbol_table.h"
#include "runtime/errors/cleanup_handlers.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"
#include "runtime/text/text_source.h"

namespace quob::transform::testing {

inline const double kNA = runtime::MissingValue();

//! Texts of the messages reported during a test.
inline std::vector<std::string>& Messages() {
  static std::vector<std::string> texts;
  return texts;
}

inline int RecordMessage(const char* text) {
  Messages().emplace_back(text);
  return 0;
}

//! Significant digits that a value shares with a certified one (log relative error).
inline double CorrectDigits(double value, double certified) {
  if (value == certified) return 17.0;
  if (certified == 0.0) return -std::log10(std::fabs(value));
  return -std::log10(std::fabs(value - certified) / std::fabs(certified));
}

//! A formula written in C++: a function of the entry T (missing makes the evaluation fail
//! when fail_on_missing is set).
class LambdaFormula : public language::EntryFormula {
 public:
  explicit LambdaFormula(std::function<double(std::int64_t)> f, bool fail_on_missing = false)
      : f_(std::move(f)), fail_(fail_on_missing) {}
  bool Evaluate(double* value) const override {
    *value = f_(language::GetInterpreterCells().current_entry);
    return !(fail_ && !runtime::IsValidValue(*value));
  }

 private:
  std::function<double(std::int64_t)> f_;
  bool fail_;
};

class TransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::ResetErrorReporting();
    language::ResetLanguageHooks();
    language::GetLanguageHooks().declare_builtins = &interp::DeclareBuiltinSymbols;
    language::ResetLanguageState();
    interp::ResetExpressionCompiler();
    interp::InstallBuiltinBodies();
    ResetTransformState();
    Messages().clear();
    previous_ = runtime::SetErrorCallback(&RecordMessage);
    runtime::PushTemp();
  }
  void TearDown() override {
    runtime::MemPopTemp();
    runtime::SetErrorCallback(previous_);
    runtime::ClearCleanupHandlers();
    language::ResetLanguageHooks();
  }

  //! A global REAL series (created when new).
  static language::SERIES* Series(const char* name) {
    return static_cast<language::SERIES*>(language::DeclareGlobalVariable(name, language::kTypeSeriesReal));
  }
  //! A series holding values at entries first, first + 1, ...
  static language::SERIES* Series(const char* name, const std::vector<double>& values, std::int64_t first = 1) {
    language::SERIES* s = Series(name);
    const auto last = first + static_cast<std::int64_t>(values.size()) - 1;
    language::SERIES::BeginWrite(s, {first, last});
    for (std::size_t k = 0; k < values.size(); ++k)
      *static_cast<double*>(language::SERIES::EntryAddress(s, first + static_cast<std::int64_t>(k))) = values[k];
    return s;
  }
  //! Values of entries first..last.
  static std::vector<double> Values(const language::SERIES* s, std::int64_t first, std::int64_t last) {
    std::vector<double> out;
    for (std::int64_t i = first; i <= last; ++i) out.push_back(s->Value(i));
    return out;
  }

  //! A formula compiled from text as an option's formula value is (descriptor {16, 4, type}):
  //! the evaluation hands back the code, kept as long as the fixture.
  CompiledFormula& Formula(const char* text, std::int64_t type = language::kTypeReal) {
    runtime::StringSource source(text);
    const std::int64_t descriptor = language::GetTypeTable().Intern(language::kCatDescriptor, 4, type);
    std::int64_t result = 0;
    try {
      if (!interp::GlobalExpressionCompiler().Compile(descriptor, 3, &source)) ADD_FAILURE() << "cannot compile " << text;
      interp::EvalExpr(&result, interp::SharedCodeBuffer().Data());
    } catch (int) {
      ADD_FAILURE() << "error " << runtime::LastErrorNumber << " compiling " << text << ": "
                    << (Messages().empty() ? "" : Messages().back());
      throw;
    }
    EXPECT_EQ(result, interp::kTypeCodeValue) << text;
    const auto* code = static_cast<const std::int64_t*>(interp::ResultSlot()->address);
    codes_.push_back(std::make_unique<std::vector<std::int64_t>>(code, code + code[interp::kCodeWordLength]));
    formulas_.push_back(std::make_unique<CompiledFormula>(codes_.back()->data()));
    return *formulas_.back();
  }

  //! A C++ formula that lives as long as the fixture.
  const language::EntryFormula* Lambda(std::function<double(std::int64_t)> f, bool fail_on_missing = false) {
    lambdas_.push_back(std::make_unique<LambdaFormula>(std::move(f), fail_on_missing));
    return lambdas_.back().get();
  }

  //! The value of a reserved REAL or INTEGER variable.
  static double Reserved(const char* name) {
    language::SymbolEntry entry{};
    if (!language::FindSymbol(name, &entry, 0) || entry.value.object == nullptr) return -999.0;
    if (entry.type == language::kTypeInteger) return static_cast<double>(*static_cast<std::int64_t*>(entry.value.object));
    return *static_cast<double*>(entry.value.object);
  }

  //! The error number that the call raises (0 when none).
  static int ErrorOf(const std::function<void()>& call) {
    runtime::LastErrorNumber = 0;
    try {
      call();
    } catch (int) {
      runtime::ClearCleanupHandlers();
      return runtime::LastErrorNumber != 0 ? static_cast<int>(runtime::LastErrorNumber) : -1;
    }
    return 0;
  }

  static bool IsNA(double v) { return !runtime::IsValidValue(v); }

 private:
  runtime::ErrorCallback previous_ = nullptr;
  std::vector<std::unique_ptr<std::vector<std::int64_t>>> codes_;
  std::vector<std::unique_ptr<CompiledFormula>> formulas_;
  std::vector<std::unique_ptr<LambdaFormula>> lambdas_;
};

}  // namespace quob::transform::testing
