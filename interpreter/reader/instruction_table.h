// The instruction table: one row per instruction number with its key and where its
// parameter and option descriptors lie.
#pragma once
#include <cstdint>
#include <span>

#include "interpreter/reader/instruction_set.h"

namespace quob::interp {

//! One row of the instruction table.
struct InstructionRow {
  char key[8];                     //!< up to 3 characters, upper case, zero-filled
  std::int64_t parameter_count;    //!< positional parameters
  std::int64_t first_parameter;    //!< index into the parameter descriptor table
  std::int64_t option_count;       //!< options
  std::int64_t first_option_slot;  //!< index into the option descriptor table
};

//! The 234 rows; element n - 1 is instruction number n.
std::span<const InstructionRow, kInstructionCount> InstructionTable();

//! The row of instruction number n (1 to 234).
const InstructionRow& InstructionRowOf(int number);

//! True for the block keywords that the block compiler handles (rows 1 to 22).
constexpr bool IsBlockKeyword(int number) { return number >= 1 && number <= kBlockKeywordCount; }

//! The dispatcher's case for an instruction number (rows 23 to 234 give 0 to 211).
constexpr int DispatchCase(int number) { return number - kFirstDispatchedRow; }

}  // namespace quob::interp
