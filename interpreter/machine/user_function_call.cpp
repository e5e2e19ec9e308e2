// Calls of compiled user FUNCTIONs: binding actual values to the formals,
// running the function through the installed runner and reading its value.
#include <cstring>
#include <vector>

#include "interpreter/machine/builtin_frame.h"
#include "interpreter/machine/expression_machine.h"
#include "language/type_table.h"
#include "language/variable_factory.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"

namespace quob::interp {
namespace {

using language::GetTypeTable;

constexpr int kUndefinedFunction = 1025;
// Counts the terminator, so a string value holds at most 255 characters.
constexpr std::size_t kStringBytes = 256;

// Null until a runner is set; a call made before that is treated as a program bug.
CompiledFunctionRunner runner = nullptr;

// The type a reference type names; other types as they are.
std::int64_t LookThrough(std::int64_t type) {
  const language::TypeTable& t = GetTypeTable();
  return t.Category(type) == language::kCatDescriptor ? t.Triple(type).extra : type;
}

// Objects of these types are not copied: the formal gets the actual's address, so the function
// works on the caller's object. The range test relies on the categories from vector to hash being
// numbered without a gap.
bool BoundByReference(std::int64_t type) {
  const std::int64_t category = GetTypeTable().Category(type);
  if (category >= language::kCatVector && category <= language::kCatHash) return true;
  return type == language::kTypeEquation || type == language::kTypeModel || type == language::kTypeParmset ||
         type == language::kTypeRegression || type == language::kTypeReport;
}

void CopyText(void* storage, const void* text) {
  auto* out = static_cast<char*>(storage);
  // Null text becomes an empty string. strncpy fills the rest with zeros, so storage must have all
  // 256 bytes even for a short text, and the line below ends a text that was cut.
  std::strncpy(out, text ? static_cast<const char*>(text) : "", kStringBytes - 1);
  out[kStringBytes - 1] = '\0';
}

// Binds one actual to the formal entry; false when its type is outside the lists.
bool Bind(std::int64_t* entry, const EvalSlot& actual, bool function_by_reference) {
  // An entry's word 0 is its declared type, word 1 the address of its storage or object, and word
  // 2 the type of the value it holds now.
  entry[2] = actual.type;
  if (GetTypeTable().Category(entry[0]) == language::kCatDescriptor) {
    // A formal that is itself a reference takes the address as it is; an undefined actual gives it
    // a null one.
    entry[1] = actual.type ? actual.integer : 0;
    return true;
  }
  const std::int64_t type = LookThrough(actual.type);
  void* storage = reinterpret_cast<void*>(entry[1]);
  if (BoundByReference(type) ||
      (function_by_reference && GetTypeTable().Category(type) == language::kCatFunction)) {
    entry[1] = actual.type ? actual.integer : 0;
  } else if (type == language::kTypeInteger || type == language::kTypeReal) {
    std::memcpy(storage, actual.words, 8);
  } else if (type == language::kTypeComplex || type == language::kTypeLabel) {
    std::memcpy(storage, actual.words, 16);
  } else if (type == language::kTypeString) {
    CopyText(storage, actual.address);
  } else {
    // An undefined actual is accepted: the storage stays as it was and the 0 in word 2 marks the
    // formal as undefined.
    return type == 0;
  }
  return true;
}

// Steps after binding: ready the return variable, run, read the value into out.
void RunAndRead(UserFunctionCode* code, EvalSlot* out) {
  std::int64_t* ret = code->locals + code->return_entry;
  const std::int64_t type = LookThrough(ret[0]);
  ret[2] = type;
  const std::int64_t category = GetTypeTable().Category(type);
  // An array result gets a new variable at each call, so the value of one call is not overwritten
  // by the next.
  if (category >= language::kCatVector && category <= language::kCatMatrix)
    ret[1] = reinterpret_cast<std::int64_t>(language::CreateVariable(type, 0));
  if (runner == nullptr) runtime::ProgramBug(__FILE__, __LINE__);
  MachineState& m = GetMachineState();
  // The function's own evaluations start unconfined, and the caller's setting comes back when the
  // runner returns.
  const bool confined = m.panel_confined;
  m.panel_confined = false;
  runner(code);
  m.panel_confined = confined;
  const void* storage = reinterpret_cast<const void*>(ret[1]);
  out->type = type;
  if (type == language::kTypeInteger || type == language::kTypeReal) {
    std::memcpy(out->words, storage, 8);
  } else if (type == language::kTypeComplex || type == language::kTypeLabel) {
    std::memcpy(out->words, storage, 16);
  } else if (type == language::kTypeString) {
    // The return variable's storage is used again by the next call, so the text moves to temporary
    // memory. In an expression that calls the same function twice, the first string would
    // otherwise change under the second call.
    out->address = runtime::MemAllocTempBytes(kStringBytes);
    CopyText(out->address, storage);
  } else {
    out->address = const_cast<void*>(storage);
  }
}

// One call of a function. A call made while the function runs (it calls itself) keeps
// the caller's formals and value aside and gives them back when it returns, so that each
// call has its own.
class CallFrame {
 public:
  // The outermost call finds active at 0 and keeps nothing. A call made during it finds 1 or more
  // and must save the entries before Bind overwrites them, so the frame has to be built before any
  // actual is bound.
  explicit CallFrame(UserFunctionCode* code) : code_(code) {
    if (code_->active++ > 0) {
      Keep(code_->return_entry);
      for (std::int64_t k = 0; k < code_->formal_count; ++k) Keep(code_->formal_entries[k]);
    }
  }
  // Runs after the result has been read into the caller's slot, so putting the old formals and
  // return value back cannot disturb it.
  ~CallFrame() {
    --code_->active;
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
      std::memcpy(code_->locals + it->entry, it->words, sizeof it->words);
      if (!it->storage.empty())
        std::memcpy(reinterpret_cast<void*>(it->words[1]), it->storage.data(), it->storage.size());
    }
  }
  CallFrame(const CallFrame&) = delete;
  CallFrame& operator=(const CallFrame&) = delete;

 private:
  struct Kept {
    std::int64_t entry = 0;
    std::int64_t words[4] = {};
    std::vector<unsigned char> storage;  // a value held outside the entry's own words
  };

  void Keep(std::int64_t entry) {
    Kept k;
    k.entry = entry;
    std::int64_t* e = code_->locals + entry;
    std::memcpy(k.words, e, sizeof k.words);
    const std::int64_t type = LookThrough(e[0]);
    // The sizes match what Bind copies for these types. For other types only the entry's own words
    // are kept.
    const std::size_t bytes = type == language::kTypeString ? kStringBytes
                              : type == language::kTypeComplex || type == language::kTypeLabel ? 16 : 0;
    auto* storage = reinterpret_cast<unsigned char*>(e[1]);
    // An entry is four words long. Storage inside them is already saved with the words, so only a
    // value held elsewhere needs its own copy.
    const bool outside = storage != nullptr && (storage < reinterpret_cast<unsigned char*>(e) ||
                                                storage >= reinterpret_cast<unsigned char*>(e + 4));
    if (bytes > 0 && outside) k.storage.assign(storage, storage + bytes);
    kept_.push_back(std::move(k));
  }

  UserFunctionCode* code_;
  std::vector<Kept> kept_;
};

}  // namespace

// Returns the runner that was set before, so a caller can put it back afterwards.
CompiledFunctionRunner SetCompiledFunctionRunner(CompiledFunctionRunner r) {
  CompiledFunctionRunner previous = runner;
  runner = r;
  return previous;
}

bool CallUserFunction(UserFunctionCode* code, int n, const EvalSlot* values) {
  const CallFrame frame(code);
  // Values beyond the formals are ignored, and with too few values the remaining formals keep what
  // they held.
  for (int k = 0; k < n && k < code->formal_count; ++k)
    Bind(code->locals + code->formal_entries[k], values[k], false);
  EvalSlot result{};
  RunAndRead(code, &result);
  const int top = EvalStackTop();
  *EvalStackPush() = result;
  // The push only finds the slot. Setting the top back leaves the result just above it, as an
  // evaluation does, so the caller has nothing to pop.
  EvalStackSetTop(top);
  return true;
}

void EvalUserFunctionCall() {
  // The number of actuals stands in the code right after the opcode, and the counter must move
  // past it or it would be run as an opcode.
  const auto k = static_cast<int>(*ProgramCounter()++);
  // The function was pushed before its actuals, so removing k slots leaves it on top with the
  // actuals at slot[1] to slot[k].
  EvalSlot* slot = EvalStackPopN(k);
  auto* function = static_cast<UserFunction*>(slot->address);
  // The tests go from the slot to the function to its code, so that no null pointer is followed.
  if (slot->type == 0 || function == nullptr || function->code == nullptr)
    runtime::ReportError(kUndefinedFunction);
  UserFunctionCode* code = function->code;
  const CallFrame frame(code);
  for (int i = 0; i < k && i < code->formal_count; ++i)
    if (!Bind(code->locals + code->formal_entries[i], slot[i + 1], true)) runtime::ProgramBug(__FILE__, __LINE__);
  runtime::PumpMessages(0);
  // The value overwrites the slot that held the function. With two actuals, three slots become
  // one, and the top already points at it.
  RunAndRead(code, slot);
}

}  // namespace quob::interp
