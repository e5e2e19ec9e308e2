// The linear regression wizard on the desktop, offscreen over the real interpreter thread:
// opened by command 10503 on Longley's data, its Qt dialog filled (the dependent variable,
// the regressors, "..." into "Select Regressors" and back), and on OK the lines run in the
// input window: the coefficients are NIST's certified values to 9 significant digits, and
// the output is that of the same lines typed by hand.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "app/qt/tests/desktop_run_fixture.h"
#include "framework/dialogs/dialog_metrics.h"
#include "framework/dialogs/qt/qt_dialog_host.h"
#include "framework/dialogs/qt/qt_dialog_runner.h"

namespace quob::app::qt::testing {
namespace {

using framework::dialogs::qt::QtDialogHost;

void WhenShown(std::function<void(QtDialogHost&)> action) {
  QTimer::singleShot(0, [action] {
    auto* host = dynamic_cast<QtDialogHost*>(QApplication::activeModalWidget());
    ASSERT_NE(host, nullptr);
    action(*host);
  });
}

QPushButton* Button(QtDialogHost& host, int item) { return qobject_cast<QPushButton*>(host.ItemWidget(item)); }

// Under an X server (QUOB_SCREENSHOT_DIR set): the dialog's picture and, for the probe, its
// size and the rectangles of an enabled and a greyed label.
void Shoot(QtDialogHost& host, const char* name, int enabled_label, int greyed_label) {
  const char* out = std::getenv("QUOB_SCREENSHOT_DIR");
  if (out == nullptr) return;
  QTest::qWait(200);
  const std::string dir = out;
  host.grab().save(QString::fromStdString(dir + "/" + name + ".png"));
  auto box = [&host](int item) {
    QWidget* w = host.ItemWidget(item);
    const QPoint at = w->mapTo(&host, QPoint(0, 0));
    return "[" + std::to_string(at.x()) + ", " + std::to_string(at.y()) + ", " + std::to_string(w->width()) + ", " +
           std::to_string(w->height()) + "]";
  };
  const framework::dialogs::DialogFontMetrics& m = framework::dialogs::GetDialogFontMetrics();
  std::ofstream(dir + "/" + name + ".json") << "{\"size\": [" << host.width() << ", " << host.height()
                                            << "], \"units\": [" << m.average_char_width << ", " << m.char_height
                                            << "], \"enabled\": " << box(enabled_label)
                                            << ", \"greyed\": " << box(greyed_label) << "}\n";
}

// NIST StRD Longley, certified coefficients B0 … B6.
constexpr double kCertified[] = {-3482258.63459582, 15.0618722713733, -0.358191792925910E-01, -2.02022980381683,
                                 -1.03322686717359, -0.511041056535807E-01, 1829.15146461355};

class RegressionWizardQt : public DesktopRunTest {
 protected:
  void SetUp() override {
    DesktopRunTest::SetUp();
    framework::dialogs::qt::InstallQtDialogs(frame.get());
    runtime::Settings().new_wind = 1;
    texts->OpenAtStart();
    ASSERT_TRUE(Pump([] { return !runs::RunPending(); }));
  }
  void TearDown() override {
    framework::dialogs::SetDialogRunner(nullptr);
    framework::dialogs::qt::QtDialogRunner::SetFrameWindow(nullptr);
    DesktopRunTest::TearDown();
  }
  std::string InputText() const { return runs::GetRunWindows().input_window->Editor().GetText(); }
};

TEST_F(RegressionWizardQt, LongleyByTheWizardGivesTheCertifiedCoefficients) {
  const std::string data = "OPEN DATA \"" QUOB_SOURCE_DIR "/tests/programs/linreg/longley.csv\"\n"
                           "DATA(FORMAT=CSV,ORG=COL) / Y X1 X2 X3 X4 X5 X6\n";
  ASSERT_NE(Start(data), nullptr);
  ASSERT_TRUE(Pump([] { return !runs::RunPending(); }));
  runs::GetRunWindows().input_window->SetCaret(runs::GetRunWindows().input_window->TextLength());
  bool shown = false, picked = false;
  WhenShown([&](QtDialogHost& host) {
    shown = true;
    EXPECT_EQ(host.windowTitle(), QStringLiteral("Univariate Linear Regressions"));
    Shoot(host, "regression_wizard", 18, 21);  // "Explanatory Variables", the greyed "Instruments"
    host.SetComboSelection(5, 0);  // Y, the first series after CONSTANT
    host.SetItemText(19, "CONSTANT X1 X2 X3");
    WhenShown([&](QtDialogHost& regressors) {
      picked = true;
      EXPECT_EQ(regressors.windowTitle(), QStringLiteral("Select Regressors"));
      Shoot(regressors, "regressors_dialog", 3, 5);  // two labels, both enabled
      QTest::mouseClick(Button(regressors, 1), Qt::LeftButton);
    });
    QTest::mouseClick(Button(host, 20), Qt::LeftButton);
    EXPECT_EQ(host.ItemText(19), "CONSTANT X1 X2 X3 ");
    host.SetItemText(19, host.ItemText(19) + "X4 X5 X6");
    QTest::mouseClick(Button(host, 1), Qt::LeftButton);
  });
  EXPECT_TRUE(application.HandleCommand(10503));
  EXPECT_TRUE(shown);
  EXPECT_TRUE(picked);
  ASSERT_TRUE(Pump([] { return !runs::RunPending(); }));
  const std::string lines = "LINREG Y\n# CONSTANT X1 X2 X3 X4 X5 X6\n";
  const std::string by_wizard = InputText();
  const std::size_t at = by_wizard.find(lines);
  ASSERT_NE(at, std::string::npos) << by_wizard;
  for (int k = 0; k < 7; ++k) {
    const double b = Global("%BETA", k);
    EXPECT_LE(std::fabs(b - kCertified[k]), 1e-9 * std::fabs(kCertified[k])) << "B" << k << " = " << b;
  }
  const std::string output = by_wizard.substr(at + lines.size());
  ASSERT_NE(output.find("Estimation by Least Squares"), std::string::npos) << output;
  ASSERT_NE(Start(data + lines), nullptr);
  ASSERT_TRUE(Pump([] { return !runs::RunPending(); }));
  const std::string typed = InputText();
  const std::size_t typed_at = typed.find(lines);
  ASSERT_NE(typed_at, std::string::npos);
  EXPECT_EQ(typed.substr(typed_at + lines.size()), output);
}

}  // namespace
}  // namespace quob::app::qt::testing
