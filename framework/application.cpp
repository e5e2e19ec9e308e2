// Headless application object: start-up settings, the yield and error
// raising; installs the runtime's application hooks.
#include "framework/application.h"

#include <cmath>
#include <cstdio>

#include "framework/headless_window_system.h"
#include "framework/menu_resource.h"
#include "runtime/application_hooks.h"
#include "runtime/file_utils.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/numeric_tolerance.h"

namespace quob::framework {

namespace {

// The application constructed last. Each one remembers its predecessor, so they nest like a stack.
EApplication* g_current = nullptr;
// A reference to the runtime's own counter, so calls counted there and in PumpMessages share one
// total.
std::atomic<int>& g_yield_counter = runtime::yield_detail::counter;

// Keeps the trailing slash so a file name can be appended directly: "/opt/q/app" gives "/opt/q/".
// A path without a slash gives an empty string.
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The hooks capture nothing and look up g_current on each call, so they follow whichever
// application is current.
void InstallHooks() {
  auto& hooks = runtime::GetApplicationHooks();
  hooks.pump_messages = [](int force) { g_current->PumpMessages(force); };
  runtime::yield_detail::counting_hook = hooks.pump_messages;
  hooks.raise_error = [](int number) { g_current->RaiseError(number); };
  hooks.alert_box = [](const char* text) { g_current->Alert(text); };
}

}  // namespace

EApplication::EApplication(const char* program_path)
    : headless_windows_(std::make_unique<HeadlessWindowSystem>()), windows_(headless_windows_.get()) {
  if (program_path && program_path[0]) {
    program_path_ = program_path;
  } else {
    char buffer[512];  // the module file name holds at most 511 characters
    program_path_ = runtime::CurrentProgramPath(buffer, sizeof buffer);
  }
  program_folder_ = FolderOf(program_path_);
  runtime::SetProgramDirectory(program_path_.c_str());
  runtime::MemInitialize();
  previous_ = g_current;
  g_current = this;
  // 2^-51 is about 4.4e-16, twice the machine epsilon of a double.
  runtime::NumericTolerance = std::ldexp(1.0, -51);
  GetThread(0);
  InstallHooks();
}

EApplication::~EApplication() {
  if (g_current != this) return;
  // The earlier application becomes current again, and the installed hooks reach it without being
  // set anew.
  g_current = previous_;
  if (!g_current) runtime::GetApplicationHooks() = runtime::ApplicationHooks{};
}

// Any force other than 0 or 1 skips counting and dispatching and only tests for a stop request.
void EApplication::PumpMessages(int force) {
  bool act = force == 1;
  if (force == 0) {
    // A plain load and store, not a locked increment: this runs once per statement, and a
    // count lost between two threads only delays a dispatch.
    const int count = g_yield_counter.load(std::memory_order_relaxed) + 1;
    g_yield_counter.store(count, std::memory_order_relaxed);
    act = count >= kYieldInterval;
  }
  if (act) {
    runtime::EThread* caller = FindCallingThread();
    // Window messages belong to the first thread. Another registered thread that reaches the limit
    // dispatches nothing but still resets the count.
    if (!caller || caller == FirstThread()) {
      DispatchPendingMessages();
      dispatch_rounds_.fetch_add(1, std::memory_order_relaxed);
    }
    g_yield_counter.store(0, std::memory_order_relaxed);
  }
  if (EThreadManager::CancelRequested()) ThrowError(kStopErrorNumber);  // the stop belongs to the calling thread
}

void EApplication::RaiseError(int number) {
  // On another thread the number itself is not passed on: the interpreter only gets its stop flag
  // and later raises the stop error at its own yield.
  runtime::EThread* interpreter = InterpreterThread();
  if (UsesInterpreterThread() && interpreter && FindCallingThread() != interpreter) {
    interpreter->RequestCancel();
    return;
  }
  ThrowError(number);
}

void EApplication::ThrowError(int number) {
  // The flag is cleared before the throw; left set, it would make the next yield raise the stop
  // error again. The exception is a plain int, so handlers must catch int.
  ClearCancel();
  throw number;
}

void EApplication::Alert(const char* text) { windows_->Alert(text); }

void EApplication::OnDocumentRemoved(EDocument* document) { windows_->DocumentClosed(document); }

EApplication* EApplication::Current() { return g_current; }

void EApplication::SetCursorShape(CursorShape shape) {
  cursor_shape_ = shape;
  ShowCursorShape(shape);
}

const StringTable& EApplication::Strings() {
  // Threads that arrive together wait for one read. The folder must be known by then, which the
  // constructor ensures.
  std::call_once(strings_read_, [this] { strings_ = StringTable::Parse(ReadResource(program_folder_, "string_table.txt")); });
  return strings_;
}

void EApplication::SetWindowSystem(WindowSystem* windows) {
  // Null brings back the headless system, so windows_ always points to something. An installed
  // system is not owned and must outlive its use here.
  windows_ = windows ? windows : headless_windows_.get();
}

void EApplication::ParseCommandLine(std::span<const char* const> arguments) {
  tokens_ = SplitCommandLine(arguments);
}
int EApplication::YieldCounter() { return g_yield_counter.load(); }
void EApplication::ResetYieldCounter() { g_yield_counter.store(0); }

}  // namespace quob::framework
