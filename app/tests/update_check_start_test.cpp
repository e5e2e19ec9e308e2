// The update check at start-up: with the main program's answers nothing starts and "Check
// for &Updates..." is greyed; a batch start never starts it, whatever the answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/quob_application.h"
#include "app/tests/app_test_support.h"
#include "framework/update_manager.h"

namespace quob::app {
namespace {

// Records what the update manager asks of it.
class RecordingChecker : public framework::UpdateChecker {
 public:
  void SetAppcastURL(const std::string& url) override { calls.push_back("url " + url); }
  void SetFoundUpdateCallback(void (*)()) override { calls.push_back("callback"); }
  void SetAutomaticChecks(bool on) override { calls.push_back(on ? "automatic" : "manual"); }
  void SetCheckInterval(int) override { calls.push_back("interval"); }
  void Init() override { calls.push_back("init"); }
  void CheckWithUi() override { calls.push_back("check"); }
  std::vector<std::string> calls;
};

// An application that would check: enabled, the note on, an appcast address.
class CheckingAppl : public QUOBAppl {
 public:
  using QUOBAppl::QUOBAppl;
  bool UpdateChecksEnabled() const override { return true; }
  const char* AppcastURL() const override { return "https://127.0.0.1/appcast.xml"; }
};

TEST(UpdateCheckStart, TheMainProgramsAnswersStartNothingAndGreyTheCommand) {
  RecordingChecker checker;
  app_testing::TempFolder folder;
  {
    QUOBAppl application{QUOB_BIN_DIR "/quob"};
    application.StartUp(folder.File("quob.conf"));  // installs the desktop's checker
    framework::SetUpdateChecker(&checker);
    EXPECT_FALSE(application.Start());
    EXPECT_EQ(application.started, 0);
    application.UpdateMenus();
    EXPECT_FALSE(application.Menus().Enabled(10017));
    EXPECT_TRUE(application.DoCommand(10017));
    EXPECT_TRUE(checker.calls.empty());
  }
  {
    CheckingAppl application{QUOB_BIN_DIR "/quob"};
    application.StartUp(folder.File("quob.conf"));  // installs the desktop's checker
    framework::SetUpdateChecker(&checker);
    folder.Write("prog.qpf", "* nothing\n");
    CommandLine line;
    line.batch = true;
    line.files = {folder.File("prog.qpf")};
    EXPECT_EQ(application.Run(line), 0);
    EXPECT_EQ(application.started, 0);  // a batch start never starts the checks
    EXPECT_TRUE(checker.calls.empty());
    application.UpdateMenus();
    EXPECT_TRUE(application.Menus().Enabled(10017));
    // What an interactive start does for such an application.
    EXPECT_TRUE(application.Start());
    EXPECT_EQ(checker.calls, (std::vector<std::string>{"url https://127.0.0.1/appcast.xml", "callback", "automatic", "init"}));
    EXPECT_FALSE(application.Start());  // at most once
    EXPECT_TRUE(application.DoCommand(10017));
    EXPECT_EQ(checker.calls.back(), "check");
  }
  framework::SetUpdateChecker(nullptr);
}

}  // namespace
}  // namespace quob::app
