// The block compiler: statements inside blocks become records of a compiled section.
#include "interpreter/blocks/block_compiler.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "interpreter/reader/debug_switches.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/expression_compiler.h"
#include "interpreter/expression/expression_typing.h"
#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_descriptors.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/reader/source_stack.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/variable_factory.h"
#include "language/type_text_parser.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/text/text_source.h"

namespace quob::interp {
namespace {

// Instruction numbers of the block keywords (rows 1 to 22) and FIND.
enum Keyword : int {
  kPRO = 1, kFUN, kBEG, kMEN, kDO, kDOF, kLOO, kWHI, kUNT, kIF, kELS, kCHO, kBRA, kNEX,
  kBRE, kRET, kEXI, kEND, kCAR, kOPT, kFIX, kNOT, kFIN = 43,
};

// Error numbers of the compiler.
enum CompileError : int {
  kErrIndexMissing = 103, kErrNoDimensions = 124, kErrBadDimensionList = 120, kErrTooFewValues = 703, kErrMissingBracket = 110, kErrMissingName = 112, kErrStartsNothing = 302, kErrAlone = 303, kErrNotAvailable = 308,
  kErrEndWithoutBlock = 1001, kErrAtTopLevel = 1003, kErrElseWithoutIf = 1004,
  kErrChoiceOutsideMenu = 1005, kErrOnlyChoices = 1006, kErrNoLoop = 1007, kErrUndefinedLabel = 1008, kErrLabelTwice = 1009, kErrLabelBeforeData = 1010,
  kErrJumpIntoBlock = 1011, kErrNestedProcedure = 1017, kErrOptionOutside = 1020, kErrOptionLate = 1002,
  kErrUnknownOption = 203, kWarnReferenceOption = 1013, kWarnSameOption = 1023,
  kErrInputEndsInBlock = 4200,
};

constexpr int kUnreachableDepth = 1000;

// Instructions that read their own text but act only when they run: inside a block their
// text is kept in an instruction record (EWI, ENV).
constexpr int kTextKeptInBlock[] = {31, 57};
bool KeepsTextInBlock(int number) {
  for (int n : kTextKeptInBlock)
    if (n == number) return true;
  return false;
}

// One row of the block starters: number, allowed at top level, opens an implicit block.
struct Starter {
  int number;
  bool top_level;
  bool implicit;
};

constexpr Starter kStarters[] = {
    {kPRO, true, false}, {kFUN, true, false}, {kBEG, true, false}, {kMEN, true, false},
    {kDO, true, false},  {kDOF, true, false},
    {kLOO, true, false},
    {kWHI, true, true},  {kUNT, true, true},  {kIF, true, true},   {kELS, false, false},
    {kCHO, false, false}, {kBRA, false, false}, {kNEX, false, false}, {kBRE, false, false},
    {kRET, false, false}, {kFIN, true, false},
};

// Usage texts of error 303.
struct Usage {
  int number;
  const char* text;
};
constexpr Usage kUsages[] = {
    {kPRO, "PROCEDURE procname parameters"}, {kFUN, "FUNCTION funcname parameters"},
    {kDO, "DO index=startvalue,endvalue[,increment]"}, {kDOF, "DOFOR index = list of values"}, {kWHI, "WHILE condition"},
    {kUNT, "UNTIL condition"}, {kIF, "IF condition"}, {kBRA, "BRANCH label"},
    {kMEN, "MENU  menu description"}, {kCHO, "CHOICE  choice identifier"},
};

CompilerStatus* current_compiler = nullptr;
runtime::TextSource* compiling_source = nullptr;

// Makes a source the statement source while the compile loop reads from it.
class SourceScope {
 public:
  explicit SourceScope(runtime::TextSource& source) : previous_(compiling_source) { compiling_source = &source; }
  ~SourceScope() { compiling_source = previous_; }
  SourceScope(const SourceScope&) = delete;
  SourceScope& operator=(const SourceScope&) = delete;

 private:
  runtime::TextSource* previous_;
};
std::vector<std::unique_ptr<CompiledSection>> procedure_sections;
CompiledBlockStarter block_starter = nullptr;  // the runner's, installed with it

// Names compare over 16 characters without case; blanks and the end are equal.
bool SameName(const char* a, const char* b) {
  for (int k = 0; k < 16; ++k) {
    const char x = (*a == '\0') ? ' ' : *a++;
    const char y = (*b == '\0') ? ' ' : *b++;
    if (std::toupper(static_cast<unsigned char>(x)) != std::toupper(static_cast<unsigned char>(y))) return false;
  }
  return true;
}

void CopyName(char* out, const char* name) {
  if (out != name) std::memmove(out, name, strnlen(name, 16));
  out[strnlen(name, 16)] = '\0';
  out[16] = '\0';
  for (int k = 15; k >= 0 && (out[k] == ' ' || out[k] == '\0'); --k) out[k] = '\0';
}

const char* UsageOf(int number) {
  for (const Usage& u : kUsages)
    if (u.number == number) return u.text;
  return CurrentInstruction().key;
}

// Error 303 when nothing follows the keyword on its line.
void RequireText(runtime::TextSource& source, int number) {
  if (AtStatementEnd(source)) runtime::ReportParseError(kErrAlone, UsageOf(number));
}

std::int64_t LineOf(runtime::TextSource& source) {
  auto* unit = dynamic_cast<EUnitSource*>(&source);
  return unit != nullptr ? unit->LineCount() : 0;
}

// The expression context whose terminators are "{" and ";" (blanks belong to the condition).
constexpr int kConditionContext = 4;

std::int64_t ReferenceTo(std::int64_t type) {
  return language::GetTypeTable().Intern(language::kCatDescriptor, 3, type);
}

// Compiles one expression of the type and appends it.
void CompileExpression(CompilerStatus& c, runtime::TextSource& source, std::int64_t type, int context) {
  if (!GlobalExpressionCompiler().Compile(type, context, &source)) runtime::ReportParseError(kErrStartsNothing);
  c.EmitExpression();
}

// Reads "=" or "," (anything else is the usage error).
void Expect(runtime::TextSource& source, int wanted, int number) {
  if (source.PeekNonBlank() != wanted) runtime::ReportParseError(kErrAlone, UsageOf(number));
  source.GetChar();
}

// The text of the statement up to its end, the end left unread: a line end, or a ';'
// outside quotes (inside a quoted string it is text, as at top level).
std::string ReadStatementText(runtime::TextSource& source) {
  std::string text;
  int quote = 0;
  for (;;) {
    const int ch = source.GetChar();
    if (ch == runtime::kEndOfInput || ch == '\n' || ch == '\r') {
      if (ch != runtime::kEndOfInput) source.UngetChar(ch);
      return text;
    }
    if (ch == ';' && quote == 0) {
      source.UngetChar(ch);
      return text;
    }
    if (quote == 0 && (ch == '"' || ch == '\'')) quote = ch;
    else if (ch == quote) quote = 0;
    if (ch >= 0) text.push_back(static_cast<char>(ch));
  }
}

// A supplementary line's text is kept beside the section, so that an instruction run from
// compiled code can read the line as its card.
void AppendLineText(CompilerStatus& c, std::int64_t record, const std::string& text) {
  c.card_texts.emplace_back(record, text);
}

// The next statement closes the single-statement blocks whose body is complete.
// Returns true when the implicit top-level wrapper closed: the section is complete.
bool CloseFinishedBlocks(CompilerStatus& c, int number) {
  while (c.Depth() >= 0) {
    BlockRecord& b = c.blocks.back();
    if (b.type == kBlockMenu && number != kCHO && number != kEND) runtime::ReportParseError(kErrOnlyChoices);
    if (b.type == kBlockChoice && (!b.pending || number == kCHO || number == kEND)) {
      // A choice ends with a jump to the menu's exit record.
      c.Emit(kRecJump);
      c.Emit(b.data);
      c.PopBlock();
      continue;
    }
    if (b.implicit && c.Depth() == 0) {
      if (b.pending) {
        b.pending = false;
        c.cleared_pending = static_cast<int>(c.Depth());
        return false;
      }
      c.PopBlock();
      return true;
    }
    if (b.explicit_end) return false;
    if (b.pending) {
      b.pending = false;
      c.cleared_pending = static_cast<int>(c.Depth());
      return false;
    }
    if (b.type == kBlockIf && number == kELS) return false;
    if (b.type == kBlockWhile || b.type == kBlockUntil) {
      c.Emit(kRecJump);
      c.Emit(b.value);
      c.At(b.data) = c.Size();
      b.data = c.Size();
    } else if (b.type == kBlockIf || b.type == kBlockElse) {
      for (std::int64_t link = b.data; link != 0;) {
        const std::int64_t next = c.At(link);
        c.At(link) = c.Size();
        link = next;
      }
      if (b.type == kBlockIf) c.At(b.value) = c.Size();
    }
    c.PopBlock();
  }
  return false;
}

// True when only single-statement blocks with their bodies are open in the implicit wrapper.
bool ClosableAtEnd(const CompilerStatus& c) {
  if (c.blocks.empty() || !c.blocks.front().implicit) return false;
  for (std::size_t k = 1; k < c.blocks.size(); ++k)
    if (c.blocks[k].explicit_end || c.blocks[k].pending) return false;
  return true;
}

void CompileDo(CompilerStatus& c, runtime::TextSource& source) {
  RequireText(source, kDO);
  c.Emit(kRecDoSetup);
  CompileExpression(c, source, ReferenceTo(language::kTypeInteger), 2);
  Expect(source, '=', kDO);
  CompileExpression(c, source, language::kTypeInteger, 5);
  Expect(source, ',', kDO);
  CompileExpression(c, source, language::kTypeInteger, 5);
  if (source.PeekNonBlank() == ',') {
    source.GetChar();
    c.Emit(1);
    CompileExpression(c, source, language::kTypeInteger, 0);
  } else {
    c.Emit(0);
  }
  const std::int64_t control = c.Size();
  for (std::int64_t w : {std::int64_t{kRecDoStep}, std::int64_t{0}, std::int64_t{0}, std::int64_t{0}, std::int64_t{0}})
    c.Emit(w);
  c.PushBlock(kBlockDo, kBlockIsLoop | kBlockIsExplicit, control, control + kDoExit);
}

// Bytes of one DOFOR value: 256 for STRING, 16 for COMPLEX and LABEL, else 8.
std::int64_t DoforStride(std::int64_t type) {
  if (type == language::kTypeString) return 256;
  return type == language::kTypeComplex || type == language::kTypeLabel ? 16 : 8;
}

void CompileDofor(CompilerStatus& c, runtime::TextSource& source) {
  RequireText(source, kDOF);
  language::TypeTable& types = language::GetTypeTable();
  std::int64_t type = 0;
  if (source.PeekNonBlank() == '[') {
    source.GetChar();
    std::string text;
    for (int ch = source.GetChar(); ch != ']'; ch = source.GetChar()) {
      if (ch < 0 || ch == '\n') runtime::ReportParseError(kErrMissingBracket, text.c_str());
      text.push_back(static_cast<char>(ch));
    }
    language::TypeText type_text{text.c_str()};
    type = language::ParseTypeText(types, type_text);
  }
  source.PeekNonBlank();
  char name[17] = "";
  if (!source.ReadName(name) || name[0] == '\0') runtime::ReportParseError(kErrIndexMissing, "an index");
  language::SymbolEntry entry{};
  if (language::FindSymbol(name, &entry, 0)) {
    const bool variable = entry.kind == language::kSymVariable || entry.kind == language::kSymLocal;
    if (!variable) language::ReportRedeclaration(entry, name);
    if (type == 0) type = entry.type;
    if (entry.type != type) language::ReportRedeclaration(entry, name);
  } else {
    if (type == 0) type = language::kTypeInteger;
    language::DeclareGlobalVariable(name, type);
  }
  const std::int64_t category = types.Category(type);
  const bool object = types.IsObjectType(type);
  const bool copyable = (category >= language::kCatVector && category <= language::kCatMatrix) ||
                        type == language::kTypeSeriesReal || type == language::kTypeSeriesComplex;
  if (object && !copyable) runtime::ReportParseError(kErrNotAvailable, "DOFOR over objects of this type");
  source.PushString(name);
  const std::int64_t stride = DoforStride(type);
  c.Emit(kRecDoforSetup);
  c.Emit(type);
  c.Emit(stride);
  const std::int64_t count_at = c.Size();
  c.Emit(0);
  CompileExpression(c, source, ReferenceTo(type), 2);
  Expect(source, '=', kDOF);
  std::int64_t count = 0;
  while (!AtStatementEnd(source)) {
    if (source.PeekNonBlank() == ',') {
      source.GetChar();
      continue;
    }
    CompileExpression(c, source, types.Intern(language::kCatDescriptor, 8, type), 0);
    ++count;
  }
  c.At(count_at) = count;
  const std::int64_t control = c.Size();
  const std::int64_t saved_words = (stride + 7) / 8;
  c.code.resize(static_cast<std::size_t>(control + kDoforControlWords + saved_words), 0);
  c.At(control) = kRecDoforStep;
  c.At(control + kDoforBody) = c.Size();
  c.At(control + kDoforEndWord) = kRecDoforEnd;
  c.At(control + kDoforType) = type;
  c.At(control + kDoforStride) = stride;
  c.At(control + kDoforObject) = object ? 1 : 0;
  c.PushBlock(kBlockDofor, kBlockIsLoop | kBlockIsExplicit, control, control + kDoforExit);
}

// MENU title: [11, title, chain head, 2, exit]; the choices link from the chain head.
void CompileMenu(CompilerStatus& c, runtime::TextSource& source) {
  RequireText(source, kMEN);
  c.Emit(kRecMenu);
  CompileExpression(c, source, language::kTypeString, 0);
  const std::int64_t head = c.Size();
  c.Emit(0);
  c.Emit(kRecJump);
  c.Emit(0);
  c.PushBlock(kBlockMenu, kBlockIsExplicit, head, head + 2);
}

// CHOICE label: [link, label] linked at the end of the menu's chain; the body follows.
void CompileChoice(CompilerStatus& c, runtime::TextSource& source) {
  if (c.Depth() < 0 || c.blocks.back().type != kBlockMenu) runtime::ReportParseError(kErrChoiceOutsideMenu);
  RequireText(source, kCHO);
  BlockRecord& menu = c.blocks.back();
  c.At(menu.value) = c.Size();
  menu.value = c.Size();
  const std::int64_t exit_record = menu.data - 1;
  c.Emit(0);
  CompileExpression(c, source, language::kTypeString, 0);
  c.PushBlock(kBlockChoice, 0, 0, exit_record);
}

// A condition is the whole expression up to "{", ";" or the end of the statement.
void CompileCondition(CompilerStatus& c, runtime::TextSource& source, int number) {
  RequireText(source, number);
  c.Emit(kRecExpression);
  CompileExpression(c, source, language::kTypeReal, kConditionContext);
}

void CompileIf(CompilerStatus& c, runtime::TextSource& source) {
  CompileCondition(c, source, kIF);
  if (source.PeekNonBlank() == '{') source.UngetChar(';');
  c.Emit(kRecJumpIfZero);
  const std::int64_t target = c.Size();
  c.Emit(0);
  std::int64_t chain = 0;
  if (c.Depth() >= 0 && c.blocks.back().type == kBlockElse) {
    chain = c.blocks.back().data;
    c.blocks.pop_back();
  }
  c.PushBlock(kBlockIf, 0, target, chain);
}

void CompileElse(CompilerStatus& c, runtime::TextSource& source) {
  if (c.Depth() < 0 || c.blocks.back().type != kBlockIf) runtime::ReportParseError(kErrElseWithoutIf);
  BlockRecord& b = c.blocks.back();
  c.Emit(kRecJump);
  const std::int64_t operand = c.Size();
  c.Emit(b.data);
  c.At(b.value) = c.Size();
  b.type = kBlockElse;
  b.value = 0;
  b.data = operand;
  b.pending = true;
  source.UngetChar(';');
}

bool InsideLoop(const CompilerStatus& c) {
  for (const BlockRecord& b : c.blocks)
    if (b.loop) return true;
  return false;
}

// Reads a procedure or parameter name; error 112 when there is none.
void ReadRequiredName(runtime::TextSource& source, char* name) {
  source.PeekNonBlank();
  if (!source.ReadName(name) || name[0] == '\0') runtime::ReportParseError(kErrMissingName);
}

// Finds or makes the global procedure object of the name (error 101 for another kind).
void* DeclareSection(CompilerStatus& c, const char* name, std::int64_t kind) {
  CopyName(c.section_name, name);
  // The usage listing names the procedure from here on.
  if (current_compiler == &c) CopyName(language::GetCompileScope().procedure_name, name);
  language::SymbolEntry entry{};
  if (language::FindSymbol(name, &entry, 1) && entry.kind != language::kSymPendingProcedure &&
      entry.kind != language::kSymNotProcedure) {
    if (entry.kind != kind) language::ReportRedeclaration(entry, name);
    return entry.value.object;
  }
  // Procedure and function objects live as long as the process; their sections are freed at reset.
  static std::vector<std::unique_ptr<ProcedureObject>>& procedures = *new std::vector<std::unique_ptr<ProcedureObject>>;
  static std::vector<std::unique_ptr<FunctionObject>>& functions = *new std::vector<std::unique_ptr<FunctionObject>>;
  language::SymbolValue value{};
  if (kind == language::kSymUserFunction) {
    functions.push_back(std::make_unique<FunctionObject>());
    value.object = functions.back().get();
  } else {
    procedures.push_back(std::make_unique<ProcedureObject>());
    value.object = procedures.back().get();
  }
  language::DeclareSymbol(name, kind, 0, value, 1);
  return value.object;
}

// A PROCEDURE or FUNCTION met inside a block: read from a procedure file that the block
// asked for, it compiles in a compiler of its own (true); typed in the block it is error 1017.
bool DefinesFromFile(CompilerStatus& c) {
  if (c.Depth() < 0) return false;
  if (GetSourceStack().Current() == c.home) runtime::ReportParseError(kErrNestedProcedure);
  return true;
}

void CompileProcedure(CompilerStatus& c, runtime::TextSource& source) {
  if (DefinesFromFile(c)) {
    BeginNestedCompiler(source);
    return CompileProcedure(*current_compiler, source);
  }
  RequireText(source, kPRO);
  char name[17];
  ReadRequiredName(source, name);
  c.procedure_object = DeclareSection(c, name, language::kSymProcedure);
  c.At(kSectionIsProcedure) = 1;
  while (!AtStatementEnd(source)) {
    if (source.PeekNonBlank() == ',') {
      source.GetChar();
      continue;
    }
    char parameter[17];
    ReadRequiredName(source, parameter);
    const std::int64_t slot = static_cast<std::int64_t>(c.names.size());
    language::SymbolValue value{};
    value.code = slot;
    language::DeclareSymbol(parameter, language::kSymParameter, language::kTypeInteger, value, 2);
    c.Emit(slot);
    for (std::int64_t w : {std::int64_t{language::kTypeInteger}, std::int64_t{0}, std::int64_t{0}, std::int64_t{0}})
      c.EmitName(w);
    ++c.parameter_count;
  }
  c.At(kSectionArguments) = c.parameter_count;
  c.PushBlock(kBlockProcedure, kBlockIsExplicit, 0, 0);
}

// Adds an argument slot {declared type, storage, bound type, storage word} declared
// locally with the kind; returns its position in the names area.
std::int64_t AddArgumentSlot(CompilerStatus& c, const char* name, std::int64_t kind) {
  const auto slot = static_cast<std::int64_t>(c.names.size());
  language::SymbolValue value{};
  value.code = slot;
  language::DeclareSymbol(name, kind, language::kTypeReal, value, 2);
  c.Emit(slot);
  for (std::int64_t w : {std::int64_t{language::kTypeReal}, std::int64_t{0}, std::int64_t{0}, std::int64_t{0}})
    c.EmitName(w);
  return slot;
}

void CompileFunction(CompilerStatus& c, runtime::TextSource& source) {
  if (DefinesFromFile(c)) {
    BeginNestedCompiler(source);
    return CompileFunction(*current_compiler, source);
  }
  RequireText(source, kFUN);
  char name[17];
  ReadRequiredName(source, name);
  c.procedure_object = DeclareSection(c, name, language::kSymUserFunction);
  c.At(kSectionIsProcedure) = 1;
  c.value_slot = AddArgumentSlot(c, name, language::kSymFunctionResult);
  while (!AtStatementEnd(source)) {
    if (source.PeekNonBlank() == ',') {
      source.GetChar();
      continue;
    }
    char parameter[17];
    ReadRequiredName(source, parameter);
    AddArgumentSlot(c, parameter, language::kSymParameter);
    ++c.parameter_count;
  }
  c.At(kSectionArguments) = c.parameter_count + 1;
  c.PushBlock(kBlockFunction, kBlockIsExplicit, 0, 0);
}

// A finished function: its argument slots get their storage, its FUNCTION type is built
// from the argument types and it is declared globally with that type.
void FinishFunction(CompiledSection& section, FunctionObject& function, std::int64_t parameter_count,
                    const char* name) {
  language::TypeTable& types = language::GetTypeTable();
  std::int64_t* names = section.Names();
  const std::int64_t slots = parameter_count + 1;
  std::vector<std::int64_t> arguments;
  for (std::int64_t k = 0; k < slots; ++k) {
    std::int64_t* slot = names + section.Word(kSectionHeaderWords + k);
    slot[1] = reinterpret_cast<std::int64_t>(slot + 3);
    slot[2] = types.Category(slot[0]) == language::kCatDescriptor ? types.Triple(slot[0]).extra : slot[0];
    if (k > 0) {
      const bool by_address = types.Category(slot[0]) == language::kCatDescriptor;
      arguments.push_back(types.Intern(language::kCatDescriptor, by_address ? 3 : 0, slot[2]));
    }
  }
  std::int64_t list = 0;
  if (!arguments.empty()) {
    list = arguments.back();
    for (std::size_t k = arguments.size() - 1; k-- > 0;) list = types.Intern(language::kCatArgumentList, arguments[k], list);
  }
  const std::int64_t value_type = names[section.Word(kSectionHeaderWords) + 2];
  const std::int64_t function_type = types.Intern(language::kCatFunction, value_type, list);
  section.words[kSectionFunctionType] = function_type;
  function.section = &section;
  function.formal_entries.clear();
  for (std::int64_t k = 1; k < slots; ++k) function.formal_entries.push_back(section.Word(kSectionHeaderWords + k));
  function.call_code.locals = names;
  function.call_code.return_entry = section.Word(kSectionHeaderWords);
  function.call_code.formal_count = parameter_count;
  function.call_code.formal_entries = function.formal_entries.data();
  function.call_code.section = &section;
  function.code = &function.call_code;
  language::SymbolValue value{};
  value.object = &function;
  language::DeclareSymbol(name, language::kSymUserFunction, function_type, value, 1);
}

// The type a function has once complete, from the value slot and parameters declared so
// far (the slots' declared types are final for the call being compiled now).
std::int64_t SlotsFunctionType(const CompilerStatus& c) {
  language::TypeTable& types = language::GetTypeTable();
  auto declared = [&](std::int64_t k) {
    return c.names[static_cast<std::size_t>(c.code[static_cast<std::size_t>(kSectionHeaderWords + k)])];
  };
  auto base = [&](std::int64_t t) { return types.Category(t) == language::kCatDescriptor ? types.Triple(t).extra : t; };
  std::int64_t list = 0;
  for (std::int64_t k = c.parameter_count; k >= 1; --k) {
    const std::int64_t t = declared(k);
    const bool by_address = types.Category(t) == language::kCatDescriptor;
    const std::int64_t argument = types.Intern(language::kCatDescriptor, by_address ? 3 : 0, base(t));
    list = list == 0 ? argument : types.Intern(language::kCatArgumentList, argument, list);
  }
  return types.Intern(language::kCatFunction, base(declared(0)), list);
}

void CompileItems(CompilerStatus& c, runtime::TextSource& source, std::int64_t type, std::int64_t item_type);

// Reads a word's first three letters upper-cased into a zero-filled word.
std::int64_t KeyWord(const char* word) {
  std::int64_t key = 0;
  char* bytes = reinterpret_cast<char*>(&key);
  for (int k = 0; k < 3 && word[k] != '\0' && word[k] != ' '; ++k)
    bytes[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[k])));
  return key;
}

// The option entry of the procedure whose key is the name's first three letters, 0 none.
std::int64_t OptionEntryOf(const CompilerStatus& c, std::int64_t key) {
  for (std::int64_t e = c.code[kSectionOptions]; e != 0; e = c.names[static_cast<std::size_t>(e + kOptionNext)])
    if (c.names[static_cast<std::size_t>(e + kOptionKey)] == key) return e;
  return 0;
}

// OPTION ALIAS name option: a second name by which calls can write an option declared
// before it; the entry points at that option's entry.
void CompileOptionAlias(CompilerStatus& c, runtime::TextSource& source) {
  char name[17] = "";
  char target[17] = "";
  source.PeekNonBlank();
  if (!source.ReadName(name) || name[0] == '\0') runtime::ReportParseError(kErrIndexMissing, "an option name");
  source.PeekNonBlank();
  if (!source.ReadName(target) || target[0] == '\0') runtime::ReportParseError(kErrIndexMissing, "an option name");
  const std::int64_t key = KeyWord(name);
  if (OptionEntryOf(c, key) != 0) runtime::ReportWarning(kWarnSameOption, name, c.section_name);
  std::int64_t aliased = OptionEntryOf(c, KeyWord(target));
  if (aliased == 0) runtime::ReportParseError(kErrUnknownOption, target);
  if (c.names[static_cast<std::size_t>(aliased + kOptionType)] == kOptionAliasType)
    aliased = c.names[static_cast<std::size_t>(aliased + kOptionSlot)];
  const auto entry = static_cast<std::int64_t>(c.names.size());
  for (std::int64_t w : {c.At(kSectionOptions), aliased, std::int64_t{0}, key, kOptionAliasType, std::int64_t{0}})
    c.names.push_back(w);
  c.At(kSectionOptions) = entry;
}

// OPTION SWITCH|CHOICE|type [*]name [default] [keywords]: an option of the procedure.
void CompileOption(CompilerStatus& c, runtime::TextSource& source) {
  if (c.kind != kBlockProcedure) runtime::ReportParseError(kErrOptionOutside, "OPTION");
  if (c.entry >= 0) runtime::ReportParseError(kErrOptionLate);
  RequireText(source, kOPT);
  source.PeekNonBlank();
  std::string word;
  for (int ch = source.GetChar(); ch > ' ' && ch != ';'; ch = source.GetChar()) word.push_back(static_cast<char>(ch));
  source.UngetChar(' ');
  const std::int64_t key3 = KeyWord(word.c_str());
  if (key3 == KeyWord("ALI")) return CompileOptionAlias(c, source);
  const bool is_switch = key3 == KeyWord("SWI");
  const bool is_choice = key3 == KeyWord("CHO");
  std::int64_t type = language::kTypeInteger;
  if (!is_switch && !is_choice) {
    language::TypeText type_text{word.c_str()};
    type = language::ParseTypeText(language::GetTypeTable(), type_text);
  }
  bool by_reference = false;
  if (source.PeekNonBlank() == '*') {
    source.GetChar();
    // A switch or a choice is always given by value: the "*" only draws the warning.
    by_reference = !(is_switch || is_choice);
    if (!by_reference) runtime::ReportWarning(kWarnReferenceOption);
  }
  char name[17] = "";
  source.PeekNonBlank();
  if (!source.ReadName(name) || name[0] == '\0') runtime::ReportParseError(kErrIndexMissing, "an option name");
  const std::int64_t key = KeyWord(name);
  for (std::int64_t e = c.At(kSectionOptions); e != 0; e = c.names[static_cast<std::size_t>(e + kOptionNext)])
    if (c.names[static_cast<std::size_t>(e + kOptionKey)] == key) runtime::ReportWarning(kWarnSameOption, name, c.section_name);
  // The value slot: one word for a switch or choice, an argument slot for a typed option.
  const auto slot = static_cast<std::int64_t>(c.names.size());
  language::SymbolValue value{};
  value.code = slot;
  if (is_switch || is_choice) {
    c.names.push_back(0);
    language::DeclareSymbol(name, language::kSymSwitchOption, language::kTypeInteger, value, 2);
  } else {
    const std::int64_t declared = by_reference ? language::GetTypeTable().Intern(language::kCatDescriptor, 3, type) : type;
    for (std::int64_t w : {declared, std::int64_t{0}, std::int64_t{0}, std::int64_t{0}}) c.names.push_back(w);
    const bool function = language::GetTypeTable().Category(type) == language::kCatFunction;
    const std::int64_t kind = function ? language::kSymFunctionParameter
                                       : (by_reference ? language::kSymFunctionResult : language::kSymParameter);
    language::DeclareSymbol(name, kind, type, value, 2);
  }
  const auto entry = static_cast<std::int64_t>(c.names.size());
  for (std::int64_t w : {c.At(kSectionOptions), slot, std::int64_t{0}, key, is_switch ? 0 : type, std::int64_t{0}})
    c.names.push_back(w);
  c.At(kSectionOptions) = entry;
  // The default, compiled for the option's type.
  if (!AtStatementEnd(source)) {
    const std::int64_t expected = is_switch || is_choice ? language::kTypeInteger : type;
    if (!GlobalExpressionCompiler().Compile(by_reference ? ReferenceTo(type) : expected, 0, &source))
      runtime::ReportParseError(kErrAlone, "OPTION  type  name  default  (list of choices)");
    const CodeBuffer& buffer = SharedCodeBuffer();
    c.names[static_cast<std::size_t>(entry + kOptionDefault)] = buffer[kHeaderLength];
    c.names.insert(c.names.end(), buffer.Data(), buffer.Data() + buffer[kHeaderLength]);
  } else if (is_choice) {
    runtime::ReportParseError(kErrAlone, "OPTION  type  name  default  (list of choices)");
  }
  if (!is_choice) return;
  std::int64_t count = 0;
  while (!AtStatementEnd(source)) {
    const int ch = source.PeekNonBlank();
    if (ch == ',' || ch == '(' || ch == ')') {
      source.GetChar();
      continue;
    }
    char keyword[17] = "";
    if (!source.ReadWord16(keyword)) runtime::ReportParseError(kErrStartsNothing);
    c.names.push_back(KeyWord(keyword));
    ++count;
  }
  if (count == 0) runtime::ReportParseError(kErrAlone, "OPTION  type  name  default  (list of choices)");
  c.names[static_cast<std::size_t>(entry + kOptionType)] = -count;
}

constexpr double kLargestDimension = 4.6e18;

// Reads a whole number of a FIX dimension list.
std::int64_t ReadDimension(runtime::TextSource& source) {
  double real = 0.0;
  long integer = 0;
  if (!std::isdigit(source.PeekNonBlank())) runtime::ReportParseError(kErrBadDimensionList, "\",\" or \")\"");
  if (source.ReadNumber(1, &real, &integer) == 1) return integer;
  // A dimension beyond any memory stays beyond it, instead of wrapping: the array's
  // dimensioning then refuses it.
  return real < kLargestDimension ? static_cast<std::int64_t>(real) : static_cast<std::int64_t>(kLargestDimension);
}

// Reads the next number of the values of a FIX array, over line ends; false at the end.
bool ReadFixedValue(runtime::TextSource& source, double* value) {
  for (;;) {
    const int ch = source.PeekNonBlank();
    if (ch == runtime::kEndOfInput) return false;
    if (ch == '\n' || ch == '\r') {
      if (source.NextStatement() == runtime::kEndOfInput) return false;
      continue;
    }
    if (ch == ';' || ch == ',') {
      source.GetChar();
      continue;
    }
    double sign = 1.0;
    if (ch == '-' || ch == '+') {
      source.GetChar();
      if (ch == '-') sign = -1.0;
    }
    long integer = 0;
    if (source.ReadNumber(0, value, &integer) == 1) *value = static_cast<double>(integer);
    *value *= sign;
    return true;
  }
}

// FIX type name(dimensions) values: an array of the section whose values are written in
// the program, read now and kept with the section.
void CompileFixed(CompilerStatus& c, runtime::TextSource& source) {
  RequireText(source, kFIX);
  language::TypeTable& types = language::GetTypeTable();
  source.PeekNonBlank();
  std::string text;
  for (int ch = source.GetChar(); ch > ' ' && ch != ';'; ch = source.GetChar()) text.push_back(static_cast<char>(ch));
  source.UngetChar(' ');
  language::TypeText type_text{text.c_str()};
  const std::int64_t type = language::ParseTypeText(types, type_text);
  const std::int64_t category = types.Category(type);
  if (category < language::kCatVector || category > language::kCatMatrix)
    runtime::ReportParseError(kErrNotAvailable, "FIX of a type other than an array");
  char name[17] = "";
  source.PeekNonBlank();
  if (!source.ReadName(name) || name[0] == '\0') runtime::ReportParseError(kErrIndexMissing, "an array name");
  language::SymbolEntry old{};
  if (language::FindSymbol(name, &old, 2) && old.type != type) language::ReportRedeclaration(old, name);
  if (source.PeekNonBlank() != '(') runtime::ReportParseError(kErrNoDimensions);
  source.GetChar();
  const std::int64_t rows = ReadDimension(source);
  std::int64_t cols = 1;
  const bool two = category == language::kCatRectangular || category == language::kCatSymmetric ||
                   category == language::kCatPacked;
  if (two) {
    if (source.PeekNonBlank() != ',') runtime::ReportParseError(kErrBadDimensionList, "\",\" or \")\"");
    source.GetChar();
    cols = ReadDimension(source);
  }
  if (source.PeekNonBlank() != ')') runtime::ReportParseError(kErrBadDimensionList, "\",\" or \")\"");
  source.GetChar();
  auto* array = static_cast<language::MATRIX*>(language::CreateVariable(type, language::kOwnerPermanent));
  language::SetObjectName(array, type, name);
  language::MATRIX::Dimension(array, rows, cols);
  const std::int64_t count = array->ElementCount();
  const bool integers = array->ElementType() == language::kTypeInteger;
  for (std::int64_t k = 0; k < count; ++k) {
    double value = 0.0;
    if (!ReadFixedValue(source, &value)) runtime::ReportParseError(kErrTooFewValues, count, k);
    if (integers)
      static_cast<std::int64_t*>(array->RawData())[k] = static_cast<std::int64_t>(value);
    else
      static_cast<double*>(array->RawData())[k] = value;
  }
  // The array is held in a slot {type, array, type, 0} of the names area, as an argument is.
  const auto slot = static_cast<std::int64_t>(c.names.size());
  for (std::int64_t w : {type, reinterpret_cast<std::int64_t>(array), type, std::int64_t{0}}) c.EmitName(w);
  language::SymbolValue value{};
  value.code = slot;
  language::DeclareSymbol(name, language::kSymParameter, type, value, 2);
}

void CompileKeyword(CompilerStatus& c, runtime::TextSource& source, int number) {
  switch (number) {
    case kPRO: return CompileProcedure(c, source);
    case kFUN: return CompileFunction(c, source);
    case kBEG: return c.PushBlock(kBlockBegin, kBlockIsExplicit, 0, 0);
    case kDO: return CompileDo(c, source);
    case kDOF: return CompileDofor(c, source);
    case kOPT: return CompileOption(c, source);
    case kLOO: return c.PushBlock(kBlockLoop, kBlockIsLoop | kBlockIsExplicit, c.Size(), 0);
    case kWHI: {
      const std::int64_t test = c.Size();
      CompileCondition(c, source, kWHI);
      if (source.PeekNonBlank() == '{') source.UngetChar(';');
      c.Emit(kRecJumpIfZero);
      c.Emit(0);
      return c.PushBlock(kBlockWhile, kBlockIsLoop, test, c.Size() - 1);
    }
    case kUNT: {
      c.Emit(kRecJump);
      const std::int64_t skip = c.Size();
      c.Emit(0);
      const std::int64_t test = c.Size();
      CompileCondition(c, source, kUNT);
      if (source.PeekNonBlank() == '{') source.UngetChar(';');
      c.Emit(kRecJumpIfTrue);
      c.Emit(0);
      c.At(skip) = c.Size();
      return c.PushBlock(kBlockUntil, kBlockIsLoop, test, c.Size() - 1);
    }
    case kIF: return CompileIf(c, source);
    case kELS: return CompileElse(c, source);
    case kBRA: {
      RequireText(source, kBRA);
      char label[17];
      source.PeekNonBlank();
      if (!source.ReadWord16(label)) runtime::ReportParseError(kErrAlone, UsageOf(kBRA));
      return c.EmitJumpToLabel(label);
    }
    case kNEX: case kBRE:
      if (!InsideLoop(c)) runtime::ReportParseError(kErrNoLoop);
      return c.EmitJumpToLabel(number == kNEX ? "__NEXT" : "__BREAK");
    case kRET: return c.Emit(kRecEnd);
    case kEND: return c.EndBlock();
    case kEXI: case kNOT: return;
    case kCAR: return CompileItems(c, source, kRecCards, language::kTypeAny);
    case kMEN: return CompileMenu(c, source);
    case kFIX: return CompileFixed(c, source);
    case kCHO: return CompileChoice(c, source);
    default: runtime::ReportParseError(kErrNotAvailable, CurrentInstruction().key);
  }
}

// Whether a statement of this keyword counts for the entry position.
// Declarations (DECLARE, LOCAL, TYPE) do not count either: they write no code.
bool Counts(int number) {
  return number != kPRO && number != kFUN && number != kBEG && number != kOPT && number != kFIX &&
         (number < 24 || number > 26);
}

// The record's text is read only when it runs: the section's own names written in it are
// marked used now, on the statement's line, for the usage listing.
void MarkLocalNamesUsed(CompilerStatus& c, const std::string& text) {
  const std::int64_t line = language::GetCompileScope().line;
  for (std::size_t at = 0; at < text.size();) {
    const auto ch = static_cast<unsigned char>(text[at]);
    if (!std::isalpha(ch) && ch != '%') {
      ++at;
      continue;
    }
    std::string name;
    while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '%' || text[at] == '_'))
      name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(text[at++]))));
    if (language::SymbolEntry* entry = c.locals->Find(name.substr(0, 16).c_str())) entry->line = line;
  }
}

bool IsNameStart(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) || ch == '%' || ch == '_'; }
bool IsNamePart(char ch) { return IsNameStart(ch) || std::isdigit(static_cast<unsigned char>(ch)) != 0; }

// The position after the option field at the start of a record's text (0 when none).
std::size_t SkipOptionField(const std::string& text) {
  if (text.empty() || text[0] != '(') return 0;
  int depth = 0;
  bool quoted = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char ch = text[at];
    if (ch == '"') quoted = !quoted;
    if (quoted) continue;
    if (ch == '(') ++depth;
    if (ch == ')' && --depth == 0) return at + 1;
  }
  return text.size();
}

// The type a new name takes when a parameter of the type creates it.
std::int64_t NewNameType(std::int64_t type) {
  switch (type) {
    case language::kTypeFrmlAny: return language::kTypeFrmlReal;
    case language::kTypeSeriesAny: return language::kTypeSeriesReal;
    case language::kTypeMatrixReal: return language::kTypeRectReal;
    case language::kTypeMatrixComplex: return language::kTypeRectComplex;
    default: return type;
  }
}

// The leading parameters of a record that are plain names are declared now, with the
// type their descriptor gives a new name (descriptor kinds 1 and 3), as reading them at
// top level would: the statements compiled after it in the block can then use them.
// Reading stops at the first parameter that is not a plain name.
void DeclareNewParameterNames(const std::string& text, int number) {
  const auto descriptors = ParameterDescriptorsOf(number);
  std::size_t at = SkipOptionField(text);
  for (std::size_t k = 0; k < descriptors.size(); ++k) {
    std::int64_t d = descriptors[k];
    const bool repeated = DescriptorKind(d) == kKindRepeat;
    if (repeated) {
      if (k + 1 >= descriptors.size()) return;
      d = descriptors[k + 1];
    }
    do {
      while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == ',')) ++at;
      if (at >= text.size() || !IsNameStart(text[at])) return;
      std::size_t end = at;
      while (end < text.size() && IsNamePart(text[end])) ++end;
      if (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != ',' && text[end] != ':') return;
      const std::int64_t kind = DescriptorKind(d);
      const std::int64_t type = NewNameType(language::GetTypeTable().Unwrap(d));
      if ((kind != 1 && kind != 3) || type == 0 || type == language::kTypeAny) return;
      std::string name = text.substr(at, std::min<std::size_t>(end - at, 16));
      for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      language::SymbolEntry entry{};
      if (!language::FindSymbol(name.c_str(), &entry, 0)) language::DeclareGlobalVariable(name.c_str(), type);
      at = end;
      if (at < text.size() && text[at] == ':') return;
    } while (repeated);
  }
}

// An instruction becomes a record {number, words, text}: its options and parameters are
// read and evaluated each time the record runs.
void CompileInstructionRecord(CompilerStatus& c, runtime::TextSource& source, int number) {
  const std::string text = ReadStatementText(source);
  DeclareNewParameterNames(text, number);
  if (language::GetCompileScope().usage_check) MarkLocalNamesUsed(c, text);
  const std::int64_t words = static_cast<std::int64_t>(text.size()) / 8 + 1;
  c.Emit(number);
  c.Emit(words);
  const std::int64_t at = c.Size();
  c.code.resize(static_cast<std::size_t>(at + words), 0);
  std::memcpy(c.code.data() + at, text.data(), text.size());
}



// A data-line record: its type, then its length and item count (filled in by
// FinishDataRecord); a pending label cannot stand before one.
std::int64_t StartDataRecord(CompilerStatus& c, std::int64_t type) {
  if (c.has_pending_label) runtime::ReportParseError(kErrLabelBeforeData);
  const std::int64_t start = c.Size();
  c.Emit(type);
  c.Emit(0);
  c.Emit(0);
  return start;
}

// The line's text after the record, then the record's length and item count.
void FinishDataRecord(CompilerStatus& c, std::int64_t start, const std::string& text, std::int64_t count) {
  AppendLineText(c, start, text);
  c.At(start + 1) = c.Size() - start;
  c.At(start + 2) = count;
}

void CompileNumbers(CompilerStatus& c, runtime::TextSource& line_source) {
  const std::int64_t start = StartDataRecord(c, kRecNumbers);
  const std::string text = ReadStatementText(line_source);
  runtime::StringSource source(text.c_str());
  std::int64_t count = 0;
  while (!AtStatementEnd(source)) {
    double real = 0.0;
    long integer = 0;
    if (source.PeekNonBlank() == ',') {
      source.GetChar();
      continue;
    }
    if (source.ReadNumber(0, &real, &integer) < 0) runtime::ReportParseError(kErrStartsNothing);
    c.Emit(RealWord(real));
    ++count;
  }
  FinishDataRecord(c, start, text, count);
}

// A "#" line (type -13) or a CARDS line (type -14): "/" gives two zero words, "*" one,
// anything else is an expression; the record keeps its length and its item count.
void CompileItems(CompilerStatus& c, runtime::TextSource& line_source, std::int64_t type, std::int64_t item_type) {
  const std::int64_t start = StartDataRecord(c, type);
  const std::string text = ReadStatementText(line_source);
  runtime::StringSource source(text.c_str());
  std::int64_t count = 0;
  while (!AtStatementEnd(source)) {
    const int ch = source.PeekNonBlank();
    if (ch == '/' || ch == '*') {
      source.GetChar();
      c.Emit(0);
      if (ch == '/') c.Emit(0);
      count += ch == '/' ? 2 : 1;
      continue;
    }
    CompileExpression(c, source, item_type, 0);
    ++count;
  }
  FinishDataRecord(c, start, text, count);
}

void CompileOneStatement(CompilerStatus& c, runtime::TextSource& source) {
  const bool previous_case = source.SetUpperCase(true);
  try {
    LookupInstruction(source, kModeCompiling);
  } catch (int) {
    source.SetUpperCase(previous_case);
    throw;
  }
  source.SetUpperCase(previous_case);
  const int number = CurrentInstruction().number;
  if (CloseFinishedBlocks(c, number)) {
    // The statement after a top-level WHILE, UNTIL or IF is read again at top level.
    // The key goes back right before an option field: a blank there would mean "no options".
    std::string again = CurrentInstruction().key;
    if (source.PeekChar() != '(') again += ' ';
    source.PushString((";" + again).c_str());
    return;
  }
  if (c.has_pending_label) {
    c.has_pending_label = false;
    c.DefineLabel(c.pending_label);
  }
  if (c.entry < 0 && Counts(number)) c.entry = c.Size();
  if (number < kFirstDispatchedRow) {
    CompileKeyword(c, source, number);
    if (current_compiler == &c && GetInterpreterState().mode == kModeCompiling) source.SkipStatement();
    return;
  }
  if (CompilesItself(number) && !KeepsTextInBlock(number)) {
    DispatchInstruction();
    return;
  }
  CompileInstructionRecord(c, source, number);
}

// Compiles the statement that begins with the character first.
void CompileFirst(CompilerStatus& c, runtime::TextSource& source, int first) {
  if (first == '#') {
    source.GetChar();
    if (c.entry < 0) c.entry = c.Size();
    CompileItems(c, source, kRecHashLine,
                 language::GetTypeTable().Intern(language::kCatDescriptor, 8, language::kTypeAny));
  } else if (std::isdigit(first) || first == '+' || first == '-' || first == '.') {
    if (c.entry < 0) c.entry = c.Size();
    CompileNumbers(c, source);
  } else if (std::isalpha(first) || first == '?' || first == '@' || first == '{' || first == '}') {
    CompileOneStatement(c, source);
  } else {
    runtime::ReportParseError(kErrStartsNothing);
  }
}

void RollBack(CompilerStatus& c) {
  c.code.resize(static_cast<std::size_t>(c.mark_code));
  c.names.resize(static_cast<std::size_t>(c.mark_names));
  c.lines.resize(static_cast<std::size_t>(c.mark_lines));
  c.statements = c.mark_statements;
  c.has_pending_label = false;
  while (!c.card_texts.empty() && c.card_texts.back().first >= c.mark_code) c.card_texts.pop_back();
}

// The compile listing: the words a statement added, ten to a line.
void ListStatementWords(const CompilerStatus& c, std::int64_t from, std::int64_t to) {
  if (!GetDebugSwitches().compile_listing || to <= from) return;
  for (std::int64_t k = from; k < to; ++k) {
    if (k > from && (k - from) % 10 == 0) runtime::FormatOutput("\n");
    runtime::FormatOutput("%8lx", static_cast<long>(c.code[static_cast<std::size_t>(k)]));
  }
  runtime::FormatOutput("\n");
}

void MakeCurrent(CompilerStatus* c) {
  current_compiler = c;
  language::CompileScope& scope = language::GetCompileScope();
  scope.compiling = c != nullptr;
  scope.local_table = c != nullptr ? c->locals.get() : nullptr;
  if (c != nullptr) CopyName(scope.procedure_name, c->section_name);
}

}  // namespace

CompilerStatus::CompilerStatus(CompilerStatus* outer_compiler, std::int64_t line)
    : first_line(line), outer(outer_compiler) {
  home = GetSourceStack().Current();
  code.reserve(2000);
  names.reserve(2000);
  code.assign(kSectionHeaderWords, 0);
  names.assign(3, 0);
  blocks.reserve(20);
  lines.reserve(1000);
}

void CompilerStatus::EmitExpression() {
  const CodeBuffer& buffer = SharedCodeBuffer();
  const std::int64_t n = buffer[kHeaderLength];
  code.insert(code.end(), buffer.Data(), buffer.Data() + n);
}

void CompilerStatus::PushBlock(int type, int flags, std::int64_t value, std::int64_t data) {
  if (blocks.empty() && kind == 0) kind = type;
  BlockRecord b;
  b.type = type;
  b.loop = (flags & kBlockIsLoop) != 0;
  b.explicit_end = (flags & kBlockIsExplicit) != 0;
  b.value = value;
  b.data = data;
  b.start = Size();
  blocks.push_back(b);
}

void CompilerStatus::EndBlock() {
  if (blocks.empty()) runtime::ReportParseError(kErrEndWithoutBlock);
  BlockRecord& b = blocks.back();
  switch (b.type) {
    case kBlockProcedure: case kBlockFunction:
      Emit(kRecEnd);
      if (language::GetCompileScope().usage_check) locals->ReportUnused(section_name);
      break;
    case kBlockBegin:
      if (b.implicit) runtime::ReportParseError(kErrEndWithoutBlock);
      break;
    case kBlockMenu:
      At(b.data) = Size();
      break;
    case kBlockDo: case kBlockLoop: case kBlockHandler: case kBlockDofor:
      Emit(kRecJump);
      Emit(b.value);
      if (b.type != kBlockLoop) At(b.data) = Size();
      b.data = b.type == kBlockLoop ? Size() : At(b.data);
      // BREAK leaves a DOFOR through its end record, which restores the index.
      if (b.type == kBlockDofor) b.data = b.value + kDoforEndWord;
      break;
    default:
      runtime::ReportParseError(kErrEndWithoutBlock);
  }
  PopBlock();
}

void CompilerStatus::PopBlock() {
  const BlockRecord b = blocks.back();
  const int depth = Depth();
  for (Reference& r : references_) {
    if (r.resolved) continue;
    const bool next = SameName(r.name, "__NEXT");
    if (b.loop && (next || SameName(r.name, "__BREAK")) && r.depth >= depth) {
      At(r.operand) = next ? b.value : b.data;
      r.resolved = true;
    } else if (r.depth > depth - 1) {
      r.depth = depth - 1;
    }
  }
  for (Label& l : labels_)
    if (l.depth >= depth) l.depth = kUnreachableDepth;
  blocks.pop_back();
  if (!blocks.empty()) return;
  Complete();
}

void CompilerStatus::DefineLabel(const char* name) {
  for (const Label& l : labels_)
    if (SameName(l.name, name)) runtime::ReportError(kErrLabelTwice, l.name);
  Label label{};
  CopyName(label.name, name);
  label.position = Size();
  label.depth = Depth();
  labels_.push_back(label);
  for (Reference& r : references_) {
    if (r.resolved || !SameName(r.name, name)) continue;
    if (r.depth < Depth()) runtime::ReportError(kErrJumpIntoBlock, label.name);
    At(r.operand) = label.position;
    r.resolved = true;
  }
}

void CompilerStatus::EmitJumpToLabel(const char* name) {
  Emit(kRecJump);
  for (const Label& l : labels_) {
    if (!SameName(l.name, name)) continue;
    if (Depth() < l.depth) runtime::ReportError(kErrJumpIntoBlock, l.name);
    Emit(l.position);
    return;
  }
  Reference r{};
  CopyName(r.name, name);
  r.operand = Size();
  r.depth = Depth();
  Emit(0);
  for (Reference& old : references_) {
    if (old.resolved) {
      old = r;
      return;
    }
  }
  references_.push_back(r);
}

void CompilerStatus::Complete() {
  for (const Reference& r : references_) {
    if (r.resolved) continue;
    // The section cannot run: it is given up whole.
    char name[17];
    CopyName(name, r.name);
    CompilerStatus* enclosing = outer;
    MakeCurrent(enclosing);
    GetInterpreterState().mode = enclosing != nullptr ? kModeCompiling : kModeTopLevel;
    delete this;
    runtime::ReportParseError(kErrUndefinedLabel, name);
  }
  if (kind != kBlockProcedure && kind != kBlockFunction) Emit(kRecEnd);
  ListStatementWords(*this, mark_code, Size());
  listed = true;
  auto section = std::make_unique<CompiledSection>();
  CopyName(section->name, section_name);
  section->words = code;
  section->locals = std::move(locals);
  section->card_texts = std::move(card_texts);
  std::vector<std::int64_t>& w = section->words;
  w[kSectionEntry] = entry >= 0 ? entry : static_cast<std::int64_t>(w.size()) - 1;
  w[kSectionNames] = static_cast<std::int64_t>(w.size());
  std::memcpy(names.data() + 1, section_name, 16);
  w.insert(w.end(), names.begin(), names.end());
  w[kSectionLineTable] = static_cast<std::int64_t>(w.size());
  w.insert(w.end(), lines.begin(), lines.end());
  w.push_back(-1);
  w.push_back(0);
  w[kSectionSource] = static_cast<std::int64_t>(w.size());
  w.resize(w.size() + kSourceDescriptionWords, 0);
  w[static_cast<std::size_t>(w[kSectionSource] + kSourceDescriptionFirstLine)] = first_line;
  InterpreterState& state = GetInterpreterState();
  CompilerStatus* enclosing = outer;
  const bool is_procedure = kind == kBlockProcedure || kind == kBlockFunction;
  void* object = procedure_object;
  MakeCurrent(enclosing);
  std::unique_ptr<CompilerStatus> self(this);  // the compiler ends with its section
  if (kind == kBlockFunction) {
    CompiledSection* stored = StoreProcedureSection(std::move(section));
    FinishFunction(*stored, *static_cast<FunctionObject*>(object), parameter_count, stored->name);
    state.mode = enclosing != nullptr ? kModeCompiling : kModeTopLevel;
    return;
  }
  if (is_procedure) {
    static_cast<ProcedureObject*>(object)->section = StoreProcedureSection(std::move(section));
    state.mode = enclosing != nullptr ? kModeCompiling : kModeTopLevel;
    return;
  }
  state.mode = kModeTopLevel;
  if (block_starter == nullptr) runtime::ProgramBug(__FILE__, __LINE__);
  block_starter(std::move(section));
}

void SetCompiledBlockStarter(CompiledBlockStarter starter) { block_starter = starter; }

CompilerStatus* CurrentCompiler() { return current_compiler; }

std::int64_t CompilingFunctionType(const char* name) {
  const CompilerStatus* c = current_compiler;
  if (c == nullptr || c->kind != kBlockFunction || !SameName(c->section_name, name)) return 0;
  return SlotsFunctionType(*c);
}

bool CompilesItself(int number) {
  if (ReadsOwnText(number) || BlockInstructionReadsOwnText(number)) return true;
  const auto descriptors = ParameterDescriptorsOf(number);
  if (descriptors.empty()) return false;
  for (std::int64_t d : descriptors)
    if (DescriptorKind(d) != kKindCard) return false;
  return true;
}

bool BlockInstructionReadsOwnText(int number) {
  for (int n : kBlockOwnTextInstructions)
    if (n == number) return true;
  return false;
}

bool StartBlockCompiler(runtime::TextSource& source) {
  const int number = CurrentInstruction().number;
  const Starter* starter = nullptr;
  for (const Starter& s : kStarters)
    if (s.number == number) starter = &s;
  if (starter == nullptr) return false;
  if (!starter->top_level) runtime::ReportParseError(kErrAtTopLevel);
  DiscardCompilers();
  auto* c = new CompilerStatus(current_compiler, LineOf(source));
  MakeCurrent(c);
  GetInterpreterState().mode = kModeCompiling;
  GetInterpreterState().discard = false;
  if (starter->implicit) {
    c->PushBlock(kBlockBegin, kBlockIsExplicit, 0, 0);
    c->blocks.back().implicit = true;
  }
  source.PushString((";" + std::string(CurrentInstruction().key) + " ").c_str());
  return true;
}

bool StartBlockCompiler() { return StartBlockCompiler(CurrentTextSource()); }

void BeginNestedCompiler(runtime::TextSource& source) {
  // The statement that asked for it is read again later: a block it became the body of
  // still waits for its body.
  if (current_compiler != nullptr) {
    CompilerStatus& outer = *current_compiler;
    if (outer.cleared_pending >= 0 && outer.cleared_pending <= outer.Depth())
      outer.blocks[static_cast<std::size_t>(outer.cleared_pending)].pending = true;
    outer.cleared_pending = -1;
  }
  auto* c = new CompilerStatus(current_compiler, LineOf(source));
  MakeCurrent(c);
  GetInterpreterState().mode = kModeCompiling;
}

void CompileLoop(runtime::TextSource& source) {
  InterpreterState& state = GetInterpreterState();
  const SourceScope scope(source);
  const EUnitSource* reading = GetSourceStack().Current();
  while (state.mode == kModeCompiling && current_compiler != nullptr) {
    CompilerStatus& c = *current_compiler;
    if (state.discard) {
      RollBack(c);
      state.discard = false;
    }
    c.mark_code = c.Size();
    c.mark_names = static_cast<std::int64_t>(c.names.size());
    c.mark_statements = c.statements;
    c.mark_lines = static_cast<std::int64_t>(c.lines.size());
    c.cleared_pending = -1;
    int first = source.NextStatement();
    if (first == runtime::kNoInputNow) return;
    if (first == runtime::kEndOfInput) {
      // A top-level WHILE, UNTIL or IF whose body is complete runs at the end of the input.
      if (ClosableAtEnd(c)) {
        CloseFinishedBlocks(c, 0);
        return;
      }
      // Nothing more can close the block: the section is given up with an error, as the
      // loop would otherwise ask this ended input for statements for ever.
      state.end_of_input = true;
      runtime::ReportError(kErrInputEndsInBlock);
      return;
    }
    source.SetContinuation(true);
    ++c.statements;
    const std::int64_t line = LineOf(source) - c.first_line + 1;
    c.lines.push_back(c.Size());
    c.lines.push_back(line);
    language::GetCompileScope().line = line;
    if (first == ':') {
      source.GetChar();
      if (!source.ReadWord16(c.pending_label)) runtime::ReportParseError(kErrStartsNothing);
      CopyName(c.pending_label, c.pending_label);
      c.has_pending_label = true;
      first = source.PeekNonBlank();
    }
    if (first == '\n' || first == ';' || first == runtime::kEndOfInput) {
      if (first != runtime::kEndOfInput) source.GetChar();
      continue;
    }
    CompileFirst(c, source, first);
    if (current_compiler == &c && !c.listed) ListStatementWords(c, c.mark_code, c.Size());
    // A statement that pushed a source (a procedure file) hands the reading over to it.
    if (GetSourceStack().Current() != reading) return;
  }
}

void CompileLoop() { CompileLoop(CurrentTextSource()); }

runtime::TextSource* SetStatementSource(runtime::TextSource* source) {
  runtime::TextSource* previous = compiling_source;
  compiling_source = source;
  return previous;
}

runtime::TextSource& StatementSource() {
  return compiling_source != nullptr ? *compiling_source : CurrentTextSource();
}

void DiscardCompilers() {
  if (GetInterpreterState().mode == kModeCompiling) return;
  AbandonCompilers();
}

void AbandonCompilers() {
  while (current_compiler != nullptr) {
    CompilerStatus* outer = current_compiler->outer;
    delete current_compiler;
    current_compiler = outer;
  }
  MakeCurrent(nullptr);
}

CompiledSection* StoreProcedureSection(std::unique_ptr<CompiledSection> section) {
  procedure_sections.push_back(std::move(section));
  return procedure_sections.back().get();
}

void ResetProcedureSections() { procedure_sections.clear(); }

}  // namespace quob::interp
