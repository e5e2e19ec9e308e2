// Builds the parameter descriptor table at compile time from the instruction definitions.
#include "interpreter/reader/parameter_descriptors.h"

#include <array>

#include "interpreter/reader/instruction_set_reader.h"
#include "interpreter/reader/instruction_table.h"

namespace quob::interp {
namespace {

using ParameterArray = std::array<std::int64_t, kParameterDescriptorCount>;

// Joins the type ids of each definition, in kInstructionSet order, into one flat array. The two
// size checks tie the definitions to kParameterDescriptorCount: a 587th id faults before it is
// stored, and fewer than 586 fault after the loop.
constexpr ParameterArray BuildParameterTable() {
  ParameterArray table{};
  std::size_t at = 0;
  for (const InstructionDef& def : kInstructionSet) {
    const char* p = def.parameters;
    for (;;) {
      detail::SkipBlanks(p);
      if (*p == '\0') break;
      if (at == table.size()) detail::DefinitionFault();
      table[at++] = detail::CheckedTypeId(detail::ReadInteger(p));
    }
  }
  if (at != table.size()) detail::DefinitionFault();
  return table;
}

constexpr ParameterArray kTable = BuildParameterTable();

}  // namespace

std::span<const std::int64_t, kParameterDescriptorCount> ParameterDescriptorTable() {
  return kTable;
}

// The row's start and count cut one instruction's ids out of the flat table, so first_parameter
// must follow the order used by BuildParameterTable.
std::span<const std::int64_t> ParameterDescriptorsOf(int number) {
  const InstructionRow& row = InstructionRowOf(number);
  return std::span<const std::int64_t>(kTable).subspan(
      static_cast<std::size_t>(row.first_parameter),
      static_cast<std::size_t>(row.parameter_count));
}

}  // namespace quob::interp
