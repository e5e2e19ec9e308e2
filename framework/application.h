// The application object: start-up settings, the thread list, the yield and
// error raising (headless: there are no window messages to dispatch).
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "runtime/thread_manager.h"

namespace quob::framework {

inline constexpr int kYieldInterval = 500;  //!< a counting yield acts on every 500th call
inline constexpr int kStopErrorNumber = 1;  //!< "stop requested by the user"

//! The one application object of a program; the desktop front end derives from it.
class EApplication : public runtime::EThreadManager {
 public:
  //! Records the program path (the running program's file when null) and its folder,
  //! registers the calling thread as the first thread and sets the numeric tolerance to 2^-51.
  explicit EApplication(const char* program_path = nullptr);
  ~EApplication() override;
  EApplication(const EApplication&) = delete;
  EApplication& operator=(const EApplication&) = delete;

  //! The yield: 0 counts and acts on every 500th call, 1 acts at once; a stop request raises error 1.
  virtual void PumpMessages(int force);
  //! Clears the calling thread's stop flag and throws the number; while errors only flag
  //! the interpreter (UsesInterpreterThread) and the caller is another thread, it sets the
  //! interpreter thread's stop flag and returns.
  virtual void RaiseError(int number);
  //! Clears the calling thread's stop flag and throws the number, on any thread.
  [[noreturn]] static void ThrowError(int number);
  virtual void Alert(const char* text);  //!< headless: the text on stderr

  static EApplication* Current();  //!< the application pointer

  const std::string& ProgramPath() const { return program_path_; }
  const std::string& ProgramFolder() const { return program_folder_; }  //!< with its trailing '/'

  //! Records the context of the thread that runs the interpreter (null when none runs).
  void SetInterpreterThread(runtime::EThread* thread) { interpreter_thread_.store(thread); }
  runtime::EThread* InterpreterThread() const { return interpreter_thread_.load(); }

  static int YieldCounter();       //!< the process-wide count of counting yields since the last action
  static void ResetYieldCounter();
  //! How often the yield has dispatched window messages on the user-interface thread.
  std::uint64_t DispatchRounds() const { return dispatch_rounds_.load(); }

 protected:
  //! Dispatches the user-interface thread's pending window messages (headless: none).
  virtual void DispatchPendingMessages() {}

 private:
  std::string program_path_;
  std::string program_folder_;
  std::atomic<runtime::EThread*> interpreter_thread_{nullptr};
  std::atomic<std::uint64_t> dispatch_rounds_{0};
  EApplication* previous_ = nullptr;  // the application this one stands in for, if any
};

}  // namespace quob::framework
