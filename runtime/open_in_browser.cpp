// Opening an address in the user's browser: xdg-open started directly, never through a shell.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/error_report.h"
#include "runtime/web_page.h"

namespace quob::runtime {

namespace {

// Starts xdg-open in a grandchild so that the browser never becomes our child to wait for;
// a pipe closed on exec tells whether the program could be started.
bool StartOpener(const char* address) {
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return false;
  pid_t child = fork();
  if (child < 0) {
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    return false;
  }
  if (child == 0) {
    close(pipe_ends[0]);
    pid_t grandchild = fork();
    if (grandchild > 0) _exit(0);  // the intermediate child ends at once
    if (grandchild == 0) {
      setsid();
      char program[] = "xdg-open";
      char* argv[] = {program, const_cast<char*>(address), nullptr};
      execvp(program, argv);
    }
    int error = errno;
    ssize_t ignored = write(pipe_ends[1], &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  close(pipe_ends[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
  int error = 0;
  ssize_t got;
  while ((got = read(pipe_ends[0], &error, sizeof error)) < 0 && errno == EINTR) {}
  close(pipe_ends[0]);
  return got == 0;  // end of pipe without a reported error: the program was started
}

}  // namespace

bool OpenInBrowser(const char* address) {
  // A quote would have broken the quoted address handed to the opener; a leading '-'
  // would read as one of its options.
  bool usable = address != nullptr && address[0] != '\0' && address[0] != '-' &&
                std::strchr(address, '"') == nullptr;
  if (usable && StartOpener(address)) return true;
  ReportWarning(1857, address != nullptr ? address : "");
  return false;
}

}  // namespace quob::runtime
