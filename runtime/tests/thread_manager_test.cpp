// Thread contexts: registration, lookup, stop flags and started threads.
#include "runtime/thread_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "runtime/errors/cleanup_handlers.h"

namespace quob::runtime {
namespace {

// Ids that no real thread has (pthread ids are addresses).
constexpr ThreadId kFakeId = 0x51;

// Id 0 means the first thread whoever asks, so the worker gets the same context for it, while
// CallingThread gives the worker one of its own.
TEST(ThreadManager, FirstThreadIsTheOneThatBuiltTheApplication) {
  EThread* first = EThreadManager::GetThread(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, EThreadManager::FirstThread());
  EXPECT_EQ(EThreadManager::CallingThread(), first);  // tests run on the main thread
  EXPECT_EQ(first->owner, first);
  EThread* seen_by_worker = nullptr;
  EThread* worker_self = nullptr;
  std::thread worker([&] {
    seen_by_worker = EThreadManager::GetThread(0);
    worker_self = EThreadManager::CallingThread();
  });
  worker.join();
  EXPECT_EQ(seen_by_worker, first);
  EXPECT_NE(worker_self, first);
}

TEST(ThreadManager, SameIdGivesSameContextOnce) {
  const std::size_t before = EThreadManager::ThreadCount();
  EThread* a = EThreadManager::GetThread(kFakeId);
  const std::size_t after_first = EThreadManager::ThreadCount();
  EThread* b = EThreadManager::GetThread(kFakeId);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  // At most one is added, because the context may already be there when the tests are repeated in
  // the same process.
  EXPECT_LE(after_first, before + 1);
  EXPECT_EQ(EThreadManager::ThreadCount(), after_first);
  EXPECT_EQ(a->thread_id, kFakeId);
  EXPECT_EQ(a->MemoryKind(), kLockedKind);
  EXPECT_TRUE(IsPermBlockLocked(a));
}

TEST(ThreadManager, NewContextServesFirstRequestFromItsBasePage) {
  // An id next to the one used above, so this context has not been touched by that test.
  EThread* context = EThreadManager::GetThread(kFakeId + 1);
  ASSERT_NE(context, nullptr);
  EMemoryManager& manager = context->memory_manager;
  EXPECT_EQ(manager.CurrentLevel(), 0);
  EXPECT_EQ(context->progress_nesting, -1);
  EXPECT_EQ(context->progress_box, nullptr);
  EXPECT_FALSE(context->CancelSet());
  // With the countdown set, the request can succeed only if its memory comes from the base page;
  // half a page is small enough to fit. It is turned off straight afterwards so that other
  // allocations are not hit.
  SetAllocationFailureCountdown(1);  // any heap request would fail
  void* p = MemAllocTemp(&manager, 1, kDefaultPageSize / 2, 0);
  SetAllocationFailureCountdown(0);
  EXPECT_EQ(p, manager.BasePage()->Data());
}

TEST(ThreadManager, ConcurrentRegistrationLosesNone) {
  const std::size_t before = EThreadManager::ThreadCount();
  constexpr int kThreads = 8;
  std::vector<EThread*> contexts(kThreads);
  std::vector<std::thread> threads;
  std::atomic<int> ready{0};
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      ++ready;
      // The threads wait here until all eight have started, so their registrations really overlap.
      while (ready.load() < kThreads) {
      }
      MemAllocTemp8(4);  // registers on demand
      // Each thread writes only its own slot of a vector sized beforehand, so no lock is needed.
      contexts[i] = EThreadManager::CallingThread();
      MemFreeTempAll();
    });
  }
  for (auto& t : threads) t.join();
  std::set<EThread*> distinct(contexts.begin(), contexts.end());
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads));
  EXPECT_FALSE(distinct.count(nullptr));
  // Thread ids may be reused by later threads, so at most kThreads are new.
  EXPECT_LE(EThreadManager::ThreadCount(), before + kThreads);
  // The threads have ended by now, yet their contexts can still be found by id.
  for (EThread* c : contexts) EXPECT_EQ(EThreadManager::GetThread(c->thread_id), c);
}

TEST(ThreadManager, CancelFlagIsPerThread) {
  EThread* self = EThreadManager::CallingThread();
  EThreadManager::ClearCancel();
  self->RequestCancel();
  EXPECT_TRUE(self->CancelSet());
  // Starts as true so that only a worker that really read its own clear flag can make the check
  // pass.
  bool worker_saw = true;
  std::thread worker([&] { worker_saw = EThreadManager::CallingThread()->CancelSet(); });
  worker.join();
  EXPECT_FALSE(worker_saw);
  EThreadManager::ClearCancel();
  EXPECT_FALSE(self->CancelSet());
}

// The work functions take no arguments and capture nothing, so they report through these globals.
std::atomic<int> g_work_runs{0};
std::atomic<bool> g_work_saw_own_context{false};

TEST(ThreadManager, StartedThreadWaitsForResumeAndSurvivesErrors) {
  struct Case {
    WorkFunction work;
    const char* what;
  };
  const Case cases[] = {
      {[] {
         // A non-null work_function shows that the thread found the context StartThread made for
         // it.
         g_work_saw_own_context = EThreadManager::CallingThread()->work_function != nullptr;
         ++g_work_runs;
       },
       "returns"},
      {[] {
         ++g_work_runs;
         // The handler is deliberately still registered when the error is thrown, so the count at
         // the end of the test shows whether it was dropped.
         PushCleanupHandler([](void*) {}, nullptr);
         throw 5;
       },
       "raises an error"},
  };
  for (const Case& c : cases) {
    g_work_runs = 0;
    EThread* thread = EThreadManager::StartThread(c.work);
    ASSERT_NE(thread, nullptr) << c.what;
    EXPECT_EQ(thread->work_function, c.work);
    EXPECT_EQ(EThreadManager::GetThread(thread->thread_id), thread);
    // Gives a thread that wrongly started at once time to show itself. A slow machine cannot make
    // this check fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(g_work_runs.load(), 0) << c.what;  // suspended until resumed
    thread->Resume();
    // The count is read only after the thread has ended.
    thread->Join();
    EXPECT_EQ(g_work_runs.load(), 1) << c.what;
  }
  EXPECT_TRUE(g_work_saw_own_context.load());
  EXPECT_EQ(CleanupHandlerCount(), 0);  // the thread's catch empties the list
}

TEST(ThreadManager, ThreadEntryCatchesErrorNumbers) {
  // An exception that leaves a thread's function ends the whole program, so ThreadEntry must stop
  // it. A null work function is accepted too.
  EXPECT_NO_THROW(ThreadEntry([] { throw 1504; }));
  EXPECT_NO_THROW(ThreadEntry(nullptr));
}

}  // namespace
}  // namespace quob::runtime
