// The short instructions carried out by the interpreter itself.
#include "interpreter/instructions/dispatcher_instructions.h"

#include <cstring>
#include <string>

#include "interpreter/blocks/block_compiler.h"
#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_descriptors.h"
#include "interpreter/reader/option_parser.h"
#include "interpreter/reader/option_values.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/reader/run_loop.h"
#include "interpreter/reader/source_stack.h"
#include "language/predefined_types.h"
#include "language/type_text_parser.h"
#include "language/type_table.h"
#include "numerics/random_generator.h"
#include "runtime/errors/error_report.h"
#include "runtime/file_utils.h"
#include "runtime/text/formatter.h"
#include "runtime/text/name16.h"
#include "runtime/units/standard_units.h"
#include "runtime/text/text_source.h"
#include "runtime/units/unit.h"
#include "runtime/units/web_page.h"

namespace quob::interp {
namespace {

constexpr int kNameExpected = 103;
constexpr int kIncomplete = 303;
constexpr int kNotAvailable = 308;
constexpr int kNoEditedDataFile = 1829;

// Options of HTTP, in the order of its option list.
enum WebOption { kWebUrl = 0, kWebHeader = 1, kWebData = 2 };

// Pointers left null here make RunHook fall back to the bodies in this file.
DispatcherInstructionHooks hooks;
CaptureState capture;

const ParameterRecord& Parameter(int k) { return CurrentParameters().Record(k); }
// A parameter record of type 0 was not written in the statement.
bool Given(int k) { return Parameter(k).type != 0; }

// A label parameter's text: 16 characters at most, trailing blanks removed; a STRING is
// taken the same way.
void LabelText(int k, char* text) {
  // The buffer must have room for kNameBufferSize characters. A LABEL is stored in the record's
  // value itself, while a STRING is reached through the object pointer. Other types, an omitted
  // parameter and a null STRING leave the text empty.
  const ParameterRecord& record = Parameter(k);
  text[0] = '\0';
  if (record.type == language::kTypeLabel) {
    runtime::CopyName16Trim(text, reinterpret_cast<const char*>(record.value));
  } else if (record.type == language::kTypeString && record.Object() != nullptr) {
    runtime::CopyName16Trim(text, static_cast<const char*>(record.Object()));
  }
}

// Null means no usable text: the parameter was omitted, has another type or holds a null STRING.
const char* TextOf(int k) {
  const ParameterRecord& record = Parameter(k);
  return record.type == language::kTypeString ? static_cast<const char*>(record.Object()) : nullptr;
}

// The rest of the statement as it is written.
std::string RestOfStatement(runtime::TextSource& source) {
  std::string text;
  source.PeekNonBlank();
  for (int c = source.GetChar();; c = source.GetChar()) {
    // A negative character is the end of the input. The end mark is put back so that the statement
    // reader still finds it.
    if (c < 0 || c == '\n' || c == '\r' || c == ';') {
      source.UngetChar(c);
      return text;
    }
    text.push_back(static_cast<char>(c));
  }
}

// The hook when the application installed one, else the body that works without one.
void RunHook(void (*hook)(), void (*headless)()) {
  if (hook != nullptr) hook();
  else headless();
}

const char* OptionTextOf(int k) { return OptionText(k); }

// A GET of URL, or a POST of DAT to it with the HEA header lines; the reply is dropped and
// a failure shows the page's own message.
void HeadlessWebRequest() {
  const char* url = OptionTextOf(kWebUrl);
  const char* fields = OptionTextOf(kWebData);
  runtime::WebPage page;
  const char* address = url != nullptr ? url : "";
  // The choice between POST and GET rests on the pointer being non-null, not on the length of the
  // text.
  const bool fetched = fields != nullptr ? page.Post(address, OptionTextOf(kWebHeader), fields, true)
                                         : page.Get(address, true);
  // The failure is part of the run's output, as the alert is on the screen.
  if (fetched) return;
  runtime::FormatOutput("Can't Open Page %s\n", address);
  if (page.error_text[0] != '\0') runtime::FormatOutput("%s\n", page.error_text);
}

// Without the data-file editor no file is ever open for editing.
void NoEditedDataFile() { runtime::ReportError(kNoEditedDataFile); }

void NoOutsideCommand() { runtime::ReportError(kNotAvailable, "OS"); }
void NoDataFileEditor() { runtime::ReportError(kNotAvailable, "DEDIT"); }
void NoGraphSaving() { runtime::ReportError(kNotAvailable, "GSAVE"); }

}  // namespace

DispatcherInstructionHooks& GetDispatcherInstructionHooks() { return hooks; }

CaptureState& GetCaptureState() { return capture; }

void ResetCaptureState() {
  // The file must be closed before the assignment below overwrites the pointer to it.
  if (capture.file != nullptr) std::fclose(capture.file);
  capture = CaptureState{};
}

void InstrNEW() {
  runtime::TextSource& source = StatementSource();
  if (AtStatementEnd(source)) return;
  char name[runtime::kNameBufferSize] = {};
  // A name may not be empty or begin with a digit.
  const bool named = source.ReadName(name) && name[0] != '\0' && (name[0] < '0' || name[0] > '9');
  if (!named) runtime::ReportParseError(kNameExpected, "");
  // A name with nothing after it ends here, and no type is declared.
  if (AtStatementEnd(source)) return;
  const std::string written = RestOfStatement(source);
  language::TypeTable& types = language::GetTypeTable();
  // Remains 0 when the rest of the statement holds only blanks and tabs; the name is then declared
  // with id 0.
  std::int64_t id = 0;
  if (written.find_first_not_of(" \t") != std::string::npos) {
    // The parser reads from the characters of written, which must therefore outlive the parse.
    language::TypeText type_text{written.c_str()};
    id = language::ParseTypeText(types, type_text);
  }
  types.DeclareTypeName(name, id);
}

void InstrDEF() {
  runtime::TextSource& source = StatementSource();
  if (AtStatementEnd(source)) return;
  // Looking up the named instruction makes it the current one, so DEFAULT's own state is saved
  // here and put back on both ways out.
  const CurrentInstructionState own = CurrentInstruction();
  // The instruction and its options are read in upper case; the previous setting is restored
  // afterwards.
  const bool previous_case = source.SetUpperCase(true);
  try {
    const InstructionRow row = LookupInstruction(source, GetInterpreterState().mode);
    // After the lookup this is the number of the instruction named in the statement, not that of
    // DEFAULT.
    const int number = CurrentInstruction().number;
    // Goes through the ordinary option parser; the last argument makes it store the values as
    // defaults.
    ParseOptions(source, number, row.option_count, FirstOptionDescriptor(number), kOptionsSetDefaults);
  } catch (int) {
    // An error unwinds as an int. The reader's case and the current instruction are restored
    // before it is passed on, or later statements would be read with the wrong state.
    source.SetUpperCase(previous_case);
    CurrentInstruction() = own;
    throw;
  }
  source.SetUpperCase(previous_case);
  CurrentInstruction() = own;
}

void InstrHAL() {
  runtime::FormatOutput("\n\nNormal Completion");
  // The label is optional: without one the line is just "Normal Completion".
  if (Given(1)) {
    char label[runtime::kNameBufferSize];
    LabelText(1, label);
    runtime::FormatOutput(". Halt at %s", label);
  }
  runtime::FormatOutput("\n");
  QuitProgram();
}

void InstrRET() {
  // The text is optional; the source is popped either way.
  if (const char* text = TextOf(1); text != nullptr) runtime::FormatOutput("%s\n", text);
  GetSourceStack().Pop();
}

void InstrSEE() {
  const ParameterRecord& record = Parameter(1);
  // Stays 0 when the parameter is omitted or is neither an integer nor a real. A real is
  // truncated, so 12.9 seeds with 12 and 0.5 with 0, the same as no seed.
  std::int64_t seed = 0;
  if (record.type == language::kTypeInteger) seed = record.Integer();
  else if (record.type == language::kTypeReal) seed = static_cast<std::int64_t>(record.Real());
  numerics::SeedRandom(seed);
}

void InstrCLO() {
  // Without a unit name the instruction does nothing.
  if (!Given(1)) return;
  char name[runtime::kNameBufferSize];
  LabelText(1, name);
  runtime::UnitTable* table = runtime::GetUnitTable();
  // An unknown name is an error here; CLOSE does not create a unit.
  runtime::UNIT* unit = runtime::FindUnit(table, name, runtime::kFindOrError);
  unit->Close();
  // Close is followed by clearing the name, so the unit no longer refers to the file.
  unit->file_name[0] = '\0';
  // Run after the table has changed, as in CHANGE, so that the standard units are set up again
  // from its new contents.
  runtime::SetupStandardUnits(table, true);
}

void InstrCHA() {
  // Both names are needed; the message shows the expected order, new before old.
  if (!Given(1) || !Given(2)) runtime::ReportError(kIncomplete, "CHANGE  new unit  old unit");
  char new_name[runtime::kNameBufferSize];
  char old_name[runtime::kNameBufferSize];
  LabelText(1, new_name);
  LabelText(2, old_name);
  runtime::UnitTable* table = runtime::GetUnitTable();
  runtime::AliasUnit(table, new_name, old_name, true);
  runtime::SetupStandardUnits(table, true);
}

void InstrCAP() {
  // OFF clears the flag but leaves the file open, so a later CAPTURE without a name can go on
  // writing to it.
  const bool off = CurrentOptions()[0].value != 0;
  if (off) {
    capture.capturing = false;
    return;
  }
  const char* file_name = TextOf(1);
  if (file_name == nullptr) {
    // Without a file name capture resumes if a file is still open; otherwise the flag stays off.
    capture.capturing = capture.file != nullptr;
    return;
  }
  // The earlier file is closed before the new one is opened, so one capture file at most is held.
  if (capture.file != nullptr) std::fclose(capture.file);
  capture.file = runtime::OpenFile(file_name, runtime::kOpenCreate);
  // A file that could not be opened leaves the flag off.
  capture.capturing = capture.file != nullptr;
}

void InstrOS() { RunHook(hooks.outside_command, &NoOutsideCommand); }
void InstrHTT() { RunHook(hooks.web_request, &HeadlessWebRequest); }
void InstrDED() { RunHook(hooks.edit_data_file, &NoDataFileEditor); }
// QUIT and DELETE share one fallback, since both need a data file that is being edited.
void InstrQUI() { RunHook(hooks.quit_data_file, &NoEditedDataFile); }
void InstrDEL() { RunHook(hooks.delete_series, &NoEditedDataFile); }
void InstrGSA() { RunHook(hooks.graph_saving, &NoGraphSaving); }

}  // namespace quob::interp
