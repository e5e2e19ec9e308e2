// Freed scratch below the mapping threshold is taken again without new page faults.
#include "platform/heap_reuse.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>

namespace quob::platform {
namespace {

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Takes and writes three blocks of 2.5 MiB, then frees them; returns the page faults this
// took. The library's own settings give so much freed memory back at once.
long FaultsOfOneRound() {
  const long before = MinorFaults();
  constexpr std::size_t kBytes = std::size_t{5} << 19;
  unsigned char* blocks[3] = {};
  for (auto*& block : blocks) {
    block = static_cast<unsigned char*>(std::malloc(kBytes));
    if (block == nullptr) return -1;
    std::memset(block, 1, kBytes);
  }
  asm volatile("" : : "r"(blocks[0]), "r"(blocks[1]), "r"(blocks[2]) : "memory");  // the writes are kept
  for (auto* block : blocks) std::free(block);
  return MinorFaults() - before;
}

TEST(HeapReuseTest, FreedScratchIsTakenAgain) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's heap ignores these settings";
#endif
  KeepFreedMemoryForReuse();
  FaultsOfOneRound();
  long least = FaultsOfOneRound();
  for (int round = 0; round < 3; ++round) {
    const long faults = FaultsOfOneRound();
    if (faults < least) least = faults;
  }
  // About 1,900 small pages when the blocks go back to the system each time.
  EXPECT_LT(least, 64);
}

}  // namespace
}  // namespace quob::platform
