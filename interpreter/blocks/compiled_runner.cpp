// The compiled-code runner: one record per pass, loops kept in the code words.
#include "interpreter/blocks/compiled_runner.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/blocks/block_compiler.h"
#include "interpreter/blocks/section_frame.h"
#include "interpreter/machine/builtin_frame.h"
#include "interpreter/reader/debug_switches.h"
#include "interpreter/blocks/declarations.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/blocks/execute_instruction.h"
#include "interpreter/expression/expression_lexer.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_descriptors.h"
#include "interpreter/reader/option_parser.h"
#include "interpreter/reader/parameter_descriptors.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/reader/run_loop.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/type_table.h"
#include "language/range_expansion.h"
#include "language/reserved_variables.h"
#include "language/symbol_table.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/thread_manager.h"
#include "runtime/text/text_source.h"

namespace quob::interp {
namespace {

constexpr int kErrZeroIncrement = 1012;
constexpr int kWarnUnusedCard = 1015;
constexpr int kErrBadRecord = 1016;
constexpr int kErrTooDeep = 1027;
constexpr int kErrComputedDoforValue = 4205;
constexpr int kEvaluationEnded = 27;
constexpr std::int64_t kExecuteRecord = 40;  // EXECUTE writes its own record
constexpr std::int64_t kOverlayRecord = 28;  // and so does OVERLAY

std::vector<std::unique_ptr<CompiledSource>> sources;

// The five bit patterns whose upper 16 bits mark a missing value.
bool IsMissingPattern(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const std::uint64_t top = bits >> 48;
  return top == 0x7FF0 || top == 0x7FF8 || top == 0xFFF0 || top == 0xFFF4 || top == 0xFFF8;
}

// The value of the last evaluation as a test: 1 true, 0 false, -1 missing.
int TestValue() {
  const EvalSlot* slot = ResultSlot();
  if (slot == nullptr || slot->type == 0) return -1;
  if (slot->type == language::kTypeInteger) return slot->integer != 0 ? 1 : 0;
  const double v = slot->real;
  if (IsMissingPattern(v)) return -1;
  if (v != v) return 0;  // another not-a-number compares as zero
  return v != 0.0 ? 1 : 0;
}

// Evaluates the expression block at the program counter and moves past it.
EvalSlot* Evaluate(CompiledSource& s) {
  std::int64_t* code = s.section->words.data() + s.pc;
  s.pc += code[0];
  std::int64_t type = 0;
  EvalExpr(&type, code);
  return ResultSlot();
}

std::int64_t EvaluateInteger(CompiledSource& s) {
  EvalSlot* slot = Evaluate(s);
  if (slot->type == language::kTypeReal) return static_cast<std::int64_t>(slot->real);
  return slot->integer;
}

void DoSetup(CompiledSource& s) {
  auto* index = static_cast<std::int64_t*>(Evaluate(s)->address);
  const std::int64_t start = EvaluateInteger(s);
  const std::int64_t end = EvaluateInteger(s);
  const bool has_increment = s.section->Word(s.pc++) != 0;
  std::int64_t increment = 1;
  std::int64_t passes = 0;
  if (has_increment) {
    increment = EvaluateInteger(s);
    if (increment == 0) runtime::ReportParseError(kErrZeroIncrement);
    const bool none = (end < start && increment > 0) || (start < end && increment < 0);
    passes = none ? 0 : (end - start) / increment + 1;
  } else {
    passes = end - start + 1;
  }
  std::int64_t* control = s.section->words.data() + s.pc;
  *index = start;
  if (passes <= 0) {
    s.pc = control[kDoExit];
    return;
  }
  control[kDoPasses] = passes;
  control[kDoIncrement] = increment;
  control[kDoIndex] = reinterpret_cast<std::int64_t>(index);
  s.pc += kDoExit + 1;
}

void DoStep(CompiledSource& s) {
  std::int64_t* control = s.section->words.data() + s.pc - 1;
  if (--control[kDoPasses] > 0) {
    *reinterpret_cast<std::int64_t*>(control[kDoIndex]) += control[kDoIncrement];
    s.pc += kDoExit;
  } else {
    s.pc = control[kDoExit];
  }
}

// Copies one value of the loop's type between the index variable and a list element.
void CopyValue(void* to, const void* from, std::int64_t stride) { std::memcpy(to, from, static_cast<std::size_t>(stride)); }

bool IsSeriesType(std::int64_t type) {
  return type == language::kTypeSeriesReal || type == language::kTypeSeriesComplex;
}

// A detached copy of an array's or series' value: {rows or first entry, columns or last
// entry, then the data}.
std::vector<std::int64_t> Snapshot(std::int64_t type, const void* object) {
  std::vector<std::int64_t> words(2, 0);
  const void* data = nullptr;
  std::size_t bytes = 0;
  if (IsSeriesType(type)) {
    const auto* series = static_cast<const language::SERIES*>(object);
    words[0] = series->DefinedFirst();
    words[1] = series->DefinedLast();
    if (words[0] < 1 || words[1] < words[0]) return {0, -1};
    data = language::SERIES::EntryAddress(series, words[0]);
    bytes = static_cast<std::size_t>((words[1] - words[0] + 1) * series->ElementSize());
    if (data == nullptr || language::SERIES::EntryAddress(series, words[1]) == nullptr) return {0, -1};
  } else {
    const auto* array = static_cast<const language::MATRIX*>(object);
    words[0] = array->Rows();
    words[1] = array->Cols();
    data = array->RawData();
    bytes = data != nullptr ? static_cast<std::size_t>(array->DataBytes()) : 0;
  }
  words.resize(2 + (bytes + 7) / 8, 0);
  if (bytes > 0) std::memcpy(words.data() + 2, data, bytes);
  return words;
}

// True for an array or series of the temporary levels (a value computed for a statement).
bool TemporaryObject(std::int64_t type, const void* object) {
  // -1 is the TO of a range ("a TO c"), no object
  if (object == nullptr || reinterpret_cast<std::intptr_t>(object) == -1) return false;
  if (IsSeriesType(type)) return static_cast<const language::SERIES*>(object)->IsTemporary();
  return static_cast<const language::MATRIX*>(object)->IsTemporary();
}

// Gives the object the value of a snapshot.
void Restore(std::int64_t type, void* object, const std::vector<std::int64_t>& words) {
  const std::size_t bytes = (words.size() - 2) * 8;
  if (IsSeriesType(type)) {
    auto* series = static_cast<language::SERIES*>(object);
    series->Clear();
    if (words[0] < 1 || words[1] < words[0]) return;
    void* base = language::SERIES::BeginOverwrite(series, {words[0], words[1]});
    const auto wanted = static_cast<std::size_t>((words[1] - words[0] + 1) * series->ElementSize());
    if (base != nullptr) std::memcpy(base, words.data() + 2, std::min(bytes, wanted));
    return;
  }
  auto* array = static_cast<language::MATRIX*>(object);
  if (words[0] <= 0) return array->FreeData();
  language::MATRIX::Dimension(array, words[0], words[1]);
  if (array->RawData() != nullptr)
    std::memcpy(array->RawData(), words.data() + 2, std::min(bytes, static_cast<std::size_t>(array->DataBytes())));
}

// Copies the value of one array or series into another of the same type.
void CopyObject(std::int64_t type, void* to, const void* from) {
  if (to != from && to != nullptr && from != nullptr) Restore(type, to, Snapshot(type, from));
}

// Appends the value in the slot, converted to the loop's type, to the list.
void AppendValue(std::vector<std::int64_t>& list, EvalSlot slot, std::int64_t type, std::int64_t stride) {
  AssignValue(&slot, type);
  const std::size_t at = list.size();
  list.resize(at + static_cast<std::size_t>(stride / 8), 0);
  if (type == language::kTypeString) {
    const char* text = static_cast<const char*>(slot.address);
    std::strncpy(reinterpret_cast<char*>(list.data() + at), text != nullptr ? text : "", static_cast<std::size_t>(stride) - 1);
  } else {
    std::memcpy(list.data() + at, slot.words, static_cast<std::size_t>(stride));
  }
}

// The list element k of a loop (k = -1: the saved area).
std::int64_t* DoforElement(CompiledSource& s, std::int64_t* control, std::int64_t control_at, std::int64_t k) {
  if (k < 0) return control + kDoforSaved;
  return s.section->LoopValues(control_at).data() + k * (control[kDoforStride] / 8);
}

void DoforSetup(CompiledSource& s) {
  const std::int64_t type = s.section->Word(s.pc);
  const std::int64_t stride = s.section->Word(s.pc + 1);
  const std::int64_t count = s.section->Word(s.pc + 2);
  s.pc += 3;
  void* index = Evaluate(s)->address;
  const bool objects = language::GetTypeTable().IsObjectType(type) && type != language::kTypeString;
  std::vector<std::int64_t> values;
  for (std::int64_t k = 0; k < count; ++k) {
    EvalSlot* slot = Evaluate(s);
    if (objects && slot->type != kTypeElementList) {
      // The index's changes go back to each object, and the objects must outlive the loop:
      // a computed value (an expression, a converted series) is gone after its statement.
      if (TemporaryObject(type, slot->address)) runtime::ReportError(kErrComputedDoforValue);
      values.push_back(reinterpret_cast<std::int64_t>(slot->address));
    } else if (slot->type == kTypeElementList) {
      EvalSlot element{};
      while (TakeArrayElement(&element)) AppendValue(values, element, type, stride);
    } else {
      AppendValue(values, *slot, type, stride);
    }
  }
  // An INTEGER or series list may hold ranges written "a TO b".
  if (type == language::kTypeInteger || IsSeriesType(type))
    values = language::ExpandToRanges(type, values.data(), static_cast<std::int64_t>(values.size()), false);
  std::int64_t* control = s.section->words.data() + s.pc;
  // An object index keeps a copy of its value aside, given back at the end.
  if (objects) s.section->LoopValues(s.pc + 1) = Snapshot(type, index);
  const std::int64_t total = static_cast<std::int64_t>(values.size()) / (stride / 8);
  s.section->LoopValues(s.pc) = std::move(values);
  control[kDoforIndex] = reinterpret_cast<std::int64_t>(index);
  control[kDoforRemaining] = total;
  control[kDoforTotal] = total;
  control[kDoforCurrent] = 0;
  control[kDoforReceiving] = -1;
  if (!objects) CopyValue(control + kDoforSaved, index, stride);
}

// Moves the index's value into list element k (the saved area for -1) or takes element
// k's value into the index; objects are copied whole.
void TransferIndex(CompiledSource& s, std::int64_t* control, std::int64_t control_at, std::int64_t k, bool to_list) {
  void* index = reinterpret_cast<void*>(control[kDoforIndex]);
  if (control[kDoforObject] != 0) {
    if (k < 0) return;  // the value before the loop is in the snapshot
    void* element = reinterpret_cast<void*>(s.section->LoopValues(control_at)[static_cast<std::size_t>(k)]);
    if (to_list)
      CopyObject(control[kDoforType], element, index);
    else
      CopyObject(control[kDoforType], index, element);
    return;
  }
  std::int64_t* element = DoforElement(s, control, control_at, k);
  if (to_list)
    CopyValue(element, index, control[kDoforStride]);
  else
    CopyValue(index, element, control[kDoforStride]);
}

void DoforEnd(CompiledSource& s, std::int64_t control_at) {
  std::int64_t* control = s.section->words.data() + control_at;
  TransferIndex(s, control, control_at, control[kDoforReceiving], true);
  if (control[kDoforObject] != 0) {
    Restore(control[kDoforType], reinterpret_cast<void*>(control[kDoforIndex]), s.section->LoopValues(control_at + 1));
    s.section->LoopValues(control_at + 1).clear();
  } else {
    TransferIndex(s, control, control_at, -1, false);
  }
  s.section->LoopValues(control_at).clear();
  s.pc = control[kDoforExit];
}

void DoforStep(CompiledSource& s, std::int64_t control_at) {
  std::int64_t* control = s.section->words.data() + control_at;
  if (control[kDoforRemaining] <= 0) return DoforEnd(s, control_at);
  const std::int64_t left = control[kDoforRemaining]--;
  language::SetReservedScalar("%DOFORPASS", control[kDoforTotal] - left + 1);
  // Changes made to the index inside the body stay in the list.
  TransferIndex(s, control, control_at, control[kDoforReceiving], true);
  TransferIndex(s, control, control_at, control[kDoforCurrent], false);
  control[kDoforReceiving] = control[kDoforCurrent]++;
  s.pc = control[kDoforBody];
}

// The text of a STRING value in the result slot (empty for none).
const char* StringResult(const EvalSlot* slot) {
  if (slot == nullptr || slot->type == 0 || slot->address == nullptr) return "";
  return static_cast<const char*>(slot->address);
}

// MENU: offers the title and the first twelve choices, stores the pick in %MENUSTATUS
// and goes to its body; none picked goes on with the jump to the menu's exit.
void RunMenu(CompiledSource& s) {
  MenuHooks& hooks = GetMenuHooks();
  const std::string title = StringResult(Evaluate(s));
  const std::int64_t head = s.pc;
  if (hooks.begin != nullptr) hooks.begin(title.c_str());
  std::int64_t bodies[kMaxMenuChoices];
  int offered = 0;
  for (std::int64_t link = s.section->Word(head); link != 0; link = s.section->Word(link)) {
    s.pc = link + 1;
    const std::string label = StringResult(Evaluate(s));
    if (offered >= kMaxMenuChoices) continue;
    if (hooks.add != nullptr) hooks.add(label.c_str());
    bodies[offered++] = s.pc;
  }
  int picked = hooks.show != nullptr ? hooks.show() : 0;
  if (picked < 0 || picked > offered) picked = 0;
  language::SetReservedScalar("%MENUSTATUS", static_cast<std::int64_t>(picked));
  s.pc = picked > 0 ? bodies[picked - 1] : head + 1;
}

// The execution trace line of a record: its position and the seconds since the start.
void TraceRecord(std::int64_t position) {
  const DebugSwitches& debug = GetDebugSwitches();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - debug.trace_start);
  runtime::FormatOutput("%8ld: %ld\n", static_cast<long>(position), static_cast<long>(seconds.count()));
}

// While a record's text is read: the section's names are the local ones and the record's
// text is the statement source.
class RecordScope {
 public:
  RecordScope(CompiledSection& section, runtime::TextSource* source)
      : saved_(language::GetCompileScope()), previous_source_(SetStatementSource(source)) {
    language::CompileScope& scope = language::GetCompileScope();
    if (section.locals != nullptr && !scope.compiling) {
      scope.local_table = section.locals.get();
      scope.compiling = true;
    }
  }
  ~RecordScope() {
    language::CompileScope& scope = language::GetCompileScope();
    scope.local_table = saved_.local_table;
    scope.compiling = saved_.compiling;
    SetStatementSource(previous_source_);
  }
  RecordScope(const RecordScope&) = delete;
  RecordScope& operator=(const RecordScope&) = delete;

 private:
  language::CompileScope saved_;
  runtime::TextSource* previous_source_;
};

// The text an instruction record reads: its own statement, then the supplementary lines
// that follow it in the section, one to a line; it ends the input after the last.
class RecordSource : public runtime::TextSource, public runtime::ETempObject {
 public:
  explicit RecordSource(std::string text) : text_(std::move(text)) {}
  int ReadChar() override {
    return position_ < text_.size() ? runtime::CharCodeOf(static_cast<unsigned char>(text_[position_++]))
                                    : runtime::kEndOfInput;
  }
  bool AtEnd() override { return position_ >= text_.size(); }
  std::size_t Position() const { return position_; }  //!< characters taken so far

 private:
  std::string text_;
  std::size_t position_ = 0;
};

bool IsCardRecord(std::int64_t type) { return type == kRecNumbers || type == kRecHashLine || type == kRecCards; }

// Appends the supplementary lines after the record at pc to the text; their start offsets
// and record positions go to the lists.
void AppendCards(const CompiledSection& section, std::int64_t pc, std::string* text,
                 std::vector<std::pair<std::size_t, std::int64_t>>* cards) {
  for (std::int64_t at = pc; IsCardRecord(section.Word(at)); at += section.Word(at + 1)) {
    text->push_back('\n');
    cards->emplace_back(text->size(), at);
    const std::int64_t type = section.Word(at);
    if (type == kRecHashLine) text->push_back('#');
    if (type == kRecCards) text->append("CARDS ");
    text->append(section.CardText(at));
  }
  text->push_back('\n');
}

// An instruction record {number, words, text}: the options and parameters are read from
// the text and the instruction is dispatched as the statement step does. The lines it
// reads as its cards are passed over; the others warn when the runner meets them.
void RunInstruction(CompiledSource& s, std::int64_t number) {
  const std::int64_t words = s.section->Word(s.pc);
  std::string text = reinterpret_cast<const char*>(s.section->words.data() + s.pc + 1);
  s.pc += words + 1;
  std::vector<std::pair<std::size_t, std::int64_t>> cards;
  AppendCards(*s.section, s.pc, &text, &cards);
  RecordSource source(std::move(text));
  CompiledSection* section = s.section;
  CompiledSource* own = &s;
  struct CardsTaken {
    RecordSource& source;
    std::vector<std::pair<std::size_t, std::int64_t>>& cards;
    CompiledSource* own;
    CompiledSection* section;
    ~CardsTaken() {
      for (const auto& [offset, record] : cards)
        if (source.Position() > offset && TopCompiled() == own && own->section == section)
          own->pc = record + section->Word(record + 1);
    }
  } taken{source, cards, own, section};
  // The text is read against the section's local names, and a handler that reads its
  // own text reads the record's.
  const RecordScope scope(*s.section, &source);
  const InstructionRow& row = InstructionRowOf(static_cast<int>(number));
  CurrentInstructionState& current = CurrentInstruction();
  current.number = static_cast<int>(number);
  current.index = current.number - 1;
  std::memcpy(current.key, row.key, sizeof current.key);
  const CurrentInstructionState looked_up = current;
  // A new source starts with its start marker, which reads as a blank: left there, the
  // option field right after the instruction word would read as "no options".
  if (source.PeekChar() == runtime::kStartMarker) source.GetChar();
  ParseOptions(source, looked_up.number, row.option_count, FirstOptionDescriptor(looked_up.number), kOptionsExecute);
  ReadParameters(source, ParameterDescriptorsOf(looked_up.number));
  CurrentInstruction() = looked_up;
  DispatchInstruction();
}

// Runs one record of the top source; a type-13 record sets *result.
void Step(CompiledSource& s, int* result) {
  const std::int64_t type = s.section->Word(s.pc++);
  switch (type) {
    case kRecExpression: Evaluate(s); return;
    case kRecJump: case kRecHandlerJump: s.pc = s.section->Word(s.pc); return;
    case kRecJumpIfZero:
      // A missing test value counts as false: IF takes its ELSE branch, WHILE ends.
      s.pc = TestValue() == 1 ? s.pc + 1 : s.section->Word(s.pc);
      return;
    case kRecJumpIfTrue: s.pc = TestValue() != 0 ? s.section->Word(s.pc) : s.pc + 1; return;
    case kRecEnd: PopCompiled(); return;
    case kRecDoSetup: DoSetup(s); return;
    case kRecDoStep: DoStep(s); return;
    case kRecDoforSetup: DoforSetup(s); return;
    case kRecDoforStep: DoforStep(s, s.pc - 1); return;
    case kRecDoforEnd: DoforEnd(s, s.pc - 1 - kDoforEndWord); return;
    case kRecMenu: RunMenu(s); return;
    case kRecEvaluationEnd: *result = kEvaluationEnded; return;
    case kRecDimension: {
      std::int64_t* code = s.section->words.data() + s.pc;
      s.pc += code[0];
      DimensionCompiled(code);
      return;
    }
    case kOverlayRecord: {
      const std::int64_t* item = s.section->words.data() + s.pc;
      s.pc += item[0];
      OverlayCompiled(item);
      return;
    }
    case kRecNumbers: case kRecHashLine: case kRecCards:
      runtime::ReportWarning(kWarnUnusedCard);
      s.pc += s.section->Word(s.pc) - 1;
      return;
    default:
      if (type == kExecuteRecord) {
        RunCompiledCall();
        return;
      }
      if (type >= kFirstInstructionRecord && type <= kLastInstructionRecord) {
        RunInstruction(s, type);
        return;
      }
      runtime::ReportError(kErrBadRecord, static_cast<long>(type));
  }
}

int nesting = 0;  // runner calls in progress

void RunFunction(UserFunctionCode* code) {
  // A function that calls itself: the caller's LOCAL values and arrays come back when
  // this call returns (its value and formals are kept by the call itself).
  std::vector<std::int64_t> spared{code->return_entry};
  for (std::int64_t k = 0; k < code->formal_count; ++k) spared.push_back(code->formal_entries[k]);
  auto* section = static_cast<CompiledSection*>(code->section);
  const SectionFrameKeeper keeper(*section, spared);
  PushCompiled(section);
  RunCompiledCode(true);
}

}  // namespace

CompiledSource& PushCompiled(CompiledSection* section, std::unique_ptr<CompiledSection> owned) {
  if (static_cast<int>(sources.size()) >= kMaxCompiledDepth) runtime::ReportError(kErrTooDeep, kMaxCompiledDepth);
  auto s = std::make_unique<CompiledSource>();
  s->owned = std::move(owned);
  s->section = s->owned ? s->owned.get() : section;
  s->pc = s->section->Word(kSectionEntry);
  InterpreterState& state = GetInterpreterState();
  s->previous_mode = state.mode;
  s->previous_frame = GetMachineState().local_frame;
  s->previous_level = runtime::PushTemp(0);
  s->level = runtime::CurrentTempLevel();
  GetMachineState().local_frame = s->section->Names();
  s->previous_options = state.options;
  s->previous_parameters = state.parameters;
  state.options = s->options.get();
  state.parameters = s->parameters.get();
  state.mode = kModeRunning;
  sources.push_back(std::move(s));
  return *sources.back();
}

void PopCompiled() {
  if (sources.empty()) return;
  CompiledSource& s = *sources.back();
  runtime::FreeTempTo(s.previous_level);
  GetMachineState().local_frame = s.previous_frame;
  GetInterpreterState().options = s.previous_options;
  GetInterpreterState().parameters = s.previous_parameters;
  GetInterpreterState().mode = sources.size() > 1 ? kModeRunning : s.previous_mode;
  if (GetInterpreterState().mode == kModeCompiling && CurrentCompiler() == nullptr)
    GetInterpreterState().mode = kModeTopLevel;
  sources.pop_back();
}

CompiledSource* TopCompiled() { return sources.empty() ? nullptr : sources.back().get(); }

int CompiledDepth() { return static_cast<int>(sources.size()); }

CompiledSource* CompiledAt(int depth) {
  return depth >= 0 && depth < CompiledDepth() ? sources[static_cast<std::size_t>(depth)].get() : nullptr;
}

void ResetCompiledSources() {
  while (!sources.empty()) PopCompiled();
  GetMachineState().local_frame = nullptr;
  if (GetInterpreterState().mode == kModeRunning) GetInterpreterState().mode = kModeTopLevel;
}

namespace {

// Empties a statement's temporary level; nothing to do (so no call into the memory manager)
// when the level is current and holds nothing since it was last emptied.
void FreeStatementMemory(int level) {
  const runtime::EMemoryManager* m = runtime::EThreadManager::GetMemoryManager();
  if (level >= 1 && m->CurrentLevel() == level) {
    const runtime::TempLevel& record = m->Level(level);
    if (record.first == nullptr && record.current == nullptr && record.bytes == 0 && record.requests == 0) return;
  }
  runtime::FreeTempTo(level);
}

}  // namespace

namespace {

// Records that take a few nanoseconds (an expression, a jump, a DO step) yield and check for a
// stop once per this many; every other record yields right before it runs.
constexpr int kQuickRecordsPerPump = 256;
int quick_records_to_pump = 1;

constexpr std::uint64_t kQuickRecordMask =
    1ull << kRecExpression | 1ull << kRecJump | 1ull << kRecHandlerJump | 1ull << kRecJumpIfZero |
    1ull << kRecJumpIfTrue | 1ull << kRecDoSetup | 1ull << kRecDoStep | 1ull << kRecDoforStep;

bool IsQuickRecord(std::int64_t type) {
  return static_cast<std::uint64_t>(type) < 64 && (kQuickRecordMask >> type & 1) != 0;
}

void PumpBefore(std::int64_t type) {
  if (IsQuickRecord(type) && --quick_records_to_pump > 0) return;
  quick_records_to_pump = kQuickRecordsPerPump;
  runtime::PumpMessages(0);
}

// Empties a statement's temporary level (as FreeStatementMemory) with the manager at hand;
// the test that the level holds nothing is one comparison.
inline void FreeQuickRecordMemory(const runtime::EMemoryManager* m, int level) {
  if (level >= 1 && m->CurrentLevel() == level) {
    const runtime::TempLevel& record = m->Level(level);
    const std::uint64_t used = reinterpret_cast<std::uintptr_t>(record.first) |
                               reinterpret_cast<std::uintptr_t>(record.current) | record.bytes | record.requests;
    if (used == 0) return;
  }
  runtime::FreeTempTo(level);
}

// Runs expression, jump and DO-step records of the top source back to back, with the statement
// services of each record (yield and stop check by count, the statement memory, the trace
// position); returns at the first other record, or when an evaluation changed the sources or
// the mode, so that the general loop takes over.
void RunQuickRecords(CompiledSource& s, std::size_t depth) {
  InterpreterState& state = GetInterpreterState();
  const DebugSwitches& debug = GetDebugSwitches();
  const runtime::EMemoryManager* m = runtime::EThreadManager::GetMemoryManager();
  if (debug.execution_trace) return;
  // The section's words are read through a local pointer, taken again after anything ran
  // that could change the sources.
  std::int64_t* words = s.section->words.data();
  // The statement memory holds nothing since it was last emptied, and only evaluations that
  // ran none of the bodies (so allocated nothing), jumps and DO steps came after: the next
  // record need not look at it.
  bool memory_clean = false;
  for (;;) {
    const std::int64_t type = words[s.pc];
    if (!IsQuickRecord(type)) return;
    if (type == kRecExpression) {
      s.record_start = s.pc;
      if (!memory_clean) FreeQuickRecordMemory(m, s.level);
      std::int64_t* code = words + s.pc + 1;
      s.pc += 1 + code[0];
      std::int64_t result_type = 0;
      EvalExpr(&result_type, code);
      // Only the machine's own forms ran (no body, no pump): nothing else can have changed.
      memory_clean = GetMachineState().own_forms_only;
      if (memory_clean) continue;
    } else {
      // Every loop passes a jump or a step: these records count towards the yield.
      if (--quick_records_to_pump <= 0) {
        quick_records_to_pump = kQuickRecordsPerPump;
        runtime::PumpMessages(0);
        memory_clean = false;
        if (state.mode != kModeRunning || state.pause_count >= 1 || debug.execution_trace) return;
      }
      // A jump or a DO step allocates nothing and cannot fail: it needs neither service.
      if (type == kRecJump) {
        s.pc = words[s.pc + 1];
        if (words[s.pc] != kRecDoStep) continue;
        ++s.pc;  // the jump back to a DO step: the step follows at once
        DoStep(s);
        continue;
      }
      if (type == kRecDoStep) {
        ++s.pc;
        DoStep(s);
        continue;
      }
      s.record_start = s.pc;
      if (!memory_clean) FreeQuickRecordMemory(m, s.level);
      int result = 0;
      Step(s, &result);
      memory_clean = false;
    }
    if (sources.size() != depth || state.mode != kModeRunning || state.pause_count >= 1 || debug.execution_trace)
      return;
    words = s.section->words.data();
  }
}

}  // namespace

int RunCompiledCode(bool return_at_end) {
  InterpreterState& state = GetInterpreterState();
  if (state.pause_count >= 1) return 0;
  CompiledSource* own = TopCompiled();
  if (own == nullptr) {
    if (state.mode == kModeRunning) state.mode = kModeTopLevel;
    return 0;
  }
  const std::size_t depth = sources.size();
  ++nesting;
  int result = 0;
  try {
    while (state.pause_count < 1) {
      if (state.mode != kModeRunning) break;
      if (return_at_end && sources.size() < depth) break;
      CompiledSource& s = *sources.back();
      RunQuickRecords(s, sources.size());
      if (state.mode != kModeRunning || state.pause_count >= 1) break;
      if (return_at_end && sources.size() < depth) break;
      if (sources.empty()) break;
      if (&s != sources.back().get()) continue;
      PumpBefore(s.section->Word(s.pc));
      if (state.mode != kModeRunning || state.pause_count >= 1) break;
      s.record_start = s.pc;
      FreeStatementMemory(s.level);
      if (GetDebugSwitches().execution_trace) TraceRecord(s.pc);
      Step(s, &result);
      if (result != 0 || (return_at_end && sources.size() < depth)) break;
    }
  } catch (int) {
    // The error ends the program: every compiled source goes, and nothing is left running.
    if (--nesting == 0) ResetCompiledSources();
    throw;
  }
  --nesting;
  return result;
}

MenuHooks& GetMenuHooks() {
  static MenuHooks hooks;
  return hooks;
}

void InstallCompiledFunctionRunner() {
  SetCompiledFunctionRunner(&RunFunction);
  SetCompiledBlockStarter([](std::unique_ptr<CompiledSection> section) { PushCompiled(nullptr, std::move(section)); });
}

void PrintCompiledTrace() {
  for (std::size_t k = sources.size(); k-- > 0;) {
    const CompiledSource& s = *sources[k];
    const long line = static_cast<long>(SectionLineOf(*s.section, s.record_start));
    if (k + 1 == sources.size())
      runtime::FormatOutput("The error occurred on line %ld of %s\n", line, s.section->name);
    else
      runtime::FormatOutput("called from line %ld of %s\n", line, s.section->name);
  }
}

void InstallBlockCompiler() {
  BlockCompilerSteps& steps = GetBlockCompilerSteps();
  steps.start_block = [](runtime::TextSource& source) { return StartBlockCompiler(source); };
  steps.compile_statement = [] { CompileLoop(); };
  steps.run_compiled = [] { RunCompiledCode(false); };
  steps.discard = &AbandonCompilers;
  steps.pop_compiled = &ResetCompiledSources;
  steps.print_trace = &PrintCompiledTrace;
  steps.compiling = [] { return CurrentCompiler() != nullptr; };
  SetOwnFunctionTypeQuery(&CompilingFunctionType);
  InstallCompiledFunctionRunner();
  InstallBlockInstructionHandlers();
}

std::vector<std::int64_t>& CompiledSection::LoopValues(std::int64_t control) {
  for (auto& [at, list] : loop_values)
    if (at == control) return list;
  loop_values.emplace_back(control, std::vector<std::int64_t>{});
  return loop_values.back().second;
}

const char* CompiledSection::CardText(std::int64_t record) const {
  for (const auto& [at, text] : card_texts)
    if (at == record) return text.c_str();
  return "";
}

std::int64_t SectionLineOf(const CompiledSection& section, std::int64_t position) {
  std::int64_t line = 0;
  for (std::int64_t at = section.Word(kSectionLineTable); section.Word(at) != -1; at += 2) {
    if (section.Word(at) > position) break;
    line = section.Word(at + 1);
  }
  return line;
}

}  // namespace quob::interp
