// The kernel team runs every piece of every run once, on members it names, and a run
// started early is finished before the next.
#include <atomic>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "numerics/kernel_team.h"

namespace quob::numerics {
namespace {

// Members that watch between runs, and members that sleep at once.
TEST(KernelTeam, EveryPieceOnceInEveryRun) {
  for (const bool watch : {true, false})
  for (const unsigned members : {1u, 2u, 5u, 8u}) {
    KernelTeam team(members, watch);
    ASSERT_GE(team.Members(), 1u);
    for (const std::int64_t pieces : {std::int64_t{0}, std::int64_t{1}, std::int64_t{3}, std::int64_t{32}, std::int64_t{40}}) {
      std::vector<std::atomic<int>> calls(static_cast<std::size_t>(pieces));
      std::atomic<bool> member_in_range{true};
      for (int run = 0; run < 200; ++run) {
        team.Run(pieces, [&](std::int64_t piece, unsigned member) {
          calls[static_cast<std::size_t>(piece)].fetch_add(1);
          if (member >= team.Members()) member_in_range = false;
        });
      }
      for (std::int64_t p = 0; p < pieces; ++p) EXPECT_EQ(calls[static_cast<std::size_t>(p)].load(), 200) << members << " " << pieces;
      EXPECT_TRUE(member_in_range.load());
    }
  }
}

TEST(KernelTeam, StartedRunIsDoneByFinish) {
  KernelTeam team(4);
  std::vector<std::int64_t> out(16, 0);
  std::int64_t round = 0;
  const auto body = [&](std::int64_t piece) { out[static_cast<std::size_t>(piece)] += round; };
  for (round = 1; round <= 50; ++round) {
    team.Start(16, body);
    team.Finish();  // the body reads round: it must be done before round changes
  }
  for (const std::int64_t v : out) EXPECT_EQ(v, 50 * 51 / 2);
}

}  // namespace
}  // namespace quob::numerics
