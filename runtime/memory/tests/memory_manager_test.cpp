// Temporary levels, permanent blocks, fault injection and the trace file.
#include "runtime/memory/memory_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "platform/private_file.h"
#include <vector>

#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_debug.h"
#include "runtime/memory/memory_trace.h"

namespace quob::runtime {
namespace {

// Exercises temporary levels on private managers, permanent blocks on a detached list, and the
// trace file in folders made for the test. Temporary requests that the heap refuses surface as a
// thrown int with LastErrorNumber set, which ReportedError turns into a value, while permanent
// ones return null. Faults that end the process are checked with EXPECT_EXIT. The failure
// countdown, the permanent list and TMPDIR are shared by the whole process, so tests that change
// them put them back for the next one.
std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Runs a statement that must report a numbered error; answers the number.
template <class F>
std::int64_t ReportedError(F&& f) {
  // Cleared first, so that a number left by an earlier error can't be taken for this one.
  LastErrorNumber = 0;
  try {
    f();
  } catch (int) {
    return LastErrorNumber;
  }
  // Means that the statement completed without a report.
  return -1;
}

// A fresh manager of its own for every case.
class TempMemoryTest : public testing::Test {
 protected:
  // The countdown is not part of the manager, so it would otherwise carry over into the next test.
  void TearDown() override { SetAllocationFailureCountdown(0); }
  void* Alloc(std::size_t n) { return MemAllocTemp(&manager, n, 1, manager.CurrentLevel()); }
  EMemoryManager manager;
};

TEST_F(TempMemoryTest, HalfPageIsCarvedAndLargerGetsOwnPage) {
  const TempPage* base = manager.BasePage();
  // The largest request still carved from the shared page; one byte more, below, gets a page of
  // its own.
  void* carved = Alloc(16364);
  EXPECT_EQ(carved, manager.Level(0).first->Data());
  EXPECT_EQ(manager.Level(0).first, base);
  const std::size_t free_after_carve = base->free;
  EXPECT_EQ(free_after_carve, kDefaultPageSize - 16368);  // rounded to 16 bytes

  void* own = Alloc(16365);
  const TempLevel& level0 = manager.Level(0);
  EXPECT_NE(level0.first, base);           // linked at the head of the chain
  // No free space is recorded, so no later request can be carved from this page.
  EXPECT_EQ(level0.first->free, 0u);
  EXPECT_EQ(level0.first->Data(), own);
  EXPECT_EQ(level0.current, base);         // the current page is left alone
  EXPECT_EQ(base->free, free_after_carve);
  EXPECT_EQ(level0.requests, 2u);
  // Counts the bytes asked for, not the 16368 that the first request took after rounding.
  EXPECT_EQ(level0.bytes, 16364u + 16365u);
}

TEST_F(TempMemoryTest, RequestsAreAlignedAndPackedBy16) {
  manager.PushTemp(0);
  auto* a = static_cast<char*>(Alloc(10));
  auto* b = static_cast<char*>(Alloc(8));
  // Ten bytes are rounded up to 16 before the next piece starts.
  EXPECT_EQ(b - a, 16);
  EXPECT_EQ(manager.Level(1).first, manager.Level(1).current);
  for (std::size_t n : {1, 3, 8, 10, 17, 100, 16364, 20000}) {
    EXPECT_EQ(Address(Alloc(n)) % kMemoryAlignment, 0u) << n;
  }
  // A zero-byte request returns the current position without moving it.
  void* zero = Alloc(0);
  EXPECT_EQ(Alloc(0), zero);
}

TEST_F(TempMemoryTest, FreeTempAllKeepsOnlyTheEmptiedBasePage) {
  const TempPage* base = manager.BasePage();
  void* first = Alloc(100);
  for (int i = 0; i < 5; ++i) Alloc(9000);  // several pages at level 0
  manager.PushTemp(0);
  Alloc(50);
  manager.PushTemp(0);
  Alloc(20000);
  manager.MemFreeTempAll();
  EXPECT_EQ(manager.CurrentLevel(), 0);
  EXPECT_EQ(manager.Level(0).first, base);
  EXPECT_EQ(manager.Level(0).current, base);
  EXPECT_EQ(base->next, nullptr);
  EXPECT_EQ(base->free, base->size);
  EXPECT_EQ(manager.Level(0).requests, 0u);
  // The next heap request would fail, so getting the same address as before proves that no page
  // was fetched.
  SetAllocationFailureCountdown(1);  // the base page is reused, not reallocated
  EXPECT_EQ(Alloc(100), first);
}

TEST_F(TempMemoryTest, PushTempReturnsOldLevelAndSetsPageSize) {
  for (int i = 0; i < 3; ++i) manager.PushTemp(0);
  // Returns the level that was left, 3; the new level is 4.
  EXPECT_EQ(manager.PushTemp(0), 3);
  // A page size of 0 selects the default.
  EXPECT_EQ(manager.Level(4).page_size, kDefaultPageSize);
  // A level has no page until its first request.
  EXPECT_EQ(manager.Level(4).first, nullptr);

  EXPECT_EQ(manager.PushTemp(1000), 4);
  // A page of 1000 bytes holds two pieces of 400 and has 200 left, so four requests take two
  // pages.
  for (int i = 0; i < 4; ++i) Alloc(400);  // two requests per page
  int pages = 0;
  for (const TempPage* p = manager.Level(5).first; p; p = p->next, ++pages) EXPECT_EQ(p->size, 1000u);
  EXPECT_EQ(pages, 2);
}

TEST_F(TempMemoryTest, FreeTempToAndPopTempTo) {
  for (int i = 0; i < 5; ++i) {
    manager.PushTemp(0);
    Alloc(64);
  }
  EXPECT_EQ(manager.PopTempTo(4), 4);
  EXPECT_NE(manager.Level(4).first, nullptr);  // PopTempTo keeps the level's pages
  // Unlike PopTempTo, this empties the target level as well as those above it, counters included.
  EXPECT_EQ(manager.FreeTempTo(2), 2);
  EXPECT_EQ(manager.CurrentLevel(), 2);
  EXPECT_EQ(manager.Level(2).first, nullptr);
  EXPECT_EQ(manager.Level(2).requests, 0u);
  EXPECT_EQ(manager.Level(2).bytes, 0u);

  manager.PopTempTo(1);
  Alloc(64);
  const TempPage* page = manager.Level(1).first;
  // A target above the current level returns the current level, 1, and frees nothing.
  EXPECT_EQ(manager.FreeTempTo(2), 1);  // above the current level: nothing changes
  EXPECT_EQ(manager.Level(1).first, page);
  EXPECT_EQ(manager.MemPopTemp(), 0);
}

TEST_F(TempMemoryTest, PopAtLevelZeroIsAnInternalFault) {
  // The statement runs in a child process, so its exit doesn't end the test program; the number is
  // looked for in what the child writes to stderr.
  EXPECT_EXIT(manager.MemPopTemp(), testing::ExitedWithCode(2), "927");
}

TEST_F(TempMemoryTest, HundredFirstLevelIsReportedAndChangesNothing) {
  // Pushes one time fewer than there are levels, because level 0 exists from the start.
  for (int i = 1; i < kTempLevelCount; ++i) manager.PushTemp(0);
  EXPECT_EQ(manager.CurrentLevel(), kTempLevelCount - 1);
  Alloc(32);  // level 99 works as any other
  EXPECT_EQ(ReportedError([&] { manager.PushTemp(0); }), kTooManyLevelsErrorNumber);
  EXPECT_EQ(manager.CurrentLevel(), kTempLevelCount - 1);
  manager.FreeTempTo(0);
  EXPECT_EQ(manager.CurrentLevel(), 0);
}

// Walks the failing request through a fixed sequence of allocations: each
// failure reports 1504 and leaves every level usable.
TEST_F(TempMemoryTest, RefusedPagesReport1504AndLoseNothing) {
  // Without a refusal these take five pages on level 1: one each for 30000, 20000 and 32000, one
  // shared by 100 and the first two 16000s, and one for the last. The values of fail_at refuse
  // each of them in turn.
  const std::vector<std::size_t> sizes = {30000, 100, 20000, 32000, 16000, 16000, 16000};
  for (int fail_at = 1; fail_at <= 5; ++fail_at) {
    // A new manager per round makes the same requests need the same pages each time.
    EMemoryManager fresh;
    fresh.PushTemp(0);
    SetAllocationFailureCountdown(fail_at);
    int reported = 0;
    for (std::size_t n : sizes) {
      // A copy, not a reference, so that the level can be compared with its state before the
      // failure.
      const TempLevel before = fresh.Level(1);
      auto error = ReportedError([&] {
        auto* p = static_cast<unsigned char*>(MemAllocTemp(&fresh, n, 1, 1));
        // Touches both ends of the block to show that the whole range can be written.
        p[0] = p[n - 1] = 1;
      });
      if (error == -1) continue;
      ++reported;
      EXPECT_EQ(error, kMemoryErrorNumber);
      EXPECT_EQ(fresh.Level(1).first, before.first);
      EXPECT_EQ(fresh.Level(1).current, before.current);
      EXPECT_EQ(fresh.Level(1).requests, before.requests);
    }
    // The countdown refuses a single heap request, so the sizes after it must succeed again.
    EXPECT_EQ(reported, 1) << fail_at;
    fresh.MemFreeTempAll();
  }
}

TEST_F(TempMemoryTest, CallingThreadHasItsOwnLevels) {
  // The functions without a manager argument work on the calling thread's levels, which earlier
  // tests may have left in use.
  MemFreeTempAll();
  EXPECT_EQ(CurrentTempLevel(), 0);
  EXPECT_EQ(PushTemp(), 0);
  EXPECT_EQ(PushTemp(), 1);
  // Allocates on level 1 while level 2 is current.
  void* at_one = MemAllocTempAt(40, 1);
  EXPECT_NE(at_one, nullptr);
  EXPECT_EQ(Address(MemAllocTemp16(3)) % 16, 0u);
  EXPECT_EQ(FreeTempTo(1), 1);
  MemFreeTempAll();
  EXPECT_EQ(CurrentTempLevel(), 0);
}

// ---- Permanent memory ------------------------------------------------------

// Each case works on an empty permanent list; the program's own blocks are
// put back afterwards.
class PermMemoryTest : public testing::Test {
 protected:
  void SetUp() override { saved_ = DetachPermanentList(); }
  void TearDown() override {
    SetAllocationFailureCountdown(0);
    // Frees what the test left behind, locked blocks included, and then puts the saved blocks
    // back.
    RestorePermanentList(saved_);
  }
  PermanentListSnapshot saved_;
};

TEST_F(PermMemoryTest, FreePermAllKeepsLockedBlocks) {
  std::vector<void*> locked;
  for (int i = 0; i < 6; ++i) {
    // i = 0 and 3 make locked blocks, the other four unlocked ones.
    void* p = (i % 3 == 0) ? MemLockPerm(4, 8) : MemAllocPerm(10, 3);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Address(p) % kMemoryAlignment, 0u);
    if (IsPermBlockLocked(p)) locked.push_back(p);
  }
  void* late = MemAllocPerm(1, 8);
  // Locking after the fact must count the same as MemLockPerm; this is the third locked block.
  LockPermBlock(late);
  locked.push_back(late);
  MemAllocPerm(1, 8);  // the tail is an unlocked block
  // Six from the loop, the late one and the unlocked tail.
  EXPECT_EQ(PermBlockCount(), 8u);
  EXPECT_EQ(MemFreePermAll(false), 0);
  EXPECT_EQ(PermBlockCount(), locked.size());
  EXPECT_TRUE(PermListConsistent());
  for (void* p : locked) EXPECT_TRUE(IsPermBlockLocked(p));
  MemFreePermAll(true);
  EXPECT_EQ(PermBlockCount(), 0u);
  EXPECT_TRUE(PermListConsistent());
}

TEST_F(PermMemoryTest, FreePermOfNullAndArrays) {
  MemFreePerm(nullptr);
  void* blocks[4] = {MemAllocPerm(1, 16), nullptr, MemAllocPerm(2, 16), MemAllocPerm(3, 16)};
  EXPECT_EQ(PermBlockCount(), 3u);
  MemFreePerm(blocks[2]);  // a block from the middle
  // MemFreePerm gets the pointer by value and can't clear the slot; left set, it would be freed
  // again by the array call.
  blocks[2] = nullptr;
  EXPECT_TRUE(PermListConsistent());
  MemFreePermArray(blocks, 4);
  for (void* p : blocks) EXPECT_EQ(p, nullptr);
  EXPECT_EQ(PermBlockCount(), 0u);
  MemFreePermArray(blocks, 0);
}

TEST_F(PermMemoryTest, PermCopyHoldsTheValues) {
  const double values[3] = {1.5, -2.0, 1e300};
  // The count is in elements of 8 bytes, the size of a double here.
  auto* copy = static_cast<double*>(MemAllocPermCopy(values, 3));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy[0], 1.5);
  EXPECT_EQ(copy[2], 1e300);
}

TEST_F(PermMemoryTest, SubAllocationSharesOnePage) {
  // 15 bytes are rounded to 16, which is the distance checked below.
  auto* a = static_cast<char*>(MemAllocSub(3, 5));
  auto* b = static_cast<char*>(MemAllocSub(1, 8));
  EXPECT_EQ(b - a, 16);
  EXPECT_EQ(PermBlockCount(), 1u);
  // With 32 bytes used, two pieces of 16000 bring the page to 32032 and leave too little for a
  // third.
  for (int i = 0; i < 3; ++i) MemAllocSub(1, 16000);  // the third does not fit: a new page
  EXPECT_EQ(PermBlockCount(), 2u);

  void* large = MemAllocSub(1, kDefaultPageSize / 2 + 1);  // a block of its own
  EXPECT_EQ(PermBlockCount(), 3u);
  // A request above half a page has its own header, so it can be freed singly.
  MemFreePerm(large);
  EXPECT_EQ(PermBlockCount(), 2u);
  MemFreePermAll(false);
  EXPECT_EQ(PermBlockCount(), 0u);
  EXPECT_NE(MemAllocSub(1, 8), nullptr);  // the forgotten page is not reused
  EXPECT_EQ(PermBlockCount(), 1u);
}

TEST_F(PermMemoryTest, RefusedBlocksGiveNullAndLeaveTheList) {
  MemAllocPerm(1, 8);
  // Both functions share one signature, so the same checks run on each.
  for (auto allocate : {MemAllocPerm, MemLockPerm}) {
    SetAllocationFailureCountdown(1);
    EXPECT_EQ(allocate(1, 64), nullptr);
    EXPECT_EQ(PermBlockCount(), 1u);
    EXPECT_TRUE(PermListConsistent());
  }
  // The first request passes and the second, made by the copy, is refused.
  SetAllocationFailureCountdown(2);
  EXPECT_NE(MemAllocPerm(1, 8), nullptr);
  EXPECT_EQ(MemAllocPermCopy("12345678", 1), nullptr);
  // 2^62 times 16 is 2^66, more than 64 bits can hold, so it is refused before the heap is asked.
  EXPECT_EQ(MemAllocPerm(static_cast<std::size_t>(1) << 62, 16), nullptr);  // size overflows
}

TEST_F(PermMemoryTest, ThreadsAllocateConcurrently) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([] {
      std::vector<void*> mine;
      for (int i = 0; i < 500; ++i) {
        // Odd rounds make separate blocks and even rounds make pieces of shared pages, so both
        // paths compete for the lock.
        mine.push_back(i % 2 ? MemAllocPerm(1, 24) : MemAllocSub(1, 24));
        // Only separate blocks are freed here (i = 3, 9, 15 and so on); a shared page may hold
        // pieces of other threads.
        if (i % 2 && i % 3 == 0) {
          MemFreePerm(mine.back());
          mine.pop_back();
        }
      }
    });
  }
  // All threads must have finished before the list is judged as a whole.
  for (auto& t : threads) t.join();
  EXPECT_TRUE(PermListConsistent());
  MemFreePermAll(true);
  EXPECT_EQ(PermBlockCount(), 0u);
}

TEST_F(PermMemoryTest, DamagedGuardZoneEndsTheProgram) {
  // Debug mode is switched on in the child process only. Writing 0 always damages the zone,
  // because its first byte is 0x0F or 0xF0, and freeing the block then reports 209.
  EXPECT_EXIT(
      {
        SetMemoryDebug(true);
        auto* p = static_cast<unsigned char*>(MemAllocPerm(1, 32));
        p[32] = 0;  // one byte past the data
        MemFreePerm(p);
      },
      testing::ExitedWithCode(2), "209");
  // Here the last guard byte is changed and the block is not freed. In debug mode MemFreeTempAll
  // also leads to the check of all permanent blocks, which reports 290.
  EXPECT_EXIT(
      {
        SetMemoryDebug(true);
        auto* p = static_cast<unsigned char*>(MemAllocPerm(1, 32));
        p[32 + kGuardZoneSize - 1] ^= 1;
        MemFreeTempAll();
      },
      testing::ExitedWithCode(2), "290");
}

TEST_F(PermMemoryTest, DebugModeGuardsAndTraces) {
  // A trace folder of this test's own: other test programs running at the same time write
  // the shared trace file too.
  const char* old_tmpdir = std::getenv("TMPDIR");
  // Copied at once, because the pointer from getenv may no longer hold the old value after setenv.
  const std::string saved_tmpdir = old_tmpdir != nullptr ? old_tmpdir : "";
  const std::filesystem::path own =
      std::filesystem::temp_directory_path() / ("quob-debug-trace-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(own);
  ::setenv("TMPDIR", own.c_str(), 1);
  // Made before debug mode is on, so it must stay unguarded even afterwards.
  void* plain = MemAllocPerm(1, 8);
  SetMemoryDebug(true);
  auto* guarded = static_cast<unsigned char*>(MemAllocPerm(2, 16));
  EXPECT_TRUE(IsPermBlockGuarded(guarded));
  EXPECT_FALSE(IsPermBlockGuarded(plain));
  EXPECT_TRUE(guarded[32] == 0x0F || guarded[32] == 0xF0);  // the guard zone holds the fill pattern
  // Neighbouring bytes of the pattern differ.
  EXPECT_NE(guarded[32], guarded[33]);
  // Made for its trace line, which is looked for below.
  MemAllocTemp8(3);
  // Returns only if each guarded block is intact; damage would end the test program.
  CheckGuardZones();
  MemFreePerm(guarded);
  SetMemoryDebug(false);
  EXPECT_FALSE(MemoryDebugOn());
  SetMemoryDebug(true);  // can be switched on again
  EXPECT_TRUE(MemoryDebugOn());
  SetMemoryDebug(false);
  // Trace lines may still be buffered, so they are written out before the file is read.
  memory_internal::FlushTrace();
  std::ifstream trace(MemoryTraceFolder() + "/quobmem.deb");
  std::string text((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("MemAllocPerm(2,16)"), std::string::npos);
  EXPECT_NE(text.find("MemAllocTemp(3,8)\n"), std::string::npos);
  EXPECT_NE(text.find("MemFreePerm("), std::string::npos);
  MemFreeTempAll();
  // An unset variable is removed again instead of being set to an empty string.
  if (old_tmpdir != nullptr) ::setenv("TMPDIR", saved_tmpdir.c_str(), 1);
  else ::unsetenv("TMPDIR");
  std::filesystem::remove_all(own);
}

// ---- The trace file's folder -----------------------------------------------

class TraceFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TMPDIR");
    // The separate flag below is needed because this string is empty both for an unset and for an
    // empty variable.
    old_tmpdir_ = old ? old : "";
    had_tmpdir_ = old != nullptr;
    // Worked out before TMPDIR is changed, so the test's root lies in the regular temporary
    // folder.
    root_ = std::filesystem::temp_directory_path() /
            ("quob-trace-test-" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    ::setenv("TMPDIR", root_.c_str(), 1);
    // The folder name carries the user's number, so each user has a separate one.
    folder_ = root_ / ("quob-" + std::to_string(platform::UserId()));
  }
  void TearDown() override {
    if (had_tmpdir_) ::setenv("TMPDIR", old_tmpdir_.c_str(), 1);
    else ::unsetenv("TMPDIR");
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_, folder_;
  std::string old_tmpdir_;
  bool had_tmpdir_ = false;
};

TEST_F(TraceFolderTest, MadePrivateAndWritable) {
  EXPECT_EQ(MemoryTraceFolder(), folder_.string());
  // Opening the file also creates the folder, which doesn't exist yet at this point.
  std::FILE* file = OpenMemoryTraceFile();
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  // Doesn't follow links, so a link to a folder would fail the next check.
  const auto status = std::filesystem::symlink_status(folder_);
  ASSERT_TRUE(std::filesystem::is_directory(status));
  // The owner has full access; group and others have none.
  EXPECT_EQ(status.permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_ / "quobmem.deb"));
}

TEST_F(TraceFolderTest, RefusesUnsafePlaces) {
  const std::filesystem::path victim = root_ / "victim";
  enum Setup { kFileIsLink, kFolderOpenToOthers, kFolderIsLink };
  // One obstacle at a time: the file is a link, the folder is open to others, or the folder is
  // itself a link.
  for (Setup setup : {kFileIsLink, kFolderOpenToOthers, kFolderIsLink}) {
    // Removes a link itself and not what it points to, so each round starts without the folder.
    std::filesystem::remove_all(folder_);
    // Written anew each round, so the check at the end doesn't depend on the round before.
    std::ofstream(victim) << "keep";
    if (setup == kFolderIsLink) {
      std::filesystem::create_directory(root_ / "elsewhere");
      std::filesystem::create_directory_symlink(root_ / "elsewhere", folder_);
    } else {
      std::filesystem::create_directory(folder_);
      // In the file-link case the folder gets owner-only permissions, so that the link is the sole
      // reason to refuse.
      std::filesystem::permissions(folder_, setup == kFolderOpenToOthers ? std::filesystem::perms::all
                                                                         : std::filesystem::perms::owner_all);
      if (setup == kFileIsLink) std::filesystem::create_symlink(victim, folder_ / "quobmem.deb");
    }
    EXPECT_EQ(OpenMemoryTraceFile(), nullptr) << setup;
    std::ifstream in(victim);
    std::string kept;
    in >> kept;
    // An open that followed the link and truncated its target would have emptied this file.
    EXPECT_EQ(kept, "keep") << setup;
  }
}

}  // namespace
}  // namespace quob::runtime
