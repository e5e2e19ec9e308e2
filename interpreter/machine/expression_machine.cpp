// The expression machine's execution loop and its internal opcodes: stack and
// constants, locals, element access, conversions, assignment, lazy %IF/%DO,
// user-function calls; every other key goes to its registered body.
#include "interpreter/machine/expression_machine.h"

#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>

#include "interpreter/machine/builtin_frame.h"
#include "interpreter/expression/builtin_table.h"
#include "interpreter/machine/machine_internal.h"
#include "language/matrix.h"
#include "language/series.h"
#include "language/type_table.h"
#include "numerics/random_samplers.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::interp {
namespace detail {

void ReportEvalStackFull() {
  runtime::ReportError(kStackFullError);
  throw 0;  // unwinds even when the report only flagged the error
}

}  // namespace detail

namespace {

using language::MATRIX;

constexpr int kLazyFrameLimit = 10;
constexpr int kLazyNestingError = 148;
constexpr int kLocalOutsideProcedure = 4203;
// The message pump and its stop check run once per this many evaluations: an entry loop
// of a formula evaluates millions of times, and one evaluation takes well under a microsecond.
constexpr int kEvaluationsPerPump = 64;
int evaluations_to_pump = 1;

inline void CountedPump() {
  if (--evaluations_to_pump > 0) return;
  evaluations_to_pump = kEvaluationsPerPump;
  GetMachineState().own_forms_only = false;  // the pump may have run anything
  runtime::PumpMessages(0);
}

// One active %IF or %DO of an evaluation.
struct LazyFrame {
  std::int64_t* variable;
  std::int64_t current;
  std::int64_t end;
  const std::int64_t* body;
  const std::int64_t* resume;
  int kind;  // 27 %IF, 28 %DO
  bool ran;  // a %DO body has run at least once (false as a frame is pushed)
};

// The bookkeeping of one evaluation, on the machine's own call frame.
struct Evaluation {
  int base;
  TraceCallback trace = nullptr;
  LazyFrame lazy[kLazyFrameLimit];  // written as frames are pushed, not before
  int lazy_count = 0;
  std::int64_t* code;
  bool early_end = false;
  std::int64_t early_type = 0;
  // Mode 2: the evaluation's own temporary level, opened before the first opcode that
  // could allocate (none of the machine's own forms does).
  bool level_wanted = false;
  bool level_open = false;
};

inline std::int64_t NextWord() { return *ProgramCounter()++; }
inline double NextDouble() { return std::bit_cast<double>(*ProgramCounter()++); }

inline EvalSlot* PushTyped(std::int64_t type) {
  EvalSlot* s = EvalStackPush();
  s->type = type;
  return s;
}

void PushString(std::int64_t n) {
  auto* text = static_cast<char*>(runtime::MemAllocTempBytes(static_cast<std::size_t>(n) + 1));
  std::memcpy(text, ProgramCounter(), static_cast<std::size_t>(n));
  text[n] = '\0';
  ProgramCounter() += (n + 7) / 8;
  PushTyped(language::kTypeString)->address = text;
}

void UpperLabel(EvalSlot* s) {
  bool ended = false;
  for (char& c : s->label) {
    if (c == '\0') ended = true;
    c = ended ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
}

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
  EvalSlot* cond = EvalStackPopN(2);
  PushLazyFrame(ev, {nullptr, 0, 0, nullptr, ProgramCounter(), 27, false});
  const double c = cond->real;
  const bool then = runtime::IsValidValue(c) && c != 0.0;
  ProgramCounter() = static_cast<const std::int64_t*>(cond[then ? 1 : 2].address);
  EvalStackPop();
}

void LazyBlockEnd(Evaluation& ev);

// "%DO"(variable reference, start, end, body).
void LazyDo(Evaluation& ev) {
  EvalSlot* ref = EvalStackPopN(3);
  PushLazyFrame(ev, {static_cast<std::int64_t*>(ref->address), ref[1].integer, ref[2].integer,
                     static_cast<const std::int64_t*>(ref[3].address), ProgramCounter(), 28, false});
  EvalStackPush();
  LazyBlockEnd(ev);
}

// Opcode 22: the end of a lazy block.
void LazyBlockEnd(Evaluation& ev) {
  if (ev.lazy_count == 0) runtime::ProgramBug(__FILE__, __LINE__);
  LazyFrame& f = ev.lazy[ev.lazy_count - 1];
  if (f.kind == 27) {
    ProgramCounter() = f.resume;
    --ev.lazy_count;
    return;
  }
  const EvalSlot body = *CurrentSlot();
  EvalStackPop();
  if (f.current > f.end) {
    // The value of %DO is its body's value on the last pass; missing when it never ran.
    if (f.ran) {
      *CurrentSlot() = body;
    } else {
      EvalSlot* none = CurrentSlot();
      *none = EvalSlot{};
      none->type = language::kTypeReal;
      none->real = runtime::MissingValue();
    }
    ProgramCounter() = f.resume;
    --ev.lazy_count;
    return;
  }
  *f.variable = f.current++;
  f.ran = true;
  ProgramCounter() = f.body;
}

// Opcode 19: the code itself as the value.
void ReturnCodeItself(Evaluation& ev) {
  const std::int64_t n = ev.code[kCodeWordLength];
  auto* copy = static_cast<std::int64_t*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n)));
  std::memcpy(copy, ev.code, static_cast<std::size_t>(n) * 8);
  copy[kCodeWordFirst] = 20;
  PushTyped(kTypeCodeValue)->address = copy;
  ev.early_end = true;
  ev.early_type = kTypeCodeValue;
}

// Opcode 29: drop the n slots under the top, keeping the top.
void DropUnderTop(std::int64_t n) {
  const EvalSlot top = *CurrentSlot();
  *EvalStackPopN(static_cast<int>(n)) = top;
}

// Opcode 18: (..., A, B) to (..., A, A, B).
void DuplicateUnder() {
  const EvalSlot b = *CurrentSlot();
  EvalSlot* s = EvalStackPush();
  *s = b;
  s[-1] = s[-2];
}

// Opcode 36: truncation toward zero; missing gives 0, a value no INTEGER holds is error 4102.
std::int64_t Fix(double x) {
  if (!runtime::IsValidValue(x)) return 0;
  if (!(x >= -9.2233720368547758e18 && x < 9.2233720368547758e18)) runtime::ReportError(4102, x);
  return static_cast<std::int64_t>(x);
}

void ExecuteInternal(Evaluation& ev, std::int32_t op);

// The loop of step 4 under a trace: read an opcode, let the trace skip it, execute it.
void TracedLoop(Evaluation& ev) {
  if (ev.level_wanted && !ev.level_open) {
    runtime::PushTemp();
    ev.level_open = true;
  }
  for (;;) {
    const std::int32_t op = OpcodeOf(NextWord());
    if (ev.trace(op)) continue;
    if (op == 0) return;
    if (op == 75 || op == 315) continue;  // forms that do nothing
    if (op < 37 || op > kBuiltinLastKey) {
      ExecuteInternal(ev, op);
      if (ev.early_end) return;
    } else {
      CallBuiltinBody(op);
    }
  }
}

constexpr double kNA = std::bit_cast<double>(runtime::kMissingBits);
// runtime::IsValidValue, with the common case (a finite value) decided by the exponent alone.
inline bool Valid(double x) {
  constexpr std::uint64_t kExponent = 0x7FF0000000000000ull;
  if ((std::bit_cast<std::uint64_t>(x) & kExponent) != kExponent) [[likely]] return true;
  return runtime::IsValidValue(x);
}

inline void PutReal(EvalSlot* s, double x) {
  s->type = language::kTypeReal;
  s->real = x;
}

// The opcodes the loop below carries out itself, numbered densely so that the choice is one
// indexed jump; kFormGeneral goes the general way.
enum Form : std::uint8_t {
  kFormGeneral, kFormEnd, kFormPushReal, kFormPushInteger, kFormPushTyped, kFormPushEntry, kFormNothing,
  kFormLog, kFormExp, kFormSqrt, kFormRan, kFormAdd, kFormSubtract, kFormMultiply, kFormDivide,
  kFormNegate, kFormLag, kFormStore8, kFormIntegerToReal, kFormReadInteger, kFormReadReal, kFormSeriesEntry,
};

struct FormTable {
  std::uint8_t form[kOpcodeLimit] = {};
  constexpr FormTable() {
    form[0] = kFormEnd, form[3] = kFormPushReal, form[4] = kFormPushInteger, form[6] = kFormPushTyped;
    form[12] = kFormPushEntry, form[75] = form[315] = kFormNothing;
    form[43] = kFormLog, form[44] = kFormExp, form[46] = kFormSqrt, form[428] = kFormRan;
    form[468] = kFormAdd, form[483] = kFormSubtract, form[494] = kFormMultiply, form[507] = kFormDivide;
    form[543] = kFormNegate, form[545] = kFormLag, form[516] = form[517] = form[518] = kFormStore8;
    form[588] = kFormIntegerToReal, form[608] = kFormReadInteger, form[609] = kFormReadReal;
    form[616] = kFormSeriesEntry;
  }
};
constexpr FormTable kForms;
constexpr const std::uint8_t* kFormOf = kForms.form;

// The stack top and program counter of the loop below, written back for everything else.
// The loop keeps the place above the top slot: next = next - 1 + 1.
inline void WriteBack(EvalSlot* next, const std::int64_t* pc) {
  EvalStack& stack = GetEvalStack();
  stack.top = static_cast<int>(next - stack.slots) - 1;
  stack.current = stack.top >= 0 ? next - 1 : nullptr;
  ProgramCounter() = pc;
}

[[noreturn]] [[gnu::noinline]] void StackFull(EvalSlot* next, const std::int64_t* pc) {
  WriteBack(next, pc);
  detail::ReportEvalStackFull();
}

// Raises the top (error 133 past the last slot) and returns the new top slot.
inline EvalSlot* Push(EvalSlot*& next, EvalSlot* end, const std::int64_t* pc) {
  if (next == end) StackFull(next + 1, pc);
  return next++;
}

}  // namespace

// GCC's option that keeps the dispatch jumps apart; other compilers have no such option.
#if defined(__GNUC__) && !defined(__clang__)
#define QUOB_NO_CROSSJUMPING [[gnu::optimize("no-crossjumping")]]
#else
#define QUOB_NO_CROSSJUMPING
#endif

// Without a trace the loop of step 4 is here: the opcodes that ordinary formulas are made of
// (pushes, reads through references and of series entries, the INTEGER-to-REAL conversion,
// REAL arithmetic, the lag, SQRT, LOG, EXP, %RAN, stores of 8-byte values) are carried out
// in place, exactly as their bodies do, with the program counter and the top of the stack in
// registers; they are written back before anything else runs. A key whose body was replaced
// after start-up, and every other opcode, goes the general way. The compiler is kept from
// merging the forms' jumps into one shared jump again.
QUOB_NO_CROSSJUMPING std::int64_t* EvalExpr(std::int64_t* result_type, std::int64_t* code) {
  Evaluation ev;
  ev.base = EvalStackTop();
  ev.code = code;
  const std::int64_t* saved_pc = ProgramCounter();
  GetMachineState().own_forms_only = true;
  CountedPump();
  const auto mode = static_cast<std::int32_t>(code[kCodeWordMode]);
  ev.level_wanted = mode == kModeOwnTempLevel;
  if (mode == kModeTrace) {
    ev.trace = std::bit_cast<TraceCallback>(code[kCodeWordTrace]);
    code[kCodeWordTrace] = 0;
  }
  ProgramCounter() = code + kCodeWordFirst;
  if (ev.trace != nullptr) {
    GetMachineState().own_forms_only = false;
    TracedLoop(ev);
  } else {
    EvalStack& stack = GetEvalStack();
    EvalSlot* const end = stack.slots + kEvalStackSize;
    const std::int64_t* pc = ProgramCounter();
    EvalSlot* next = stack.slots + (stack.top + 1);
    // Each form ends in its own jump to the next opcode's form (labels as values): the
    // processor predicts these jumps far better than the one jump of a switch.
    static void* const kTargets[] = {
        &&form_general, &&form_end, &&form_push_real, &&form_push_integer, &&form_push_typed, &&form_push_entry,
        &&form_nothing, &&form_log, &&form_exp, &&form_sqrt, &&form_ran, &&form_add, &&form_subtract,
        &&form_multiply, &&form_divide, &&form_negate, &&form_lag, &&form_store8, &&form_integer_to_real,
        &&form_read_integer, &&form_read_real, &&form_series_entry};
    // The jump target of every opcode, one look-up away: a form that stands for a body goes
    // the general way once that body was replaced. Rebuilt whenever the bodies change.
    static void* target_of[kOpcodeLimit];
    static std::uint32_t targets_generation = 0;
    if (targets_generation != detail::start_up_generation) [[unlikely]] {
      for (int key = 0; key < kOpcodeLimit; ++key) {
        const std::uint8_t form = kFormOf[key];
        const bool body_form = form >= kFormLog && form <= kFormLag;
        target_of[key] = kTargets[body_form && !HasStartUpBody(key) ? std::uint8_t{kFormGeneral} : form];
      }
      targets_generation = detail::start_up_generation;
    }
    EvalSlot* s = nullptr;
    // Reads the next opcode and jumps to its form; keys past the table do nothing. The key is
    // not kept: the general way reads it again from the word before the program counter.
#define QUOB_NEXT_FORM()                                                        \
  do {                                                                          \
    const auto key = static_cast<std::uint32_t>(*pc++);                         \
    goto* (key < kOpcodeLimit ? target_of[key] : &&form_nothing);               \
  } while (false)
    QUOB_NEXT_FORM();
   form_end: {
      // The common end: a value that needs nothing more goes straight to the result slot;
      // the top and the program counter are set back below in any case.
      if (next == stack.slots || mode == kModeOwnTempLevel || next[-1].type == language::kTypeRectReal) {
        WriteBack(next, pc);
        goto finish;
      }
      *result_type = next[-1].type;
      EvalStackSetTop(ev.base);
      stack.result = EvalStackSlot(ev.base + 1);
      ProgramCounter() = saved_pc;
      return result_type;
    }
   form_push_real:
    s = Push(next, end, pc);
    PutReal(s, std::bit_cast<double>(*pc++));
    QUOB_NEXT_FORM();
   form_push_integer:
    s = Push(next, end, pc);
    s->type = language::kTypeInteger;
    s->integer = *pc++;
    QUOB_NEXT_FORM();
   form_push_typed:
    s = Push(next, end, pc);
    s->integer = pc[0];
    s->type = pc[1];
    pc += 2;
    // A variable pushed by address is most often read at once: the read is done here.
    if (s->type == 0 || s->address == nullptr) QUOB_NEXT_FORM();
    if (OpcodeOf(*pc) == 609) {
      ++pc;
      PutReal(s, *static_cast<const double*>(s->address));
    } else if (OpcodeOf(*pc) == 608) {
      ++pc;
      const std::int64_t n = *static_cast<const std::int64_t*>(s->address);
      if (OpcodeOf(*pc) == 588) {  // and converted to REAL
        ++pc;
        PutReal(s, static_cast<double>(n));
      } else {
        s->type = language::kTypeInteger;
        s->integer = n;
      }
    }
    QUOB_NEXT_FORM();
   form_push_entry:
    s = Push(next, end, pc);
    s->type = language::kTypeInteger;
    s->integer = CurrentEntry();
    QUOB_NEXT_FORM();
   form_nothing: QUOB_NEXT_FORM();
   form_log:
    s = next - 1;
    PutReal(s, Valid(s->real) && s->real > 0.0 ? std::log(s->real) : kNA);
    QUOB_NEXT_FORM();
   form_exp:
    s = next - 1;
    if (Valid(s->real)) s->real = std::exp(s->real);
    s->type = language::kTypeReal;
    QUOB_NEXT_FORM();
   form_sqrt:
    s = next - 1;
    PutReal(s, Valid(s->real) && s->real >= 0.0 ? std::sqrt(s->real) : kNA);
    QUOB_NEXT_FORM();
   form_ran: {
      if (OpcodeOf(*pc) == 598) goto form_general;  // 598: fill an array
      s = next - 1;
      double x = 0.0;
      numerics::RandomNormals(&x, 1);
      PutReal(s, x * s->real);
      QUOB_NEXT_FORM();
    }
   form_add:
    s = (--next) - 1;
    PutReal(s, Valid(s[0].real) && Valid(s[1].real) ? s[0].real + s[1].real : kNA);
    QUOB_NEXT_FORM();
   form_subtract:
    s = (--next) - 1;
    PutReal(s, Valid(s[0].real) && Valid(s[1].real) ? s[0].real - s[1].real : kNA);
    QUOB_NEXT_FORM();
   form_multiply:
    s = (--next) - 1;
    PutReal(s, Valid(s[0].real) && Valid(s[1].real) ? s[0].real * s[1].real : kNA);
    QUOB_NEXT_FORM();
   form_divide:
    s = (--next) - 1;
    PutReal(s, Valid(s[0].real) && Valid(s[1].real) && s[1].real != 0.0 ? s[0].real / s[1].real : kNA);
    QUOB_NEXT_FORM();
   form_negate:
    s = next - 1;
    PutReal(s, Valid(s->real) ? -s->real : kNA);
    QUOB_NEXT_FORM();
   form_lag:
    s = next - 1;
    s->type = language::kTypeInteger;
    s->integer = static_cast<std::int64_t>(static_cast<std::uint64_t>(CurrentEntry()) -
                                           static_cast<std::uint64_t>(s->integer));
    QUOB_NEXT_FORM();
   form_store8: {
      // The value stays on top, the target's address beside it.
      EvalSlot* target = (--next) - 1;
      if (target->address == nullptr) {
        WriteBack(next, pc);
        SubscriptRangeError();
      }
      EvalSlot* v = target + 1;
      void* address = target->address;
      *static_cast<std::int64_t*>(address) = v->integer;
      target->words[0] = v->words[0];
      target->words[1] = v->words[1];
      target->type = v->type;
      v->address = address;
      QUOB_NEXT_FORM();
    }
   form_integer_to_real:
    s = next - 1;
    s->real = static_cast<double>(s->integer);
    s->type = language::kTypeReal;
    QUOB_NEXT_FORM();
   form_read_integer: {
      s = next - 1;
      const void* p = s->type != 0 ? s->address : nullptr;
      s->type = p ? std::int64_t{language::kTypeInteger} : 0;
      s->integer = p ? *static_cast<const std::int64_t*>(p) : 0;
      QUOB_NEXT_FORM();
    }
   form_read_real: {
      s = next - 1;
      const void* p = s->type != 0 ? s->address : nullptr;
      s->type = p ? std::int64_t{language::kTypeReal} : 0;
      s->real = p ? *static_cast<const double*>(p) : kNA;
      QUOB_NEXT_FORM();
    }
   form_series_entry: {
      // The series below the entry number; an undefined series ends the evaluation (type 0).
      s = (--next) - 1;
      if (s->type == 0) {
        WriteBack(next, pc);
        ev.early_end = true;
        ev.early_type = 0;
        goto finish;
      }
      auto* series = static_cast<language::SERIES*>(s->address);
      const std::int64_t entry = s[1].integer;
      void* address = series != nullptr ? language::SERIES::EntryAddress(series, entry) : nullptr;
      if (address == nullptr) {  // the place an element reference found no element in
        s->type = 0;
        s->address = nullptr;
        s->missing_object = series;
        s->first_subscript = entry;
        s->second_subscript = 0;
      } else if (OpcodeOf(*pc) == 609 && series->ElementReferenceType() != 0) {  // read at once
        ++pc;
        PutReal(s, *static_cast<const double*>(address));
      } else {
        s->type = series->ElementReferenceType();
        s->address = address;
      }
      QUOB_NEXT_FORM();
    }
   form_general: {
    const std::int32_t op = OpcodeOf(pc[-1]);
    GetMachineState().own_forms_only = false;
    WriteBack(next, pc);
    if (ev.level_wanted && !ev.level_open) {
      runtime::PushTemp();
      ev.level_open = true;
    }
    if (op < 37 || op > kBuiltinLastKey) {
      ExecuteInternal(ev, op);
      GetMachineState().own_forms_only = false;  // also after an evaluation the opcode ran
      if (ev.early_end) goto finish;
    } else {
      CallBuiltinBody(op);
      GetMachineState().own_forms_only = false;
    }
    pc = ProgramCounter();
    next = stack.slots + (stack.top + 1);
    QUOB_NEXT_FORM();
  }
#undef QUOB_NEXT_FORM
  }
finish:
  *result_type = ev.early_end ? ev.early_type : CurrentSlot()->type;
  if (mode == kModeOwnTempLevel) {
    if (ev.level_open) runtime::MemPopTemp();
  } else if (*result_type == language::kTypeRectReal) {
    MaterialiseTransposedResult(*result_type);
  }
  EvalStackSetTop(ev.base);
  GetEvalStack().result = EvalStackSlot(ev.base + 1);
  ProgramCounter() = saved_pc;
  return result_type;
}

namespace {

void ExecuteInternal(Evaluation& ev, std::int32_t op) {
  EvalSlot* s;
  switch (op) {
    case 2: EvalStackSetTop(ev.base); break;
    case 3: PushTyped(language::kTypeReal)->real = NextDouble(); break;
    case 4: PushTyped(language::kTypeInteger)->integer = NextWord(); break;
    case 5: PushString(NextWord()); break;
    case 6: {
      const std::int64_t value = NextWord();
      PushTyped(NextWord())->integer = value;
      break;
    }
    case 7: {
      const std::int64_t k = NextWord();
      std::int64_t* frame = RunningLocalFrame();
      s = PushTyped(frame[k + 2]);
      s->integer = frame[k + 1];
      break;
    }
    case 8: {
      std::int64_t* word = RunningLocalFrame() + NextWord();
      PushTyped(NextWord())->address = word;
      break;
    }
    case 9: EvalStackSetTop(ev.base + 1)->type = NextWord(); break;
    case 10: PushObject(reinterpret_cast<void*>(NextWord())); break;
    case 11: {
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
    case 33: s = CurrentSlot(); s->type = language::GetTypeTable().PointerType(s->type); break;
    case 34: s = CurrentSlot(); s->type = language::GetTypeTable().ReferenceType(s->type); break;
    case 35: s = CurrentSlot(); s->real = static_cast<double>(s->integer); s->type = language::kTypeReal; break;
    case 36: s = CurrentSlot(); s->integer = Fix(s->real); s->type = language::kTypeInteger; break;
    default:
      if (op >= kOpcodeLimit || op < 0) break;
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

void ResetExpressionMachine() {
  ResetEvalStack();
  GetMachineState() = MachineState{};
}

void ResetEvalStack() {
  EvalStack& s = GetEvalStack();
  s.top = -1;
  s.current = nullptr;
  s.result = nullptr;
}

}  // namespace quob::interp
