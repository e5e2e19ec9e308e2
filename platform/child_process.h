// Starting outside programs: directly (never through a shell), in a process group of
// their own, with their output collected or thrown away.
#pragma once
#include <string>
#include <vector>

namespace quob::platform {

//! Runs the words (the program looked up on PATH) in the folder (null or empty: the
//! current one) with standard input from /dev/null, and appends what it writes to standard
//! output and standard error to output. While waiting, tick is called about every 50 ms; it
//! may throw to give up, and the program's process group is then ended and reaped. Returns
//! 0, or the error number when the pipe or the process could not be made; the program's
//! exit status (-1 when a signal ended it) goes to exit_status when one is given.
int RunAndCollect(std::vector<std::string>& words, const char* folder, std::string& output,
                  void (*tick)(), int* exit_status = nullptr);

//! Starts the words with every standard stream on /dev/null and does not wait; a detached
//! thread reaps the program when it ends. Returns 0 or the error number.
int StartDetached(std::vector<std::string>& words, const char* folder);

//! Starts the program with one argument in a session of its own as a grandchild, so it is
//! never a child to wait for. True when the program could be started.
bool StartOrphan(const char* program, const char* argument);

}  // namespace quob::platform
