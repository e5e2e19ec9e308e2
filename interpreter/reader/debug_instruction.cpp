// The DEBUG instruction: the developer switches, the memory trace and the symbol table listing.
#include <cstring>

#include "interpreter/reader/debug_switches.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/interpreter_state.h"
#include "language/predefined_types.h"
#include "language/symbol_table.h"
#include "runtime/text/formatter.h"
#include "runtime/memory/memory_manager.h"

namespace quob::interp {
namespace {

// The options of DEBUG in their order.
enum DebugOption : int { kMEM, kCOM, kEXE, kSYM, kACT, kINS, kTAB, kI1, kI2, kR1, kR2 };
constexpr int kDebugInstruction = 60;

const OptionRecord& Option(int k) { return CurrentOptions()[k]; }
bool Given(int k) { return Option(k).given != 0; }

// An INTEGER option's value (a real value is cut to its whole part).
std::int64_t IntegerValue(int k) {
  const OptionRecord& o = Option(k);
  if (o.type_id == language::kTypeReal && o.value != 0)
    return static_cast<std::int64_t>(*reinterpret_cast<const double*>(o.value));
  return o.value;
}

// "name<tab to 18>kind" for every global symbol, bucket by bucket and down each chain.
void PrintSymbolTable() {
  language::GlobalSymbols().ForEach([](const language::SymbolEntry& entry) {
    char name[17];
    std::memcpy(name, entry.name, 16);
    name[16] = '\0';
    for (int k = 15; k >= 0 && (name[k] == ' ' || name[k] == '\0'); --k) name[k] = '\0';
    char kind[96];
    runtime::FormatOutput("%s%18t%s\n", name, language::KindText(entry, kind, sizeof kind));
  });
}

// "key,count" for every instruction of the table, by number.
void PrintInstructionCounts() {
  for (int n = 1; n <= kInstructionCount; ++n)
    runtime::FormatOutput("%s,%ld\n", InstructionRowOf(n).key, static_cast<long>(InstructionExecutions(n)));
}

}  // namespace

void InstrDEB() {
  DebugSwitches& debug = GetDebugSwitches();
  if (Given(kMEM)) runtime::SetMemoryDebug(Option(kMEM).value != 0);
  if (Given(kCOM)) debug.compile_listing = Option(kCOM).value != 0;
  if (Given(kSYM)) language::GetCompileScope().usage_check = Option(kSYM).value != 0;
  if (Given(kACT)) debug.activity_trace = Option(kACT).value != 0;
  if (Given(kI1)) debug.i1 = IntegerValue(kI1);
  if (Given(kEXE)) SetExecutionTrace(IntegerValue(kEXE) != 0);
  if (Given(kINS) && Option(kINS).value != 0) PrintInstructionCounts();
  if (Given(kTAB) && Option(kTAB).value != 0) PrintSymbolTable();
}

void InstallDebugInstruction() { RegisterInstructionHandler(kDebugInstruction, &InstrDEB); }

}  // namespace quob::interp
