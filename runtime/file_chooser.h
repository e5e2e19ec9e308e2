// The file chooser that devices ask when a file is not named or cannot be opened.
#pragma once
#include <cstddef>

namespace quob::runtime {

//! Asks the user for a file: fills the name buffer and answers 1 or more, or 0 or below
//! when cancelled. Headless the chooser answers "cancelled".
using FileChooser = int (*)(const char* title, char* name, std::size_t size, int open_mode,
                            int file_type);

//! The installed chooser (the windows install theirs at start-up).
extern FileChooser ChooseDataFile;

//! The headless chooser: answers 0 (cancelled) without asking.
int CancelledFileChooser(const char* title, char* name, std::size_t size, int open_mode,
                         int file_type);

}  // namespace quob::runtime
