// The interpreter's own thread in the desktop: in interactive mode it runs the
// interpreter loop over the program windows; in batch-from-menu mode it runs the program
// files handed to it (drops, recent files) one after the other. Either way the
// user-interface thread stays free, so a program that pauses for the user (its own menu,
// a modal window) can be answered. The thread is stopped cooperatively: the quit flag and
// its stop flag, which the interpreter turns into error 1 at its next yield, then a join.
// A thread blocked in a long call outside the interpreter is waited for.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "runtime/thread_manager.h"

namespace quob::app {

class InterpreterWorker {
 public:
  using ProgramRunner = int (*)(const std::string& path);
  using Loop = void (*)();

  //! The runner of handed files (RunProgramFile) and the interactive loop (InterpreterLoop).
  InterpreterWorker(ProgramRunner runner, Loop loop);
  ~InterpreterWorker();  //!< stops the thread
  InterpreterWorker(const InterpreterWorker&) = delete;
  InterpreterWorker& operator=(const InterpreterWorker&) = delete;

  //! A fresh thread for a pass of the mode loop (a running one is stopped first). Its
  //! context is known (Thread) before it runs a step.
  bool Start(bool interactive);
  //! Stops the thread: ends the loop or the file being run with error 1, and joins it.
  void Stop();
  //! Batch-from-menu mode: runs the file on the thread after those handed before; false
  //! when no thread runs in that mode.
  bool Submit(const std::string& path);
  //! Batch-from-menu mode: runs the work on the thread, ahead of the files still waiting;
  //! false when no thread runs in that mode.
  bool SubmitWork(std::function<void()> work);

  runtime::EThread* Thread() const { return thread_.load(); }
  bool Interactive() const { return interactive_.load(); }
  bool Busy() const { return busy_.load(); }  //!< a handed file is running
  std::size_t Finished() const { return finished_.load(); }  //!< handed files run to their end or error

  //! Entry of the thread.
  static void InterpreterThreadMain();

 private:
  void RunFiles();

  ProgramRunner runner_;
  Loop loop_;
  std::atomic<runtime::EThread*> thread_{nullptr};
  std::atomic<bool> interactive_{false};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> busy_{false};
  std::atomic<std::size_t> finished_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> files_;
  std::deque<std::function<void()>> works_;
};

}  // namespace quob::app
