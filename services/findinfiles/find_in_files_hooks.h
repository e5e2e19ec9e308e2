// What find in files reaches of the windows above the services, filled in at start-up.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quob::services::findinfiles {

struct FindInFilesHooks {
  //! Opens the file in a program window with the caret at the line (from 1) and column
  //! (from 1), activates it and puts it first in the recent files; false when it cannot.
  bool (*open_program_at)(const std::string& path, std::int64_t line, std::int64_t column) = nullptr;
  //! The find history shared with the program windows' find dialog (newest last).
  std::vector<std::string>* (*find_history)() = nullptr;
};

FindInFilesHooks& GetFindInFilesHooks();

}  // namespace quob::services::findinfiles
