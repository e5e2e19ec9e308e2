// Builds the option descriptor table at compile time and keeps the working copy whose
// defaults the option-defaults instruction may change.
#include "interpreter/reader/option_descriptors.h"

#include <algorithm>
#include <array>

#include "interpreter/expression/expression_typing.h"
#include "interpreter/reader/instruction_set_reader.h"
#include "interpreter/reader/instruction_table.h"
#include "language/predefined_types.h"
#include "language/type_table.h"
#include "runtime/error_report.h"

namespace quob::interp {
namespace {

using SlotArray = std::array<std::int64_t, kOptionSlotCount>;

constexpr SlotArray BuildOptionImage() {
  SlotArray slots{};
  std::size_t at = 0;
  for (const InstructionDef& def : kInstructionSet) {
    const char* p = def.options;
    detail::OptionEntry entry;
    std::int64_t options = 0;
    while (detail::ReadOptionEntry(p, entry)) {
      if (at + static_cast<std::size_t>(detail::SlotsOf(entry)) > slots.size()) {
        detail::DefinitionFault();
      }
      ++options;
      slots[at++] = detail::KeywordIndex(entry.key, entry.key_length);
      slots[at++] = entry.type;
      slots[at++] = entry.default_value;
      const char* word = entry.choices;
      for (std::int64_t k = 0; k < -entry.type; ++k) {
        detail::SkipBlanks(word);
        const char* start = word;
        while (detail::IsKeyChar(*word)) ++word;
        slots[at++] = detail::KeywordIndex(start, static_cast<int>(word - start));
      }
    }
    if (options > kMaxOptionsPerInstruction) detail::DefinitionFault();
  }
  if (at != slots.size()) detail::DefinitionFault();
  return slots;
}

constexpr SlotArray kImage = BuildOptionImage();

SlotArray& WorkingTable() {
  static SlotArray table = kImage;
  return table;
}

// The descriptors whose defaults the option block was last loaded from.
struct LoadedDescriptors {
  const std::int64_t* first = nullptr;
  std::int64_t count = 0;
};
LoadedDescriptors loaded;

// True when a default of this option type stays valid after the reset frees the unlocked
// permanent memory: switches, choices, INTEGER values and the locked copies that a changed
// REAL, COMPLEX, LABEL or STRING default is made in. An INTEGER output option (or a name
// option) holds a variable's address and every other type an object's, both freed.
bool DefaultOutlivesReset(std::int64_t type) {
  if (type <= 0) return true;
  const std::int64_t kind = DescriptorKind(type);
  switch (language::GetTypeTable().Unwrap(type)) {
    case language::kTypeInteger: return kind != 2 && kind != 3;
    case language::kTypeReal:
    case language::kTypeComplex:
    case language::kTypeLabel:
    case language::kTypeString: return true;
    default: return false;
  }
}

}  // namespace

const char* OptionKeyword(std::int64_t index) {
  if (index < 0 || index >= kOptionKeywordCount) runtime::ProgramBug(__FILE__, __LINE__);
  return kOptionKeywords[index];
}

std::span<const std::int64_t, kOptionSlotCount> OptionDescriptorImage() { return kImage; }

std::span<std::int64_t, kOptionSlotCount> OptionDescriptorTable() { return WorkingTable(); }

void ResetOptionDescriptorTable() { WorkingTable() = kImage; }

void DropDefaultsFreedByReset() {
  SlotArray& table = WorkingTable();
  for (std::size_t at = 0; at < table.size(); at += static_cast<std::size_t>(OptionDescriptorSize(&kImage[at]))) {
    const std::size_t slot = at + kOptionDefaultSlot;
    if (table[slot] != kImage[slot] && !DefaultOutlivesReset(kImage[at + kOptionTypeSlot])) table[slot] = kImage[slot];
  }
}

std::int64_t* FirstOptionDescriptor(int number) {
  const InstructionRow& row = InstructionRowOf(number);
  return WorkingTable().data() + row.first_option_slot;
}

std::int64_t* OptionDescriptorOf(int number, int j) {
  const InstructionRow& row = InstructionRowOf(number);
  if (j < 0 || j >= row.option_count) runtime::ProgramBug(__FILE__, __LINE__);
  std::int64_t* descriptor = WorkingTable().data() + row.first_option_slot;
  for (int i = 0; i < j; ++i) descriptor += OptionDescriptorSize(descriptor);
  return descriptor;
}

void LoadOptionDefaults(OptionRecord* records, std::int64_t count, const std::int64_t* first) {
  if (count < 0 || count > kOptionBlockCapacity) runtime::ProgramBug(__FILE__, __LINE__);
  loaded = LoadedDescriptors{first, count};
  const std::int64_t* descriptor = first;
  for (std::int64_t i = 0; i < count; ++i) {
    records[i] = OptionRecord{descriptor[kOptionDefaultSlot], 0, 0};
    descriptor += OptionDescriptorSize(descriptor);
  }
}

const std::int64_t* CurrentOptionDescriptor(int k) {
  if (loaded.first == nullptr || k < 0 || k >= loaded.count) return nullptr;
  const std::int64_t* descriptor = loaded.first;
  for (int i = 0; i < k; ++i) descriptor += OptionDescriptorSize(descriptor);
  return descriptor;
}

bool OptionDefaultChanged(int k) {
  const std::int64_t* descriptor = CurrentOptionDescriptor(k);
  const SlotArray& table = WorkingTable();
  if (descriptor == nullptr || descriptor < table.data() || descriptor >= table.data() + table.size()) return false;
  const auto at = static_cast<std::size_t>(descriptor - table.data()) + kOptionDefaultSlot;
  return table[at] != kImage[at];
}

}  // namespace quob::interp
