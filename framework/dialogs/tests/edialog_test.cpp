// EDialog headless: item numbering, the OK path through Validate, up-down steps, colours,
// message box answers, a missing description, and a modal run asked from another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/application.h"
#include "framework/dialogs/dialog_builder.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "framework/dialogs/dialog_placement.h"
#include "framework/dialogs/edialog.h"
#include "framework/dialogs/message_box_callbacks.h"
#include "framework/dialogs/message_boxes.h"
#include "framework/dialogs/tests/dialog_test_support.h"

namespace quob::framework::dialogs {
namespace {

using testing::Alerts;
using testing::DialogFixture;

// Drives EDialog and the message boxes without a window: a test queues scripts, starts a run, and
// each script acts on the dialog and its host as a user would. Most tests share a three-item
// dialog that records what it is told. The later tests check font fitting and placement as plain
// arithmetic, and the last one sends the application's alert and question hooks to the message
// boxes. The runner, the font metrics and the hooks are shared by the process, so each test that
// installs them must put them back.
DialogTemplate ThreeItems() {
  DialogBuilder builder;
  builder.AddItem(kPushButton, kPlaceButton, 0, "OK");
  builder.AddItem(kPushButton, kPlaceButton, 0, "Cancel");
  builder.AddItem(kEditBox, 0, 8, "");
  builder.ArrangeButtons();
  DialogRect size;
  // The button count of 2 leaves the edit box as item 3 with identifier 1003, which the tests
  // below rely on.
  return builder.BuildTemplate(size, "Test", 2);
}

// Counts the calls and keeps the arguments, so that a test can check them after the run has ended.
struct RecordingDialog : EDialog {
  RecordingDialog() : EDialog(ThreeItems(), 3) {}
  // The count goes up before the comparison. With refusals at 1, the first call gives 1 > 1 and
  // refuses, and the second gives 2 > 1 and accepts.
  bool Validate() override { return ++validations > refusals; }
  bool ItemChanged(int item, int message, int code) override {
    changes.push_back({item, message, code});
    return true;
  }
  void OnAccept() override { ++accepts; }
  void OnInit() override { init_thread = std::this_thread::get_id(); }
  int validations = 0, refusals = 0, accepts = 0;
  struct Change {
    int item, message, code;
  };
  std::vector<Change> changes;
  std::thread::id init_thread;
};

TEST(EDialog, NumbersItemsAsControls) {
  RecordingDialog dialog;
  EXPECT_EQ(dialog.ItemToId(1), 1);
  EXPECT_EQ(dialog.ItemToId(2), 2);
  EXPECT_EQ(dialog.ItemToId(3), 1003);
  // Only identifiers above 1000 are reduced: 1000 stays as it is, while 1001 becomes item 1.
  EXPECT_EQ(dialog.IdToItem(1000), 1000);
  EXPECT_EQ(dialog.IdToItem(1001), 1);
  EXPECT_EQ(dialog.IdToItem(2), 2);
}

// The item's text as a terminated string or as a fixed-width field padded with zero bytes.
TEST(EDialog, GetItemTextFillsTerminatedAndFixedWidthFields) {
  DialogFixture fixture;
  RecordingDialog dialog;
  // Expected values holding zero bytes are built with an explicit length, since a plain literal
  // would end at the first zero. The last case shows the cut at 255 characters: 300 go in, and a
  // 256-byte field ends in one zero.
  struct Case {
    std::string text;
    std::size_t length;
    bool terminated;
    std::string expected;  // the buffer's bytes, '#' where the buffer was not written
  } cases[] = {
      {"abc", 6, false, std::string("abc\0\0\0", 6)},     // padded
      {"abcdef", 4, false, "abcd"},                          // full: no terminator
      {"abcdef", 4, true, std::string("abc\0", 4)},         // terminated
      {"ab", 5, true, std::string("ab\0##", 5)},            // nothing written past the zero
      {std::string(300, 'x'), 256, false, std::string(255, 'x') + std::string(1, '\0')},
  };
  for (const Case& c : cases) {
    // The script may hold the case by reference because RunModal plays it before the loop moves
    // on.
    fixture.runner.scripts.push_back([&](EDialog& d, MemoryDialogHost& host) {
      host.SetItemText(3, c.text);
      // One byte more than the length passed on, so that a write beyond the field would replace
      // the last '#'.
      std::string buffer(c.length + 1, '#');
      d.GetItemText(3, buffer.data(), c.length, c.terminated);
      EXPECT_EQ(buffer.substr(0, c.length), c.expected) << c.text.substr(0, 10) << " " << c.length;
      EXPECT_EQ(buffer[c.length], '#');  // never past the buffer
      d.Command(2, 0);
    });
    dialog.RunModal();
  }
}

TEST(EDialog, OkKeepsTheDialogWhileValidateRefuses) {
  DialogFixture fixture;
  RecordingDialog dialog;
  dialog.refusals = 1;
  bool open_after_first = false;
  fixture.runner.scripts.push_back([&](EDialog& d, MemoryDialogHost&) {
    // Command returns true even when Validate refuses, so its result does not tell whether the
    // dialog closed. IsOpen does.
    EXPECT_TRUE(d.Command(1, 0));
    open_after_first = d.IsOpen();
    d.Command(1, 0);
  });
  EXPECT_EQ(dialog.RunModal(), 1);
  EXPECT_TRUE(open_after_first);
  EXPECT_EQ(dialog.validations, 2);
  // OnAccept runs for the accepted press only, not for the refused one.
  EXPECT_EQ(dialog.accepts, 1);
}

TEST(EDialog, ItemsReportChangesAndUpDownSteps) {
  DialogFixture fixture;
  RecordingDialog dialog;
  fixture.runner.scripts.push_back([&](EDialog& d, MemoryDialogHost&) {
    // Command and UpDownStep take the control's identifier, 1003, while ItemChanged receives the
    // item number, 3.
    d.Command(1003, 5);
    d.UpDownStep(1003, +1);
    d.UpDownStep(1003, -1);
    d.CloseRequested();
  });
  EXPECT_EQ(dialog.RunModal(), 0);
  // Exactly three, so neither starting nor closing this dialog reports a change.
  ASSERT_EQ(dialog.changes.size(), 3u);
  EXPECT_EQ(dialog.changes[0].item, 3);
  EXPECT_EQ(dialog.changes[0].message, kItemCommand);
  EXPECT_EQ(dialog.changes[0].code, 5);
  EXPECT_EQ(dialog.changes[1].message, kItemNotify);
  EXPECT_EQ(dialog.changes[1].code, +1);
  EXPECT_EQ(dialog.changes[2].code, -1);
  EXPECT_EQ(dialog.GetItemUserData(3), -1);
}

TEST(EDialog, ColouredItemsGetTheOppositeBackground) {
  RecordingDialog dialog;
  DialogColour text, background;
  EXPECT_FALSE(dialog.StaticColours(3, text, background));
  dialog.SetItemColour(3, {200, 50, 50});
  ASSERT_TRUE(dialog.StaticColours(3, text, background));
  EXPECT_EQ(text, (DialogColour{200, 50, 50}));
  // Each channel is decided by itself: 200/255 is 0.78, above 0.7, and gives 0, while 50/255 is
  // 0.20 and gives 255.
  EXPECT_EQ(background, (DialogColour{0, 255, 255}));
  // The two values sit on either side of the limit: 179/255 is 0.702 and gives 0, 178/255 is 0.698
  // and gives 255.
  dialog.SetItemColour(3, {179, 178, 0});  // 178/255 is just under 0.7
  dialog.StaticColours(3, text, background);
  EXPECT_EQ(background, (DialogColour{0, 255, 255}));
}

TEST(EDialog, MessageBoxesAnswerByTheButtonPressed) {
  DialogFixture fixture;
  // No is item 3, the middle button, and Cancel is item 2. Closing the dialog answers -1, just as
  // Cancel does.
  const struct {
    int press;  // item pressed; 0: the dialog is closed
    int answer;
  } cases[] = {{1, 1}, {3, 0}, {2, -1}, {0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.press);
    if (c.press > 0)
      fixture.runner.scripts.push_back(ScriptedDialogRunner::Press(c.press));
    else
      fixture.runner.scripts.push_back([](EDialog& d, MemoryDialogHost&) { d.CloseRequested(); });
    EXPECT_EQ(AskYesNoCancel("Save the changes?"), c.answer);
  }
  int default_button = 0;
  fixture.runner.scripts.push_back([&](EDialog& d, MemoryDialogHost& host) {
    // The default button is copied out here because the host exists only during the run.
    default_button = host.default_button;
    PressItem(d, 1);
  });
  // The false argument moves the default to button 2 but does not decide the answer: pressing item
  // 1 still returns true.
  EXPECT_TRUE(AskYesNo("Go on?", false));
  EXPECT_EQ(default_button, 2);
  fixture.runner.scripts.push_back(ScriptedDialogRunner::Press(2));
  EXPECT_FALSE(AskOKCancel("Go on?"));
  // This needs an empty queue, which holds because each script above was used up by its own run.
  AlertBox("Nothing to do");  // no script: closed
  EXPECT_EQ(fixture.runner.titles.back(), "Alert");
  EXPECT_NE(fixture.runner.texts.back().find("Nothing to do"), std::string::npos);
}

TEST(EDialog, AMissingDescriptionIsACancelledRunNamingIt) {
  DialogFixture fixture;
  struct Named : EDialog {
    Named() : EDialog(std::string("NoSuchDialog"), 4) {}
  } dialog;
  EXPECT_EQ(dialog.RunModal(), 0);
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_NE(Alerts()[0].find("NoSuchDialog"), std::string::npos);
  // No title was recorded, so the run ended before it reached the runner.
  EXPECT_TRUE(fixture.runner.titles.empty());
}

TEST(EDialog, RunModalFromAnotherThreadRunsOnTheUserInterfaceThread) {
  DialogFixture fixture;
  RecordingDialog dialog;
  fixture.runner.scripts.push_back(ScriptedDialogRunner::Press(1));
  // RunModal answers 0 or 1 here, so -5 can only mean that the worker has not finished.
  std::atomic<int> result{-5};
  // This thread has to keep dispatching until the result arrives. Joining first would block both
  // threads, as the worker waits for a run that takes place here.
  std::thread worker([&] { result = dialog.RunModal(); });
  while (result.load() == -5) EApplication::Current()->Windows().DispatchPending();
  worker.join();
  EXPECT_EQ(result.load(), 1);
  EXPECT_EQ(dialog.init_thread, std::this_thread::get_id());
}

TEST(EDialog, ModelessDialogsAreMadeAndDestroyed) {
  DialogFixture fixture;
  RecordingDialog dialog;
  // The scripted runner plays nothing for a modeless dialog, so it stays open until CloseModeless.
  dialog.ShowModeless();
  EXPECT_TRUE(dialog.IsOpen());
  EXPECT_FALSE(dialog.IsModal());
  dialog.CloseModeless();
  EXPECT_FALSE(dialog.IsOpen());
}

TEST(DialogDescriptions, FontShrinksBeyond85PercentOfTheScreen) {
  DialogFixture fixture;  // char height 16: a unit down is 2 pixels
  const ScreenArea screen{1280, 800};
  const struct {
    int height_units;
    double text_scale;
    int point_size;
  } cases[] = {
      {340, 1.0, 10},  // 85 %: kept
      {360, 1.0, 9},   // 90 %: 10 × 0.85 / 0.90 = 9.44
      {200, 1.5, 15},  // scaled to 15, 75 %
      {240, 1.5, 14},  // scaled to 15, 90 %: 14.17
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height_units);
    // Starts from the current metrics so that only the scale changes and the fixture's character
    // sizes stay.
    DialogFontMetrics metrics = GetDialogFontMetrics();
    metrics.text_scale = c.text_scale;
    SetDialogFontMetrics(metrics);
    DialogTemplate layout;
    layout.width = 100;
    layout.height = c.height_units;
    // The share of the screen is taken after scaling: 240 units × 2 pixels × 1.5 is 720 of 800
    // pixels, or 90 %.
    EXPECT_EQ(FittedPointSize(layout, screen), c.point_size);
  }
  DialogTemplate tall;
  tall.title = "Tall";
  tall.height = 360;
  // The last case left the scale at 1.5. Metrics and screen area are both set before loading
  // because the fitted size depends on them.
  SetDialogFontMetrics({7, 16, 1.0, nullptr});
  SetScreenArea(screen);
  RegisterDialogTemplate("TallTestDialog", tall);
  ASSERT_TRUE(LoadDialogTemplate("TallTestDialog").has_value());
  EXPECT_EQ(LoadDialogTemplate("TallTestDialog")->point_size, 9);
  EXPECT_FALSE(LoadDialogTemplate("NoSuchDialog").has_value());
}

TEST(DialogPlacement, CentreAtAThirdOfTheParent) {
  const PixelRect parent{100, 60, 900, 600};
  const PixelRect placed = PlaceDialog(300, 150, parent, 800);
  // The parent's middle is 100 + 450 = 550, so a dialog 300 wide starts at x = 400.
  EXPECT_EQ(placed.x + placed.width / 2, parent.x + parent.width / 2);
  // A third of the parent is 60 + 200 = 260, so a dialog 150 high starts at y = 185.
  EXPECT_EQ(placed.y + placed.height / 2, parent.y + parent.height / 3);
  // A dialog that would leave the screen is put a third of the way down the screen.
  const PixelRect low = PlaceDialog(300, 700, {0, 300, 900, 600}, 800);
  // By the parent it would start at 500 - 350 = 150 and end at 850, below the 800-pixel screen, so
  // y becomes 100 / 3 = 33.
  EXPECT_EQ(low.y, (800 - 700) / 3);
}

}  // namespace
}  // namespace quob::framework::dialogs

namespace quob::framework::dialogs {
namespace {

TEST(MessageBoxCallbacks, AlertsAndQuestionsGoToTheMessageBoxes) {
  ScriptedDialogRunner runner;
  SetDialogRunner(&runner);
  // Saved before the callbacks are installed, because this test has no fixture to restore the
  // hook.
  void (*previous)(const char*) = runtime::GetApplicationHooks().alert_box;
  InstallMessageBoxCallbacks();
  runtime::AlertBox("Series X is empty");
  // Queued only after the alert, which would otherwise use up this script and leave the question
  // cancelled.
  runner.scripts.push_back(ScriptedDialogRunner::Press(3));  // the middle button: No
  const Answer answer = framework::AskYesNoCancel("Save the changes?");
  // Everything is put back before the checks: a failed ASSERT returns at once, and the runner is a
  // local that must not stay installed.
  runtime::GetApplicationHooks().alert_box = previous;
  SetQuestionBox(nullptr);
  SetDialogRunner(nullptr);
  EXPECT_EQ(answer, Answer::kNo);
  ASSERT_EQ(runner.texts.size(), 2u);
  EXPECT_NE(runner.texts[0].find("Series X is empty"), std::string::npos);
  EXPECT_NE(runner.texts[1].find("Save the changes?"), std::string::npos);
}

}  // namespace
}  // namespace quob::framework::dialogs
