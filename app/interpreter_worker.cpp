#include "app/interpreter_worker.h"

#include <chrono>
#include <thread>

#include "framework/application.h"
#include "interpreter/reader/interpreter_state.h"
#include "runtime/units/window_device.h"

namespace quob::app {

namespace {

// The worker whose thread is starting; a work function of the thread manager has no argument.
std::atomic<InterpreterWorker*> g_starting{nullptr};

}  // namespace

InterpreterWorker::InterpreterWorker(ProgramRunner runner, Loop loop) : runner_(runner), loop_(loop) {}

InterpreterWorker::~InterpreterWorker() { Stop(); }

bool InterpreterWorker::Start(bool interactive) {
  Stop();
  interactive_ = interactive;
  stopping_ = false;
  interp::GetInterpreterState().quit = false;
  runtime::GetRunState().uses_worker_thread = true;
  runtime::EThread* thread = runtime::EThreadManager::StartThread(&InterpreterThreadMain);
  if (thread == nullptr) return false;
  thread->cancel_flag = 0;  // a context can be reused: the last stop request is not this thread's
  // The context is recorded before the thread runs, so a stop request can always reach it.
  thread_ = thread;
  g_starting = this;
  thread->Resume();
  return true;
}

void InterpreterWorker::InterpreterThreadMain() {
  InterpreterWorker* worker = g_starting.exchange(nullptr);
  if (worker == nullptr) return;
  if (worker->interactive_)
    worker->loop_();
  else
    worker->RunFiles();
}

void InterpreterWorker::RunFiles() {
  for (;;) {
    std::string path;
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_.load() || !files_.empty() || !works_.empty(); });
      if (stopping_) return;
      if (!works_.empty()) {
        work = std::move(works_.front());
        works_.pop_front();
      } else {
        path = std::move(files_.front());
        files_.pop_front();
      }
      busy_ = true;
    }
    if (work) work();
    else runner_(path);
    busy_ = false;
    ++finished_;
  }
}

bool InterpreterWorker::Submit(const std::string& path) {
  if (thread_.load() == nullptr || interactive_) return false;
  {
    std::lock_guard lock(mutex_);
    files_.push_back(path);
  }
  wake_.notify_one();
  return true;
}

bool InterpreterWorker::SubmitWork(std::function<void()> work) {
  if (thread_.load() == nullptr || interactive_) return false;
  {
    std::lock_guard lock(mutex_);
    works_.push_back(std::move(work));
  }
  wake_.notify_one();
  return true;
}

void InterpreterWorker::Stop() {
  runtime::EThread* thread = thread_.exchange(nullptr);
  if (thread == nullptr) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    files_.clear();
    works_.clear();
  }
  interp::GetInterpreterState().quit = true;
  wake_.notify_all();
  // Until the thread has ended: a read of the program windows that waits for lines returns
  // at once, a paused program is released, and the stop flag turns into error 1 at the
  // next yield. The requests are repeated: a thread that has not reached its loop yet
  // clears the quit flag when it gets there.
  while (!thread->Finished()) {
    interp::GetInterpreterState().quit = true;
    runtime::GetRunState().stop_read = true;
    interp::GetInterpreterState().pause_count = 0;
    runtime::WakeWindowReader();
    thread->RequestCancel();
    // The thread may wait for this one (output handed to a window, a menu request).
    if (framework::EApplication* app = framework::EApplication::Current(); app != nullptr && app->Windows().OnUiThread())
      app->Windows().DispatchPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  thread->Join();
  thread->cancel_flag = 0;
  runtime::GetRunState().stop_read = false;
  interp::GetInterpreterState().quit = false;
  busy_ = false;
}

}  // namespace quob::app
