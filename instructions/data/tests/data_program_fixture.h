// Runs small programs with the data instructions (and SET) installed, as a batch run does.
#pragma once
#include "instructions/data/calendar_instruction.h"
#include "instructions/data/print_instruction.h"
#include "instructions/data/data_handlers.h"
#include "instructions/data/unit_instructions.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/transform_handlers.h"
#include "interpreter/testing/program_test_util.h"
#include "language/sample.h"
#include "language/working_calendar.h"

namespace quob::datainstr::testing {

class DataProgramTest : public interp::testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ResetCalendarState();
    ResetEnvironment();
    language::ResetWorkingCalendar();
    language::ResetSampleState();
    transform::ResetTransformState();
    transform::InstallTransformHandlers();
    InstallDataHandlers();
  }
  void TearDown() override {
    ResetCalendarState();
    ResetEnvironment();
    language::ResetWorkingCalendar();
    ProgramTest::TearDown();
  }
  //! Copies a fixture file into the run folder.
  void UseFixture(const std::string& name) {
    std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/instructions/data/tests/fixtures/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    folder.Write(name, bytes.str());
  }
};

}  // namespace quob::datainstr::testing
