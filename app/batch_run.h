// Running program files unattended: INPUT on the file, OUTPUT on a file beside it.
#pragma once
#include <string>
#include <vector>

namespace quob::app {

inline constexpr int kRunCompleted = 0;  //!< the program ran to its end
inline constexpr int kRunFailed = 1;     //!< a file could not be opened, or the run ended on an error

//! The program's path with its extension replaced by the given one (removed when empty).
std::string BatchOutputName(const std::string& program_path, const std::string& extension);

//! Runs one program file with its output in the file named by the setting BATCH; the
//! folder of the program becomes the setting PATH. A program that cannot be opened, an
//! output that cannot be created or that would be the program file itself skip the run
//! with a message on standard error. Answers kRunCompleted or kRunFailed.
int RunProgramFile(const std::string& path);

//! Runs every file in order; kRunCompleted only when every one ran to its end.
int RunProgramFiles(const std::vector<std::string>& paths);

}  // namespace quob::app
