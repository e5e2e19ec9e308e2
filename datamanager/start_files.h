// The command line's files: switches reported, the files opened with their names as given.
#pragma once
#include <string>
#include <vector>

#include "framework/command_tokens.h"

namespace quob::datamanager {

struct StartFiles {
  std::vector<std::string> unknown_switches;  //!< upper-cased, as the alert shows them
  std::vector<std::string> files;             //!< exactly as given
};

//! The data manager knows no switch: each is reported, and a file name right after a
//! switch is that switch's value, neither reported nor opened.
StartFiles SortStartTokens(const std::vector<framework::CommandToken>& tokens);

}  // namespace quob::datamanager
