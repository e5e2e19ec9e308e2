// Name look-up of value lists and the drawing-mode list's codes and names.
#include "runtime/value_list.h"

#include <cstring>

namespace quob::runtime {

namespace {
// CodeOfName walks this table in order for ValueCount() entries, so a code added here needs a
// larger count and its own branch in ValueName.
constexpr std::int32_t kGeneralModeCodes[] = {kModePatterns, kModeColors, kModeNoChange};
}

std::int32_t VALUELIST::CodeOfName(const char* name) const {
  if (name == nullptr) return 0;
  const std::int32_t* codes = ValueCodes();
  for (int k = 0; k < ValueCount(); ++k) {
    if (std::strcmp(ValueName(codes[k]), name) == 0) return codes[k];
  }
  // For GENERALMODE this 0 is also the code of "Patterns", so the result alone can't tell a match
  // from a failure.
  return 0;
}

const char* GENERALMODE::ValueName(std::int32_t code) const {
  if (code == kModePatterns) return "Patterns";
  if (code == kModeColors) return "Colors";
  return "No Change";
}

const std::int32_t* GENERALMODE::ValueCodes() const { return kGeneralModeCodes; }

int GENERALMODE::ValueCount() const { return 3; }

}  // namespace quob::runtime
