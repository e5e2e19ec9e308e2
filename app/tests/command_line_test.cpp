// The command line: switches without case, file names with their case, the first PROC.
#include <gtest/gtest.h>

#include <string>
#include <utility>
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
      {{"-RuN", "A.qpf", "b/Prog.PRG"}, true, false, "", {}, {"A.qpf", "b/Prog.PRG"}},
      {{"prog.qpf"}, false, false, "", {}, {"prog.qpf"}},
      {{"a.qpf", "my file.qpf", "-RUN", "-proc=x"}, true, true, "x", {}, {"a.qpf", "my file.qpf"}},
      {{"-proc=\"/lib/My Procs.src\"", "-PROC=second.src", "p"}, false, true, "/lib/My Procs.src", {}, {"p"}},
      {{"-Proc='lib.src'", "p"}, false, true, "lib.src", {}, {"p"}},
      {{"-dX=1", "-DName=Some Text", "-debug", "p"}, false, false, "", {"X=1", "Name=Some Text", "ebug"}, {"p"}},
      {{"-run", "", "-dY", "z.qpf", "./-lead.qpf"}, true, false, "", {"Y"}, {"z.qpf", "./-lead.qpf"}},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    SCOPED_TRACE(c.arguments[0]);
    EXPECT_EQ(line.fault, "");
    EXPECT_EQ(line.batch, c.batch);
    EXPECT_EQ(line.proc_given, c.proc_given);
    EXPECT_EQ(line.proc, c.proc);
    EXPECT_EQ(line.definitions, c.definitions);
    EXPECT_EQ(line.files, c.files);
  }
}

// Nothing to run, a switch that means nothing, a file name taken for a switch and a
// definition without a name are faults; -help alone is not.
TEST(CommandLine, FaultsOfTheLine) {
  const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
      {{}, ""},  // the desktop start
      {{"-run"}, "no program file given"},
      {{"-run", "-runner", "p.qpf"}, "unknown switch -runner"},
      {{"-procx=1", "p.qpf"}, "unknown switch -procx=1"},
      {{"-run", "-", "p.qpf"}, "unknown switch -"},
      {{"-run", "-prog.qpf"}, "unknown switch -prog.qpf"},
      {{"-run", "-data.qpf"}, "a definition needs a name: -data.qpf"},
      {{"-d", "p.qpf"}, "a definition needs a name: -d"},
      {{"-d=3", "p.qpf"}, "a definition needs a name: -d=3"},
      {{"-HELP"}, ""},
  };
  for (const auto& [arguments, fault] : cases) {
    SCOPED_TRACE(arguments.empty() ? "(none)" : arguments.back());
    EXPECT_EQ(ParseCommandLine(arguments).fault, fault);
  }
}

}  // namespace
}  // namespace quob::app
