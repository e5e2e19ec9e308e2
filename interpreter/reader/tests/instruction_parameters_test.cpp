// Statements read through the instruction set's parameter types: new series and
// equations are created by the reader, ranges and targets land in their records.
#include <gtest/gtest.h>

#include "interpreter/testing/program_test_util.h"
#include "language/predefined_types.h"

namespace quob::interp::testing {
namespace {

constexpr int kSET = 32;
constexpr int kSST = 44;
constexpr int kSTA = 109;
constexpr int kEQU = 127;

class InstructionParameters : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    for (int number : {kSET, kSST, kSTA, kEQU}) RegisterInstructionHandler(number, &RecordingHandler);
  }
};

TEST_F(InstructionParameters, NewNamesBecomeSeriesAndEquations) {
  const RunResult r = Run("set y 1 5 = t\nequation eq1 y\nstats y / \nsst 2 4 y*2 >> total\n");
  EXPECT_EQ(r.status, 0) << r.output;
  ASSERT_EQ(SeenInstructions().size(), 4u) << r.output;
  struct Case { std::size_t at; int number; std::vector<std::int64_t> types; };
  const Case cases[] = {
      // SET: the series, the two range entries; the formula is the fourth record.
      {0, kSET, {language::kTypeSeriesReal, language::kTypeInteger, language::kTypeInteger}},
      {1, kEQU, {language::kTypeEquation, language::kTypeSeriesReal}},
      // "/" gives the default range: two absent records.
      {2, kSTA, {language::kTypeSeriesReal, 0, 0}},
      {3, kSST, {language::kTypeInteger, language::kTypeInteger}},
  };
  for (const Case& c : cases) {
    const Seen& seen = SeenInstructions()[c.at];
    EXPECT_EQ(seen.number, c.number);
    ASSERT_GE(seen.parameters.size(), c.types.size()) << c.number;
    for (std::size_t k = 0; k < c.types.size(); ++k)
      EXPECT_EQ(seen.parameters[k].type, c.types[k]) << c.number << " record " << k + 1;
  }
  EXPECT_EQ(SeenInstructions()[0].parameters.size(), 4u);
  EXPECT_EQ(SeenInstructions()[0].parameters[1].integer, 1);
  EXPECT_EQ(SeenInstructions()[0].parameters[2].integer, 5);
  EXPECT_EQ(SeenInstructions()[3].parameters.size(), 3u);  // the formula with its target
}

TEST_F(InstructionParameters, ARangeWithOneEntryIsError402) {
  const RunResult r = Run("set y 1\n");
  EXPECT_NE(r.output.find("## "), std::string::npos) << r.output;
  EXPECT_EQ(runtime::LastErrorNumber, 402);
  EXPECT_TRUE(SeenInstructions().empty());
}

TEST_F(InstructionParameters, ARangeEndIsRequiredButAStarLeavesItAbsent) {
  // "*" holds the end's place; an end left out before the "=" is the same 402 as one left
  // out at the line end, and the run stops there.
  const RunResult r = Run("set y 3 * = t\nset y 1 = t\nset y 1 2 = t\n");
  EXPECT_EQ(runtime::LastErrorNumber, 402) << r.output;
  ASSERT_EQ(SeenInstructions().size(), 1u) << r.output;
  const std::vector<SeenValue>& p = SeenInstructions()[0].parameters;
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[1].type, language::kTypeInteger);
  EXPECT_EQ(p[1].integer, 3);
  EXPECT_EQ(p[2].type, 0);
  EXPECT_NE(p[3].type, 0);  // the formula still lands in its own record
}

}  // namespace
}  // namespace quob::interp::testing
