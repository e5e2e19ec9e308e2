// DECLARE, LOCAL and DIMENSION: typed names, and arrays given their dimensions.
#include "interpreter/blocks/declarations.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/blocks/block_compiler.h"
#include "interpreter/reader/debug_switches.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/blocks/execute_instruction.h"
#include "interpreter/blocks/ddd_instruction.h"
#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/expression_compiler.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/matrix.h"
#include "language/overlay_registry.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/symbol_table.h"
#include "language/type_text_parser.h"
#include "language/type_table.h"
#include "language/variable_factory.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/text_source.h"

namespace quob::interp {
namespace {

// Enters typed names in the symbol table, and gives arrays their dimensions or lays them over
// existing storage. Names and types are settled while the statement is read; dimensions and
// subscripts are compiled to expression blocks inside a vector of words that starts with its own
// length. Outside a block that vector is run at once, inside one it is appended to the section's
// code behind a record number, and the same function runs it in both cases. The word layout is
// therefore shared by the writing and the running half, and both must change together.
enum DeclarationError : int {
  kErrNameMissing = 103, kErrRedeclared = 101, kErrBadAfterName = 119, kErrNoOpenParen = 124,
  kErrBadDimensions = 120, kErrNotAvailable = 308, kErrNotInBlock = 1003,
  kWarnSeries = 611, kWarnNoArray = 618, kErrNoAddress = 609, kErrSeriesTarget = 610, kErrNoArray = 615,
  kErrOutsideStorage = 1028, kErrAlone = 303,
};

// Instruction numbers.
constexpr const char* kOverlayUsage = "OVERLAY address WITH array(m,n)/array(m)";
// The OVERLAY number also serves as the record number written into compiled code, whereas
// dimensions have a record number of their own.
constexpr int kDEC = 24, kLOC = 25, kTYP = 26, kDIM = 27, kOVE = 28, kEXE = 40, kDDD = 45;

bool StartsName(int c) { return std::isalpha(c) != 0 || c == '%'; }

bool IsArrayCategory(std::int64_t category) {
  // Relies on the array categories being numbered without a gap from vector to packed.
  return category >= language::kCatVector && category <= language::kCatPacked;
}

// The written type up to the first blank outside brackets; 0 when none is written.
std::int64_t ReadType(runtime::TextSource& source) {
  if (AtStatementEnd(source)) return 0;
  source.PeekNonBlank();
  std::string text;
  int depth = 0;
  for (;;) {
    const int c = source.GetChar();
    if (c == '[' || c == '(') ++depth;
    if (c == ']' || c == ')') --depth;
    // Blanks inside brackets belong to the type, so "A[B, C] X" yields "A[B, C]". A line end or
    // ";" stops the scan even with a bracket still open.
    const bool ends = c < 0 || c == '\n' || c == '\r' || c == ';' || ((c == ' ' || c == '\t') && depth <= 0);
    if (ends) {
      // The terminator goes back so that the caller still sees the end of the statement.
      source.UngetChar(c);
      break;
    }
    text.push_back(static_cast<char>(c));
  }
  language::TypeText type_text{text.c_str()};
  return language::ParseTypeText(language::GetTypeTable(), type_text);
}

// Room for one value of a basic type in the names area; its slot position.
std::int64_t LocalSlot(CompilerStatus& c, std::int64_t type) {
  // Rounds up to whole 8-byte words: 1 byte takes one word, 12 bytes take two. A size of 0 still
  // takes one, so two names never share a slot.
  const std::size_t words = (language::TypeValueSize(type) + 7) / 8;
  const auto slot = static_cast<std::int64_t>(c.names.size());
  c.names.resize(c.names.size() + (words == 0 ? 1 : words), 0);
  // The address is formed after the resize, which may move the storage. For the same reason the
  // caller gets a position and not a pointer.
  language::InitValue(language::kCatBasic, type, c.names.data() + slot);
  return slot;
}

// Declares one name of the type in the scope (1 global, 2 local).
void DeclareOne(const char* name, std::int64_t type, int scope) {
  language::SymbolEntry old{};
  if (language::FindSymbol(name, &old, scope)) {
    const bool variable = old.kind == language::kSymVariable ||
                          (old.kind >= language::kSymFunctionResult && old.kind <= language::kSymSwitchOption);
    // Declaring a name again with the same type changes nothing, so an existing variable keeps its
    // object. Another type, or a name that is no variable, is error 101.
    if (variable && old.type == type) return;
    char text[80];
    runtime::ReportError(kErrRedeclared, name, language::KindText(old, text, sizeof text));
  }
  language::SymbolValue value{};
  if (scope == 2) {
    // Not null here: scope 2 is passed only after DeclareNames has checked that a block is being
    // compiled.
    CompilerStatus* c = CurrentCompiler();
    if (IsArrayCategory(language::GetTypeTable().Category(type))) {
      // A local array lives in a slot {type, array, type, 0} of the names area, as a FIX
      // array does; DIMENSION gives it its size when the section runs.
      auto* array = language::CreateVariable(type, language::kOwnerPermanent);
      language::SetObjectName(array, type, name);
      // Taken before the four words are appended: with 10 words in the names area the slot is 10
      // and the array pointer lands in word 11, where DimensionCompiled looks for it.
      value.code = static_cast<std::int64_t>(c->names.size());
      for (std::int64_t w : {type, reinterpret_cast<std::int64_t>(array), type, std::int64_t{0}}) c->EmitName(w);
      // Entered as a parameter and not as a local, because that kind is what makes DimensionItem
      // address the array through its slot.
      language::DeclareSymbol(name, language::kSymParameter, type, value, 2);
      return;
    }
    // Arrays have already returned above, so this refuses only the other object types.
    if (language::GetTypeTable().IsObjectType(type)) runtime::ReportParseError(kErrNotAvailable, "LOCAL objects");
    value.code = LocalSlot(*c, type);
    language::DeclareSymbol(name, language::kSymLocal, type, value, 2);
    return;
  }
  value.object = language::CreateVariable(type, language::kOwnerPermanent);
  language::SetObjectName(value.object, type, name);
  language::DeclareSymbol(name, language::kSymVariable, type, value, 1);
}

// Kinds of section names whose slot {type, object, ...} holds an array: parameters,
// a function's value and local arrays.
bool IsFrameArrayKind(std::int64_t kind) {
  return kind == language::kSymParameter || kind == language::kSymFunctionResult;
}

// Evaluates an expression block to an integer.
std::int64_t EvaluateInteger(const std::int64_t* code) {
  std::int64_t type = 0;
  EvalExpr(&type, const_cast<std::int64_t*>(code));
  const EvalSlot* slot = ResultSlot();
  // The type in the result slot decides which member is read. A real is cut toward zero: 2.9 gives
  // 2 and -2.9 gives -2.
  return slot->type == language::kTypeReal ? static_cast<std::int64_t>(slot->real) : slot->integer;
}

void CompileInteger(runtime::TextSource& source, std::vector<std::int64_t>* out) {
  if (!GlobalExpressionCompiler().Compile(language::kTypeInteger, 3, &source))
    runtime::ReportParseError(kErrBadDimensions, "\",\" or \")\"");
  // The compiler writes into one shared buffer, so the block is copied out before another
  // expression is compiled. Readers later step over the copy by the length in its first word.
  const CodeBuffer& buffer = SharedCodeBuffer();
  out->insert(out->end(), buffer.Data(), buffer.Data() + buffer[kHeaderLength]);
}

// Compiles "(" a [, b] ")" into {a block, flag, [b block]}.
void CompileSubscripts(runtime::TextSource& source, std::vector<std::int64_t>* item) {
  if (source.PeekNonBlank() != '(') runtime::ReportParseError(kErrNoOpenParen);
  source.GetChar();
  CompileInteger(source, item);
  if (source.PeekNonBlank() == ',') {
    source.GetChar();
    // The flag stands between the two blocks, exactly where a reader arrives after skipping the
    // first one.
    item->push_back(1);
    CompileInteger(source, item);
  } else {
    item->push_back(0);
  }
  if (source.PeekNonBlank() != ')') runtime::ReportParseError(kErrBadDimensions, "\",\" or \")\"");
  source.GetChar();
}

// Evaluates subscripts written by CompileSubscripts; returns the word after them.
const std::int64_t* EvaluateSubscripts(const std::int64_t* at, std::int64_t* a, std::int64_t* b, bool* has_b) {
  *a = EvaluateInteger(at);
  // A block starts with its length. If the first one is 6 words long and starts at word 3, the
  // flag is word 9 and a second block starts at word 10.
  at += at[0];
  *has_b = *at++ != 0;
  *b = 1;
  if (*has_b) {
    *b = EvaluateInteger(at);
    at += at[0];
  }
  // OverlayCompiled continues from here to find the target array behind the subscripts.
  return at;
}

// The global array of a name: error 610 for a series, 615 for no array.
language::MATRIX* ArrayNamed(const char* name) {
  language::SymbolEntry entry{};
  const bool found = language::FindSymbol(name, &entry, 0);
  // An unknown name gets -1, which is neither the series nor an array category, and so ends in
  // error 615.
  const std::int64_t category = found ? language::GetTypeTable().Category(entry.type) : -1;
  if (category == language::kCatSeries) runtime::ReportError(kErrSeriesTarget);
  // Only global variables pass. Parameters and local arrays are refused, since their object is
  // reached through the frame of a running section.
  if (!IsArrayCategory(category) || entry.kind != language::kSymVariable || entry.value.object == nullptr)
    runtime::ReportError(kErrNoArray, 0L, 0L);
  return static_cast<language::MATRIX*>(entry.value.object);
}

// What an OVERLAY lays its array over: a global array, or (series true) a series.
void* OverlaidObjectNamed(const char* name, bool* series) {
  language::SymbolEntry entry{};
  const bool found = language::FindSymbol(name, &entry, 0);
  const std::int64_t category = found ? language::GetTypeTable().Category(entry.type) : -1;
  *series = category == language::kCatSeries && entry.value.object != nullptr;
  // A series entry without an object falls through to ArrayNamed, which reports error 610.
  if (*series) return entry.value.object;
  return ArrayNamed(name);
}

// The address of element (i, j) of the overlaid object and the bytes of storage from it
// to the end; null when there is no such element.
void* OverlaidAddress(const std::int64_t* item, std::int64_t i, std::int64_t j, bool two, std::int64_t* room) {
  if (item[1] != 0) {
    auto* series = reinterpret_cast<language::SERIES*>(item[2]);
    // A series takes one subscript within its stored range. With storage from 1 to 10 and 8-byte
    // elements, i = 8 leaves 3 elements, or 24 bytes.
    if (two || !series->HasStorage() || i < series->StorageFirst() || i > series->StorageLast()) return nullptr;
    *room = (series->StorageLast() - i + 1) * series->ElementSize();
    return language::SERIES::EntryAddress(series, i);
  }
  auto* from = reinterpret_cast<language::MATRIX*>(item[2]);
  void* address = nullptr;
  // A vector refuses a second subscript. For the other shapes a single subscript means column 1,
  // the default set by EvaluateSubscripts.
  if (from->Shape() == language::kShapeVector)
    address = two ? nullptr : language::MATRIX::VectorElementAddress(from, i);
  else if (from->Shape() == language::kShapeRectangular)
    address = language::MATRIX::RectElementAddress(from, i, j);
  else
    address = language::MATRIX::SymmetricElementAddress(from, i, j);
  // The room is the total size less the offset of the element: 800 bytes of data and an element 32
  // bytes in leave 768.
  if (address == nullptr || from->RawData() == nullptr) return nullptr;
  *room = from->DataBytes() - (static_cast<const char*>(address) - static_cast<const char*>(from->RawData()));
  return address;
}

// Elements an array of the shape and dimensions takes.
std::int64_t ElementsFor(std::int64_t shape, std::int64_t rows, std::int64_t cols) {
  if (shape == language::kShapeVector) return rows;
  if (shape == language::kShapeRectangular) return rows * cols;
  // One triangle with its diagonal, whatever cols says: 4 rows take 10 elements.
  return rows * (rows + 1) / 2;
}

}  // namespace

void DeclareNames(runtime::TextSource& source, int which) {
  const bool compiling = GetInterpreterState().mode == kModeCompiling && CurrentCompiler() != nullptr;
  // This check also guarantees DeclareOne a compiler whenever the scope is local.
  if (which == kDeclareLocal && !compiling) runtime::ReportParseError(kErrNotInBlock);
  const int scope = which == kDeclareLocal ? 2 : 1;
  // Read once; the type applies to every name in the statement.
  const std::int64_t type = ReadType(source);
  for (;;) {
    int c = source.PeekNonBlank();
    if (AtStatementEnd(source)) break;
    // Commas are merely skipped, so "A B" and "A,,B" declare the same names as "A, B".
    if (c == ',') {
      source.GetChar();
      continue;
    }
    // A star before a name is accepted and has no effect.
    if (c == '*') {
      source.GetChar();
      c = source.PeekNonBlank();
    }
    char name[17] = "";
    if (!StartsName(c) || !source.ReadName(name) || name[0] == '\0') runtime::ReportParseError(kErrNameMissing, "a name");
    DeclareOne(name, type, scope);
    // Looks at the very next character, so "(" must touch the name. In "A (3)" the blank ends the
    // name, and the next round reports "(" as a missing name.
    const int after = source.PeekChar();
    if (after == '(') {
      // DimensionItem reads the name itself, so it is put back in front of the "(". The name must
      // already be declared, or the lookup there would not find it.
      source.PushString(name);
      DimensionItem(source);
    } else if (!(after == ' ' || after == '\t' || after == '\r' || after == '\n' || after == ';' || after == ',' ||
                 after < 0)) {
      const char text[2] = {static_cast<char>(after), '\0'};
      runtime::ReportParseError(kErrBadAfterName, text);
    }
  }
  source.SkipStatement();
}

void InstrDEC(int which) { DeclareNames(StatementSource(), which); }

void DimensionItem(runtime::TextSource& source) {
  source.PeekNonBlank();
  char name[17] = "";
  if (!source.ReadName(name) || name[0] == '\0') runtime::ReportParseError(kErrNameMissing, "a name");
  if (source.PeekNonBlank() != '(') runtime::ReportParseError(kErrNoOpenParen);
  source.GetChar();
  // Layout: {length, array, rows block, flag, [columns block]}. The first two words are filled in
  // once the item is complete and the name looked up.
  std::vector<std::int64_t> item{0, 0};
  CompileInteger(source, &item);
  const int separator = source.PeekNonBlank();
  if (separator == ',') {
    source.GetChar();
    item.push_back(1);
    CompileInteger(source, &item);
  } else {
    item.push_back(0);
  }
  if (source.PeekNonBlank() != ')') runtime::ReportParseError(kErrBadDimensions, "\",\" or \")\"");
  source.GetChar();
  language::SymbolEntry entry{};
  const bool found = language::FindSymbol(name, &entry, 0);
  const std::int64_t category = found ? language::GetTypeTable().Category(entry.type) : -1;
  // The item has been read through its ")" by now, so after a warning the caller can go on with
  // the next name.
  if (category == language::kCatSeries) {
    runtime::ReportWarning(kWarnSeries);
    return;
  }
  CompilerStatus* c = CurrentCompiler();
  const bool compiling = GetInterpreterState().mode == kModeCompiling && c != nullptr;
  // A local array, a parameter or a function's value is found through its slot in the
  // running section's names area: its object is known only when the section runs.
  const bool in_frame = compiling && found && IsFrameArrayKind(entry.kind);
  if (!found || !IsArrayCategory(category) || (!in_frame && (entry.kind != language::kSymVariable || entry.value.object == nullptr))) {
    runtime::ReportWarning(kWarnNoArray);
    return;
  }
  item[0] = static_cast<std::int64_t>(item.size());
  // -(slot + 1) is negative even for slot 0, and the sign is how DimensionCompiled tells a slot
  // from an address: slot 10 is stored as -11.
  item[1] = in_frame ? -(entry.value.code + 1) : reinterpret_cast<std::int64_t>(entry.value.object);
  if (compiling) {
    // Declarations do not start the code that runs; their dimensions do.
    if (c->entry < 0) c->entry = c->Size();
    // Must follow the entry assignment, so that the entry is the position of this record and not
    // the word after it.
    c->Emit(kRecDimension);
    c->code.insert(c->code.end(), item.begin(), item.end());
    return;
  }
  DimensionCompiled(item.data());
}

void DimensionCompiled(const std::int64_t* item) {
  auto* array = reinterpret_cast<language::MATRIX*>(item[1]);
  if (item[1] < 0) {
    // -(slot + 1): the object is the value word of the slot in the running section.
    const std::int64_t slot = -item[1] - 1;
    const std::int64_t* frame = GetMachineState().local_frame;
    array = frame != nullptr ? reinterpret_cast<language::MATRIX*>(frame[slot + 1]) : nullptr;
    if (array == nullptr) {
      runtime::ReportWarning(kWarnNoArray);
      return;
    }
  }
  const std::int64_t* rows_code = item + 2;
  // Evaluated each time the record runs, so the dimensions follow the values that variables have
  // at that moment.
  const std::int64_t rows = EvaluateInteger(rows_code);
  const std::int64_t* flag = rows_code + rows_code[0];
  const std::int64_t shape = array->Shape();
  // Without a second dimension a symmetric or packed array becomes square, (5) giving 5 by 5, and
  // any other shape gets one column.
  std::int64_t cols = shape == language::kShapeSymmetric || shape == language::kShapePacked ? rows : 1;
  if (*flag != 0) {
    // A second dimension given for a vector is still evaluated, but its value is dropped.
    const std::int64_t given = EvaluateInteger(flag + 1);
    if (shape != language::kShapeVector) cols = given;
  }
  language::MATRIX::Dimension(array, rows, cols);
}

void InstrDIM() {
  runtime::TextSource& source = StatementSource();
  while (!AtStatementEnd(source)) {
    if (source.PeekNonBlank() == ',') {
      source.GetChar();
      continue;
    }
    DimensionItem(source);
  }
  source.SkipStatement();
}

void InstrOVE() {
  runtime::TextSource& source = StatementSource();
  if (AtStatementEnd(source)) runtime::ReportParseError(kErrAlone, kOverlayUsage);
  // {length, series flag, overlaid array or series, its subscripts, target array, its dimensions}
  std::vector<std::int64_t> item{0};
  char name[17] = "";
  source.PeekNonBlank();
  if (!source.ReadName(name) || name[0] == '\0') runtime::ReportParseError(kErrAlone, kOverlayUsage);
  bool series = false;
  // The object is looked up now and its address kept in the record; only the subscripts wait until
  // the record runs.
  void* overlaid = OverlaidObjectNamed(name, &series);
  item.push_back(series ? 1 : 0);
  item.push_back(reinterpret_cast<std::int64_t>(overlaid));
  CompileSubscripts(source, &item);
  char with[17] = "";
  if (AtStatementEnd(source)) runtime::ReportParseError(kErrAlone, kOverlayUsage);
  source.PeekNonBlank();
  source.ReadWord16(with);
  if (AtStatementEnd(source)) runtime::ReportParseError(kErrAlone, kOverlayUsage);
  source.PeekNonBlank();
  if (!source.ReadName(name) || name[0] == '\0') runtime::ReportParseError(kErrAlone, kOverlayUsage);
  // The target goes through ArrayNamed directly, so a series is allowed underneath but not as the
  // array laid over it.
  item.push_back(reinterpret_cast<std::int64_t>(ArrayNamed(name)));
  CompileSubscripts(source, &item);
  // The length counts its own word and can be set only after both subscript lists are in.
  item[0] = static_cast<std::int64_t>(item.size());
  source.SkipStatement();
  CompilerStatus* c = CurrentCompiler();
  if (GetInterpreterState().mode == kModeCompiling && c != nullptr) {
    c->Emit(kOVE);
    c->code.insert(c->code.end(), item.begin(), item.end());
    return;
  }
  OverlayCompiled(item.data());
}

void OverlayCompiled(const std::int64_t* item) {
  std::int64_t i = 1, j = 1;
  bool two = false;
  // Skips the length, the series flag and the overlaid object, and returns at the word that holds
  // the target array.
  const std::int64_t* at = EvaluateSubscripts(item + 3, &i, &j, &two);
  auto* target = reinterpret_cast<language::MATRIX*>(*at++);
  std::int64_t rows = 1, cols = 1;
  bool has_cols = false;
  // The target's dimensions have the same form as subscripts, so the same reader serves for both.
  EvaluateSubscripts(at, &rows, &cols, &has_cols);
  std::int64_t room = 0;
  void* address = OverlaidAddress(item, i, j, two, &room);
  if (address == nullptr) runtime::ReportError(kErrNoAddress);
  const std::int64_t shape = target->Shape();
  // With one dimension given, a target that is no vector becomes square, so (4) on a rectangular
  // array means 4 by 4, where DIMENSION would make it 4 by 1.
  if (shape == language::kShapeVector || !has_cols) cols = shape == language::kShapeVector ? 1 : rows;
  // The overlaid array must lie inside the storage it is laid over.
  const std::int64_t wanted = ElementsFor(shape, rows, cols) * static_cast<std::int64_t>(language::TypeValueSize(target->ElementType()));
  // The signs are tested separately because two negative dimensions have a positive product: -2
  // and -3 would pass as 6 elements. A symmetric target of 4 rows with 8-byte elements needs 80
  // bytes of room.
  if (rows < 0 || cols < 0 || wanted > room) runtime::ReportError(kErrOutsideStorage);
  language::MATRIX::Attach(target, rows, cols, address);
  target->SetOutsideData(true);
  // Growing or redimensioning the storage underneath detaches the array.
  language::RegisterOverlay(target);
}

void InstallBlockInstructionHandlers() {
  // Handlers take no argument, so these two wrappers supply the scope in which DECLARE and LOCAL
  // differ.
  RegisterInstructionHandler(kDEC, [] { InstrDEC(kDeclareGlobal); });
  RegisterInstructionHandler(kLOC, [] { InstrDEC(kDeclareLocal); });
  RegisterInstructionHandler(kTYP, &InstrTYP);
  RegisterInstructionHandler(kDIM, &InstrDIM);
  RegisterInstructionHandler(kOVE, &InstrOVE);
  RegisterInstructionHandler(kEXE, &InstrEXE);
  RegisterInstructionHandler(kDDD, &InstrDDD);
  InstallDebugInstruction();
}

}  // namespace quob::interp
