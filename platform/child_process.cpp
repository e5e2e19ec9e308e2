// Outside programs started with posix_spawn in a process group of their own, output
// collected through a pipe, and programs started apart from us.
#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace quob::platform {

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
    int status = 0;
    if (!reaped_ && waitpid(pid_, &status, WNOHANG) == pid_) {
      reaped_ = true;
      exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return reaped_;
  }
  int ExitStatus() const { return exit_status_; }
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
  int exit_status_ = -1;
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

// Waits for the program and its output, calling tick between reads.
void CollectOutput(Child& child, std::string& collected, void (*tick)()) {
  bool open = true;
  while (open) {
    if (child.Ended() && !child.HasData()) break;
    open = child.ReadReady(collected, kPollMilliseconds);
    tick();
  }
  while (!child.Ended()) {
    poll(nullptr, 0, kPollMilliseconds);
    tick();
  }
}

}  // namespace

int RunAndCollect(std::vector<std::string>& words, const char* folder, std::string& output,
                  void (*tick)(), int* exit_status) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return errno;
  pid_t pid = 0;
  const int failure = Spawn(words, folder, ends[1], &pid);
  close(ends[1]);
  if (failure != 0) {
    close(ends[0]);
    return failure;
  }
  Child child(pid, ends[0]);
  CollectOutput(child, output, tick);
  if (exit_status != nullptr) *exit_status = child.ExitStatus();
  return 0;
}

int StartDetached(std::vector<std::string>& words, const char* folder) {
  pid_t pid = 0;
  const int failure = Spawn(words, folder, -1, &pid);
  if (failure != 0) return failure;
  // Nobody waits for the program; a detached reaper keeps it from lingering as a zombie.
  std::thread([pid] {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return 0;
}

// A pipe closed on exec tells whether the program could be started.
bool StartOrphan(const char* program, const char* argument) {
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
      std::string name = program;
      char* argv[] = {name.data(), const_cast<char*>(argument), nullptr};
      execvp(argv[0], argv);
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

}  // namespace quob::platform
