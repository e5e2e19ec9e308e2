// The program's argument vector split into file names and switches.
#pragma once
#include <span>
#include <string>
#include <vector>

namespace quob::framework {

enum class TokenKind { kFileName = 1, kSwitch = 2 };

//! One argument: a switch without its leading '-', or a file name as given.
struct CommandToken {
  std::string text;
  TokenKind kind;
  bool operator==(const CommandToken&) const = default;
};

//! The arguments after the program name, empty ones skipped, in order.
std::vector<CommandToken> SplitCommandLine(std::span<const char* const> arguments);

}  // namespace quob::framework
