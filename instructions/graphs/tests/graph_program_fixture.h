// Runs graph programs as a batch run does, with every service of start-up installed and the
// headless graph windows emptied; the last graph is played onto a trace player.
#pragma once
#include <string>

#include "app/headless_graph_windows.h"
#include "app/installed_services.h"
#include "graphics/graph_source.h"
#include "graphics/graph_windows.h"
#include "graphics/trace_player.h"
#include "instructions/data/unit_instructions.h"
#include "interpreter/testing/program_test_util.h"
#include "language/sample.h"
#include "language/working_calendar.h"
#include "runtime/settings/graph_parameter_table.h"

namespace quob::graphinstr::testing {

class GraphProgramTest : public interp::testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    app::InstallServices();
    Clean();
  }
  void TearDown() override {
    Clean();
    ProgramTest::TearDown();
  }
  //! The trace of the last graph ended (empty when none).
  std::string Trace() {
    graphics::GraphSource* source = app::HeadlessGraphs().Window().source.get();
    if (source == nullptr) return {};
    graphics::TracePlayer player;
    source->Rewind();
    graphics::PlaySource(*source, player);
    return player.Text();
  }
  //! The lines of the trace that begin with the word.
  std::string Lines(const std::string& trace, const std::string& word) {
    std::string out;
    for (std::size_t at = 0; at < trace.size();) {
      const std::size_t end = trace.find('\n', at);
      const std::string line = trace.substr(at, end - at);
      if (line.rfind(word, 0) == 0) out += line + "\n";
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return out;
  }

 private:
  static void Clean() {
    app::HeadlessGraphs().Reset();
    datainstr::ResetEnvironment();
    language::ResetSampleState();
    language::ResetWorkingCalendar();
    runtime::ResetGraphParameters();
    graphics::GraphSaveOmitFlags() = 0;
  }
};

}  // namespace quob::graphinstr::testing
