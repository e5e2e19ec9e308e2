// Parameters of the estimation, projection and query instructions as their types read
// them: counts, ranges, an optional word with its list, output series and variables.
#include <gtest/gtest.h>

#include "interpreter/blocks/declarations.h"
#include "interpreter/testing/program_test_util.h"
#include "language/predefined_types.h"

namespace quob::interp::testing {
namespace {

constexpr int kQUE = 78, kSUR = 150, kPRJ = 163, kSPE = 170;

class SystemInstructionParameters : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    InstallBlockInstructionHandlers();  // DECLARE
    for (int number : {kQUE, kSUR, kPRJ, kSPE}) RegisterInstructionHandler(number, &RecordingHandler);
  }
};

TEST_F(SystemInstructionParameters, EachInstructionGetsTheRecordsItReads) {
  const RunResult r = Run(
      "declare real a\ndeclare integer b\n"
      "sur 2 1 10 equate 1 3\n"
      "sur 3 / \n"
      "prj fitted 2 8\n"
      "specify 0.5\n"
      "query a b\n");
  EXPECT_EQ(r.status, 0) << r.output;
  ASSERT_EQ(SeenInstructions().size(), 5u) << r.output;
  using language::kTypeInteger, language::kTypeLabel, language::kTypeReal, language::kTypeSeriesReal;
  struct Case {
    int number;
    std::vector<std::int64_t> types;
    std::vector<std::int64_t> integers;  // values of the INTEGER records, in order
    bool references = false;             // the records hold the variables' addresses
  } const cases[] = {
      {kSUR, {kTypeInteger, kTypeInteger, kTypeInteger, kTypeLabel, kTypeInteger, kTypeInteger}, {2, 1, 10, 1, 3}},
      {kSUR, {kTypeInteger, 0, 0}, {3}},  // the default range, no list
      {kPRJ, {kTypeSeriesReal, kTypeInteger, kTypeInteger}, {2, 8}},
      {kSPE, {kTypeReal}, {}},
      {kQUE, {kTypeReal, kTypeInteger}, {}, true},  // the variables to fill, in order
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const Seen& seen = SeenInstructions()[i];
    EXPECT_EQ(seen.number, c.number);
    ASSERT_EQ(seen.parameters.size(), c.types.size()) << c.number;
    std::vector<std::int64_t> integers;
    for (std::size_t k = 0; k < c.types.size(); ++k) {
      EXPECT_EQ(seen.parameters[k].type, c.types[k]) << c.number << " record " << k + 1;
      if (c.references) EXPECT_NE(seen.parameters[k].integer, 0) << c.number << " record " << k + 1;
      else if (seen.parameters[k].type == kTypeInteger) integers.push_back(seen.parameters[k].integer);
    }
    EXPECT_EQ(integers, c.integers) << c.number;
  }
  EXPECT_EQ(SeenInstructions()[3].parameters[0].real, 0.5);
}

}  // namespace
}  // namespace quob::interp::testing
