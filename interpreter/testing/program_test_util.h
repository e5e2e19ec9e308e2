// Fixtures of the run-loop, source, option and parameter tests: programs run from files
// through INPUT and OUTPUT as in a batch run, handlers that record what they were given,
// and direct parsing from text in memory.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "interpreter/reader/dispatcher.h"
#include "interpreter/expression/expression_compiler.h"
#include "interpreter/expression/expression_typing.h"
#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/session/interpreter_entry.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_descriptors.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/reader/run_loop.h"
#include "interpreter/reader/source_stack.h"
#include "interpreter/session/statement.h"
#include "language/language_hooks.h"
#include "language/language_reset.h"
#include "language/predefined_types.h"
#include "language/type_table.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/cleanup_handlers.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/settings/settings_table.h"
#include "runtime/units/standard_units.h"
#include "runtime/tests/temp_folder.h"
#include "runtime/units/unit_output.h"
#include "runtime/units/window_device.h"

namespace quob::interp::testing {

// Instruction numbers used by the tests.
inline constexpr int kPRI = 91;  // PRINT: three parameters, DAT=1 NUM:1 PIC:5 WID:1=15 ...
inline constexpr int kFIN = 43;  // FIND: PRI=1 ... ITE:1=100 MET(8 choices)=1 ... CVC:2
inline constexpr int kCAL = 46;  // CALENDAR: options with synonyms
inline constexpr int kLIN = 139; // LINREG: no handler installed in these tests

//! A value of a parameter record in a form a test can compare.
struct SeenValue {
  std::int64_t type = 0;
  std::int64_t integer = 0;
  double real = 0.0;
  std::string text;
};

inline SeenValue SeeRecord(std::int64_t type, const std::int64_t* value) {
  SeenValue seen;
  seen.type = type;
  seen.integer = value[0];
  std::memcpy(&seen.real, value, sizeof seen.real);
  if (type == language::kTypeString && value[0] != 0) seen.text = reinterpret_cast<const char*>(value[0]);
  return seen;
}

//! What one dispatched instruction found in the blocks.
struct Seen {
  int number = 0;
  std::vector<OptionRecord> options;
  std::vector<SeenValue> parameters;  // records 1 to count
};

inline std::vector<Seen>& SeenInstructions() {
  static std::vector<Seen> seen;
  return seen;
}

//! Extra work a recording handler does after recording (reads cards, raises errors ...).
inline std::function<void()>& HandlerAction() {
  static std::function<void()> action;
  return action;
}

inline void RecordingHandler() {
  Seen seen;
  seen.number = CurrentInstruction().number;
  const OptionRecord* options = CurrentOptions();
  seen.options.assign(options, options + InstructionRowOf(seen.number).option_count);
  const ParameterBlock& block = CurrentParameters();
  for (std::int64_t k = 1; k <= block.Count(); ++k)
    seen.parameters.push_back(SeeRecord(block.Record(k).type, block.Record(k).value));
  SeenInstructions().push_back(seen);
  if (HandlerAction()) HandlerAction()();
}

//! A fresh folder under the system's temporary folder, removed with its contents.
class TempFolder : public test_files::TempFolder {
 public:
  TempFolder() : test_files::TempFolder("quob-interp-") {}
};

//! The outcome of a program run.
struct RunResult {
  int status = -1;     //!< what RunInterpreterOnInput answered
  std::string output;  //!< the OUTPUT file
};

//! Runs programs from files as a batch run does, with recording handlers installed.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::ResetErrorReporting();
    ResetInstructionHandlers();
    SeenInstructions().clear();
    HandlerAction() = nullptr;
    for (int number : {kPRI, kFIN, kCAL}) RegisterInstructionHandler(number, &RecordingHandler);
    std::snprintf(runtime::Settings().path, sizeof runtime::Settings().path, "%s/", folder.Path().c_str());
    runtime::Settings().proc[0] = '\0';
    GetInterpreterState().echo = false;
  }
  void TearDown() override {
    HandlerAction() = nullptr;
    ResetInstructionHandlers();
    runtime::Settings().proc[0] = '\0';
    GetInterpreterState().echo = false;
    runtime::GetRunState().interactive = false;
    runtime::ResetErrorReporting();
  }

  //! Runs the program text (from "prog.qpf"); interactive runs go on after errors.
  RunResult Run(const std::string& program, bool interactive = false) {
    folder.Write("prog.qpf", program);
    runtime::UnitTable* table = runtime::GetUnitTable();
    runtime::UNIT* previous_output = runtime::GetOutputUnit();
    RunResult result;
    runtime::OpenUnitFile(table, "INPUT", folder.File("prog.qpf").c_str(), 0);
    runtime::OpenUnitFile(table, "OUTPUT", folder.File("prog.out").c_str(), runtime::kModeWrite | runtime::kModeCreate);
    runtime::SetupStandardUnits(table, true);
    runtime::GetRunState().interactive = interactive;
    result.status = RunInterpreterOnInput();
    runtime::GetRunState().interactive = false;
    runtime::FlushOutputLine();
    for (const char* name : {"OUTPUT", "INPUT"})
      runtime::ResolveUnitAlias(runtime::FindUnit(table, name, runtime::kFindOrCreate))->Close();
    runtime::SetOutputUnit(previous_output);  // later tests must not write to the closed file
    result.output = folder.Read("prog.out");
    return result;
  }

  TempFolder folder;
};

//! Parses from text in memory against fresh language tables; errors are caught and their
//! numbers kept.
class ParseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::ResetErrorReporting();
    previous_ = runtime::SetErrorCallback(&Quiet);
    GetSourceStack().Clear();
    ResetInterpreter(false);
    ResetOptionDescriptorTable();
  }
  void TearDown() override {
    runtime::SetErrorCallback(previous_);
    ResetOptionDescriptorTable();
    runtime::ResetErrorReporting();
  }

  //! Runs the work; returns the number of the error it raised, 0 when none.
  static int ErrorOf(const std::function<void()>& work) {
    runtime::LastErrorNumber = 0;
    try {
      work();
    } catch (int) {
      runtime::ClearCleanupHandlers();
      return runtime::LastErrorNumber != 0 ? static_cast<int>(runtime::LastErrorNumber) : -1;
    }
    return 0;
  }

  static std::int64_t Descriptor(std::int64_t kind, std::int64_t base) {
    return language::GetTypeTable().Intern(language::kCatDescriptor, kind, base);
  }

 private:
  static int Quiet(const char*) { return 0; }
  runtime::ErrorCallback previous_ = nullptr;
};

}  // namespace quob::interp::testing
