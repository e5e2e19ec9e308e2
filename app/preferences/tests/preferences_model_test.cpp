// The preferences model: the batch output extension, the ranges, the procedure folders,
// applying to the running program and making the changes permanent.
#include "app/preferences/preferences_model.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/batch_run.h"
#include "app/preferences/search_list.h"
#include "app/quob_application.h"
#include "app/tests/app_test_support.h"
#include "framework/scripted_question_box.h"
#include "runtime/errors/error_report.h"
#include "runtime/search_folders.h"
#include "runtime/settings/settings_table.h"
#include "runtime/units/standard_units.h"

namespace quob::app {
namespace {

using app_testing::TempFolder;

TEST(BatchExtension, TextsAndWhatIsStored) {
  const struct {
    const char* text;
    const char* stored;  // null: refused
    int fault;
  } cases[] = {
      {".log", "log", 0},        {"log", "log", 0},          {"out", "out", 0},
      {"..log", ".log", 0},      // only one leading dot goes; the rest stays the user's
      {"abcdefghijklmnop", "abcdefghijkl", 0},  // at most 12 characters
      {"", nullptr, kBatchExtensionEmpty},      {".", nullptr, kBatchExtensionEmpty},
      {"a/b", nullptr, kBatchExtensionSeparator}, {"./../x", nullptr, kBatchExtensionSeparator},
      {"x\\y", nullptr, kBatchExtensionSeparator}, {"c:", nullptr, kBatchExtensionSeparator},
      {".qpf", nullptr, kBatchExtensionProgram},  {"PRG", nullptr, kBatchExtensionProgram},
      {"src", nullptr, kBatchExtensionProgram},
  };
  for (const auto& c : cases) {
    PreferenceFault fault{0, ""};
    const auto stored = BatchExtensionFromText(c.text, &fault);
    if (c.stored == nullptr) {
      EXPECT_FALSE(stored.has_value()) << c.text;
      EXPECT_EQ(fault.number, c.fault) << c.text;
    } else {
      ASSERT_TRUE(stored.has_value()) << c.text;
      EXPECT_EQ(*stored, c.stored);
    }
  }
}

TEST(DirectoriesText, LinesLoseTheirTrailingSeparatorsAndEmptyLinesGo) {
  EXPECT_EQ(DirectoriesFromText("/a/procs; \t\r\n\r\n  \n/b/more;;\n/c"),
            (std::vector<std::string>{"/a/procs", "/b/more", "/c"}));
  EXPECT_EQ(DirectoriesFromText(""), std::vector<std::string>{});
  EXPECT_EQ(DirectoriesAsText({"/a", "/b"}), "/a\r\n/b\r\n");
  EXPECT_EQ(DirectoriesFromText(DirectoriesAsText({"/a", "/b c"})), (std::vector<std::string>{"/a", "/b c"}));
}

class Preferences : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::ResetSettings();
    runtime::ApplyProgramStartSettings();
    runtime::ClearSearchFolders();
    runtime::OpenMessageFileAt(QUOB_SOURCE_DIR "/messages/quoberrs.msg");
    framework::SetQuestionBox(&questions);
    settings = folder.File("quob.conf");
  }
  void TearDown() override {
    framework::SetQuestionBox(nullptr);
    runtime::ClearSearchFolders();
    runtime::ResetSettings();
  }
  std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  TempFolder folder;
  framework::ScriptedQuestionBox questions;
  std::string settings;
  QUOBAppl application{"/nowhere/quob"};
};

TEST_F(Preferences, NumbersOutsideTheirRangesAreRefusedAndChangeNothing) {
  const struct {
    int indent, comment, display;
    const char* name;
  } cases[] = {{0, 80, 11, "Indenting"}, {3, 19, 11, "Comment Length"}, {3, 201, 11, "Comment Length"},
               {3, 80, 5, "Display Font Size"}, {3, 80, 21, "Display Font Size"}};
  for (const auto& c : cases) {
    PreferenceValues v = PreferencesFromSettings();
    v.indent = c.indent;
    v.comment_width = c.comment;
    v.display_size = c.display;
    v.batch_extension = "log";
    const auto fault = ApplyPreferences(v);
    ASSERT_TRUE(fault.has_value()) << c.name;
    EXPECT_EQ(fault->number, kPreferenceOutOfRange);
    EXPECT_EQ(fault->argument, c.name);
    EXPECT_STREQ(runtime::Settings().batch, "out");  // nothing was applied
  }
  PreferenceValues v = PreferencesFromSettings();
  v.comment_width = 20;
  v.display_size = 20;
  EXPECT_FALSE(ApplyPreferences(v).has_value());
  EXPECT_EQ(PreferenceFaultText({kPreferenceOutOfRange, "Comment Length", 20, 200}),
            "Comment Length must be a number from 20 to 200");
}

TEST_F(Preferences, NoKeepsTheFileByteForByteWhileTheProgramSeesTheChange) {
  { std::ofstream(settings) << "BATCH=out\nFRED=old\n# a line of the user's\nOTHER=kept\n"; }
  const std::string before = ReadFile(settings);
  PreferenceValues v = PreferencesFromSettings();
  v.batch_extension = ".log";
  v.qgfz_format = false;
  ASSERT_FALSE(ApplyPreferences(v).has_value());
  questions.answers = {framework::Answer::kNo};
  EXPECT_TRUE(OfferToMakePermanent(application, settings));
  EXPECT_EQ(questions.asked, std::vector<std::string>{"Make Changes Permanent?"});
  EXPECT_EQ(ReadFile(settings), before);
  EXPECT_STREQ(runtime::Settings().batch, "log");
  EXPECT_EQ(runtime::Settings().qgf_format, 201);
}

// Yes writes the whole preferences table; Python's configparser reads every keyword back.
TEST_F(Preferences, YesWritesEveryKeywordPrivatelyAndAnOutsideReaderAgrees) {
  { std::ofstream(settings) << "OTHER=kept\n"; }
  std::filesystem::permissions(settings, std::filesystem::perms(0644));
  PreferenceValues v = PreferencesFromSettings();
  v.batch_extension = ".log";
  v.qgfz_format = false;
  v.fred_key = "0123456789abcdef";
  v.directories_text = "/procs/one;\r\n/procs/two\r\n";
  v.comment_width = 120;
  ASSERT_FALSE(ApplyPreferences(v).has_value());
  questions.answers = {framework::Answer::kYes};
  ASSERT_TRUE(OfferToMakePermanent(application, settings));

  EXPECT_EQ(std::filesystem::status(settings).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  const std::string listing = folder.File("listing.txt");
  const std::string command = "/usr/bin/python3 " QUOB_SOURCE_DIR "/app/preferences/tests/read_settings.py " +
                              settings + " > " + listing;
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string read = ReadFile(listing);
  for (const char* line : {"BATCH=log\n", "QGFFORMAT=201\n", "FRED=0123456789abcdef\n", "COMMENTWIDTH=120\n",
                           "OTHER=kept\n", "n_SEARCH=2\n", "0_SEARCH=/procs/one\n", "1_SEARCH=/procs/two\n",
                           "SEARCH=/procs/one\n"})
    EXPECT_NE(read.find(line), std::string::npos) << line;
  for (const runtime::SettingRow& row : runtime::SettingsTable()) {
    const std::string key = std::string(row.keyword) + "=";
    EXPECT_TRUE(read.rfind(key, 0) == 0 || read.find("\n" + key) != std::string::npos) << row.keyword;
  }
}

TEST_F(Preferences, TheSecondProcedureFolderIsSearched) {
  folder.Write("one/unrelated.src", "* not this one\n");
  folder.Write("two/only_here.src", "* found in the second folder\n");
  PreferenceValues v = PreferencesFromSettings();
  v.directories_text = folder.File("one") + "\r\n" + folder.File("two") + "\r\n";
  ASSERT_FALSE(ApplyPreferences(v).has_value());
  questions.answers = {framework::Answer::kYes};
  ASSERT_TRUE(OfferToMakePermanent(application, settings));
  // What a later start reads back from the file.
  runtime::ClearSearchFolders();
  runtime::SettingsFile file;
  ASSERT_TRUE(file.Load(settings));
  LoadSearchList(file);
  ASSERT_EQ(SearchFolders(), (std::vector<std::string>{folder.File("one"), folder.File("two")}));

  runtime::CreateStandardUnits();
  folder.Write("run/prog.qpf", "source \"only_here.src\"\n");
  EXPECT_EQ(RunProgramFile(folder.File("run/prog.qpf")), kRunCompleted) << folder.Read("run/prog.out");
  SetSearchFolders({folder.File("one")});  // without the second folder the file is not found
  EXPECT_EQ(RunProgramFile(folder.File("run/prog.qpf")), kRunFailed);
  runtime::ReleaseAllUnits();
}

TEST_F(Preferences, AShutdownThatCannotWriteIsReportedAndTheOldFileStays) {
  namespace fs = std::filesystem;
  // A folder where no temporary file can be made (any user but the superuser).
  folder.Write("locked/quob.conf", "BATCH=out\n");
  const std::string locked = folder.File("locked/quob.conf");
  fs::permissions(folder.File("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  application.SetSettingsPath(locked);
  testing::internal::CaptureStderr();
  application.Shutdown();
  std::string alert = testing::internal::GetCapturedStderr();
  fs::permissions(folder.File("locked"), fs::perms::owner_all);
  if (!application.ShutdownSaved()) {
    EXPECT_NE(alert.find("The settings could not be written to " + locked), std::string::npos) << alert;
    EXPECT_EQ(ReadFile(locked), "BATCH=out\n");
  }
  // A path below a plain file: no user can write it.
  folder.Write("plain", "not a folder\n");
  const std::string below_file = folder.File("plain") + "/quob.conf";
  application.SetSettingsPath(below_file);
  testing::internal::CaptureStderr();
  application.Shutdown();
  alert = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(application.ShutdownSaved());
  EXPECT_NE(alert.find("The settings could not be written to " + below_file), std::string::npos) << alert;
  EXPECT_EQ(ReadFile(folder.File("plain")), "not a folder\n");
}

}  // namespace
}  // namespace quob::app
