// Fuzz target: a whole program from outside runs through the interpreter as a batch run
// does (statement reader, compiler, machine, blocks and instructions). It must end, with
// or without a numbered error, and never crash or hang.
//
// The run happens in a folder of its own, and every file the program names is confined to
// it: a name that lies elsewhere is replaced by a stand-in file in the folder, so that no
// input reaches files elsewhere, while '/' keeps its meanings of division and default
// range. OS and HTTP are refused, so that no input reaches other programs.
// A run is stopped as the user would stop it after a few seconds, and the files it
// writes are kept small, so that a legitimately long or wordy program is not a finding.
// The target changes the working folder: give libFuzzer absolute corpus paths.
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "app/batch_run.h"
#include "app/quob_application.h"
#include "interpreter/instructions/dispatcher_instructions.h"
#include "runtime/errors/error_report.h"
#include "runtime/file_utils.h"
#include "runtime/thread_manager.h"
#include "runtime/units/window_device.h"

namespace {

namespace fs = std::filesystem;

constexpr auto kRunLimit = std::chrono::seconds(3);
constexpr rlim_t kFileSizeLimit = 16 << 20;
constexpr std::size_t kLongestProgram = 1 << 16;
constexpr int kNotAvailable = 308;

std::string& Folder() {
  static std::string folder;
  return folder;
}

void RefuseOutsideCommand() { quob::runtime::ReportError(kNotAvailable, "OS"); }
void RefuseWebRequest() { quob::runtime::ReportError(kNotAvailable, "HTTP"); }

void RemoveFolder() {
  std::error_code ec;
  fs::remove_all(Folder(), ec);
}

bool Setup() {
  char folder[] = "/tmp/quob_program_fuzz_XXXXXX";
  if (mkdtemp(folder) == nullptr || chdir(folder) != 0) std::abort();
  Folder() = folder;
  std::atexit(&RemoveFolder);
  static quob::app::QUOBAppl application;
  application.StartUp(Folder() + "/settings.conf");
  quob::runtime::ConfineFilesTo(Folder().c_str());
  quob::interp::DispatcherInstructionHooks& hooks = quob::interp::GetDispatcherInstructionHooks();
  hooks.outside_command = &RefuseOutsideCommand;
  hooks.web_request = &RefuseWebRequest;
  quob::runtime::GetRunState().interactive = false;
  application.SetInterpreterThread(application.FirstThread());
  // A write past the limit fails as a full disk would, instead of ending the process.
  signal(SIGXFSZ, SIG_IGN);
  const rlimit size{kFileSizeLimit, kFileSizeLimit};
  setrlimit(RLIMIT_FSIZE, &size);
  return true;
}

// Asks the interpreter thread to stop when the run takes longer than the limit.
class Watchdog {
 public:
  explicit Watchdog(quob::runtime::EThread* interpreter)
      : thread_([this, interpreter] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_cv_.wait_for(lock, kRunLimit, [this] { return done_; })) interpreter->RequestCancel();
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::thread thread_;
};

// Everything the last run left in the folder goes, so that the next one starts alike.
void ClearFolder() {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(Folder(), ec)) fs::remove_all(entry.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = Setup();
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (size > kLongestProgram || text.find('\0') != std::string_view::npos) return 0;
  ClearFolder();
  const std::string program = Folder() + "/p.qpf";
  std::FILE* file = std::fopen(program.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  quob::runtime::EThread* interpreter = quob::runtime::EThreadManager::FirstThread();
  {
    const Watchdog watchdog(interpreter);
    quob::app::RunProgramFile(program);
  }
  quob::runtime::EThreadManager::ClearCancel();
  return 0;
}
