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
#include "runtime/errors/error_report.h"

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

// The type of each default that DEFAULT changed, at its descriptor's default slot (0 elsewhere).
SlotArray& DefaultTypes() {
  static SlotArray types{};
  return types;
}

// The slot of a descriptor of the working table; -1 when it lies outside.
std::ptrdiff_t SlotOf(const std::int64_t* descriptor) {
  const SlotArray& table = WorkingTable();
  if (descriptor == nullptr || descriptor < table.data() || descriptor >= table.data() + table.size()) return -1;
  return descriptor - table.data();
}

// The descriptors whose defaults the option block was last loaded from.
struct LoadedDescriptors {
  const std::int64_t* first = nullptr;
  std::int64_t count = 0;
};
LoadedDescriptors loaded;

// True when DEFAULT changed the default at this slot: a value other than the built-in one,
// or a typed value (a number equal to the built-in default was still set).
bool DefaultChangedAt(std::size_t at) { return WorkingTable()[at] != kImage[at] || DefaultTypes()[at] != 0; }

// True when a default of this option type stays valid after the reset frees the unlocked
// permanent memory: switches, choices, INTEGER values and the locked copies that a changed
// REAL, COMPLEX, LABEL or STRING default is made in. An INTEGER output option (or a name
// option) holds a variable's address and every other type an object's, both freed.
bool DefaultOutlivesReset(std::int64_t type, std::int64_t value_type) {
  if (type <= 0) return true;
  const std::int64_t kind = DescriptorKind(type);
  const std::int64_t base = language::GetTypeTable().Unwrap(type);
  if (base == language::kTypeAny && kind == 0) return AnyDefaultIsCopied(value_type);
  switch (base) {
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

void ResetOptionDescriptorTable() {
  WorkingTable() = kImage;
  DefaultTypes() = SlotArray{};
}

void DropDefaultsFreedByReset() {
  SlotArray& table = WorkingTable();
  SlotArray& types = DefaultTypes();
  for (std::size_t at = 0; at < table.size(); at += static_cast<std::size_t>(OptionDescriptorSize(&kImage[at]))) {
    const std::size_t slot = at + kOptionDefaultSlot;
    if (DefaultChangedAt(slot) && !DefaultOutlivesReset(kImage[at + kOptionTypeSlot], types[slot])) {
      table[slot] = kImage[slot];
      types[slot] = 0;
    }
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
  const std::ptrdiff_t slot = SlotOf(CurrentOptionDescriptor(k));
  if (slot < 0) return false;
  const auto at = static_cast<std::size_t>(slot) + kOptionDefaultSlot;
  return DefaultChangedAt(at);
}

bool AnyDefaultIsCopied(std::int64_t value_type) {
  const language::TypeTable& types = language::GetTypeTable();
  if (value_type <= 0 || !types.IsValid(value_type)) return false;
  const std::int64_t base = types.Unwrap(value_type);
  const auto number = [](std::int64_t t) {
    return t == language::kTypeInteger || t == language::kTypeReal || t == language::kTypeComplex;
  };
  if (language::IsArrayCategory(types.Category(base))) return number(types.Triple(base).element);
  return number(base) || base == language::kTypeLabel || base == language::kTypeString;
}

void SetOptionDefault(std::int64_t* descriptor, std::int64_t value, std::int64_t type) {
  descriptor[kOptionDefaultSlot] = value;
  if (const std::ptrdiff_t slot = SlotOf(descriptor); slot >= 0)
    DefaultTypes()[static_cast<std::size_t>(slot) + kOptionDefaultSlot] = type;
}

std::int64_t OptionDefaultType(int k) {
  const std::ptrdiff_t slot = SlotOf(CurrentOptionDescriptor(k));
  if (slot < 0 || !OptionDefaultChanged(k)) return 0;
  return DefaultTypes()[static_cast<std::size_t>(slot) + kOptionDefaultSlot];
}

}  // namespace quob::interp
