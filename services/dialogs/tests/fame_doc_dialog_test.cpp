// The FAME source dialog headless: the items each mode enables, what OK stores in each
// mode, the chooser of the local file, and the server password kept out of the settings
// and shown masked.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "framework/dialogs/tests/dialog_test_support.h"
#include "runtime/settings/settings_table.h"
#include "services/dialogs/fame_connection.h"
#include "services/dialogs/fame_doc_dialog.h"
#include "services/dialogs/tests/dialog_answers.h"
#include "services/fame_reader.h"

namespace quob::services::dialogs {
namespace {

using framework::dialogs::EDialog;
using framework::dialogs::MemoryDialogHost;
using framework::dialogs::PressItem;
using framework::dialogs::testing::Alerts;
using framework::dialogs::testing::DialogFixture;
using testing::FixedChooser;
using testing::TestFolder;

// Plays scripted users against the FAME source dialog without a window. A test queues a script,
// RunFameSetupDialog runs it on a host in memory, and the test then checks the settings, the store
// and the returned name. Scripts press items by number: 3 local mode, 4 server mode, 5 Browse, 1
// OK, 2 Cancel. This store counts its saves, which tells a password left alone from one saved
// again. Settings, store and chooser are shared by the process, so the fixture sets and resets
// them.
class RecordingStore : public FamePasswordStore {
 public:
  std::optional<std::string> Load() override { return password; }
  void Save(const std::string& text) override {
    password = text;
    ++saves;
  }
  std::optional<std::string> password;
  int saves = 0;
};

// Text beyond 511 characters is cut, and the setting is terminated in either case.
void Put(char* setting, const char* text) { std::snprintf(setting, 512, "%s", text); }

class FameDocDialogTest : public ::testing::Test {
 protected:
  FameDocDialogTest() {
    RegisterFameDocDescription();
    runtime::ResetSettings();
    SetFamePasswordStore(&store);
    framework::choosers::SetChooserBackend(&chooser);
  }
  // The body runs before the members are destroyed, so the shared pointers to store and chooser
  // are cleared while both still exist.
  ~FameDocDialogTest() override {
    framework::choosers::SetChooserBackend(nullptr);
    framework::choosers::SetChosenFileOpener(nullptr);
    SetFamePasswordStore(nullptr);
    runtime::ResetSettings();
  }
  DialogFixture dialogs;
  RecordingStore store;
  FixedChooser chooser;
};

TEST_F(FameDocDialogTest, ServerModeSwapsTheEnabledItemsAndLeavesTheLocalFile) {
  Put(runtime::Settings().fame_db_local, "/data/local.db");
  dialogs.runner.scripts.push_back([&](EDialog& dialog, MemoryDialogHost& host) {
    EXPECT_EQ(host.Check(3), 1);
    EXPECT_EQ(host.ItemText(6), "/data/local.db");
    for (int item : {5, 6}) EXPECT_TRUE(dialog.IsItemEnabled(item)) << item;
    for (int item : {7, 9}) EXPECT_FALSE(dialog.IsItemEnabled(item)) << item;
    PressItem(dialog, 4);
    EXPECT_EQ(host.Check(3), 0);
    EXPECT_EQ(host.Check(4), 1);
    for (int item : {5, 6}) EXPECT_FALSE(dialog.IsItemEnabled(item)) << item;
    for (int item : {7, 9}) EXPECT_TRUE(dialog.IsItemEnabled(item)) << item;
    // Written although the item is disabled, to show that OK in server mode does not store it: the
    // setting stays "/data/local.db".
    host.SetItemText(6, "/changed.db");
    host.SetItemText(7, "remote_db");
    // Three parts without a closing bar; the setting gets "fame|host.example|ann|", with the
    // password's place empty.
    host.SetItemText(9, "fame|host.example|ann");
    PressItem(dialog, 1);
  });
  std::string name;
  ASSERT_TRUE(RunFameSetupDialog(name));
  EXPECT_EQ(name, "remote_db");
  EXPECT_EQ(LastFameSourceMode(), 1);
  EXPECT_STREQ(runtime::Settings().fame_db_local, "/data/local.db");
  EXPECT_STREQ(runtime::Settings().fame_db_server, "remote_db");
  EXPECT_STREQ(runtime::Settings().fame_server, "fame|host.example|ann|");
  EXPECT_EQ(dialogs.runner.titles, std::vector<std::string>{"Fame Browser Source"});

  // The next dialog opens in server mode; back to local, OK stores the file alone.
  dialogs.runner.scripts.push_back([&](EDialog& dialog, MemoryDialogHost& host) {
    // The mode chosen in the first dialog outlasts it.
    EXPECT_EQ(host.Check(4), 1);
    PressItem(dialog, 3);
    host.SetItemText(6, "/other.db");
    // The reverse check: in local mode the server name is not stored, so "remote_db" stays.
    host.SetItemText(7, "ignored");
    PressItem(dialog, 1);
  });
  ASSERT_TRUE(RunFameSetupDialog(name));
  EXPECT_EQ(name, "/other.db");
  EXPECT_STREQ(runtime::Settings().fame_db_server, "remote_db");
}

TEST_F(FameDocDialogTest, BrowsePutsTheChosenFileAndCancelChangesNothing) {
  TestFolder folder("fame_doc_dialog");
  const std::string file = (folder.Path() / "base.db").string();
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // Opens for reading, which fails with -1 for a missing file. That is why the test creates an
  // empty one first.
  framework::choosers::SetChosenFileOpener([](std::FILE*& out, const char* path, int) {
    out = std::fopen(path, "rb");
    return out != nullptr ? 1 : -1;
  });
  chooser.path = file;
  std::string after_choice, after_cancel;
  dialogs.runner.scripts.push_back([&](EDialog& dialog, MemoryDialogHost& host) {
    PressItem(dialog, 5);
    after_choice = host.ItemText(6);
    // An empty path makes the chooser report a cancel, so the second Browse must leave the first
    // choice in the field.
    chooser.path.clear();
    PressItem(dialog, 5);
    after_cancel = host.ItemText(6);
    PressItem(dialog, 2);
  });
  std::string name = "unchanged";
  EXPECT_FALSE(RunFameSetupDialog(name));
  EXPECT_EQ(name, "unchanged");
  EXPECT_EQ(after_choice, file);
  EXPECT_EQ(after_cancel, file);
  ASSERT_EQ(chooser.requests.size(), 2u);
  EXPECT_EQ(chooser.requests[0].title, "FAME Database");
  // Browse changes the field alone. The setting waits for OK, which this script does not press.
  EXPECT_STREQ(runtime::Settings().fame_db_local, "");
}

TEST_F(FameDocDialogTest, ThePasswordGoesToTheStoreAndIsShownMasked) {
  // Runs one dialog in server mode and presses OK. The connection is copied to shown before
  // anything is changed, and an empty typed text leaves the field as displayed.
  auto run = [&](const std::string& typed, std::string* shown) {
    dialogs.runner.scripts.push_back([&, typed, shown](EDialog& dialog, MemoryDialogHost& host) {
      if (shown != nullptr) *shown = host.ItemText(9);
      PressItem(dialog, 4);
      if (!typed.empty()) host.SetItemText(9, typed);
      PressItem(dialog, 1);
    });
    std::string name;
    return RunFameSetupDialog(name);
  };
  // The part after the third bar goes to the store and the rest to the setting; FameConnectionText
  // joins them again.
  ASSERT_TRUE(run("svc|host|ann|s3cret", nullptr));
  EXPECT_EQ(store.password, "s3cret");
  EXPECT_STREQ(runtime::Settings().fame_server, "svc|host|ann|");
  EXPECT_EQ(FameConnectionText(), "svc|host|ann|s3cret");

  // Shown masked; left so, the stored password holds.
  std::string shown;
  ASSERT_TRUE(run("", &shown));
  EXPECT_EQ(shown, "svc|host|ann|********");
  EXPECT_EQ(store.password, "s3cret");
  // The first run saved once. The second recognized the untouched mask and did not save.
  EXPECT_EQ(store.saves, 1);
  EXPECT_EQ(FameConnectionText(), "svc|host|ann|s3cret");
  for (const std::string& text : dialogs.runner.texts) EXPECT_EQ(text.find("s3cret"), std::string::npos);

  // A new password replaces it; none clears it.
  ASSERT_TRUE(run("svc|host|bob|n3w", nullptr));
  EXPECT_EQ(FameConnectionText(), "svc|host|bob|n3w");
  ASSERT_TRUE(run("svc|host|bob", nullptr));
  // "svc|host|bob" has no fourth part, so "n3w" is replaced by an empty string; the store still
  // holds a value.
  EXPECT_EQ(store.password, "");
  EXPECT_EQ(FameConnectionText(), "svc|host|bob|");
}

// Left masked, the stored password reaches the library's connection (the fake logs only
// its length), and the settings never held it.
TEST_F(FameDocDialogTest, OkLeavingTheMaskConnectsWithTheStoredPassword) {
  const std::string log = ::testing::TempDir() + "fame_doc_dialog_calls.log";
  // Removes the log of an earlier run, whose lines could otherwise satisfy the search below.
  std::remove(log.c_str());
  setenv("FAKE_CHLI_LOG", log.c_str(), 1);
  setenv("FAME", QUOB_FAKE_FAME, 1);
  store.password = "s3cret";
  Put(runtime::Settings().fame_server, "svc|host|ann|");
  dialogs.runner.scripts.push_back([&](EDialog& dialog, MemoryDialogHost&) {
    PressItem(dialog, 4);
    PressItem(dialog, 1);
  });
  std::string name;
  ASSERT_TRUE(RunFameSetupDialog(name));
  EXPECT_STREQ(runtime::Settings().fame_server, "svc|host|ann|");
  {
    // The inner block destroys the reader before the log is read, so its calls are finished by
    // then.
    DataFAME reader;
    reader.SetConnection(FameConnectionText().c_str());
  }
  std::ifstream in(log);
  std::stringstream calls;
  calls << in.rdbuf();
  // Length 6 is that of "s3cret"; the mask of eight asterisks would have given 8.
  EXPECT_NE(calls.str().find("cfmopcn service=svc host=host user=ann password_length=6"), std::string::npos)
      << calls.str();
  std::remove(log.c_str());
}

TEST_F(FameDocDialogTest, APasswordLeftInTheSettingMovesToTheStore) {
  // The first three bars separate the parts, and later ones belong to the password. Asking for the
  // displayed text is enough to move it to the store.
  Put(runtime::Settings().fame_server, "svc|host|ann|old|with|bars");
  EXPECT_EQ(DisplayedFameServer(), "svc|host|ann|********");
  EXPECT_EQ(store.password, "old|with|bars");
  EXPECT_STREQ(runtime::Settings().fame_server, "svc|host|ann|");
}

TEST(FameConnection, FewerThanFourPartsLeaveTheOthersEmpty) {
  struct Case {
    const char* text;
    std::array<std::string, 4> parts;
  };
  // An empty part between two bars keeps its place, as in "svc||ann", and bars after the third
  // stay in the last part.
  const Case cases[] = {
      {"", {"", "", "", ""}},
      {"svc", {"svc", "", "", ""}},
      {"svc|host", {"svc", "host", "", ""}},
      {"svc||ann", {"svc", "", "ann", ""}},
      {"a|b|c|p|q", {"a", "b", "c", "p|q"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitFameConnection(c.text), c.parts) << c.text;
}

TEST_F(FameDocDialogTest, AConnectionTooLongForTheSettingIsRefused) {
  // Even without its password the text has 4 + 600 + 5 = 609 characters, more than the 511 that
  // fit.
  const std::string typed = "svc|" + std::string(600, 'h') + "|ann|pw";
  bool still_open = false;
  dialogs.runner.scripts.push_back([&](EDialog& dialog, MemoryDialogHost& host) {
    PressItem(dialog, 4);
    host.SetItemText(9, typed);
    PressItem(dialog, 1);
    // A refused OK leaves the dialog open, so the script has to press Cancel to end it.
    still_open = dialog.IsOpen();
    PressItem(dialog, 2);
  });
  std::string name;
  EXPECT_FALSE(RunFameSetupDialog(name));
  EXPECT_TRUE(still_open);
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_NE(Alerts()[0].find("511"), std::string::npos);
  // The message gives the limit without showing the password. The refusal also comes before the
  // store or the setting is changed.
  EXPECT_EQ(Alerts()[0].find("pw"), std::string::npos);
  EXPECT_FALSE(store.password.has_value());
  EXPECT_STREQ(runtime::Settings().fame_server, "");
}

}  // namespace
}  // namespace quob::services::dialogs
