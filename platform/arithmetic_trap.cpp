/*
 * Keeps a message and exit status in file-level variables, so the SIGFPE handler only has to write
 * and exit.
 */
#include "platform/arithmetic_trap.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace quob::platform {
namespace {

const char* trap_text = "";
std::size_t trap_length = 0;
int trap_status = 2;

void OnArithmeticTrap(int) {
  (void)!write(STDERR_FILENO, trap_text, trap_length);
  _exit(trap_status);
}

}  // namespace

void InstallArithmeticTrapHandler(const char* text, int exit_status) {
  // The pointer is kept, not copied, so the text must outlive the handler.
  trap_text = text;
  trap_length = std::strlen(text);
  trap_status = exit_status;
  struct sigaction action {};
  action.sa_handler = OnArithmeticTrap;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, nullptr);
}

}  // namespace quob::platform
