// A thread confined to one processor counts one; the count is never 0.
#include "platform/processor_count.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

namespace quob::platform {
namespace {

TEST(ProcessorCountTest, FollowsTheAffinitySet) {
  EXPECT_GE(UsableProcessorCount(), 1u);
  unsigned confined = 0;
  std::thread([&confined] {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (!CPU_ISSET(cpu, &set)) continue;
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(cpu, &one);
      if (sched_setaffinity(0, sizeof one, &one) == 0) confined = UsableProcessorCount();
      return;
    }
  }).join();
  EXPECT_EQ(confined, 1u);
}

}  // namespace
}  // namespace quob::platform
