// Programs of tests/programs that need no files, typed into the input window line by line
// with Enter after each, give in the output window the text of their batch runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/editor/tests/editor_test_support.h"
#include "app/runs/tests/run_test_support.h"

namespace quob::app::runs {
namespace {

namespace fs = std::filesystem;
using testing::WindowRunTest;

// Binary mode plus dropping each carriage return makes files with either kind of line ending
// compare equal. A file that cannot be opened reads as an empty string, not as an error.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  std::erase(s, '\r');
  return s;
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char above 127 can have.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A program that reads or writes no file, ends without an error, and runs as it is.
bool NeedsNoFiles(const fs::path& program) {
  // A companion file beside the program rules it out: x.args next to x.qpf is enough. The path is
  // copied first, since replace_extension changes the path it is called on.
  for (const char* extra : {".status", ".args", ".prepare", ".check", ".tolerance", ".pending", ".limit", ".off"})
    if (fs::exists(fs::path(program).replace_extension(extra))) return false;
  const std::string text = Lower(Read(program));
  // This is a plain substring search, so a word also counts inside a longer one or in a comment:
  // "spread" is caught by "read". That leaves out more programs than strictly needed. The list
  // must stay in lower case to match the lowered text.
  for (const char* word : {"open", "data(", "data ", "source", "copy", "write", "graph", "scatter", "report",
                           "env", "seed", "%date", "%today", "os ", "infobox", "query", "select", "dedit", "menu",
                           "procedure", "function", "dofor", "while", "until", "if ", "else", "rewind", "input",
                           "read", "print", "end(", "halt", "$"})
    if (text.find(word) != std::string::npos) return false;
  // An expected text with "##", the mark that opens an error message, rules the program out. A
  // missing .expected file reads as empty and passes, so the program must then print nothing.
  return Read(fs::path(program).replace_extension(".expected")).find("##") == std::string::npos;
}

TEST_F(WindowRunTest, ProgramsTypedLineByLineGiveTheirBatchOutput) {
  QUOBTextDocument* input = NewWindow();
  SplitIOWindows();
  QUOBTextDocument* output = GetRunWindows().output_window;
  int checked = 0;
  for (const char* family : {"compute", "display", "matrices", "builtins", "equations", "definitions"}) {
    const fs::path family_folder = fs::path(QUOB_SOURCE_DIR) / "tests/programs" / family;
    if (!fs::exists(family_folder)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(family_folder)) {
      if (entry.path().extension() != ".qpf" || !NeedsNoFiles(entry.path())) continue;
      ClearMemory();
      // The windows are emptied after the pending reset has been taken up, so that nothing left
      // from the previous program counts as this one's output.
      ASSERT_TRUE(Pump([] { return !runtime::GetRunState().reset_requested.load(); }));
      input->Editor().SetText("");
      output->Editor().SetText("");
      // The added newline gives a file that already ends in one a last empty line: "x\n" is typed
      // as "x" and then a bare Enter.
      std::istringstream lines(Read(entry.path()) + "\n");
      for (std::string line; std::getline(lines, line);) {
        editor::testing::Type(*input, line);
        input->OnKey(13, true);
        ASSERT_TRUE(input->OnKey(13, false)) << entry.path();
        // Waiting for the end of each run before typing the next line keeps the output in program
        // order.
        ASSERT_TRUE(WaitForRunEnd()) << entry.path() << ": " << line;
      }
      EXPECT_EQ(output->Editor().GetText(), Read(fs::path(entry.path()).replace_extension(".expected")))
          << entry.path();
      ++checked;
    }
  }
  // Missing folders and filtered programs are passed over silently, so this keeps the test from
  // succeeding with fewer than four programs compared.
  EXPECT_GT(checked, 3);
}

}  // namespace
}  // namespace quob::app::runs
