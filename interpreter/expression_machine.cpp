// The expression machine's execution loop and its internal opcodes: stack and
// constants, locals, element access, conversions, assignment, lazy %IF/%DO,
// user-function calls; every other key goes to its registered body.
#include "interpreter/expression_machine.h"

#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>

#include "interpreter/builtin_frame.h"
#include "interpreter/builtin_table.h"
#include "interpreter/machine_internal.h"
#include "language/matrix.h"
#include "language/type_table.h"
#include "runtime/application_hooks.h"
#include "runtime/error_report.h"
#include "runtime/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::interp {
namespace detail {

// Control never comes back to the caller: the int thrown here ends the evaluation, whatever the
// report did.
void ReportEvalStackFull() {
  runtime::ReportError(kStackFullError);
  throw 0;  // unwinds even when the report only flagged the error
}

}  // namespace detail

namespace {

using language::MATRIX;

// An evaluation holds its own array of this size, so the count covers the nesting within one
// EvalExpr call.
constexpr int kLazyFrameLimit = 10;
constexpr int kLazyNestingError = 148;
constexpr int kLocalOutsideProcedure = 4203;

// One active %IF or %DO of an evaluation.
struct LazyFrame {
  // Null for %IF, which counts nothing.
  std::int64_t* variable;
  // The value the next pass will store; it already stands one past the value in the variable while
  // the body runs.
  std::int64_t current;
  // Inclusive: a loop from 1 to 3 makes three passes.
  std::int64_t end;
  const std::int64_t* body;
  // The word after the %IF or %DO opcode, where execution goes on once the block is finished.
  const std::int64_t* resume;
  int kind;  // 27 %IF, 28 %DO
};

// The bookkeeping of one evaluation, on the machine's own call frame.
struct Evaluation {
  // The stack top on entry. Slots up to it belong to enclosing evaluations; the result is taken
  // from slot base + 1.
  int base;
  TraceCallback trace = nullptr;
  LazyFrame lazy[kLazyFrameLimit];
  int lazy_count = 0;
  // Start of the code with its header words, not the first opcode; opcode 19 copies from here.
  std::int64_t* code;
  // Lets an opcode finish the evaluation without an opcode 0; the result type then comes from
  // early_type.
  bool early_end = false;
  std::int64_t early_type = 0;
};

// Reading an operand moves the shared program counter, so handlers with two operands must read
// them in their stored order.
inline std::int64_t NextWord() { return *ProgramCounter()++; }
inline double NextDouble() { return std::bit_cast<double>(*ProgramCounter()++); }

// Sets the type alone; the caller fills in the value through the returned slot.
inline EvalSlot* PushTyped(std::int64_t type) {
  EvalSlot* s = EvalStackPush();
  s->type = type;
  return s;
}

// The text lies inline in the code, padded to whole words: 5 bytes take 1 word, 8 take 1 and 9
// take 2. The terminated copy is temporary memory.
void PushString(std::int64_t n) {
  auto* text = static_cast<char*>(runtime::MemAllocTempBytes(static_cast<std::size_t>(n) + 1));
  std::memcpy(text, ProgramCounter(), static_cast<std::size_t>(n));
  text[n] = '\0';
  ProgramCounter() += (n + 7) / 8;
  PushTyped(language::kTypeString)->address = text;
}

// Blanks out whatever follows the first NUL, so a label holding "ab", a NUL and leftovers becomes
// "AB" padded with blanks. The cast to unsigned char is needed because toupper is undefined for
// negative values.
void UpperLabel(EvalSlot* s) {
  bool ended = false;
  for (char& c : s->label) {
    if (c == '\0') ended = true;
    c = ended ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
}

// Looks at the next opcode without consuming it. A null object is accepted when opcode 31 is about
// to test for definedness or when the evaluation ends here; before other opcodes it is error 615.
void CheckDefinedObject() {
  if (CurrentSlot()->address != nullptr) return;
  const std::int32_t next = OpcodeOf(*ProgramCounter());
  if (next != 31 && next != 0) runtime::ReportError(615, 0L, 0L);
}

void PushLazyFrame(Evaluation& ev, const LazyFrame& frame) {
  if (ev.lazy_count == kLazyFrameLimit) runtime::ReportError(kLazyNestingError, kLazyFrameLimit);
  ev.lazy[ev.lazy_count++] = frame;
}

// "%IF"(condition, then-block, else-block).
void LazyIf(Evaluation& ev) {
  // Three slots were pushed: condition, then-block, else-block. Popping two makes the condition
  // current, while the block addresses above it stay readable until something is pushed.
  EvalSlot* cond = EvalStackPopN(2);
  // The resume point must be taken before the program counter is pointed at a block.
  PushLazyFrame(ev, {nullptr, 0, 0, nullptr, ProgramCounter(), 27});
  const double c = cond->real;
  // A missing condition counts as false and selects the else-block.
  const bool then = runtime::IsValidValue(c) && c != 0.0;
  ProgramCounter() = static_cast<const std::int64_t*>(cond[then ? 1 : 2].address);
  // Removes the condition so that the value left by the chosen block takes its place.
  EvalStackPop();
}

void LazyBlockEnd(Evaluation& ev);

// "%DO"(variable reference, start, end, body).
void LazyDo(Evaluation& ev) {
  // The slots are ref, start, end and body in that order. The reference slot stays on the stack
  // below the body's values and is what remains there when the loop ends.
  EvalSlot* ref = EvalStackPopN(3);
  PushLazyFrame(ev, {static_cast<std::int64_t*>(ref->address), ref[1].integer, ref[2].integer,
                     static_cast<const std::int64_t*>(ref[3].address), ProgramCounter(), 28});
  // A dummy value: LazyBlockEnd begins by dropping the previous pass's result, and before the
  // first pass there is none.
  EvalStackPush();
  // Tests the range before the first pass, so a loop from 5 to 4 never runs its body or touches
  // the variable.
  LazyBlockEnd(ev);
}

// Opcode 22: the end of a lazy block.
void LazyBlockEnd(Evaluation& ev) {
  if (ev.lazy_count == 0) runtime::ProgramBug(__FILE__, __LINE__);
  LazyFrame& f = ev.lazy[ev.lazy_count - 1];
  // For %IF the block's value stays on the stack as the value of the whole expression.
  if (f.kind == 27) {
    ProgramCounter() = f.resume;
    --ev.lazy_count;
    return;
  }
  // Drops the value of the pass just finished, so the stack does not grow with the number of
  // passes.
  EvalStackPop();
  // The count is kept in the frame, so a body that assigns to the variable does not change the
  // number of passes. After 1 to 3 the variable is left at 3, while current is 4.
  if (f.current > f.end) {
    ProgramCounter() = f.resume;
    --ev.lazy_count;
    return;
  }
  *f.variable = f.current++;
  ProgramCounter() = f.body;
}

// Opcode 19: the code itself as the value.
void ReturnCodeItself(Evaluation& ev) {
  // The length is in 8-byte words and includes the header, hence the factor 8 in the copy below.
  const std::int64_t n = ev.code[kCodeWordLength];
  auto* copy = static_cast<std::int64_t*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n)));
  std::memcpy(copy, ev.code, static_cast<std::size_t>(n) * 8);
  // Changes the copy alone; the code being evaluated keeps its first word and can be evaluated
  // again.
  copy[kCodeWordFirst] = 20;
  PushTyped(kTypeCodeValue)->address = copy;
  ev.early_end = true;
  ev.early_type = kTypeCodeValue;
}

// Opcode 29: drop the n slots under the top, keeping the top.
void DropUnderTop(std::int64_t n) {
  // Copied by value because the pop makes another slot current. With n = 2, (A, B, C, D) becomes
  // (A, D).
  const EvalSlot top = *CurrentSlot();
  *EvalStackPopN(static_cast<int>(n)) = top;
}

// Opcode 18: (..., A, B) to (..., A, A, B).
void DuplicateUnder() {
  // B must be saved before the push; it is then written on top and A is copied over B's old slot.
  const EvalSlot b = *CurrentSlot();
  EvalSlot* s = EvalStackPush();
  *s = b;
  s[-1] = s[-2];
}

// Opcode 36: truncation toward zero; missing gives 0, out of range the smallest integer.
std::int64_t Fix(double x) {
  if (!runtime::IsValidValue(x)) return 0;
  // Converting a double outside the 64-bit range is undefined in C++, so the range is tested
  // first. Inside it 2.9 gives 2 and -2.9 gives -2.
  if (!(x > -9.2233720368547758e18 && x < 9.2233720368547758e18)) return INT64_MIN;
  return static_cast<std::int64_t>(x);
}

void ExecuteInternal(Evaluation& ev, std::int32_t op);

// The loop of step 4: read an opcode, let a trace skip it, execute it.
void RunLoop(Evaluation& ev) {
  for (;;) {
    const std::int32_t op = OpcodeOf(NextWord());
    // The trace is asked before any other test, opcode 0 included. Nothing here steps over the
    // operand words of an opcode it skips.
    if (ev.trace != nullptr && ev.trace(op)) continue;
    if (op == 0) return;
    if (op == 75 || op == 315) continue;  // forms that do nothing
    // Keys from 37 to kBuiltinLastKey have registered bodies; those on either side are handled in
    // this file or passed on by it.
    if (op < 37 || op > kBuiltinLastKey) {
      ExecuteInternal(ev, op);
      if (ev.early_end) return;
    } else {
      CallBuiltinBody(op);
    }
  }
}

}  // namespace

// Evaluations may nest: the stack top and program counter are put back on return. The result stays
// in the slot just above the restored top, so callers must read it before anything is pushed
// again.
std::int64_t* EvalExpr(std::int64_t* result_type, std::int64_t* code) {
  Evaluation ev;
  ev.base = EvalStackTop();
  ev.code = code;
  const std::int64_t* saved_pc = ProgramCounter();
  runtime::PumpMessages(0);
  const auto mode = static_cast<std::int32_t>(code[kCodeWordMode]);
  if (mode == kModeOwnTempLevel) runtime::PushTemp();
  if (mode == kModeTrace) {
    // The callback is taken out of the code and its word cleared, so a second evaluation of the
    // same code finds null and runs untraced.
    ev.trace = std::bit_cast<TraceCallback>(code[kCodeWordTrace]);
    code[kCodeWordTrace] = 0;
  }
  ProgramCounter() = code + kCodeWordFirst;
  RunLoop(ev);
  *result_type = ev.early_end ? ev.early_type : CurrentSlot()->type;
  if (mode == kModeOwnTempLevel)
    runtime::MemPopTemp();
  else
    MaterialiseTransposedResult(*result_type);
  // Lowering the top does not erase the slot above it; the result pointer set next refers to that
  // slot.
  EvalStackSetTop(ev.base);
  GetEvalStack().result = EvalStackSlot(ev.base + 1);
  ProgramCounter() = saved_pc;
  return result_type;
}

namespace {

void ExecuteInternal(Evaluation& ev, std::int32_t op) {
  EvalSlot* s;
  switch (op) {
    // Discards what this evaluation has pushed and leaves the slots of enclosing evaluations
    // alone.
    case 2: EvalStackSetTop(ev.base); break;
    case 3: PushTyped(language::kTypeReal)->real = NextDouble(); break;
    case 4: PushTyped(language::kTypeInteger)->integer = NextWord(); break;
    case 5: PushString(NextWord()); break;
    case 6: {
      // The value word comes before the type word, so it is read in a statement of its own.
      const std::int64_t value = NextWord();
      PushTyped(NextWord())->integer = value;
      break;
    }
    case 7: {
      const std::int64_t k = NextWord();
      std::int64_t* frame = RunningLocalFrame();
      // The frame holds the value at k + 1 and its type at k + 2, so the type is looked up when
      // the opcode runs. Opcode 8 differs: it pushes the word's address and takes the type from
      // the code.
      s = PushTyped(frame[k + 2]);
      s->integer = frame[k + 1];
      break;
    }
    case 8: {
      std::int64_t* word = RunningLocalFrame() + NextWord();
      PushTyped(NextWord())->address = word;
      break;
    }
    // Leaves exactly one slot above base, keeping its value and giving it the type in the operand.
    case 9: EvalStackSetTop(ev.base + 1)->type = NextWord(); break;
    case 10: PushObject(reinterpret_cast<void*>(NextWord())); break;
    case 11: {
      // Read ahead of the call because the order in which function arguments are evaluated is
      // unspecified.
      const std::int64_t i = NextWord();
      StoreArrayElement(i, NextWord());
      break;
    }
    case 12: PushTyped(language::kTypeInteger)->integer = CurrentEntry(); break;
    case 13:
      ArrayElementRef(static_cast<MATRIX*>(CurrentSlot()->address), NextWord());
      CurrentSlot()->type = kTypeElementList;
      break;
    case 14: UpperLabel(CurrentSlot()); break;
    case 16: CheckDefinedObject(); break;
    case 17: EvalStackPop(); break;
    case 18: DuplicateUnder(); break;
    case 19: ReturnCodeItself(ev); break;
    case 21: {
      const std::int64_t* count_word = ProgramCounter();
      // The count includes its own word: with c = 3 the block is the two words after it, and
      // execution goes on at the third word past the count.
      const std::int64_t c = NextWord();
      EvalStackPush()->address = const_cast<std::int64_t*>(ProgramCounter());
      ProgramCounter() = count_word + c;
      break;
    }
    case 22: LazyBlockEnd(ev); break;
    case 24: EvalUserFunctionCall(); break;
    case 27: LazyIf(ev); break;
    case 28: LazyDo(ev); break;
    case 29: DropUnderTop(static_cast<std::int32_t>(NextWord())); break;
    case 30: ObjectLabel(CurrentSlot()); break;
    case 31:
      s = CurrentSlot();
      s->integer = s->type != 0 ? 1 : 0;
      s->type = language::kTypeInteger;
      break;
    case 32: CheckName(CurrentSlot()); break;
    // Opcodes 33 and 34 change the type and leave the value word as it is.
    case 33: s = CurrentSlot(); s->type = language::GetTypeTable().PointerType(s->type); break;
    case 34: s = CurrentSlot(); s->type = language::GetTypeTable().ReferenceType(s->type); break;
    case 35: s = CurrentSlot(); s->real = static_cast<double>(s->integer); s->type = language::kTypeReal; break;
    case 36: s = CurrentSlot(); s->integer = Fix(s->real); s->type = language::kTypeInteger; break;
    default:
      // Numbers outside the known range are ignored. Numbers without a case above, such as 1, 15
      // or 20, also arrive here and are passed on.
      if (op >= kOpcodeLimit || op < 0) break;
      // Gets the early-end flag and type by reference, so such an opcode can finish the evaluation
      // as opcode 19 does.
      ExecuteHighOpcode(op, ev.early_end, ev.early_type);
      break;
  }
}

}  // namespace

std::int64_t* RunningLocalFrame() {
  std::int64_t* frame = GetMachineState().local_frame;
  if (frame == nullptr) runtime::ReportError(kLocalOutsideProcedure);
  return frame;
}

// Drops the stack contents and puts the machine state, including the local frame, back to its
// defaults.
void ResetExpressionMachine() {
  ResetEvalStack();
  GetMachineState() = MachineState{};
}

void ResetEvalStack() {
  EvalStack& s = GetEvalStack();
  // An empty stack has top -1, which makes slot 0 the result slot of the first evaluation.
  s.top = -1;
  s.current = nullptr;
  s.result = nullptr;
}

}  // namespace quob::interp
