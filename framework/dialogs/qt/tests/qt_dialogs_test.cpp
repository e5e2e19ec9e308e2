// The dialogs on Qt offscreen, driven by QTest: widgets at their mapped rectangles, the
// message boxes' buttons, Esc and the close box, the default button, OK refused by
// Validate, the up arrow, a coloured item's pixels, and the progress box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "framework/application.h"
#include "framework/dialogs/dialog_builder.h"
#include "framework/dialogs/dialog_metrics.h"
#include "framework/dialogs/edialog.h"
#include "framework/dialogs/message_boxes.h"
#include "framework/dialogs/qt/dialog_font.h"
#include "framework/dialogs/qt/qt_dialog_host.h"
#include "framework/dialogs/qt/qt_dialog_runner.h"
#include "framework/progress/progress_box.h"
#include "framework/progress/progress_dialog.h"
#include "runtime/application_hooks.h"
#include "runtime/progress_hooks.h"
#include "runtime/thread_manager.h"

namespace quob::framework::dialogs::qt {
namespace {

// Drives dialogs with simulated keys and clicks, then checks both the answer the caller gets and
// the state of the widgets. Modal tests queue their action through WhenShown before opening the
// dialog, because the opening call blocks; the action has to finish by closing the dialog. The
// progress test instead works on a modeless box fed by the runtime's progress calls. The fixture
// puts the global Qt runner and font metrics in place around each test.
class QtDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDialogFontAliasFile(QUOB_BIN_DIR "/quob-dialog-fonts.conf");
    InstallQtDialogs(nullptr);
  }
  void TearDown() override {
    SetDialogRunner(nullptr);
    ResetDialogFontMetrics();
  }
};

// Runs the action on the modal dialog once it is shown.
void WhenShown(std::function<void(QtDialogHost&)> action) {
  // The zero timer fires once the modal dialog's event loop runs. The action is copied into the
  // lambda because the parameter is gone by then; what the action itself captures by reference
  // lives on in the test waiting for the dialog.
  QTimer::singleShot(0, [action] {
    auto* host = dynamic_cast<QtDialogHost*>(QApplication::activeModalWidget());
    ASSERT_NE(host, nullptr);
    action(*host);
  });
}

// Searches the host's whole widget tree for an exact, case-sensitive label and returns null if
// there is none.
QPushButton* ButtonText(QtDialogHost& host, const char* text) {
  for (QPushButton* button : host.findChildren<QPushButton*>())
    if (button->text() == QString::fromLatin1(text)) return button;
  return nullptr;
}

TEST_F(QtDialogs, TheDialogFontIsTheProjectsAlias) {
  // QFontInfo reports the family the system really chose, whereas QFont would only repeat the
  // requested name.
  EXPECT_EQ(QFontInfo(DialogFont(10)).family(), QStringLiteral("DejaVu Sans"));
  EXPECT_GT(GetDialogFontMetrics().average_char_width, 3);
}

TEST_F(QtDialogs, WidgetsLieAtTheirMappedRectangles) {
  MessageBoxDialogClass box;
  box.AddButton("Yes");
  box.AddButton("No");
  box.AddMessage("A first line\\\\and a second one");
  const DialogTemplate layout = box.Build(2);
  MDialog dialog(layout, static_cast<int>(layout.items.size()), 2, 1);
  // Built directly and never shown: the constructor alone must give the window and its widgets
  // their geometry.
  QtDialogHost host(dialog, layout, nullptr);
  EXPECT_EQ(host.size(), QSize(DialogUnitsToPixelsX(layout.width), DialogUnitsToPixelsY(layout.height)));
  for (const DialogItemTemplate& item : layout.items) {
    SCOPED_TRACE(item.text);
    QWidget* widget = host.ControlWidget(item.id);
    ASSERT_NE(widget, nullptr);
    // Width and height are differences of mapped edges, not mapped lengths, so rounding leaves no
    // gap between items that share an edge. At 1.5 pixels a unit rounded down, edges 1 and 2 map
    // to 1 and 3, a width of 2, where a length of 1 alone would map to 1.
    const QRect expected(DialogUnitsToPixelsX(item.rect.left), DialogUnitsToPixelsY(item.rect.top),
                         DialogUnitsToPixelsX(item.rect.right) - DialogUnitsToPixelsX(item.rect.left),
                         DialogUnitsToPixelsY(item.rect.bottom) - DialogUnitsToPixelsY(item.rect.top));
    EXPECT_EQ(widget->geometry(), expected);
  }
}

TEST_F(QtDialogs, AskYesNoCancelAnswersByButtonEscAndCloseBox) {
  // Esc and the close box must both give the same answer as Cancel, -1, so neither can be mistaken
  // for No, which is 0.
  const struct {
    const char* press;  // a button's text, "Esc" or "close"
    int answer;
  } cases[] = {{"Yes", 1}, {"No", 0}, {"Cancel", -1}, {"Esc", -1}, {"close", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.press);
    const std::string press = c.press;
    WhenShown([press](QtDialogHost& host) {
      EXPECT_EQ(host.windowTitle(), QStringLiteral("Alert"));
      if (press == "Esc")
        QTest::keyClick(&host, Qt::Key_Escape);
      else if (press == "close")
        host.close();
      else
        QTest::mouseClick(ButtonText(host, press.c_str()), Qt::LeftButton);
    });
    EXPECT_EQ(AskYesNoCancel("Save the changes?"), c.answer);
  }
}

TEST_F(QtDialogs, AskYesNoWithDefaultNoMakesNoTheDefaultButton) {
  // Both flags start opposite to what is expected, so the test fails if the action never runs.
  bool no_default = false, yes_default = true;
  WhenShown([&](QtDialogHost& host) {
    no_default = ButtonText(host, "No")->isDefault();
    yes_default = ButtonText(host, "Yes")->isDefault();
    QTest::keyClick(&host, Qt::Key_Return);  // presses the default: No
  });
  EXPECT_FALSE(AskYesNo("Replace?", false));
  EXPECT_TRUE(no_default);
  EXPECT_FALSE(yes_default);
}

// Items are numbered in the order added: OK 1, Cancel 2, the edit field 3, its arrows 4 and the
// text 5. StepDialog relies on these positions, and the test finds the last three widgets as 1003
// to 1005.
DialogTemplate EditWithArrows() {
  DialogBuilder builder;
  builder.AddItem(kPushButton, kPlaceButton, 0, "OK");
  builder.AddItem(kPushButton, kPlaceButton, 0, "Cancel");
  builder.AddItem(kEditBox, 0, 6, "7");
  builder.AddItemSized(kUpDown, kPlaceAdjacent, 2, 1);
  builder.AddItem(kStaticText, 0, 0, "Coloured text");
  builder.ArrangeButtons();
  DialogRect size;
  return builder.BuildTemplate(size, "Steps", 2);
}

struct StepDialog : EDialog {
  StepDialog() : EDialog(EditWithArrows(), 5) {}
  void OnInit() override { SetItemColour(5, {200, 50, 50}); }
  // GetItemNumber returns 0 when the field holds a number from 0 to 10. For any other result this
  // returns false, which refuses OK and keeps the dialog open.
  bool Validate() override {
    double value = 0;
    return GetItemNumber(3, value, 0, 10, true) == 0;
  }
  // The arrows notify with the step direction as the code. It is recorded and then applied to the
  // edit field within 0 to 10: a click on the up arrow sends 1 and turns 7 into 8.
  bool ItemChanged(int item, int message, int code) override {
    if (item == 4 && message == kItemNotify) {
      steps.push_back(code);
      StepIntegerItem(3, code, 0, 10, 0);
    }
    return true;
  }
  // Reads the field again because Validate keeps its value in a local.
  void OnAccept() override {
    double value = 0;
    GetItemNumber(3, value, 0, 10, true);
    accepted = value;
  }
  std::vector<int> steps;
  // Lies outside the accepted range 0 to 10, so a dialog that was never accepted can be told
  // apart.
  double accepted = -1;
};

TEST_F(QtDialogs, ArrowsStepTheItemAndOkWaitsForAValidNumber) {
  void (*previous)(const char*) = runtime::GetApplicationHooks().alert_box;
  // The hook is a plain function pointer, so its lambda cannot capture; a static can be used
  // without capture. Being static it outlives the test, hence the clear before use.
  static std::vector<std::string> alerts;
  alerts.clear();
  runtime::GetApplicationHooks().alert_box = [](const char* text) { alerts.push_back(text); };
  StepDialog dialog;
  bool stayed = false;
  QRgb text_pixel = 0, background_pixel = 0;
  WhenShown([&](QtDialogHost& host) {
    auto* up = host.ControlWidget(1004)->findChildren<QToolButton*>().at(0);
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(host.ItemText(3), "8");
    auto* edit = qobject_cast<QLineEdit*>(host.ControlWidget(1003));
    // 12 is above the limit of 10, so this OK must raise the alert and leave the dialog visible;
    // the later 4 is accepted and ends it.
    edit->setText("12");
    QTest::mouseClick(ButtonText(host, "OK"), Qt::LeftButton);
    stayed = host.isVisible();
    // The coloured label: its text colour on the opposite background.
    auto* label = qobject_cast<QLabel*>(host.ControlWidget(1005));
    const QImage image = label->grab().toImage();
    // Samples near the bottom right corner for the background, two pixels in from the edges.
    background_pixel = image.pixel(image.width() - 2, image.height() - 2);
    // Glyph edges are blended with the background, so the scan looks for a clearly red pixel
    // instead of the exact colour. The text's 200, 50, 50 passes both limits, while the
    // background's 0, 255, 255 fails both.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qRed(image.pixel(x, y)) > 150 && qGreen(image.pixel(x, y)) < 100) text_pixel = image.pixel(x, y);
    edit->setText("4");
    QTest::mouseClick(ButtonText(host, "OK"), Qt::LeftButton);
  });
  EXPECT_EQ(dialog.RunModal(), 1);
  runtime::GetApplicationHooks().alert_box = previous;
  EXPECT_EQ(dialog.steps, std::vector<int>{1});
  EXPECT_TRUE(stayed);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], "Value is too Large");
  EXPECT_EQ(dialog.accepted, 4);
  // Each channel goes to the far extreme from the text colour: red 200 gives 0, green and blue 50
  // give 255.
  EXPECT_EQ(QColor(background_pixel), QColor(0, 255, 255));
  EXPECT_EQ(qRed(text_pixel) > 150 && qBlue(text_pixel) < 120, true);
}

TEST_F(QtDialogs, TheProgressBoxShowsTheModelsValuesAndCancels) {
  using namespace progress;
  RegisterProgressBoxDescription();
  SetProgressViewFactory(&MakeProgressDialog);
  InstallProgressHooks();
  runtime::ProgressBegin("Estimating");
  runtime::ProgressRange(0, 10);
  runtime::ProgressStep(3);
  // Opens a second level inside the first, which fills one step of the outer range. The outer
  // level stands at 3 of 10 and the inner at 2 of 4, so the total is 3.5 of 10, or 35%.
  runtime::ProgressBegin("");
  runtime::ProgressRange(0, 4);
  runtime::ProgressStep(2);
  EApplication::Current()->Windows().DispatchPending();
  QApplication::processEvents();
  ProgressState& state = CallingProgressState();
  auto* dialog = dynamic_cast<ProgressDialog*>(FindProgressView(state));
  ASSERT_NE(dialog, nullptr);
  QtDialogHost* host = QtRunner().ModelessHost(*dialog);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->windowTitle(), QStringLiteral("Progress Box"));
  auto* bar = qobject_cast<QProgressBar*>(host->ControlWidget(1005));
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->maximum(), 32767);
  EXPECT_EQ(bar->value(), state.LastBarPosition());
  // 35% of the bar's maximum of 32767 is 11468.45, which is cut to 11468.
  EXPECT_EQ(bar->value(), 11468);
  EXPECT_EQ(qobject_cast<QLabel*>(host->ControlWidget(1004))->text(), QStringLiteral("35%"));
  EXPECT_EQ(qobject_cast<QLabel*>(host->ControlWidget(1003))->text(), QStringLiteral("Estimating"));
  // Cancel: the box goes, and this thread's next progress call stops it with error 1.
  QTest::mouseClick(ButtonText(*host, "Cancel"), Qt::LeftButton);
  // Checked before any further dispatch: the click itself must mark the box closed, while the view
  // is only expected to be gone after the pending work below.
  EXPECT_FALSE(state.BoxOpen());
  int error = 0;
  // Cancelling does not interrupt running code by itself; the next progress call throws an int.
  // The error stays 0 if nothing is thrown.
  try {
    runtime::ProgressStep(3);
  } catch (int number) {
    error = number;
  }
  EXPECT_EQ(error, 1);
  EApplication::Current()->Windows().DispatchPending();
  QApplication::processEvents();
  EXPECT_EQ(FindProgressView(state), nullptr);
  // Two calls match the two ProgressBegin calls, even after a cancel, and bring the level back to
  // -1, where none is open.
  runtime::ProgressEnd();
  runtime::ProgressEnd();
  EXPECT_EQ(state.Level(), -1);
  runtime::ResetProgressHooks();
  SetProgressViewFactory(nullptr);
}

}  // namespace
}  // namespace quob::framework::dialogs::qt
