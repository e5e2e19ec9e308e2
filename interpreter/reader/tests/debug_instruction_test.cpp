// DEBUG: the switches it sets and the usage check it turns on.
#include "interpreter/reader/debug_switches.h"
#include "interpreter/testing/block_test_util.h"

namespace quob::interp::testing {
namespace {

class DebugInstruction : public BlockTest {
 protected:
  void TearDown() override {
    ResetDebugSwitches();
    language::GetCompileScope().usage_check = false;
    BlockTest::TearDown();
  }
};

TEST_F(DebugInstruction, GivenOptionsSetTheirSwitchesAndOthersStay) {
  RunProgram("debug(com,exe=1,act,sym,i1=5)\n");
  const DebugSwitches& d = GetDebugSwitches();
  EXPECT_TRUE(d.compile_listing);
  EXPECT_TRUE(d.execution_trace);
  EXPECT_TRUE(d.activity_trace);
  EXPECT_EQ(d.i1, 5);
  EXPECT_TRUE(language::GetCompileScope().usage_check);
  // Only the options written change: ACT and I1 keep their values.
  const BlockRun r = RunProgram("debug(nocom,exe=0,nosym)\n");
  EXPECT_EQ(r.errors, Errors{});
  EXPECT_FALSE(d.compile_listing);
  EXPECT_FALSE(d.execution_trace);
  EXPECT_TRUE(d.activity_trace);
  EXPECT_EQ(d.i1, 5);
  EXPECT_FALSE(language::GetCompileScope().usage_check);
}

}  // namespace
}  // namespace quob::interp::testing
