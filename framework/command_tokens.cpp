// Splitting the argument vector: each argument is one token, "-" marks a switch.
#include "framework/command_tokens.h"

namespace quob::framework {

std::vector<CommandToken> SplitCommandLine(std::span<const char* const> arguments) {
  std::vector<CommandToken> tokens;
  for (const char* argument : arguments) {
    if (argument == nullptr || argument[0] == '\0') continue;
    if (argument[0] == '-')
      tokens.push_back({argument + 1, TokenKind::kSwitch});
    else
      tokens.push_back({argument, TokenKind::kFileName});
  }
  return tokens;
}

}  // namespace quob::framework
