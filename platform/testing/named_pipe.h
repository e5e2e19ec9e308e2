// A named pipe in a folder of its own for the tests, filled by a writer thread: whoever opens
// it reads a stream that cannot be set back.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace quob::testing_support {

class NamedPipe {
 public:
  NamedPipe() {
    char folder[] = "/tmp/quob-pipe-XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    folder_ = folder;
    path_ = folder_ + "/pipe.txt";
    made_ = mkfifo(path_.c_str(), 0600) == 0;
    signal(SIGPIPE, SIG_IGN);  // a reader that stops early fails the writer's write instead
  }
  ~NamedPipe() {
    Finish();
    if (made_) unlink(path_.c_str());
    if (!folder_.empty()) rmdir(folder_.c_str());
  }
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;

  bool Made() const { return made_; }
  const std::string& Path() const { return path_; }

  //! Writes the text into the pipe on a thread, piece bytes at a time, and closes it: the
  //! writer waits for a reader to open the pipe, and the reader meets the text in pieces.
  void Fill(std::string text, std::size_t piece = 7) {
    Finish();
    done_ = false;
    writer_ = std::thread([this, text = std::move(text), piece] {
      const int fd = open(path_.c_str(), O_WRONLY);
      for (std::size_t at = 0; fd >= 0 && at < text.size();) {
        const ssize_t n = write(fd, text.data() + at, std::min(piece, text.size() - at));
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
      }
      if (fd >= 0) close(fd);
      done_ = true;
    });
  }

  //! Waits for the writer. One that still waits for a reader, or for room in the pipe, is
  //! let go: the pipe is opened and drained here.
  void Finish() {
    if (!writer_.joinable()) return;
    const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    char sink[4096];
    while (!done_) {
      if (fd < 0 || read(fd, sink, sizeof sink) <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (fd >= 0) close(fd);
    writer_.join();
  }

 private:
  std::string folder_, path_;
  bool made_ = false;
  std::atomic<bool> done_{true};
  std::thread writer_;
};

}  // namespace quob::testing_support
