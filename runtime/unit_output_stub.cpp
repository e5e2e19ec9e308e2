// Placeholder until the unit table exists: text goes to standard output.
#include <cstdio>

#include "runtime/unit_output.h"

namespace quob::runtime {

UNIT* ResolveUnitAlias(UNIT* unit) { return unit; }
bool WriteUnitText(UNIT*, int type, const char* text) {
  if (type == 5) std::fputs(text, stdout);
  return true;
}

}  // namespace quob::runtime
