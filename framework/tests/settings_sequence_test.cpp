// The recent lists and the settings sequence over a settings file, read back by Python's
// configparser as an outside reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "framework/recent_lists.h"
#include "framework/specific_menu.h"
#include "runtime/settings/settings_table.h"

namespace quob::framework {
namespace {

namespace fs = std::filesystem;

// Lists the entries from the newest down as "code:path", going on until GetFile refuses an index,
// so one comparison covers order, codes and count.
std::vector<std::string> Files(const EMRUManager& m) {
  std::vector<std::string> out;
  RecentFile e;
  for (std::size_t i = 0; m.GetFile(i, e); ++i) out.push_back(std::to_string(e.code) + ":" + e.path);
  return out;
}

class SettingsSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number gives each test its own folder, so runs at the same time do not share a
    // settings file.
    folder_ = fs::temp_directory_path() / ("quob-framework-settings-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
    path_ = (folder_ / "QUOB.conf").string();
    // Loading fills the settings of the whole process, so each test starts from the defaults and
    // TearDown restores them.
    runtime::ResetSettings();
  }
  void TearDown() override {
    fs::remove_all(folder_);
    runtime::ResetSettings();
  }
  // The stream is a temporary: it is closed at the end of the statement, so the text is in the
  // file before a test loads it.
  void Write(const std::string& text) { std::ofstream(path_) << text; }
  fs::path folder_;
  std::string path_;
};

TEST(RecentLists, MoveToTopDropsTheOldestAndKeepsWholePaths) {
  EMRUManager m;
  for (int i = 1; i <= 4; ++i) m.AddFile("/d/f" + std::to_string(i), i);
  // The order before this call is f4, f3, f2, f1. The path is already listed, so its entry moves
  // and the count stays at four.
  m.AddFile("/d/f2", 77);  // the third entry from the top moves up with its new code
  EXPECT_EQ(Files(m), (std::vector<std::string>{"77:/d/f2", "4:/d/f4", "3:/d/f3", "1:/d/f1"}));
  m.AddFile("/D/F4", 5);  // paths compare exactly: another file
  EXPECT_EQ(m.FileCount(), 5u);
  // Ten more files on top of five meet the limit of nine: /e/19 down to /e/11 remain, and /e/10
  // has gone along with all the earlier ones.
  for (int i = 10; i < 20; ++i) m.AddFile("/e/" + std::to_string(i), i);
  EXPECT_EQ(m.FileCount(), 9u);
  RecentFile e;
  ASSERT_TRUE(m.GetFile(0, e));
  EXPECT_EQ(e.path, "/e/19");
  ASSERT_TRUE(m.GetFile(8, e));
  EXPECT_EQ(e.path, "/e/11");
  EXPECT_FALSE(m.GetFile(9, e));

  const struct {
    const char* given;
    const char* stored;
  } folders[] = {{"/data/", "/data"}, {"/", "/"}, {"/a/b", "/a/b"}, {"//", "/"}};
  // Slashes at the end are removed, but the root keeps one, so "//" becomes "/" and not an empty
  // text.
  for (const auto& f : folders) EXPECT_EQ(EMRUManager::NormalFolder(f.given), f.stored) << f.given;
  m.AddFolder("/data/");
  m.AddFolder("/");
  std::string folder;
  // The folder added last is at index 0, so "/data" is now at index 1, stored without its slash.
  ASSERT_TRUE(m.GetFolder(1, folder));
  EXPECT_EQ(folder, "/data");
  // The index counts from 0 and the menu number from 1; the ampersand makes the digit the access
  // key.
  EXPECT_EQ(EMRUManager::MenuItemText(2, "/x y/z.qpf"), "&3 /x y/z.qpf");
}

// A program that opens nothing records what it was asked to open.
struct Opener : EMRUManager {
  std::vector<std::string> opened;
  bool OpenRecent(const std::string& path, int code) override {
    opened.push_back(std::to_string(code) + ":" + path);
    return true;
  }
};

TEST(RecentLists, CommandsBeyondTheCountDoNothing) {
  Opener m;
  m.AddFile("/p/a.qpf", 3);
  // The index is checked against the count before OpenRecent is called, so the two refused calls
  // leave no entry in opened.
  EXPECT_TRUE(m.OpenRecentFile(0));
  EXPECT_FALSE(m.OpenRecentFile(1));
  EXPECT_FALSE(m.OpenRecentFile(99));
  EXPECT_EQ(m.opened, (std::vector<std::string>{"3:/p/a.qpf"}));
  m.AddFolder("/one");
  m.AddFolder("/two");
  // "/two" was added last, so index 1 is "/one". Selecting it makes it the current path and also
  // moves it to the top of the list.
  EXPECT_TRUE(m.SelectFolder(1));
  EXPECT_STREQ(runtime::Settings().path, "/one");
  std::string top;
  ASSERT_TRUE(m.GetFolder(0, top));
  EXPECT_EQ(top, "/one");
  EXPECT_FALSE(m.SelectFolder(2));
  // This test has no fixture to restore the path that SelectFolder changed.
  runtime::ResetSettings();
}

TEST_F(SettingsSequence, TenFilesSavedAndRestartedGiveTheNewestNine) {
  SpecificMenu menu;
  {
    EMRUManager m;
    for (int i = 0; i < 10; ++i) m.AddFile("/work/run " + std::to_string(i) + ".qpf", 200 + i);
    m.AddFolder("/data/");
    m.AddFolder("/");
    // The tenth file pushed out run 0, and this one pushes out run 1. That leaves the long path
    // and runs 9 down to 2.
    m.AddFile("/long/" + std::string(600, 'p'), 1);
    ASSERT_TRUE(menu.SaveAll(path_, m));
  }
  // The whole permission set is compared: the owner may read and write, and nobody else has
  // access.
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EMRUManager restarted;
  ASSERT_TRUE(menu.LoadAll(path_, restarted));
  std::vector<std::string> expected = {"1:/long/" + std::string(600, 'p')};
  for (int i = 9; i >= 2; --i) expected.push_back(std::to_string(200 + i) + ":/work/run " + std::to_string(i) + ".qpf");
  EXPECT_EQ(Files(restarted), expected);
  std::string folder;
  ASSERT_TRUE(restarted.GetFolder(0, folder));
  EXPECT_EQ(folder, "/");
  ASSERT_TRUE(restarted.GetFolder(1, folder));
  EXPECT_EQ(folder, "/data");

  // Python's configparser, with a section header put in front, reads the same pairs.
  const std::string out = (folder_ / "pairs.txt").string();
  // The file has no section header, so one is put in front. Turning interpolation off keeps
  // percent signs literal, and optionxform=str keeps the case of the keys, which configparser
  // would otherwise lower.
  const std::string command =
      "python3 -c \"import configparser,sys; c=configparser.ConfigParser(interpolation=None); "
      "c.optionxform=str; c.read_string('[s]\\n'+open(sys.argv[1]).read()); "
      "[print(k+'='+v) for k,v in c['s'].items()]\" '" + path_ + "' > '" + out + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream ours(path_), theirs(out);
  std::stringstream a, b;
  a << ours.rdbuf();
  b << theirs.rdbuf();
  // Comparing the whole text also checks the order of the pairs, and that the file holds nothing
  // but key=value lines without blanks round the sign.
  EXPECT_EQ(a.str(), b.str());
  EXPECT_NE(a.str().find("MRU1=1,/long/"), std::string::npos);
  // Keys count from 1 with the newest first, and a folder is stored with the code 0 before its
  // path.
  EXPECT_NE(a.str().find("MRUDIR2=0,/data\n"), std::string::npos);
}

TEST_F(SettingsSequence, GapsAndDamagedEntriesOfTheStore) {
  Write("MRU2=7,/b.qpf\nMRU3=x,/bad\nMRU4=5\nMRUDIR3=0,/f\n");
  EMRUManager m;
  SpecificMenu().LoadAll(path_, m);
  // The number in the key fixes the position: MRU2 goes to index 1 and the missing MRU1 leaves a
  // blank entry at index 0. The damaged entries at the end do not raise the count.
  ASSERT_EQ(m.FileCount(), 2u);  // entry 1 was not read; 3 and 4 have no code and path
  RecentFile e;
  ASSERT_TRUE(m.GetFile(0, e));
  EXPECT_EQ(e.path, "");
  // The blank entry lies within the count but has no path, so opening it is refused.
  EXPECT_FALSE(m.OpenRecentFile(0));
  ASSERT_TRUE(m.GetFile(1, e));
  EXPECT_EQ(e, (RecentFile{"/b.qpf", 7}));
  // MRUDIR3 alone gives three folders, as the two positions before it are counted too.
  EXPECT_EQ(m.FolderCount(), 3u);
}

// A value of any length loads, and so does every value after it; a text over its row's
// limit is cut for that row only.
TEST_F(SettingsSequence, LongValuesLoadWithWhatFollows) {
  const std::string path500(500, 'q');
  const std::string batch_long(40, 'b');
  // The long values stand between short ones, and INDENT comes last, so a reader that lost its
  // place after a long line would miss a later setting.
  Write("PATH=" + path500 + "\nBATCH=" + batch_long + "\nDISPLAYSIZE=17\nLIGHTMODE=1\nMRU1=3," + std::string(2000, 'm') +
        "\nINDENT=5\n");
  EMRUManager m;
  ASSERT_TRUE(SpecificMenu().LoadAll(path_, m));
  const runtime::StartupSettings& s = runtime::Settings();
  EXPECT_EQ(std::string(s.path), path500);
  // The last byte of the field is kept for the terminating null, so the expected length follows
  // the size of the field.
  EXPECT_EQ(std::string(s.batch), batch_long.substr(0, sizeof s.batch - 1));
  EXPECT_EQ(s.display_size, 17);
  EXPECT_EQ(s.light_mode, 1);
  EXPECT_EQ(s.indent, 5);
  RecentFile e;
  ASSERT_TRUE(m.GetFile(0, e));
  EXPECT_EQ(e.path.size(), 2000u);
}

// Hooks run in the order of the sequence, with one store open.
TEST_F(SettingsSequence, HooksInOrder) {
  struct Recorder : SpecificMenu {
    std::string calls;
    void BeforeLoad() override { calls += "B"; }
    void LoadLists(const runtime::SettingsFile&) override { calls += "L"; }
    void AfterLoad() override { calls += "A"; }
    void BeforeSaveAll() override { calls += "S"; }
    void SaveLists(runtime::SettingsFile& f) override {
      calls += "l";
      // A marker that only SaveLists writes; the check at the end looks for it after the file has
      // been saved again.
      f.Set("n_X", "0");
    }
    void BeforeSavePreferences() override { calls += "P"; }
    void SavePreferenceLists(runtime::SettingsFile&) override { calls += "p"; }
  } r;
  EMRUManager m;
  r.LoadAll(path_, m);
  r.SaveAll(path_, m);
  r.SavePreferences(path_);
  // LoadAll gives "BLA", SaveAll gives "Sl" and SavePreferences gives "Pp". Each hook before a
  // save must run before the lists are written.
  EXPECT_EQ(r.calls, "BLASlPp");
  runtime::SettingsFile f;
  ASSERT_TRUE(f.Load(path_));
  // SavePreferences wrote to the same file last and does not set this key, so finding it shows
  // that entries already stored are kept.
  ASSERT_NE(f.Find("n_X"), nullptr);
  EXPECT_NE(f.Find("INDENT"), nullptr);
}

}  // namespace
}  // namespace quob::framework
