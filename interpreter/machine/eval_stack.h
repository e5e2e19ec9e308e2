// The expression machine's value stack: 200 fixed slots shared by every
// evaluation on the interpreter thread, with the current and result slots.
#pragma once
#include <cstdint>

namespace quob::interp {

inline constexpr int kEvalStackSize = 200;               //!< slots of the value stack
inline constexpr std::int64_t kTypeElementList = -32759;  //!< an array whose elements a reader takes one by one
inline constexpr int kStackFullError = 133;              //!< a push would use a 201st slot

//! A COMPLEX value as a slot holds it.
struct ComplexValue {
  double re;
  double im;
};

//! One value of the stack: type id, 16 bytes of value, and the place an
//! element reference that found no element was looking for.
struct EvalSlot {
  std::int64_t type;  //!< type id; 0 undefined
  union {
    std::int64_t integer;  //!< INTEGER
    double real;           //!< REAL
    void* address;         //!< STRING text, object, reference or lazy block
    ComplexValue complex;  //!< COMPLEX (real, imaginary)
    char label[16];        //!< LABEL: 16 characters, blank-padded, no terminator
    std::int64_t words[2]; //!< the two value words as they are
  };
  void* missing_object;            //!< object an element reference found no element in
  std::int64_t first_subscript;    //!< its first subscript or key
  std::int64_t second_subscript;   //!< its second subscript (0 when only one)
};
static_assert(sizeof(EvalSlot) == 48, "a slot is six 8-byte words");

//! The stack itself: top index -1 when empty; current is the slot at the top.
struct EvalStack {
  EvalSlot slots[kEvalStackSize];
  int top = -1;
  EvalSlot* current = nullptr;  //!< the slot at the top (none when empty)
  EvalSlot* result = nullptr;   //!< where the last evaluation left its value
};

namespace detail {
inline EvalStack eval_stack;  // the single process-wide instance
[[noreturn]] void ReportEvalStackFull();
}  // namespace detail

//! The process-wide value stack.
inline EvalStack& GetEvalStack() { return detail::eval_stack; }

//! Raises the top index and returns the new top slot; error 133 when it reaches 200.
inline EvalSlot* EvalStackPush() {
  EvalStack& s = detail::eval_stack;
  if (++s.top >= kEvalStackSize) detail::ReportEvalStackFull();
  return s.current = &s.slots[s.top];
}
//! Lowers the top index by n; returns the new top slot, or none below 0.
inline EvalSlot* EvalStackPopN(int n) {
  EvalStack& s = detail::eval_stack;
  s.top -= n;
  return s.current = s.top >= 0 ? &s.slots[s.top] : nullptr;
}
//! EvalStackPopN(1).
inline EvalSlot* EvalStackPop() { return EvalStackPopN(1); }
//! Sets the top index to i and returns slot i (none when i is negative).
inline EvalSlot* EvalStackSetTop(int i) {
  EvalStack& s = detail::eval_stack;
  s.top = i;
  return s.current = i >= 0 ? &s.slots[i] : nullptr;
}
//! Slot i (no bounds check).
inline EvalSlot* EvalStackSlot(int i) { return &detail::eval_stack.slots[i]; }
//! The top index (-1 when empty).
inline int EvalStackTop() { return detail::eval_stack.top; }
//! The slot at the top.
inline EvalSlot* CurrentSlot() { return detail::eval_stack.current; }
//! The slot k places above the current one (argument k + 1 of a body after it lowered the top).
inline EvalSlot* ArgumentSlot(int k) { return detail::eval_stack.current + k; }
//! The slot the last evaluation left its result in.
inline EvalSlot* ResultSlot() { return detail::eval_stack.result; }

//! Empties the stack (interpreter reset, tests).
void ResetEvalStack();

}  // namespace quob::interp
