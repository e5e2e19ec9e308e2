// The application object: start-up state, the yield and error raising.
#include "framework/application.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <atomic>
#include <thread>

#include "runtime/application_hooks.h"
#include "runtime/numeric_tolerance.h"

namespace quob::framework {
namespace {

using runtime::EThread;
using runtime::EThreadManager;

// Runs a statement and answers the error number it raised, or -1.
template <class F>
int Raised(F&& f) {
  try {
    f();
  } catch (int number) {
    return number;
  }
  return -1;
}

TEST(Application, ConstructionSetsTheStartUpState) {
  EApplication* app = EApplication::Current();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(runtime::NumericTolerance, 4.440892098500626e-16);
  EXPECT_EQ(runtime::NumericTolerance, std::ldexp(1.0, -51));
  EXPECT_FALSE(app->ProgramPath().empty());
  EXPECT_EQ(app->ProgramFolder().back(), '/');
  EXPECT_EQ(app->ProgramPath().rfind(app->ProgramFolder(), 0), 0u);
  EXPECT_NE(app->ProgramPath().find("quob_framework_tests"), std::string::npos);
  EXPECT_EQ(EThreadManager::FindCallingThread(), EThreadManager::FirstThread());
  EXPECT_FALSE(app->UsesInterpreterThread());
}

TEST(Application, CountingYieldActsOnEvery500thCall) {
  EApplication* app = EApplication::Current();
  EApplication::ResetYieldCounter();
  const auto rounds = app->DispatchRounds();
  for (int i = 0; i < 499; ++i) runtime::PumpMessages(0);
  EXPECT_EQ(app->DispatchRounds(), rounds);
  EXPECT_EQ(EApplication::YieldCounter(), 499);
  runtime::PumpMessages(0);
  EXPECT_EQ(app->DispatchRounds(), rounds + 1);
  EXPECT_EQ(EApplication::YieldCounter(), 0);

  for (int i = 0; i < 10; ++i) runtime::PumpMessages(0);
  runtime::PumpMessages(1);  // acts at once and resets the count
  EXPECT_EQ(app->DispatchRounds(), rounds + 2);
  EXPECT_EQ(EApplication::YieldCounter(), 0);
  runtime::PumpMessages(2);  // neither counts nor forces
  EXPECT_EQ(EApplication::YieldCounter(), 0);
  EXPECT_EQ(app->DispatchRounds(), rounds + 2);
}

TEST(Application, YieldTurnsStopRequestIntoError1) {
  EThread* self = EThreadManager::CallingThread();
  self->RequestCancel();
  EXPECT_EQ(Raised([] { runtime::PumpMessages(0); }), 1);
  EXPECT_FALSE(self->CancelSet());
  EXPECT_EQ(Raised([] { runtime::PumpMessages(0); }), -1);
}

TEST(Application, WorkerYieldDispatchesNothingButStops) {
  EApplication* app = EApplication::Current();
  const auto rounds = app->DispatchRounds();
  int raised = -2;
  bool cleared = false;
  std::thread worker([&] {
    EThread* self = EThreadManager::CallingThread();
    runtime::PumpMessages(1);
    self->RequestCancel();
    raised = Raised([] { runtime::PumpMessages(1); });
    cleared = !self->CancelSet();
  });
  worker.join();
  EXPECT_EQ(app->DispatchRounds(), rounds);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(cleared);
}

TEST(Application, RaiseErrorClearsTheFlagAndThrows) {
  EThread* self = EThreadManager::CallingThread();
  self->RequestCancel();
  EXPECT_EQ(Raised([] { runtime::RaiseError(1); }), 1);
  EXPECT_FALSE(self->CancelSet());
  EXPECT_EQ(Raised([] { runtime::RaiseError(0); }), 0);
}

// The desktop program's answer: errors off the interpreter thread only flag it.
class InterpreterApplication : public EApplication {
 public:
  bool UsesInterpreterThread() const override { return true; }
};

// Runs in a child process, so that the test program keeps its one application.
void CheckErrorsOnlyFlagTheInterpreter() {
  InterpreterApplication app;
  bool ok = EApplication::Current() == &app;
  std::atomic<int> step{0};
  EThread* interpreter = nullptr;
  int on_interpreter = -2;
  std::thread interpreter_thread([&] {
    interpreter = EThreadManager::CallingThread();
    step = 1;
    step.notify_all();
    step.wait(1);
    on_interpreter = Raised([] { runtime::RaiseError(4); });
  });
  step.wait(0);
  // Without a recorded interpreter thread errors are thrown as usual.
  ok = ok && Raised([] { runtime::RaiseError(3); }) == 3;
  app.SetInterpreterThread(interpreter);
  ok = ok && Raised([] { runtime::RaiseError(3); }) == -1 && interpreter->CancelSet();
  // The yield's own stop error is always thrown.
  EThreadManager::CallingThread()->RequestCancel();
  ok = ok && Raised([] { runtime::PumpMessages(1); }) == 1;
  // On the interpreter thread itself the error is thrown and its flag cleared.
  step = 2;
  step.notify_all();
  interpreter_thread.join();
  ok = ok && on_interpreter == 4 && !interpreter->CancelSet();
  std::exit(ok ? 0 : 1);
}

TEST(ApplicationDeathTest, ErrorsOffTheInterpreterThreadOnlyFlagIt) {
  EXPECT_EXIT(CheckErrorsOnlyFlagTheInterpreter(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace quob::framework
