// Builds the instruction table at compile time from the instruction definitions.
#include "interpreter/reader/instruction_table.h"

#include <array>

#include "interpreter/reader/instruction_set_reader.h"
#include "runtime/errors/error_report.h"

namespace quob::interp {
namespace {

constexpr std::array<InstructionRow, kInstructionCount> BuildInstructionTable() {
  std::array<InstructionRow, kInstructionCount> table{};
  // Running totals across all rows: each row records them as its start before adding its own
  // share. An option takes 3 slots plus one per choice word, so two plain options and one with
  // three choices advance slot by 3 + 3 + 6 = 12.
  std::int64_t parameter = 0;
  std::int64_t slot = 0;
  for (int i = 0; i < kInstructionCount; ++i) {
    const InstructionDef& def = kInstructionSet[i];
    InstructionRow& row = table[i];
    int length = 0;
    while (def.key[length] != '\0') {
      // DefinitionFault is not constexpr, so reaching it makes the build fail. The length test
      // comes before the copy and limits a key to three characters, leaving the rest of the zeroed
      // field as terminator.
      if (length == 3 || !detail::IsKeyChar(def.key[length])) detail::DefinitionFault();
      row.key[length] = def.key[length];
      ++length;
    }
    if (length == 0) detail::DefinitionFault();
    const detail::OptionListSize options = detail::SizeOfOptionList(def.options);
    row.parameter_count = detail::CountParameters(def.parameters);
    row.first_parameter = parameter;
    row.option_count = options.options;
    row.first_option_slot = slot;
    parameter += row.parameter_count;
    slot += options.slots;
  }
  return table;
}

// Declaring the table constexpr forces the evaluation at compile time, which is what turns a
// malformed definition into a build error.
constexpr std::array<InstructionRow, kInstructionCount> kTable = BuildInstructionTable();

// The block keywords carry no descriptors.
constexpr bool BlockRowsAreBare() {
  for (int i = 0; i < kBlockKeywordCount; ++i) {
    if (kTable[i].parameter_count != 0 || kTable[i].option_count != 0) return false;
  }
  return true;
}
// Giving a block keyword a parameter or an option in the definitions stops the build here.
static_assert(BlockRowsAreBare());

}  // namespace

std::span<const InstructionRow, kInstructionCount> InstructionTable() { return kTable; }

const InstructionRow& InstructionRowOf(int number) {
  if (number < 1 || number > kInstructionCount) runtime::ProgramBug(__FILE__, __LINE__);
  return kTable[static_cast<std::size_t>(number - 1)];
}

}  // namespace quob::interp
