// The data manager's start: switches, file names as given, the recent lists' file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datamanager/quobdata_application.h"
#include "datamanager/start_files.h"
#include "platform/temporary_file.h"
#include "runtime/errors/error_report.h"

namespace quob::datamanager {
namespace {

std::vector<framework::CommandToken> Tokens(std::vector<const char*> arguments) {
  return framework::SplitCommandLine(arguments);
}

TEST(DataManagerStart, SwitchesAreReportedAndFileNamesKeptAsGiven) {
  struct Case {
    std::vector<const char*> arguments;
    std::vector<std::string> switches;
    std::vector<std::string> files;
  };
  // The expected switches have no dash and are in capitals: the dash is already gone from the
  // token's text, and SortStartTokens does the upper-casing.
  const Case cases[] = {
      {{"-x"}, {"X"}, {}},
      {{"-x", "data.quo"}, {"X"}, {}},  // the name is the switch's value
      {{"-x", "a.quo", "b.quo"}, {"X"}, {"b.quo"}},
      {{"my data.quo"}, {}, {"my data.quo"}},
      {{"o'clock.quo", "\"quoted\".quo"}, {}, {"o'clock.quo", "\"quoted\".quo"}},
      {{"sub/dir/file.quo"}, {}, {"sub/dir/file.quo"}},
  };
  for (const Case& c : cases) {
    const StartFiles sorted = SortStartTokens(Tokens(c.arguments));
    // The first argument names the failing case, so each case needs at least one.
    EXPECT_EQ(sorted.unknown_switches, c.switches) << c.arguments.front();
    EXPECT_EQ(sorted.files, c.files) << c.arguments.front();
  }
}

// Records the alerts instead of writing them.
class RecordingAppl : public QUOBDataAppl {
 public:
  void Alert(const char* text) override { alerts.emplace_back(text); }
  std::vector<std::string> alerts;
};

TEST(DataManagerStart, CommandLineAlertsUnknownSwitchesAndOpensTheRest) {
  RecordingAppl application;
  std::vector<std::string> opened;
  // Stands in for the desktop's window opening; the answer true lets OpenFile go on to record the
  // path in the recent files.
  application.open_data_file = [&](const std::string& path, bool activate) {
    EXPECT_TRUE(activate);
    opened.push_back(path);
    return true;
  };
  const std::vector<const char*> arguments = {"-x", "skipped.quo", "o'clock.quo", "my data.quo"};
  // Must come before OpenCommandLineFiles, which reads the tokens. The name after -x is taken as
  // its value, so one alert and two opened files are expected.
  application.ParseCommandLine(arguments);
  EXPECT_FALSE(application.OpenCommandLineFiles());
  EXPECT_EQ(application.alerts, std::vector<std::string>{"Unrecognizable Option X\n"});
  EXPECT_EQ(opened, (std::vector<std::string>{"o'clock.quo", "my data.quo"}));
  // Both went to the top of the recent files, the last first.
  framework::RecentFile entry;
  ASSERT_TRUE(application.GetFile(0, entry));
  // OpenFile records an absolute path that depends on the folder the test runs in, so only the
  // file name is compared.
  EXPECT_EQ(std::filesystem::path(entry.path).filename(), "my data.quo");
  EXPECT_EQ(entry.code, 101);
}

TEST(DataManagerStart, TheSettingsFileHoldsOnlyTheRecentLists) {
  std::string folder;
  ASSERT_TRUE(platform::CreateTemporaryFolder("quobdata", folder));
  // The folder is new and has no settings file yet, so the first run starts without stored lists.
  const std::string settings = folder + "/QUOBDATA.conf";
  {
    RecordingAppl application;
    // Gives the application its settings path; with an empty path Shutdown would return without
    // writing.
    application.StartUp(settings);
    application.open_data_file = [](const std::string&, bool) { return true; };
    // Absolute paths without dots are recorded unchanged, whatever the working folder is.
    application.OpenFile("/data/first.quo", 101);
    application.OpenFile("/data/o'clock.quo", 101);
    application.AddFolder("/data");
    application.Shutdown();
  }
  std::ifstream in(settings);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The file opened last comes first, each with its code before the comma. All lines are compared,
  // so any additional setting in the file would fail the test.
  EXPECT_EQ(lines, (std::vector<std::string>{"MRU1=101,/data/o'clock.quo", "MRU2=101,/data/first.quo",
                                             "MRUDIR1=0,/data"}));
  {
    RecordingAppl again;  // the next run reads them back
    again.StartUp(settings);
    framework::RecentFile entry;
    // GetFile counts from 0, so index 1 is the MRU2 line.
    ASSERT_TRUE(again.GetFile(1, entry));
    EXPECT_EQ(entry.path, "/data/first.quo");
  }
  // StartUp installed error callbacks that outlive the application objects, so they are reset for
  // the tests that follow.
  runtime::ResetErrorReporting();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quob::datamanager
