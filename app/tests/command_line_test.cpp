// The command line: switches without case, file names with their case, the first PROC.
#include <gtest/gtest.h>

#include <vector>

#include "app/command_line.h"

namespace quob::app {
namespace {

struct Case {
  std::vector<const char*> arguments;
  bool batch;
  bool proc_given;
  std::string proc;
  std::vector<std::string> definitions;
  std::vector<std::string> files;
};

TEST(CommandLine, SplitsSwitchesAndFiles) {
  const std::vector<Case> cases = {
      {{}, false, false, "", {}, {}},
      {{"-run"}, true, false, "", {}, {}},
      {{"-RuN", "A.qpf", "b/Prog.PRG"}, true, false, "", {}, {"A.qpf", "b/Prog.PRG"}},
      {{"prog.qpf"}, false, false, "", {}, {"prog.qpf"}},
      {{"-proc=\"/lib/My Procs.src\"", "-PROC=second.src"}, false, true, "/lib/My Procs.src", {}, {}},
      {{"-Proc='lib.src'"}, false, true, "lib.src", {}, {}},
      {{"-dX=1", "-DName=Some Text", "-debug", "-d"}, false, false, "", {"X=1", "Name=Some Text", "ebug", ""}, {}},
      {{"-runner", "-procx=1", "-q", "-", "x"}, false, false, "", {}, {"x"}},
      {{"-run", "", "-dY", "z.qpf"}, true, false, "", {"Y"}, {"z.qpf"}},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
    EXPECT_EQ(line.batch, c.batch);
    EXPECT_EQ(line.proc_given, c.proc_given);
    EXPECT_EQ(line.proc, c.proc);
    EXPECT_EQ(line.definitions, c.definitions);
    EXPECT_EQ(line.files, c.files);
  }
}

}  // namespace
}  // namespace quob::app
