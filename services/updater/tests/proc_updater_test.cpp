// The procedure updater against the fake server over HTTPS with a test authority: the list
// request, the files that arrive whole, the names and addresses that make no request or
// write, a cut-off download leaving the old file, and the list's faults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/dialogs/tests/dialog_test_support.h"
#include "platform/child_process.h"
#include "platform/testing/file_size_limit.h"
#include "runtime/errors/error_report.h"
#include "runtime/search_folders.h"
#include "runtime/settings/settings_table.h"
#include "services/tests/fake_web_server.h"
#include "services/updater/proc_update_dialog.h"

namespace quob::services::updater {
namespace {

namespace fs = std::filesystem;
using framework::dialogs::EDialog;
using framework::dialogs::MemoryDialogHost;
using framework::dialogs::PressItem;
using framework::dialogs::testing::Alerts;
using framework::dialogs::testing::DialogFixture;

// Runs the whole updater exchange against a local HTTPS server and judges it by what is left in a
// scratch folder, the requests the server logged and the alerts shown. Each test first serves a
// list. Where a dialog is expected, it queues a script that selects lines and presses "Update",
// and this must happen before RunProcUpdaterDialog, which plays the script. The checks on files,
// requests and alerts come after that call returns.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Leaves the comparison to cmp, whose exit status is 0 only for identical files. The "--" keeps a
// path from being taken for an option, and the starting -1 counts as a difference if no status is
// stored.
bool SameBytes(const std::string& a, const std::string& b) {
  std::vector<std::string> words = {"cmp", "--", a, b};
  std::string output;
  int status = -1;
  platform::RunAndCollect(words, nullptr, output, [] {}, &status);
  return status == 0;
}

// The texts go in unescaped, so a name or address with "&" or "<" would spoil the XML.
std::string Entry(const std::string& name, const std::string& long_address) {
  return "<File><Procedure>TRUE</Procedure><Short>" + name + "</Short><Long>" + long_address +
         "</Long><Description>d</Description></File>\n";
}

// A global because the hook is a plain function pointer, which a lambda with captures cannot
// become.
int g_preferences = 0;

// Settings, search folders and hooks are process-wide, so the constructor sets them for each test
// and the destructor puts them back; otherwise one test's server address would reach the next.
class ProcUpdaterTest : public ::testing::Test {
 protected:
  ProcUpdaterTest() : server_("quob_updater_server", true), target_(fs::path(server_.Path("target")) / "procs") {
    RegisterProcUpdateDescription();
    // The parent goes too, clearing whatever an earlier run left beside "procs" as well as in it.
    fs::remove_all(target_.parent_path());
    fs::create_directories(target_);
    runtime::ClearSearchFolders();
    // The target is the one search folder, which is why the dialog's folder list is expected to
    // hold exactly one entry.
    runtime::AddSearchFolder(target_.c_str());
    std::snprintf(runtime::Settings().maker_server, 512, "%s", server_.Base().c_str());
    std::snprintf(runtime::Settings().web_ca_file, 512, "%s", server_.CaFile().c_str());
    g_preferences = 0;
    GetUpdaterHooks().run_preferences = [] { ++g_preferences; };
  }
  ~ProcUpdaterTest() override {
    GetUpdaterHooks() = UpdaterHooks{};
    runtime::ClearSearchFolders();
    runtime::ResetSettings();
    fs::remove_all(target_.parent_path());
  }
  // The list request's reply, and the files served.
  void Serve(const std::string& list) {
    server_.WriteFile("list.xml", list);
    // A carriage return, the bytes 1 and 255 and no final line end: a text-mode write or a string
    // cut would show in the comparison.
    server_.WriteFile("a.src", "procedure a\n  display 1\nend\r\n\x01\xff");
    std::string big;
    // This makes 248890 bytes, so the download needs 61 pieces of at most 4096.
    for (int i = 0; i < 20000; ++i) big += "* line " + std::to_string(i) + "\n";
    server_.WriteFile("b.src", big);
    server_.WriteFile("cut.src", big);
    server_.Routes(R"({"/cgi-bin/procupdater.cgi?Version=1110": {"file": "list.xml"},
                       "/files/a.src": {"file": "a.src"}, "/files/b.src": {"file": "b.src"},
                       "/files/cut.src": {"file": "cut.src", "cut": 1000}})");
  }
  std::vector<std::string> Targets() const {
    std::vector<std::string> targets;
    // Cuts the request target out of each logged line; the 11 is the length of the searched text
    // up to and including the opening quote. It also checks that the request came over TLS, so
    // every call repeats that check for the whole log.
    for (const std::string& line : server_.Requests()) {
      const std::size_t at = line.find("\"target\": \"");
      targets.push_back(line.substr(at + 11, line.find('"', at + 11) - at - 11));
      EXPECT_NE(line.find("\"tls\": true"), std::string::npos) << line;
    }
    return targets;
  }

  // Declared before target_, whose initializer calls server_.Path; members are built in this
  // order.
  testing::FakeWebServer server_;
  fs::path target_;
  DialogFixture dialogs_;
};

TEST_F(ProcUpdaterTest, SelectedFilesArriveWholeOverHttpsAndUnsafeOnesAreNeverWritten) {
  ASSERT_TRUE(server_.Started());
  const std::string host = server_.HostAndPort();
  std::string list = "<?xml version=\"1.0\"?>\n<Root>\n";
  list += Entry("a.src", host + "/files/a.src") + Entry("b.src", host + "/files/b.src");
  // The address is good in all six, so only the name can be the reason for refusing them. The next
  // two entries turn this round, with good names and bad addresses.
  for (const char* name : {"../x.src", "a/b.src", "a\\b.src", ".", "..", "C:x"}) list += Entry(name, host + "/files/a.src");
  list += Entry("nohost.src", "just a name") + Entry("scheme.src", "https://" + host + "/files/a.src");
  list += Entry("cut.src", host + "/files/cut.src");
  list += "</Root>\n";
  Serve(list);
  // Two old files with opposite fates: cut.src must survive its broken download, b.src must be
  // replaced.
  std::ofstream(target_ / "cut.src") << "old contents\n";
  std::ofstream(target_ / "b.src") << "old b\n";

  // Runs inside RunProcUpdaterDialog below, so the locals captured by reference are still alive.
  dialogs_.runner.scripts.push_back([&](EDialog& dialog, MemoryDialogHost& host_items) {
    auto& updater = static_cast<ProcUpdaterClass&>(dialog);
    EXPECT_EQ(host_items.ComboCount(6), 1);
    EXPECT_EQ(dialog.GetComboSelection(6), 0);
    std::string text;
    // Starts true so that the EXPECT_FALSE below shows GetLine really set it.
    bool selected = true;
    ASSERT_TRUE(updater.List().GetLine(0, text, selected));
    EXPECT_EQ(text, "a.src\td");
    EXPECT_FALSE(selected);
    // Two good files, six bad names, two bad addresses and the cut one make 11: refused records
    // are still listed, and are turned away only at download.
    EXPECT_EQ(updater.List().Count(), 11);
    // Item 4 is the scrolling list over the same lines, its header the two captions.
    EXPECT_EQ(host_items.At(4).control, static_cast<framework::dialogs::DialogItemControl*>(&updater.Control()));
    char line[framework::lists::kLineBufferSize];
    ASSERT_TRUE(updater.Control().GetLine(1, line, selected));
    EXPECT_STREQ(line, "b.src\td");
    updater.Control().GetHeaderText(line);
    EXPECT_STREQ(line, "Name\tDescription");
    EXPECT_EQ(updater.Control().LineCount(), 11);
    updater.List().SelectAll(1);
    PressItem(dialog, 1);
  });
  RunProcUpdaterDialog();
  EXPECT_EQ(dialogs_.runner.titles, std::vector<std::string>{"Procedure Updates"});

  EXPECT_TRUE(SameBytes((target_ / "a.src").string(), server_.Path("a.src")));
  EXPECT_TRUE(SameBytes((target_ / "b.src").string(), server_.Path("b.src")));
  EXPECT_EQ(ReadAll(target_ / "cut.src"), "old contents\n");
  // Nothing else was written, in the folder or beside it.
  std::vector<std::string> written;
  // The walk starts one level above the target, so a file written through "../x.src" would appear
  // here.
  for (const auto& entry : fs::recursive_directory_iterator(target_.parent_path()))
    written.push_back(fs::relative(entry.path(), target_.parent_path()).string());
  // Directory iteration has no fixed order.
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"procs", "procs/a.src", "procs/b.src", "procs/cut.src"}));
  // Four requests for eleven selected lines: the eight refused records never reached the server,
  // and the rest came in list order.
  EXPECT_EQ(Targets(), (std::vector<std::string>{"/cgi-bin/procupdater.cgi?Version=1110", "/files/a.src",
                                                 "/files/b.src", "/files/cut.src"}));
  // The cut-off download's failure was shown; the skipped names and addresses were warned.
  bool cut_shown = false;
  std::vector<std::string> skipped;
  for (const std::string& alert : Alerts()) {
    cut_shown |= alert.find("/files/cut.src") != std::string::npos;
    if (alert.find(" is skipped: ") != std::string::npos) skipped.push_back(alert.substr(0, alert.find(" is skipped")));
  }
  EXPECT_TRUE(cut_shown);
  EXPECT_EQ(skipped, (std::vector<std::string>{"The procedure file ../x.src", "The procedure file a/b.src",
                                               "The procedure file a\\b.src", "The procedure file .",
                                               "The procedure file ..", "The procedure file C:x",
                                               "The procedure file nohost.src", "The procedure file scheme.src"}));
}

TEST_F(ProcUpdaterTest, AFullDiskLeavesTheOldFileAndIsReported) {
  ASSERT_TRUE(server_.Started());
  Serve("<Root>" + Entry("b.src", server_.HostAndPort() + "/files/b.src") + "</Root>");
  std::ofstream(target_ / "b.src") << "old b\n";
  dialogs_.runner.scripts.push_back([&](EDialog& dialog, MemoryDialogHost&) {
    static_cast<ProcUpdaterClass&>(dialog).List().SelectAll(1);
    // Set inside the script, after Serve has written its own large files, and gone when the script
    // ends.
    testing_support::FileSizeLimit limit(4096);  // the download is larger
    PressItem(dialog, 1);
  });
  RunProcUpdaterDialog();
  EXPECT_EQ(ReadAll(target_ / "b.src"), "old b\n");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(target_)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"b.src"});  // no temporary file is left
  // An assertion, not an expectation, because back() on an empty vector is undefined.
  ASSERT_FALSE(Alerts().empty());
  EXPECT_EQ(Alerts().back(), "The procedure file b.src could not be written as " + (target_ / "b.src").string() +
                                 ": the file there is unchanged");
}

TEST_F(ProcUpdaterTest, NoSelectionMakesNoRequestAndFaultsOfTheListAreTold) {
  ASSERT_TRUE(server_.Started());
  Serve("<Root>" + Entry("a.src", server_.HostAndPort() + "/files/a.src") + "</Root>");
  dialogs_.runner.scripts.push_back([&](EDialog& dialog, MemoryDialogHost&) { PressItem(dialog, 1); });
  RunProcUpdaterDialog();
  // The single request is the one for the list itself.
  EXPECT_EQ(Targets().size(), 1u);
  EXPECT_FALSE(fs::exists(target_ / "a.src"));

  for (const char* reply : {"<Root><File></Root>", "<List/>"}) {
    // Emptied for each reply, so the comparison sees this run's alerts alone. The first reply is
    // broken XML and the second lacks "Root", yet both must give the same message.
    Alerts().clear();
    Serve(reply);
    RunProcUpdaterDialog();
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Error processing update page"}) << reply;
  }
  EXPECT_EQ(dialogs_.runner.titles.size(), 1u);  // no dialog after a fault

  // The server's certificate is checked: without the test authority the list is refused.
  runtime::Settings().web_ca_file[0] = '\0';
  Alerts().clear();
  RunProcUpdaterDialog();
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0].rfind("Can't Open Page ", 0), 0u);

  // No procedure folder: the alert and the preferences, and no request.
  const std::size_t before = Targets().size();
  runtime::ClearSearchFolders();
  Alerts().clear();
  RunProcUpdaterDialog();
  EXPECT_EQ(Alerts(), std::vector<std::string>{
                          "No Target Procedure Directory Available\nFix This in the Directory Tab of the Preferences"});
  EXPECT_EQ(g_preferences, 1);
  // The log keeps the requests of the earlier steps, so the count is compared with the one taken
  // before this run.
  EXPECT_EQ(Targets().size(), before);
}

}  // namespace
}  // namespace quob::services::updater
