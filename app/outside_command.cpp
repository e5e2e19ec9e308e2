// Outside programs: started with posix_spawn in a process group of their own, output
// collected through a pipe, stop requests honoured while waiting.
#include "app/outside_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "runtime/application_hooks.h"
#include "runtime/formatter.h"

extern char** environ;

namespace quob::app {

namespace {

constexpr int kPollMilliseconds = 50;
constexpr std::size_t kReadPiece = 1024;

// The argument vector of execvp over a list of words.
std::vector<char*> ArgumentVector(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}

// Spawn attributes and file actions, released together.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// A started program and the read end of its output pipe. Unless it has been reaped,
// the destructor ends the program's process group and reaps it, so an error that unwinds
// the wait leaves nothing behind.
class Child {
 public:
  Child(pid_t pid, int read_end) : pid_(pid), read_end_(read_end) {}
  ~Child() {
    if (read_end_ >= 0) close(read_end_);
    if (reaped_) return;
    kill(-pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  //! True once the program has ended (it is then reaped).
  bool Ended() {
    if (!reaped_ && waitpid(pid_, nullptr, WNOHANG) == pid_) reaped_ = true;
    return reaped_;
  }
  //! Reads what is ready within the wait; false at the end of the pipe.
  bool ReadReady(std::string& collected, int wait_milliseconds) {
    pollfd ready{read_end_, POLLIN, 0};
    const int r = poll(&ready, 1, wait_milliseconds);
    if (r <= 0) return true;
    char piece[kReadPiece];
    const ssize_t n = read(read_end_, piece, sizeof piece);
    if (n > 0) {
      collected.append(piece, static_cast<std::size_t>(n));
      return true;
    }
    return n < 0 && (errno == EINTR || errno == EAGAIN);
  }
  bool HasData() {
    pollfd ready{read_end_, POLLIN, 0};
    return poll(&ready, 1, 0) > 0;
  }

 private:
  pid_t pid_;
  int read_end_;
  bool reaped_ = false;
};

// Starts the words; the standard streams go to the write end, or to /dev/null without one.
int Spawn(std::vector<std::string>& words, const char* folder, int write_end, pid_t* pid) {
  SpawnSetup setup;
  posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (write_end >= 0) {
    posix_spawn_file_actions_adddup2(&setup.actions, write_end, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&setup.actions, write_end, STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, STDOUT_FILENO, STDERR_FILENO);
  }
  if (folder != nullptr && folder[0] != '\0') posix_spawn_file_actions_addchdir_np(&setup.actions, folder);
  std::vector<char*> argv = ArgumentVector(words);
  return posix_spawnp(pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
}

// Waits for the program and its output; the yield raises error 1 on a stop request.
std::string CollectOutput(Child& child) {
  std::string collected;
  bool open = true;
  while (open) {
    if (child.Ended() && !child.HasData()) break;
    open = child.ReadReady(collected, kPollMilliseconds);
    runtime::PumpMessages(0);
  }
  while (!child.Ended()) {
    poll(nullptr, 0, kPollMilliseconds);
    runtime::PumpMessages(0);
  }
  return collected;
}

bool RunCaptured(std::vector<std::string>& words, const char* folder) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  pid_t pid = 0;
  const int failure = Spawn(words, folder, ends[1], &pid);
  close(ends[1]);
  if (failure != 0) {
    close(ends[0]);
    errno = failure;
    return false;
  }
  std::string collected;
  {
    Child child(pid, ends[0]);
    collected = CollectOutput(child);
  }
  for (const std::string& line : SplitOutputLines(collected)) runtime::FormatOutput("%s\n", line.c_str());
  return true;
}

bool RunDetached(std::vector<std::string>& words, const char* folder) {
  pid_t pid = 0;
  const int failure = Spawn(words, folder, -1, &pid);
  if (failure != 0) {
    errno = failure;
    return false;
  }
  // Nobody waits for the program; a detached reaper keeps it from lingering as a zombie.
  std::thread([pid] {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace

std::vector<std::string> SplitCommandWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  char quote = 0;
  for (char c : text) {
    if (quote != 0) {
      if (c == quote) quote = 0;
      else word.push_back(c);
    } else if (c == ' ' || c == '\t') {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      in_word = true;
      if (c == '"' || c == '\'') quote = c;
      else word.push_back(c);
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

std::vector<std::string> SplitOutputLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  char terminator = 0;
  bool just_cut = false;  // the line was cut at its length: its line end adds no empty line
  for (char c : bytes) {
    if (c == '\r' || c == '\n') {
      if (terminator == 0) terminator = c;
      if (c != terminator) continue;
      if (!(just_cut && line.empty())) lines.push_back(line);
      line.clear();
      just_cut = false;
      continue;
    }
    line.push_back(c);
    just_cut = false;
    if (line.size() == kOutputLineLength) {
      lines.push_back(line);
      line.clear();
      just_cut = true;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

bool RunExternalCommand(const char* command_line, const char* folder, bool capture) {
  const std::string_view text = command_line != nullptr ? command_line : "";
  if (text.size() > kCommandLineLength) {
    errno = E2BIG;
    return false;
  }
  std::vector<std::string> words = SplitCommandWords(text);
  if (words.empty()) {
    errno = ENOENT;
    return false;
  }
  return capture ? RunCaptured(words, folder) : RunDetached(words, folder);
}

}  // namespace quob::app
