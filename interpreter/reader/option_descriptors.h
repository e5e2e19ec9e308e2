// The option keyword table, the option descriptor table and the option block that the
// option reader fills for the current instruction.
#pragma once
#include <cstdint>
#include <span>

#include "interpreter/reader/instruction_set.h"

namespace quob::interp {

inline constexpr int kOptionSlotCount = 6525;     //!< slots of the option descriptor table
inline constexpr int kOptionBlockCapacity = 80;   //!< records of the option block
inline constexpr int kMaxOptionsPerInstruction = 60;  //!< largest option count of any instruction

// Slots of one option descriptor.
inline constexpr int kOptionKeySlot = 0;      //!< keyword index of the option's name
inline constexpr int kOptionTypeSlot = 1;     //!< 0 switch, > 0 type id, -k choice of k words
inline constexpr int kOptionDefaultSlot = 2;  //!< default (a REAL's bit pattern for REAL)
inline constexpr int kOptionChoiceSlot = 3;   //!< first choice's keyword index

//! The keyword at a 0-based position of the option keyword table.
const char* OptionKeyword(std::int64_t index);

//! The descriptor table as built into the program (never changed).
std::span<const std::int64_t, kOptionSlotCount> OptionDescriptorImage();

//! The working descriptor table: the image, with defaults that programs have changed.
std::span<std::int64_t, kOptionSlotCount> OptionDescriptorTable();

//! Puts every default back to the built-in one (interpreter reset, tests).
void ResetOptionDescriptorTable();

//! Puts back the built-in default of every changed default that points into memory the
//! interpreter reset frees (an output option's variable, an object); defaults held by value
//! or as locked copies (INTEGER, REAL, COMPLEX, LABEL, STRING values) stay.
void DropDefaultsFreedByReset();

//! Number of choice words of a descriptor (0 when it is not a choice option).
inline std::int64_t OptionChoiceCount(const std::int64_t* descriptor) {
  return descriptor[kOptionTypeSlot] < 0 ? -descriptor[kOptionTypeSlot] : 0;
}

//! Slots that a descriptor takes: 3, plus one per choice word.
inline std::int64_t OptionDescriptorSize(const std::int64_t* descriptor) {
  return 3 + OptionChoiceCount(descriptor);
}

//! The key text of a descriptor's option.
inline const char* OptionKey(const std::int64_t* descriptor) {
  return OptionKeyword(descriptor[kOptionKeySlot]);
}

//! First descriptor of instruction number n in the working table (meaningful when it has options).
std::int64_t* FirstOptionDescriptor(int number);

//! Descriptor of option j (0-based) of instruction number n, walking from its first slot.
std::int64_t* OptionDescriptorOf(int number, int j);

//! Descriptor of option k (0-based) of the instruction whose defaults the option block
//! was last loaded from; null when k is not one of its options.
const std::int64_t* CurrentOptionDescriptor(int k);

//! True when the default of option k (as for CurrentOptionDescriptor) differs from the
//! built-in one: DEFAULT changed it.
bool OptionDefaultChanged(int k);

//! Sets the default of a descriptor of the working table to a value of the given type (0
//! for a switch, a choice or a keyword value): an option that takes a value of any type
//! keeps the type of the one DEFAULT gave it.
void SetOptionDefault(std::int64_t* descriptor, std::int64_t value, std::int64_t type);

//! True when DEFAULT keeps its own lasting copy of a value of this type given to an option
//! of any type (a number, a text, an array of numbers): the default then outlives a reset.
bool AnyDefaultIsCopied(std::int64_t value_type);

//! The type of the value that DEFAULT gave option k (as for CurrentOptionDescriptor);
//! 0 when its default is the built-in one or was given without a type.
std::int64_t OptionDefaultType(int k);

//! One record of the option block.
struct OptionRecord {
  std::int64_t value;    //!< switch 0/1, choice number, integer, or pointer to the value
  std::int64_t type_id;  //!< type of an evaluated value; 0 for a default or a keyword value
  std::int16_t given;    //!< set when the option was written in the statement
};

//! The option block of the current instruction.
struct OptionBlock {
  OptionRecord records[kOptionBlockCapacity];
};

//! Sets the first count records to the defaults of the descriptors from first on, with
//! value type 0 and the given flag clear.
void LoadOptionDefaults(OptionRecord* records, std::int64_t count, const std::int64_t* first);

}  // namespace quob::interp
