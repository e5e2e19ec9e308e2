// Batch runs of program files: the output file beside the program, the settings BATCH and
// PATH, files that cannot be opened and outputs that would replace the program.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>

#include "app/batch_run.h"
#include "app/tests/app_test_support.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/settings/settings_table.h"
#include "runtime/units/standard_units.h"

namespace quob::app {
namespace {

using app_testing::TempFolder;

// Gives each test a fresh folder, start settings and standard units. The settings are shared by
// the whole process and a run changes PATH, so they are reset both before and after a test.
class BatchRun : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::ResetSettings();
    runtime::ApplyProgramStartSettings();
    runtime::CreateStandardUnits();
    runtime::SetErrorCallback(runtime::DefaultErrorCallback);
  }
  void TearDown() override {
    runtime::ReleaseAllUnits();
    runtime::ResetFormatter();
    runtime::ResetSettings();
  }
  TempFolder folder;
};

// Only the last extension of the file name is replaced: "two.dots.prg" gives "two.dots.out". A dot
// in a folder name does not count, so "/a/x.y/prog" gains ".out", and an empty extension drops the
// dot as well.
TEST(BatchOutputNameTest, ReplacesTheExtension) {
  const std::vector<std::array<std::string, 3>> cases = {
      {"/a/prog.qpf", "out", "/a/prog.out"},
      {"/a/run.qpf", "log", "/a/run.log"},
      {"/a/noext", "out", "/a/noext.out"},
      {"/a/x.y/prog", "out", "/a/x.y/prog.out"},
      {"/a/two.dots.prg", "out", "/a/two.dots.out"},
      {"/a/prog.qpf", "", "/a/prog"},
      {"/a/Prog.QPF", "out", "/a/Prog.out"},
  };
  for (const auto& [program, extension, output] : cases) EXPECT_EQ(BatchOutputName(program, extension), output) << program;
}

TEST_F(BatchRun, CommentsOnlyRunToTheEndWithAnEmptyOutput) {
  // The lines mix both kinds of line ending, and one comment is indented.
  folder.Write("prog.qpf", "* a comment\n\n   * another\r\n");
  EXPECT_EQ(RunProgramFile(folder.File("prog.qpf")), kRunCompleted);
  EXPECT_TRUE(folder.Exists("prog.out"));
  EXPECT_EQ(folder.Read("prog.out"), "");
  // A run sets PATH to the program's folder with a closing slash, unlike StartFileFolder, which
  // gives none.
  EXPECT_STREQ(runtime::Settings().path, (folder.Path() + "/").c_str());
}

TEST_F(BatchRun, AnErrorEndsTheRunAndIsWrittenToTheOutput) {
  folder.Write("bad.qpf", "* fine\nnosuchthing 1 2\nanother\n");
  EXPECT_EQ(RunProgramFile(folder.File("bad.qpf")), kRunFailed);
  // The message names the first three letters in capitals, and the echoed line stops after the
  // first word and its blank. Nothing is reported for "another", as the run ended at the first
  // error.
  EXPECT_EQ(folder.Read("bad.out"), "## NOS is not a recognized instruction\n>>>>nosuchthing <<<<\n");
}

TEST_F(BatchRun, TheSettingBatchNamesTheExtension) {
  std::strcpy(runtime::Settings().batch, "log");
  folder.Write("run.qpf", "* nothing\n");
  EXPECT_EQ(RunProgramFile(folder.File("run.qpf")), kRunCompleted);
  EXPECT_TRUE(folder.Exists("run.log"));
  EXPECT_FALSE(folder.Exists("run.out"));
}

TEST_F(BatchRun, FilesThatCannotBeOpenedSkipTheRun) {
  std::filesystem::create_directory(folder.File("dir.qpf"));
  // A folder already bearing the output's name is what makes creating blocked.out fail, though the
  // program itself is readable.
  std::filesystem::create_directory(folder.File("blocked.out"));  // the output cannot be created
  folder.Write("blocked.qpf", "* nothing\n");
  for (const char* name : {"missing.qpf", "dir.qpf", "blocked.qpf"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(RunProgramFile(folder.File(name)), kRunFailed);
  }
  // A program that cannot be opened must not leave an empty output behind.
  EXPECT_FALSE(folder.Exists("missing.out"));
  EXPECT_FALSE(folder.Exists("dir.out"));
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("blocked.out")));
}

// Three ways for both names to reach one file: the program already ends in .out, the output is a
// link to it, or the extension is empty. The text is read back each time, because opening the
// output for writing would have emptied the program.
TEST_F(BatchRun, AnOutputThatWouldBeTheProgramIsRefused) {
  folder.Write("prog.out", "* the program\n");
  EXPECT_EQ(RunProgramFile(folder.File("prog.out")), kRunFailed);
  EXPECT_EQ(folder.Read("prog.out"), "* the program\n");
  // The output name is another name of the program file.
  folder.Write("real.qpf", "* real\n");
  // The two names differ here, so comparing them as text would not reveal that they are the same
  // file.
  std::filesystem::create_symlink(folder.File("real.qpf"), folder.File("real.out"));
  EXPECT_EQ(RunProgramFile(folder.File("real.qpf")), kRunFailed);
  EXPECT_EQ(folder.Read("real.qpf"), "* real\n");
  // With an empty extension the output for "plain" is "plain" itself.
  std::strcpy(runtime::Settings().batch, "");
  folder.Write("plain", "* no extension\n");
  EXPECT_EQ(RunProgramFile(folder.File("plain")), kRunFailed);
  EXPECT_EQ(folder.Read("plain"), "* no extension\n");
}

TEST_F(BatchRun, EveryFileRunsAndTheStatusTellsWhetherAllRanToTheEnd) {
  folder.Write("a.qpf", "* a\n");
  folder.Write("b.qpf", "* b\n");
  folder.Write("c.qpf", "oops\n");
  EXPECT_EQ(RunProgramFiles({folder.File("a.qpf"), folder.File("b.qpf")}), kRunCompleted);
  // One failure decides the status, though the last program succeeds, and it does not stop the
  // list: c.out below exists even though the missing file came first.
  EXPECT_EQ(RunProgramFiles({folder.File("missing.qpf"), folder.File("c.qpf"), folder.File("a.qpf")}), kRunFailed);
  EXPECT_EQ(folder.Read("c.out"), "## OOP is not a recognized instruction\n>>>>oops<<<<\n");
  EXPECT_TRUE(folder.Exists("b.out"));
  // An empty list has nothing that could fail, so it counts as completed.
  EXPECT_EQ(RunProgramFiles({}), kRunCompleted);
}

TEST_F(BatchRun, RelativeProgramNamesResolveFromTheCurrentFolder) {
  folder.Write("rel.qpf", "* relative\n");
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  const int status = RunProgramFile("rel.qpf");
  // The current folder belongs to the whole process, so it is put back before anything is checked.
  std::filesystem::current_path(previous);
  EXPECT_EQ(status, kRunCompleted);
  EXPECT_TRUE(folder.Exists("rel.out"));
}

}  // namespace
}  // namespace quob::app
