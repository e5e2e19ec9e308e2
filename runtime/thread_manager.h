// Per-thread contexts (temporary memory, progress state, stop flag) and the
// list that finds the calling thread's context.
#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>

#include "runtime/memory/memory_manager.h"
#include "runtime/memory/object_memory.h"

namespace quob::runtime {

using ThreadId = std::uint64_t;  //!< operating-system id of a thread (pthread_self)
using WorkFunction = void (*)();  //!< what a thread started by the thread manager runs

inline constexpr int kProgressLevels = 10;

//! State of one nested progress range of a thread's progress box.
struct ProgressLevel {
  double lower = 0;
  double upper = 0;
  double value = 0;
  double base_position = 0;
  double scale = 0;
  double position = 0;
  double last_position = 0;  //!< first record: bar position of the last remaining-time update
  double last_time = 0;      //!< first record: time of that update
  double start_time = 0;     //!< first record: time the range started
};

//! The context of one thread; lives in locked memory and is never removed.
class EThread : public ELockedObject {
 public:
  explicit EThread(ThreadId id);
  EThread(const EThread&) = delete;
  EThread& operator=(const EThread&) = delete;

  EMemoryManager memory_manager;              //!< the thread's temporary levels
  ProgressLevel progress[kProgressLevels];
  std::int32_t progress_nesting = -1;         //!< innermost open progress range; -1 none
  std::int32_t progress_flags = 0;            //!< shown / bar-started flags
  std::uint64_t progress_spare = 0;
  void* progress_box = nullptr;               //!< the thread's progress dialog, or null
  EThread* owner;                             //!< the context itself (reached by the progress box)
  ThreadId thread_id;
  std::thread thread_handle;                  //!< set for threads started by the thread manager
  WorkFunction work_function = nullptr;
  std::atomic<EThread*> next{nullptr};        //!< next context in registration order
  std::atomic<std::int16_t> cancel_flag{0};   //!< 1 = stop requested (written by another thread)

  void RequestCancel() { cancel_flag.store(1); }  //!< what the progress box's Cancel does
  bool CancelSet() const { return cancel_flag.load() != 0; }
  void Resume();  //!< lets a thread made by StartThread run its work function
  void Join();    //!< waits until a thread made by StartThread has ended
  //! Asks a thread made by StartThread to stop and waits for it at most the given time;
  //! a thread still running then is named on standard error and left to end with the
  //! process (a thread cannot be ended safely from outside). True when it has ended.
  bool Terminate(std::chrono::milliseconds wait);
  bool Finished() const { return finished_.load(); }  //!< its work function has returned

 private:
  friend class EThreadManager;
  std::atomic<bool> resumed_{false};
  std::atomic<bool> finished_{false};
  std::atomic<bool> abandoned_{false};  // stopped before it was resumed: the work never runs
};

namespace thread_detail {
//! The calling thread's context once it has been looked up or registered (null before).
//! Read at every yield: the initial-exec model reaches it without a call (the libraries
//! are only ever linked into programs, never loaded at run time).
[[gnu::tls_model("initial-exec")]] extern constinit thread_local EThread* calling_context;
}  // namespace thread_detail

//! The list of thread contexts (a mix-in of the application object); the
//! list itself is process-wide, first the user-interface thread.
class EThreadManager {
 public:
  EThreadManager() = default;
  virtual ~EThreadManager() = default;
  EThreadManager(const EThreadManager&) = delete;
  EThreadManager& operator=(const EThreadManager&) = delete;

  //! Whether errors raised off the interpreter thread only flag it; false in the base.
  virtual bool UsesInterpreterThread() const;
  //! The calling thread's stop flag.
  virtual bool CancelRequested();

  //! 0: the first context (made for the calling thread when the list is empty);
  //! otherwise the context with that id, appended when new. Null when it cannot be made.
  static EThread* GetThread(ThreadId id);
  //! The calling thread's context, registered on demand.
  static EThread* CallingThread() {
    EThread* context = thread_detail::calling_context;
    return context != nullptr ? context : RegisterCallingThread();
  }
  //! The calling thread's context, or null when it is not registered (registers nothing).
  static EThread* FindCallingThread() {
    EThread* context = thread_detail::calling_context;
    return context != nullptr ? context : LookUpCallingThread();
  }
  static EMemoryManager* GetMemoryManager();  //!< the calling thread's temporary levels
  static void ClearCancel();                  //!< clears the calling thread's stop flag
  static ThreadId CurrentThreadId();          //!< the calling thread's operating-system id
  static EThread* FirstThread();              //!< the user-interface thread's context, or null
  static std::size_t ThreadCount();           //!< contexts in the list

  //! A new thread, registered and suspended until EThread::Resume; null when it cannot be made.
  //! The thread runs the work function inside a catch of thrown error numbers, one step
  //! above its starter's priority (nice value less 1) where the system allows it.
  static EThread* StartThread(WorkFunction work);
  //! Terminate on every thread StartThread made that has not been joined, each waited for
  //! at most the given time; the number still running.
  static int StopStartedThreads(std::chrono::milliseconds wait);

 private:
  static EThread* RegisterCallingThread();  //!< the slow path of CallingThread
  static EThread* LookUpCallingThread();    //!< the slow path of FindCallingThread
};

//! Runs a work function inside a catch of thrown error numbers; an error ends it quietly.
void ThreadEntry(WorkFunction work);

}  // namespace quob::runtime
