// The list of per-thread contexts: registration, lookup of the calling
// thread, stop flags and threads started suspended.
#include "runtime/thread_manager.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>

#include "platform/thread_id.h"
#include "platform/thread_priority.h"
#include "runtime/errors/cleanup_handlers.h"
#include "runtime/errors/error_report.h"

namespace quob::runtime {

// Keeps one context per thread in a linked list that only grows, and caches each thread's own
// context in this thread-local pointer. Lookups walk the list without a lock; registering takes
// the mutex and searches again before it appends. StartThread creates the thread first, finds or
// makes its context, and hands it over through a shared atomic; the thread then waits until
// Resume. Stopping is cooperative: Terminate sets the cancel request and watches for the finished
// flag.
[[gnu::tls_model("initial-exec")]] constinit thread_local EThread* thread_detail::calling_context = nullptr;

namespace {

std::atomic<EThread*> g_first{nullptr};
std::mutex g_register_mutex;  // serialises appends; lookups walk the list without it

EThread* Find(ThreadId id) {
  // The acquire loads pair with the release stores in AppendContext, so a context reached here is
  // fully constructed.
  for (EThread* t = g_first.load(std::memory_order_acquire); t; t = t->next.load(std::memory_order_acquire))
    if (t->thread_id == id) return t;
  return nullptr;
}

// A new context in locked memory, or null when its memory cannot be had.
EThread* MakeContext(ThreadId id) {
  EThread* context = new (std::nothrow) EThread(id);
  // A context without a working memory manager is of no use to its thread, so it counts as not
  // created.
  if (context && !context->memory_manager.Valid()) {
    delete context;
    context = nullptr;
  }
  return context;
}

// The caller must hold g_register_mutex: two appends at once could both pick the same last
// element, and one context would be lost.
void AppendContext(EThread* context) {
  EThread* last = g_first.load(std::memory_order_acquire);
  if (!last) {
    g_first.store(context, std::memory_order_release);
    return;
  }
  while (EThread* next = last->next.load(std::memory_order_acquire)) last = next;
  last->next.store(context, std::memory_order_release);
}

// Marks a thread context as handed over to its new thread, or abandoned.
EThread* const kAbandoned = reinterpret_cast<EThread*>(alignof(EThread));

}  // namespace

// ---- EThread ---------------------------------------------------------------

EThread::EThread(ThreadId id) : owner(this), thread_id(id) {}

void EThread::Resume() {
  // Stored before the notify, so a thread that starts waiting only later sees the flag and does
  // not block.
  resumed_.store(true);
  resumed_.notify_all();
}

void EThread::Join() {
  // A thread cannot join itself, so a call from the thread concerned does nothing.
  if (thread_handle.joinable() && thread_handle.get_id() != std::this_thread::get_id()) thread_handle.join();
}

bool EThread::Terminate(std::chrono::milliseconds wait) {
  if (!thread_handle.joinable()) return true;
  RequestCancel();
  if (!resumed_.load()) {  // a suspended thread ends without running its work
    // Set before Resume, because the woken thread reads this flag right after its wait.
    abandoned_.store(true);
    Resume();
  }
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (!finished_.load() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Asked again because the loop may also have ended on the deadline; a thread that finished at
  // the last moment is still joined.
  if (finished_.load()) {
    Join();
    return true;
  }
  std::fprintf(stderr, "quob: thread %llu did not stop when asked; it ends with the process\n",
               static_cast<unsigned long long>(thread_id));
  // Destroying a joinable std::thread ends the process. After the detach, Join and
  // StopStartedThreads pass this context over.
  thread_handle.detach();
  return false;
}

// ---- EThreadManager --------------------------------------------------------

bool EThreadManager::UsesInterpreterThread() const { return false; }

bool EThreadManager::CancelRequested() {
  EThread* context = CallingThread();
  return context && context->CancelSet();
}

ThreadId EThreadManager::CurrentThreadId() { return static_cast<ThreadId>(platform::CurrentThreadId()); }

EThread* EThreadManager::FirstThread() { return g_first.load(std::memory_order_acquire); }

// An id of 0 means the first registered context or, with an empty list, a new one for the calling
// thread. The result is null when no context could be made.
EThread* EThreadManager::GetThread(ThreadId id) {
  if (id == 0) {
    if (EThread* first = FirstThread()) return first;
  } else if (EThread* found = Find(id)) {
    return found;
  }
  std::lock_guard<std::mutex> lock(g_register_mutex);
  if (id == 0) {
    if (EThread* first = FirstThread()) return first;
    id = CurrentThreadId();
  }
  // Searched again under the lock, as another thread may have added this id since the first
  // search.
  if (EThread* found = Find(id)) return found;
  EThread* context = MakeContext(id);
  if (context) AppendContext(context);
  return context;
}

// A context found is kept for the thread's later calls (contexts are never removed).
EThread* EThreadManager::LookUpCallingThread() {
  // Only looks; unlike RegisterCallingThread it creates nothing, so an unregistered thread gets
  // null.
  EThread* context = Find(CurrentThreadId());
  if (context) thread_detail::calling_context = context;
  return context;
}

EThread* EThreadManager::RegisterCallingThread() {
  EThread* context = GetThread(CurrentThreadId());
  thread_detail::calling_context = context;
  return context;
}

EMemoryManager* EThreadManager::GetMemoryManager() {
  EThread* context = CallingThread();
  if (!context) {
    ReportError(kMemoryErrorNumber, static_cast<double>(sizeof(EThread) + kDefaultPageSize));
    ProgramBug("ememory", __LINE__);  // only reached where errors merely flag the interpreter
  }
  return &context->memory_manager;
}

void EThreadManager::ClearCancel() {
  if (EThread* context = CallingThread()) context->cancel_flag.store(0);
}

// Contexts stay in the list after their threads end, so those are counted too.
std::size_t EThreadManager::ThreadCount() {
  std::size_t n = 0;
  for (EThread* t = FirstThread(); t; t = t->next.load(std::memory_order_acquire)) ++n;
  return n;
}

// The threads are stopped one after another, each with the full wait: three that do not react to
// 100 ms take about 300 ms and give 3.
int EThreadManager::StopStartedThreads(std::chrono::milliseconds wait) {
  int running = 0;
  for (EThread* t = FirstThread(); t; t = t->next.load(std::memory_order_acquire))
    if (t->thread_handle.joinable() && !t->Terminate(wait)) ++running;
  return running;
}

EThread* EThreadManager::StartThread(WorkFunction work) {
  // Shared, because either thread may be the last to use it: the starter can return while the new
  // thread is still reading.
  auto handoff = std::make_shared<std::atomic<EThread*>>(nullptr);
  // Read here, since the lambda runs in the new thread.
  const int starter_nice = platform::CurrentThreadNice();
  std::thread thread;
  try {
    thread = std::thread([handoff, starter_nice] {
      // "Above normal": one step above the starter; when refused it runs at its priority.
      platform::SetCurrentThreadNice(starter_nice - 1);
      handoff->wait(nullptr);
      EThread* context = handoff->load();
      if (context == kAbandoned) return;
      thread_detail::calling_context = context;
      context->resumed_.wait(false);
      if (!context->abandoned_.load()) ThreadEntry(context->work_function);
      // Freed before finished_ is set, so whoever sees the flag finds this work already done.
      context->memory_manager.MemFreeTempAll();
      context->finished_.store(true);
    });
  } catch (const std::system_error&) {
    return nullptr;
  }
  EThread* context = GetThread(static_cast<ThreadId>(thread.native_handle()));
  if (!context) {
    // The new thread is waiting for a context and would wait forever; this value wakes it and
    // makes it leave.
    handoff->store(kAbandoned);
    handoff->notify_one();
    thread.detach();
    return nullptr;
  }
  context->work_function = work;
  // The context may be one found under the same id from an earlier thread, so its flags are set
  // afresh.
  context->resumed_.store(false);
  context->finished_.store(false);
  context->abandoned_.store(false);
  // Assigning over a joinable handle would end the process.
  if (context->thread_handle.joinable()) context->thread_handle.detach();
  context->thread_handle = std::move(thread);
  // Comes last: from here on the new thread reads the fields set above.
  handoff->store(context);
  handoff->notify_one();
  return context;
}

void ThreadEntry(WorkFunction work) {
  // An exception that leaves a thread's function ends the whole process; an int thrown by the work
  // ends only that work.
  try {
    if (work) work();
  } catch (int) {
    ClearCleanupHandlers();
  }
}

}  // namespace quob::runtime
