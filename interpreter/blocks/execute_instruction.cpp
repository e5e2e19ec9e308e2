// EXECUTE and TYPE: binding a call's values to a procedure's parameter slots.
#include "interpreter/blocks/execute_instruction.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "interpreter/blocks/block_compiler.h"
#include "interpreter/blocks/compiled_runner.h"
#include "interpreter/blocks/section_frame.h"
#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/expression_compiler.h"
#include "interpreter/machine/builtin_frame.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/reader/source_stack.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/symbol_table.h"
#include "language/type_text_parser.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/text_source.h"

namespace quob::interp {
namespace {

enum CallError : int {
  kErrAlone = 303, kErrNotProcedure = 1018, kErrNoCode = 1024,
  kErrNotParameter = 1019, kErrNameMissing = 103, kErrNotInBlock = 1003,
  kErrDimensionOnParameter = 1014, kErrOptionComma = 202, kErrBadOption = 203, kErrOptionTwice = 204,
  kErrNoNotSwitch = 205, kErrBadValue = 207, kErrNeedsValue = 208, kErrChoiceOutOfRange = 4240,
};

constexpr const char* kUsage = "EXECUTE procname/@procname  parameters ";
constexpr int kSlotDeclared = 0, kSlotAddress = 1, kSlotType = 2, kSlotStorage = 3;

bool ByAddress(std::int64_t declared) {
  const language::TypeTable& t = language::GetTypeTable();
  return t.Category(declared) == language::kCatDescriptor && t.Triple(declared).element != 0;
}

std::int64_t ValueType(std::int64_t declared) {
  const language::TypeTable& t = language::GetTypeTable();
  return t.Category(declared) == language::kCatDescriptor ? t.Triple(declared).extra : declared;
}

// The expected type of a parameter's expression: a reference for one passed by address.
std::int64_t ExpectedType(std::int64_t declared) {
  if (!ByAddress(declared)) return ValueType(declared);
  return language::GetTypeTable().Intern(language::kCatDescriptor, 3, ValueType(declared));
}

std::int64_t* SlotOf(CompiledSection& section, std::int64_t k) {
  return section.Names() + section.Word(kSectionHeaderWords + k);
}

// A by-value COMPLEX or LABEL (16 bytes) or STRING (its text) does not fit the slot's one
// storage word: it is copied into a buffer of the slot's own, which every call of the
// procedure reuses and which only grows (an address handed out stays valid).
char* SlotBuffer(const std::int64_t* slot, std::size_t size) {
  static std::unordered_map<const std::int64_t*, std::vector<char>> buffers;
  std::vector<char>& buffer = buffers[slot];
  if (buffer.size() < size) buffer.resize(std::max<std::size_t>(size, 256));
  std::fill(buffer.begin(), buffer.end(), '\0');
  return buffer.data();
}

// A by-value array is copied into a permanent array of the slot's own, which every call of
// the procedure refills.
language::MATRIX* SlotArray(const std::int64_t* slot, language::MATRIX* value) {
  static std::unordered_map<const std::int64_t*, language::MATRIX*> arrays;
  language::MATRIX*& own = arrays[slot];
  if (own == value) return own;
  if (own == nullptr) own = language::MATRIX::Create(-1);
  own->FreeData();
  own->SetType(value->Shape(), value->ElementType());
  own->SetName(value->Name());
  OperandView view;
  if (MatrixOperandView(&view, value)) AssignArrayFromView(own, view);
  return own;
}

// Binds a value just evaluated (or none) to an argument slot.
void BindSlot(std::int64_t* slot, const EvalSlot* value) {
  const std::int64_t declared = slot[kSlotDeclared];
  language::TypeTable& t = language::GetTypeTable();
  const std::int64_t type = ValueType(declared);
  slot[kSlotType] = t.AddressDescriptor(type);
  if (ByAddress(declared)) {
    slot[kSlotAddress] = value != nullptr ? value->integer : 0;
    return;
  }
  slot[kSlotAddress] = reinterpret_cast<std::int64_t>(slot + kSlotStorage);
  slot[kSlotStorage] = 0;
  const bool wide = type == language::kTypeComplex || type == language::kTypeLabel;
  if (wide || type == language::kTypeString) {
    EvalSlot copy = value != nullptr ? *value : EvalSlot{};
    if (value != nullptr) AssignValue(&copy, type);
    const char* text = type == language::kTypeString && value != nullptr && copy.address != nullptr
                           ? static_cast<const char*>(copy.address)
                           : "";
    const std::size_t size = wide ? sizeof copy.words : std::strlen(text) + 1;
    char* buffer = SlotBuffer(slot, size);
    if (wide && value != nullptr) std::memcpy(buffer, copy.words, sizeof copy.words);
    if (!wide) std::memcpy(buffer, text, size);
    slot[kSlotAddress] = reinterpret_cast<std::int64_t>(buffer);
    return;
  }
  if (value == nullptr) return;
  EvalSlot copy = *value;
  AssignValue(&copy, type);
  if (t.IsObjectType(type)) {
    // An object's slot holds the object itself: an array gets a copy of its own, which
    // outlives the statement's temporaries; other objects are handles.
    auto* array = language::IsArrayCategory(t.Category(type)) ? static_cast<language::MATRIX*>(copy.address) : nullptr;
    slot[kSlotAddress] = reinterpret_cast<std::int64_t>(array != nullptr ? SlotArray(slot, array) : copy.address);
    return;
  }
  slot[kSlotStorage] = copy.integer;
}

void Bind(CompiledSection& section, std::int64_t k, const EvalSlot* value) { BindSlot(SlotOf(section, k), value); }

// Drops the blanks that pad a name read from the source.
void TrimName(char* name) {
  for (int k = 15; k >= 0 && (name[k] == ' ' || name[k] == '\0'); --k) name[k] = '\0';
}

// One option written in a call: its entry, and a constant value or a code block.
struct WrittenOption {
  std::int64_t entry = 0;
  bool constant = true;
  std::int64_t value = 0;
  std::vector<std::int64_t> code;
};

std::int64_t* OptionEntry(CompiledSection& section, std::int64_t entry) { return section.Names() + entry; }

// The procedure's option entry whose key is the word's first three letters, 0 when none.
std::int64_t FindOption(CompiledSection& section, const char* word) {
  std::int64_t key = 0;
  auto* bytes = reinterpret_cast<char*>(&key);
  for (int k = 0; k < 3 && word[k] != '\0' && word[k] != ' '; ++k) bytes[k] = word[k];
  for (std::int64_t e = section.Word(kSectionOptions); e != 0; e = OptionEntry(section, e)[kOptionNext]) {
    if (OptionEntry(section, e)[kOptionKey] != key) continue;
    // An alias names the entry of the option it stands for.
    return OptionEntry(section, e)[kOptionType] == kOptionAliasType ? OptionEntry(section, e)[kOptionSlot] : e;
  }
  return 0;
}

std::vector<std::int64_t> CompileCode(runtime::TextSource& source, std::int64_t type, int context) {
  if (!GlobalExpressionCompiler().Compile(type, context, &source)) runtime::ReportParseError(kErrAlone, kUsage);
  const CodeBuffer& b = SharedCodeBuffer();
  return std::vector<std::int64_t>(b.Data(), b.Data() + b[kHeaderLength]);
}

// Reads "(option [= value], ...)" written directly after the procedure's name.
std::vector<WrittenOption> ReadCallOptions(runtime::TextSource& source, CompiledSection& section) {
  std::vector<WrittenOption> written;
  if (source.PeekChar() != '(') return written;
  source.GetChar();
  for (;;) {
    if (source.PeekNonBlank() == ')') {
      source.GetChar();
      return written;
    }
    char word[17] = "";
    source.PeekNonBlank();
    if (!source.ReadName(word)) runtime::ReportParseError(kErrBadOption, "");
    TrimName(word);
    WrittenOption o;
    o.entry = FindOption(section, word);
    bool negated = false;
    if (o.entry == 0 && std::strncmp(word, "NO", 2) == 0 && (o.entry = FindOption(section, word + 2)) != 0) {
      negated = true;
      if (OptionEntry(section, o.entry)[kOptionType] != 0) runtime::ReportParseError(kErrNoNotSwitch, word + 2, word + 2);
    }
    if (o.entry == 0) runtime::ReportParseError(kErrBadOption, word);
    for (const WrittenOption& w : written)
      if (w.entry == o.entry) runtime::ReportParseError(kErrOptionTwice, word);
    const std::int64_t type = OptionEntry(section, o.entry)[kOptionType];
    const bool equals = source.PeekNonBlank() == '=';
    if (equals) source.GetChar();
    if (type == 0) {
      o.value = negated ? 0 : 1;
      if (equals) {
        o.constant = false;
        o.code = CompileCode(source, language::kTypeInteger, 3);
      }
    } else if (!equals) {
      runtime::ReportParseError(kErrNeedsValue, word);
    } else if (type < 0) {
      char choice[17] = "";
      const int first = source.PeekNonBlank();
      if (!std::isalpha(first) && first != '%') {
        // A number (any INTEGER expression) picks the choice by its position, as for an
        // instruction's choice option; it is checked when the call binds it.
        o.constant = false;
        o.code = CompileCode(source, language::kTypeInteger, 3);
        written.push_back(std::move(o));
        const int next = source.PeekNonBlank();
        if (next == ',') source.GetChar();
        else if (next != ')') runtime::ReportParseError(kErrOptionComma);
        continue;
      }
      if (!source.ReadName(choice)) runtime::ReportParseError(kErrBadValue, "", word);
      TrimName(choice);
      const std::int64_t* keys = OptionEntry(section, o.entry) + kOptionWords + OptionEntry(section, o.entry)[kOptionDefault];
      o.value = 0;
      for (std::int64_t k = 0; k < -type; ++k)
        if (std::strncmp(reinterpret_cast<const char*>(keys + k), choice, 3) == 0) o.value = k + 1;
      if (o.value == 0) runtime::ReportParseError(kErrBadValue, choice, word);
    } else {
      const std::int64_t declared = section.Names()[OptionEntry(section, o.entry)[kOptionSlot]];
      o.constant = false;
      o.code = CompileCode(source, ExpectedType(declared), 3);
    }
    written.push_back(std::move(o));
    const int next = source.PeekNonBlank();
    if (next == ',') {
      source.GetChar();
    } else if (next != ')') {
      runtime::ReportParseError(kErrOptionComma);
    }
  }
}

// Gives an option its value: a switch or choice a number, a typed option a binding.
void SetOption(CompiledSection& section, std::int64_t entry, const EvalSlot* value, std::int64_t number) {
  std::int64_t* e = OptionEntry(section, entry);
  std::int64_t* slot = section.Names() + e[kOptionSlot];
  e[kOptionGiven] = 1;
  if (e[kOptionType] <= 0) {
    if (value == nullptr) {
      *slot = number;
      return;
    }
    EvalSlot copy = *value;
    AssignValue(&copy, language::kTypeInteger);
    const std::int64_t choices = -e[kOptionType];
    if (choices > 0 && (copy.integer < 1 || copy.integer > choices)) {
      char key[4] = {};
      std::memcpy(key, &e[kOptionKey], 3);
      runtime::ReportError(kErrChoiceOutOfRange, copy.integer, key, choices);
    }
    *slot = copy.integer;
    return;
  }
  BindSlot(slot, value);
}

std::int64_t Evaluated(std::int64_t* code, EvalSlot* out) {
  std::int64_t type = 0;
  EvalExpr(&type, code);
  *out = *ResultSlot();
  return type;
}

// Options the call did not write take their defaults, evaluated in the procedure.
void ApplyDefaults(CompiledSection& section) {
  for (std::int64_t e = section.Word(kSectionOptions); e != 0; e = OptionEntry(section, e)[kOptionNext]) {
    std::int64_t* entry = OptionEntry(section, e);
    if (entry[kOptionGiven] != 0 || entry[kOptionType] == kOptionAliasType) continue;
    if (entry[kOptionDefault] != 0) {
      EvalSlot value{};
      Evaluated(entry + kOptionWords, &value);
      SetOption(section, e, &value, 0);
      continue;
    }
    std::int64_t* slot = section.Names() + entry[kOptionSlot];
    if (entry[kOptionType] <= 0)
      *slot = 0;
    else
      slot[kSlotType] = 0;
  }
}

void ClearGiven(CompiledSection& section) {
  for (std::int64_t e = section.Word(kSectionOptions); e != 0; e = OptionEntry(section, e)[kOptionNext])
    OptionEntry(section, e)[kOptionGiven] = 0;
}

void CheckCallable(const char* name, const ProcedureObject* procedure) {
  if (procedure == nullptr || procedure->section == nullptr) runtime::ReportError(kErrNoCode, name);
}

void Run(CompiledSection& section) {
  PushCompiled(&section);
  ApplyDefaults(section);
  RunCompiledCode(true);
}

// Reads "@name" or "EXECUTE name": the procedure object, or null when a file was pushed.
ProcedureObject* ReadProcedure(runtime::TextSource& source, char* name) {
  if (AtStatementEnd(source)) runtime::ReportParseError(kErrAlone, kUsage);
  source.PeekNonBlank();
  if (!source.ReadName(name) || name[0] == '\0') runtime::ReportParseError(kErrAlone, kUsage);
  TrimName(name);
  language::SymbolEntry entry{};
  if (!language::FindSymbol(name, &entry, 1)) {
    language::SymbolValue none{};
    language::DeclareSymbol(name, language::kSymPendingProcedure, 0, none, 1);
    const bool compiling = GetInterpreterState().mode == kModeCompiling;
    if (OpenProcedureFile(name)) {
      // Inside a block the file's procedure compiles in a compiler of its own, and the
      // block goes on once it is stored.
      if (compiling) BeginNestedCompiler(CurrentTextSource());
      // The file defines the procedure; the call, options and arguments as written, is
      // read again when it is done (the line end first ends this statement).
      source.PushString((std::string("\n@") + name).c_str());
      return nullptr;
    }
    source.SkipStatement();
    runtime::ReportParseError(kErrNotProcedure, name);
  }
  if (entry.kind != language::kSymProcedure) {
    if (entry.kind == language::kSymPendingProcedure)
      language::DeclareSymbol(name, language::kSymNotProcedure, 0, entry.value, 1);
    runtime::ReportParseError(kErrNotProcedure, name);
  }
  return static_cast<ProcedureObject*>(entry.value.object);
}

// Compiles the next parameter; false when it is absent.
bool CompileParameter(runtime::TextSource& source, std::int64_t declared) {
  const int c = source.PeekNonBlank();
  if (AtStatementEnd(source)) return false;
  if (c == '*') {
    source.GetChar();
    return false;
  }
  // "/" leaves this parameter and the next at their defaults, as "* *" does.
  if (c == '/') {
    source.GetChar();
    source.PushString(" *");
    return false;
  }
  if (!GlobalExpressionCompiler().Compile(ExpectedType(declared), 0, &source))
    runtime::ReportParseError(kErrAlone, kUsage);
  return true;
}

}  // namespace

void InstrEXE() {
  runtime::TextSource& source = StatementSource();
  char name[17] = "";
  ProcedureObject* procedure = ReadProcedure(source, name);
  if (procedure == nullptr) return;
  CompilerStatus* compiler = CurrentCompiler();
  if (GetInterpreterState().mode == kModeCompiling && compiler != nullptr) {
    // A procedure that calls itself is still being compiled: its parameters are the compiler's.
    const bool recursive = procedure->section == nullptr && compiler->procedure_object == procedure;
    if (!recursive) CheckCallable(name, procedure);
    const std::int64_t count = recursive ? compiler->parameter_count : procedure->section->Word(kSectionArguments);
    auto declared = [&](std::int64_t k) {
      if (!recursive) return SlotOf(*procedure->section, k)[kSlotDeclared];
      return compiler->names[static_cast<std::size_t>(compiler->code[static_cast<std::size_t>(kSectionHeaderWords + k)])];
    };
    // {40, procedure, option count, per option {entry, 0, value} or {entry, 1, code},
    //  parameter count, per parameter 0 or an expression block}
    std::vector<WrittenOption> options;
    if (!recursive) options = ReadCallOptions(source, *procedure->section);
    compiler->Emit(CurrentInstruction().number);
    compiler->Emit(reinterpret_cast<std::int64_t>(procedure));
    compiler->Emit(static_cast<std::int64_t>(options.size()));
    for (const WrittenOption& o : options) {
      compiler->Emit(o.entry);
      compiler->Emit(o.constant ? 0 : 1);
      if (o.constant)
        compiler->Emit(o.value);
      else
        compiler->code.insert(compiler->code.end(), o.code.begin(), o.code.end());
    }
    compiler->Emit(count);
    for (std::int64_t k = 0; k < count; ++k) {
      if (CompileParameter(source, declared(k)))
        compiler->EmitExpression();
      else
        compiler->Emit(0);
    }
    source.SkipStatement();
    return;
  }
  CheckCallable(name, procedure);
  CompiledSection& section = *procedure->section;
  const SectionFrameKeeper keeper(section);
  const std::int64_t count = section.Word(kSectionArguments);
  std::vector<WrittenOption> options = ReadCallOptions(source, section);
  ClearGiven(section);
  for (WrittenOption& o : options) {
    if (o.constant) {
      SetOption(section, o.entry, nullptr, o.value);
      continue;
    }
    EvalSlot value{};
    Evaluated(o.code.data(), &value);
    SetOption(section, o.entry, &value, 0);
  }
  // Values are evaluated as they are read and bound once all are read.
  std::vector<EvalSlot> values(static_cast<std::size_t>(count));
  std::vector<bool> given(static_cast<std::size_t>(count), false);
  for (std::int64_t k = 0; k < count; ++k) {
    if (!CompileParameter(source, SlotOf(section, k)[kSlotDeclared])) continue;
    std::vector<std::int64_t> code(SharedCodeBuffer().Data(), SharedCodeBuffer().Data() + SharedCodeBuffer()[0]);
    std::int64_t type = 0;
    EvalExpr(&type, code.data());
    values[static_cast<std::size_t>(k)] = *ResultSlot();
    given[static_cast<std::size_t>(k)] = true;
  }
  source.SkipStatement();
  for (std::int64_t k = 0; k < count; ++k)
    Bind(section, k, given[static_cast<std::size_t>(k)] ? &values[static_cast<std::size_t>(k)] : nullptr);
  Run(section);
}

void RunCompiledCall() {
  CompiledSource& caller = *TopCompiled();
  const std::int64_t* words = caller.section->words.data();
  auto* procedure = reinterpret_cast<ProcedureObject*>(words[caller.pc]);
  const std::int64_t option_count = words[caller.pc + 1];
  caller.pc += 2;
  CheckCallable("", procedure);
  CompiledSection& section = *procedure->section;
  // A procedure that calls itself: the caller's arguments, options and locals come back
  // when this call returns.
  const SectionFrameKeeper keeper(section);
  ClearGiven(section);
  for (std::int64_t k = 0; k < option_count; ++k) {
    const std::int64_t entry = caller.section->Word(caller.pc);
    const bool constant = caller.section->Word(caller.pc + 1) == 0;
    caller.pc += 2;
    if (constant) {
      SetOption(section, entry, nullptr, caller.section->Word(caller.pc++));
      continue;
    }
    std::int64_t* code = caller.section->words.data() + caller.pc;
    caller.pc += code[0];
    EvalSlot value{};
    Evaluated(code, &value);
    SetOption(section, entry, &value, 0);
  }
  const std::int64_t count = caller.section->Word(caller.pc++);
  std::vector<EvalSlot> values(static_cast<std::size_t>(count));
  std::vector<bool> given(static_cast<std::size_t>(count), false);
  for (std::int64_t k = 0; k < count; ++k) {
    std::int64_t* code = caller.section->words.data() + caller.pc;
    if (code[0] == 0) {
      ++caller.pc;
      continue;
    }
    caller.pc += code[0];
    std::int64_t type = 0;
    EvalExpr(&type, code);
    values[static_cast<std::size_t>(k)] = *ResultSlot();
    given[static_cast<std::size_t>(k)] = true;
  }
  for (std::int64_t k = 0; k < count; ++k)
    Bind(section, k, given[static_cast<std::size_t>(k)] ? &values[static_cast<std::size_t>(k)] : nullptr);
  Run(section);
}

void InstrTYP() {
  runtime::TextSource& source = StatementSource();
  CompilerStatus* c = CurrentCompiler();
  if (GetInterpreterState().mode != kModeCompiling || c == nullptr) runtime::ReportParseError(kErrNotInBlock);
  source.PeekNonBlank();
  std::string text;
  for (int ch = source.GetChar(); ch != ' ' && ch != '\t' && ch != '\n' && ch != ';' && ch >= 0; ch = source.GetChar())
    text.push_back(static_cast<char>(ch));
  source.UngetChar(' ');
  language::TypeText type_text{text.c_str()};
  language::TypeTable& types = language::GetTypeTable();
  const std::int64_t type = language::ParseTypeText(types, type_text);
  while (!AtStatementEnd(source)) {
    int ch = source.PeekNonBlank();
    if (ch == ',') {
      source.GetChar();
      continue;
    }
    const bool star = ch == '*';
    if (star) source.GetChar();
    char name[17] = "";
    if (!source.ReadName(name) || name[0] == '\0') runtime::ReportParseError(kErrNameMissing, "a name");
    language::SymbolEntry entry{};
    const bool parameter = language::FindSymbol(name, &entry, 2) &&
                           (entry.kind == language::kSymParameter || entry.kind == language::kSymFunctionResult);
    if (!parameter) runtime::ReportParseError(kErrNotParameter, name);
    if (source.PeekChar() == '(') runtime::ReportParseError(kErrDimensionOnParameter);
    // The function's own name carries its result: only its type changes.
    const bool own_name = std::strncmp(name, c->section_name, 16) == 0 && c->value_slot >= 0;
    const bool function_type = types.Category(type) == language::kCatFunction;
    const bool by_address = star && !own_name && !function_type;
    std::int64_t kind = by_address ? language::kSymFunctionResult : language::kSymParameter;
    if (own_name) kind = language::kSymFunctionResult;
    if (function_type) kind = language::kSymFunctionParameter;
    language::DeclareSymbol(name, kind, type, entry.value, 2);
    // A parameter by value keeps its type in its slot; one by address a passing descriptor.
    const std::int64_t element = type == language::kTypeSeriesReal ? 1 : 3;
    c->names[static_cast<std::size_t>(entry.value.code)] =
        by_address ? types.Intern(language::kCatDescriptor, element, type) : type;
  }
  source.SkipStatement();
}

}  // namespace quob::interp
