// The interactive start's files: each one's folder becomes the default directory (PATH)
// before it opens by its kind; a folder too long for PATH leaves PATH as it was.
#include "app/start_files.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "app/tests/app_test_support.h"
#include "runtime/settings/settings_table.h"
#include "runtime/text/string_utils.h"

namespace quob::app {
namespace {

// The settings are shared by the whole process, so they are reset before and after each test.
// Instead of opening windows, open_window records its arguments together with PATH at that moment,
// which is how the tests can tell that PATH changed before the open and not after it.
class StartFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::ResetSettings();
    runtime::ApplyProgramStartSettings();
    application.open_window = [this](const std::string& path, int kind, bool show) {
      opened.emplace_back(path, kind, show, runtime::Settings().path);
      return true;
    };
  }
  void TearDown() override { runtime::ResetSettings(); }
  void Start(std::vector<const char*> arguments) { application.ParseCommandLine(arguments); }

  app_testing::TempFolder folder;
  QUOBAppl application{"/nowhere/quob"};
  std::vector<std::tuple<std::string, int, bool, std::string>> opened;  // path, kind, shown, PATH then
};

TEST_F(StartFiles, EachFilesFolderBecomesPathBeforeItOpens) {
  folder.Write("progs/first.qpf", "display 1\n");
  folder.Write("data/second.txt", "display 2\n");
  const std::string first = folder.File("progs/first.qpf");
  // The detour through .. separates two results: the file opens under the name as given, while
  // PATH receives the reduced folder, data.
  const std::string second = folder.File("data/../data/second.txt");
  // The option between the names must not count as a file, so two opens are expected.
  Start({first.c_str(), "-dX=1", second.c_str()});
  EXPECT_TRUE(OpenStartFiles(application));
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], std::make_tuple(first, 3, false, folder.File("progs")));
  EXPECT_EQ(std::get<0>(opened[1]), second);
  EXPECT_EQ(std::get<2>(opened[1]), false);
  EXPECT_EQ(std::get<3>(opened[1]), folder.File("data"));
  EXPECT_STREQ(runtime::Settings().path, folder.File("data").c_str());
}

TEST_F(StartFiles, ARelativeNameGivesTheWorkingFolderAndATooLongFolderLeavesPath) {
  EXPECT_EQ(StartFileFolder("prog.qpf"), std::filesystem::current_path().string());
  // The name is reduced as text: b/.. cancels out and the dot vanishes, leaving a, though the test
  // creates neither folder.
  EXPECT_EQ(StartFileFolder("a/./b/../prog.qpf"), (std::filesystem::current_path() / "a").string());
  EXPECT_EQ(StartFileFolder(""), std::nullopt);

  const std::string deep = "/" + std::string(300, 'd') + "/" + std::string(300, 'e');
  EXPECT_EQ(StartFileFolder(deep + "/prog.qpf"), std::nullopt);  // 602 characters
  // One slash and 509 letters make 510 characters, a length that is still accepted.
  EXPECT_EQ(StartFileFolder("/" + std::string(509, 'f') + "/p.qpf")->size(), 510u);
  // A known value is put in PATH first, so that the last check can tell an untouched PATH from a
  // cleared one. The count leaves the buffer's last byte for the ending zero.
  runtime::CopyStringN(runtime::Settings().path, "/kept", sizeof runtime::Settings().path - 1);
  const std::string long_file = deep + "/prog.qpf";
  Start({long_file.c_str()});
  OpenStartFiles(application);
  ASSERT_EQ(opened.size(), 0u);  // it cannot be read, so nothing opens
  EXPECT_STREQ(runtime::Settings().path, "/kept");
}

}  // namespace
}  // namespace quob::app
