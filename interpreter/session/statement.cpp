// The statement step and the reset of the interpreter.
#include "interpreter/session/statement.h"

#include <cstring>
#include <numbers>

#include "interpreter/blocks/block_compiler.h"
#include "interpreter/reader/command_line_definitions.h"
#include "interpreter/blocks/compiled_runner.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/instructions/equation_handlers.h"
#include "interpreter/instructions/interpreter_handlers.h"
#include "interpreter/instructions/user_dialogs.h"
#include "interpreter/expression/expression_compiler.h"
#include "interpreter/expression/expression_typing.h"
#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_parser.h"
#include "interpreter/reader/parameter_descriptors.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/reader/run_loop.h"
#include "interpreter/reader/source_stack.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "interpreter/reader/system_definition.h"
#include "language/language_hooks.h"
#include "language/language_reset.h"
#include "language/predefined_types.h"
#include "language/symbol_table.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"
#include "runtime/settings/settings_table.h"
#include "runtime/units/standard_units.h"
#include "runtime/text/text_source.h"

namespace quob::interp {
namespace {

// Carries out one statement per call and rebuilds the interpreter's state for a fresh start.
// ExecuteStatement looks up the instruction, offers it to the block compiler, reads its options
// and parameters and dispatches it. ResetInterpreter installs both functions as the top-level
// steps and finishes by setting procedure_library_pending, so the library is opened by the next
// statement step and not by the reset itself.
constexpr int kCompiledSourceAtReset = 1026;

// Stores a value into a reserved INTEGER or REAL variable; an alert when it is missing.
void SetReservedConstant(const char* name, double value) {
  language::SymbolEntry entry{};
  if (!language::FindSymbol(name, &entry, 0) || entry.value.object == nullptr) {
    char text[80];
    runtime::FormatString(text, sizeof text, "Program Error - %s not Defined", name);
    runtime::AlertBox(text);
    return;
  }
  // A variable of another type is left as it is. An INTEGER gets the value without its fraction,
  // so 3.9 would become 3.
  if (entry.type == language::kTypeReal) *static_cast<double*>(entry.value.object) = value;
  if (entry.type == language::kTypeInteger)
    *static_cast<std::int64_t*>(entry.value.object) = static_cast<std::int64_t>(value);
}

// EXIT, CARDS, OPTION, FIX and NOTE belong to compiled blocks: they start none and have no
// dispatcher case, so at top level the statement does nothing.
constexpr int kTopLevelNoOps[] = {17, 19, 20, 21, 22};
bool DoesNothingAtTopLevel(int number) {
  for (int n : kTopLevelNoOps)
    if (n == number) return true;
  return false;
}

}  // namespace

void ExecuteStatement() {
  InterpreterState& state = GetInterpreterState();
  SourceStack& stack = GetSourceStack();
  stack.ReleasePopped();
  if (state.procedure_library_pending) {
    // Cleared before the library is opened, so an error while opening it does not lead to another
    // attempt at the next statement. The library is pushed on top of the stack, and the source
    // fetched below is then already the library.
    state.procedure_library_pending = false;
    OpenSourceUnit();
    ApplyCommandLineDefinitions();
  }
  // Temporary memory lives until the next step begins, also when the statement that took it ended
  // in an error.
  runtime::MemFreeTempAll();
  if (state.mode == kModeRunning) {
    runtime::PumpMessages(1);
    return;
  }
  state.stop = false;
  runtime::TextSource& source = CurrentTextSource();
  const int first = source.NextStatement();
  // No input at the moment is not the end of input: quit is left alone, so the step can be tried
  // again.
  if (first == runtime::kNoInputNow) {
    state.end_of_input = false;
    return;
  }
  if (first == runtime::kEndOfInput) {
    state.end_of_input = true;
    state.quit = true;
    return;
  }
  source.SetContinuation(true);
  const bool previous_case = source.SetUpperCase(true);
  InstructionRow row;
  try {
    row = LookupInstruction(source, state.mode);
  } catch (int) {
    // The source outlives the failed statement, so its case setting has to be restored on this
    // path too.
    source.SetUpperCase(previous_case);
    throw;
  }
  source.SetUpperCase(previous_case);
  // Kept because reading the options and parameters comes in between; the copy is put back before
  // the dispatch, which then sees the instruction that was looked up.
  const CurrentInstructionState looked_up = CurrentInstruction();
  const BlockCompilerSteps& steps = GetBlockCompilerSteps();
  if (steps.start_block != nullptr && steps.start_block(source)) return;
  if (DoesNothingAtTopLevel(looked_up.number)) {
    source.SkipStatement();
    return;
  }
  if (!IsBlockKeyword(looked_up.number)) {
    ParseOptions(source, looked_up.number, row.option_count, FirstOptionDescriptor(looked_up.number),
                 kOptionsExecute);
    source.SetUpperCase(false);
    // The rest of the statement is skipped only after ordinary parameters: "1 2 3 4" read for two
    // items loses "3 4" here. An instruction that reads its own text, or one whose parameters
    // include a card, finds the text still in place.
    if (!ReadsOwnText(looked_up.number) &&
        !ReadParameters(source, ParameterDescriptorsOf(looked_up.number)))
      source.SkipStatement();
  }
  CurrentInstruction() = looked_up;
  DispatchInstruction();
  if (!state.stop) runtime::LastErrorNumber = 0;
}

void ResetInterpreter(bool keep_sources) {
  TopLevelSteps& top = GetTopLevelSteps();
  top.execute_statement = &ExecuteStatement;
  top.reset_interpreter = &ResetInterpreter;
  InterpreterState& state = GetInterpreterState();
  SourceStack& stack = GetSourceStack();
  // Only the sources above the top-level one go, so the program can continue after the reset.
  if (!keep_sources) stack.PopToTop();
  // Compiled code still running (a reset from inside a block or procedure) is refused
  // before anything is rebuilt: the running sections refer to the present blocks.
  if (CompiledDepth() > 0) runtime::ReportError(kCompiledSourceAtReset);
  // A hook that is already installed is kept.
  if (language::GetLanguageHooks().declare_builtins == nullptr)
    language::GetLanguageHooks().declare_builtins = &DeclareBuiltinSymbols;
  ResetInterpreterState();
  ResetCurrentInstruction();
  ResetOptionParser();
  ResetCards();
  for (ESource* s = stack.Top(); s != nullptr; s = s->below) {
    if (s->Kind() == kCompiledSourceKind) runtime::ReportError(kCompiledSourceAtReset);
    // Sources that stay open across the reset would otherwise go on with the options and
    // parameters from before it.
    s->options = state.options;
    s->parameters = state.parameters;
  }
  AbandonCompilers();
  ResetProcedureSections();
  if (GetMenuHooks().forget != nullptr) GetMenuHooks().forget();
  // A reset removes every menu the program put on the menu bar.
  if (GetUserDialogHooks().menu_remove != nullptr) GetUserDialogHooks().menu_remove(0);
  ResetSymbols();
  DropDefaultsFreedByReset();
  state.procedure_library_pending = true;
}

void ResetSymbols() {
  language::ResetLanguageState();
  ResetEquationState();
  ResetSystemState();
  ResetExpressionCompiler();
  // Stored only after the language reset, because the variables have to exist again before they
  // can be filled.
  SetReservedConstant("%PI", std::numbers::pi);
  SetReservedConstant("%NA", runtime::MissingValue());
}

void OpenSourceUnit() {
  const char* library = runtime::Settings().proc;
  if (library[0] == '\0') return;
  char unit_name[runtime::kUnitNameLength + 1];
  // The number is the depth before the push, so with INPUT alone on the stack the library is
  // SOURCE(1).
  runtime::FormatString(unit_name, sizeof unit_name, "SOURCE(%ld)", static_cast<long>(GetSourceStack().Depth()));
  runtime::UnitFileSpec location;
  location.kind = 1;
  std::snprintf(location.folder, sizeof location.folder, "%s", runtime::Settings().path);
  runtime::UNIT* unit = OpenUnitForSource(unit_name, library, location);
  // When no unit comes back nothing is pushed, and the statement step reads from the source that
  // was current before.
  if (unit != nullptr) GetSourceStack().PushUnit(unit, kSourceTopLevel | kSourceNested);
}

}  // namespace quob::interp
