// Search of the instruction alias table.
#include "interpreter/reader/instruction_aliases.h"

#include <cstring>

namespace quob::interp {

const InstructionAlias* FindInstructionAlias(const char* key) {
  for (const InstructionAlias& alias : kInstructionAliasTable) {
    if (std::strncmp(alias.typed, key, 3) == 0) return &alias;
  }
  return nullptr;
}

}  // namespace quob::interp
