// The OECD download's dialog headless: the folder shown and stored, the chooser, the
// folders refused, a second download refused, and the hooks that reach the user-interface
// thread from the download thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/application.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "framework/dialogs/tests/dialog_test_support.h"
#include "framework/progress/headless_progress_view.h"
#include "framework/progress/progress_box.h"
#include "runtime/progress_hooks.h"
#include "runtime/settings/settings_table.h"
#include "services/dialogs/oecd_dialog.h"
#include "services/dialogs/oecd_download_ui_hooks.h"
#include "services/dialogs/service_dialogs.h"
#include "services/dialogs/tests/dialog_answers.h"
#include "services/oecd_download.h"
#include "services/oecd_download_hooks.h"

namespace quob::services::dialogs {
namespace {

using framework::dialogs::EDialog;
using framework::dialogs::MemoryDialogHost;
using framework::dialogs::PressItem;
using framework::dialogs::testing::Alerts;
using framework::dialogs::testing::DialogFixture;
using testing::FixedChooser;
using testing::TestFolder;

// Exercises the download dialog and its hooks without a display. Each test queues a script in the
// runner before the dialog opens, because the modal run plays that script in place of a user; the
// script presses items by number, where 1 accepts, 2 cancels and 5 browses. Results are read back
// from the settings, the recorded alerts and the runner's titles and texts. Settings, chooser
// backend and hooks are shared by the process, so what a test installs is put back at its end.
class OECDDialogTest : public ::testing::Test {
 protected:
  OECDDialogTest() : folder("oecd_dialog") {
    RegisterOECDDialogDescription();
    runtime::ResetSettings();
    framework::choosers::SetChooserBackend(&chooser);
  }
  // The body runs before the members are destroyed, so the backend pointer is cleared while the
  // chooser it points to still exists.
  ~OECDDialogTest() override {
    framework::choosers::SetChooserBackend(nullptr);
    runtime::ResetSettings();
  }
  void SetDirectory(const std::string& text) {
    std::snprintf(runtime::Settings().oecd_directory, sizeof runtime::Settings().oecd_directory, "%s", text.c_str());
  }
  DialogFixture dialogs;
  FixedChooser chooser;
  TestFolder folder;
};

TEST_F(OECDDialogTest, ShowsTheFolderAndStoresTheChosenOne) {
  SetDirectory("/old/place");
  TestFolder chosen("oecd_chosen");
  chooser.path = chosen.Path().string();
  std::string shown;
  dialogs.runner.scripts.push_back([&](EDialog& dialog, MemoryDialogHost& host) {
    // Taken before Browse is pressed, so this is the stored folder and not the chosen one.
    shown = host.ItemText(4);
    EXPECT_EQ(host.focus, 4);
    PressItem(dialog, 5);  // Browse
    PressItem(dialog, 1);
  });
  OECDDialog dialog;
  EXPECT_EQ(dialog.RunModal(), 1);
  EXPECT_EQ(shown, "/old/place");
  ASSERT_EQ(chooser.requests.size(), 1u);
  EXPECT_TRUE(chooser.requests[0].folders);
  EXPECT_EQ(std::string(runtime::Settings().oecd_directory), chosen.Path().string());
  EXPECT_EQ(dialogs.runner.titles, std::vector<std::string>{"OECD MEI Download"});
  int id = 0;
  std::string page;
  EXPECT_TRUE(dialog.HelpTopic(id, page));
  EXPECT_EQ(id, 13080);
  EXPECT_EQ(page, "oecddownload");
}

TEST_F(OECDDialogTest, RefusesWhatIsNotAnExistingFolder) {
  const std::string file = (folder.Path() / "plain.txt").string();
  // An empty file is enough here: the path must exist without being a folder.
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  const std::string long_folder = folder.Path().string() + "/" + std::string(600, 'x');
  // Four kinds of refusal: no text, a path that does not exist, a plain file, and a missing folder
  // whose last element has 600 characters.
  for (const std::string& typed : {std::string(), (folder.Path() / "missing").string(), file, long_folder}) {
    SetDirectory("/kept");
    // The alerts pile up across passes, and each pass expects exactly one.
    Alerts().clear();
    bool still_open = false;
    int selection_end = 0, focus = 0;
    dialogs.runner.scripts.push_back([&](EDialog& dialog, MemoryDialogHost& host) {
      host.SetItemText(4, typed);
      PressItem(dialog, 1);
      // Sampled between the two presses: the refused accept must leave the dialog open, and the
      // cancel below then closes it so that the modal run can return 0.
      still_open = dialog.IsOpen();
      selection_end = host.At(4).select_end;
      focus = host.focus;
      PressItem(dialog, 2);
    });
    OECDDialog dialog;
    EXPECT_EQ(dialog.RunModal(), 0) << typed;
    EXPECT_TRUE(still_open) << typed;
    EXPECT_EQ(focus, 4);
    EXPECT_EQ(selection_end, static_cast<int>(typed.size())) << "all of the folder selected";
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Please provide a valid directory/folder"}) << typed;
    EXPECT_EQ(std::string(runtime::Settings().oecd_directory), "/kept");
  }
}

TEST_F(OECDDialogTest, ASecondDownloadIsRefusedBeforeTheDialog) {
  // Stands in for a download still under way. The titles checked below must be empty, which shows
  // that the refusal came before any dialog opened.
  OECDDownloadRunning().store(true);
  EXPECT_FALSE(RunOECDDialog());
  OECDDownloadRunning().store(false);
  EXPECT_TRUE(dialogs.runner.titles.empty());
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Cancelled Download Isn't Cleared Yet. Please Wait"});
  // Cancelled: nothing starts and the flag stays clear.
  dialogs.runner.scripts.push_back(framework::dialogs::ScriptedDialogRunner::Press(2));
  EXPECT_FALSE(RunOECDDialog());
  EXPECT_FALSE(OECDDownloadRunning().load());
}

// The worker calls the hooks while this thread dispatches window work. The alert's box is scripted
// to be accepted and records the thread it ran on, which must be this one and not the worker.
TEST_F(OECDDialogTest, TheDownloadThreadsAlertAndProgressRunOnTheUserInterfaceThread) {
  InstallOECDDownloadUiHooks();
  framework::progress::InstallProgressHooks();
  std::thread::id box_thread;
  dialogs.runner.scripts.push_back([&](EDialog& dialog, MemoryDialogHost&) {
    box_thread = std::this_thread::get_id();
    PressItem(dialog, 1);
  });
  std::atomic<bool> done{false};
  std::atomic<framework::progress::ProgressState*> state{nullptr};
  std::thread worker([&] {
    const OECDDownloadHooks& hooks = GetOECDDownloadHooks();
    hooks.alert("Can't create /x/allcountries.quo");
    hooks.progress_begin("Downloading OECD MEI");
    state = &framework::progress::CallingProgressState();
    hooks.progress_range(2, 1155);
    // Halfway through the range: (578.5 - 2) / (1155 - 2) = 576.5 / 1153 = 0.5, hence the 50%
    // expected below.
    hooks.progress_step(578.5);
    // Set after the last hook call, so this thread goes on dispatching for as long as the worker
    // may need it; joining first could leave the alert waiting for a thread that no longer
    // dispatches.
    done = true;
  });
  while (!done.load()) framework::EApplication::Current()->Windows().DispatchPending();
  worker.join();
  // Picks up work queued after the loop's last dispatch but before the worker ended.
  framework::EApplication::Current()->Windows().DispatchPending();
  EXPECT_EQ(box_thread, std::this_thread::get_id());
  ASSERT_EQ(dialogs.runner.texts.size(), 1u);
  EXPECT_NE(dialogs.runner.texts[0].find("Can't create /x/allcountries.quo"), std::string::npos);
  auto* view = dynamic_cast<framework::progress::HeadlessProgressView*>(framework::progress::FindProgressView(*state));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->text, "Downloading OECD MEI");
  EXPECT_EQ(view->percent, "50%");
  framework::progress::CloseProgressBox(*state);
  runtime::ResetProgressHooks();
  ResetOECDDownloadHooks();
}

TEST(ServiceDialogs, StartUpRegistersBothDescriptionsAndTheDesktopHooks) {
  // Kept before the installation, to show that the hook changes and that the reset brings the same
  // one back.
  const auto headless_alert = GetOECDDownloadHooks().alert;
  InstallServiceDialogs();
  for (const char* name : {"OECDDialog", "FameDocDialog"}) {
    const auto layout = framework::dialogs::LoadDialogTemplate(name);
    ASSERT_TRUE(layout.has_value()) << name;
  }
  EXPECT_EQ(framework::dialogs::LoadDialogTemplate("OECDDialog")->items.size(), 6u);
  EXPECT_EQ(framework::dialogs::LoadDialogTemplate("FameDocDialog")->items.size(), 9u);
  EXPECT_NE(GetOECDDownloadHooks().alert, headless_alert);
  ResetOECDDownloadHooks();
  EXPECT_EQ(GetOECDDownloadHooks().alert, headless_alert);
}

}  // namespace
}  // namespace quob::services::dialogs
