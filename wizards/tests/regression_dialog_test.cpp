// The linear regression wizard as the user drives it: each row a workspace, the settings
// typed and chosen, and the lines written or the alert shown with the item focused; then
// "Clear Settings" and the settings remembered after OK and not after Cancel.
#include "wizards/regression_dialog.h"

#include <gtest/gtest.h>

#include <functional>

#include "estimation/least_squares/instrument_list.h"
#include "framework/dialogs/tests/dialog_test_support.h"
#include "language/language_reset.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/symbol_table.h"
#include "language/working_calendar.h"
#include "wizards/pick_lags_dialog.h"
#include "wizards/regressors_dialog.h"
#include "wizards/tests/memory_input_window.h"
#include "wizards/wizard_input_window.h"
#include "wizards/wizard_memory.h"

namespace quob::wizards {
namespace {

namespace fd = framework::dialogs;
using fd::testing::Alerts;
using testing::InstalledInput;
using testing::MemoryInputWindow;

// Items of the wizard (control - 1000).
constexpr int kClear = 3, kDependent = 5, kMethod = 7, kStart = 10, kEnd = 12, kSmpl = 15, kRegressors = 19;
constexpr int kPickRegressors = 20, kInstruments = 22, kRobust = 24, kLags = 26, kLagWindow = 28, kAr1Method = 30;
constexpr int kEstimator = 34, kSelection = 38, kEnter = 40, kStay = 42, kResiduals = 44, kShowOutput = 45;
constexpr int kShowVcv = 46, kDefine = 48;

language::SERIES* Series(const char* name) {
  auto* s = static_cast<language::SERIES*>(language::DeclareGlobalVariable(name, language::kTypeSeriesReal));
  language::SERIES::BeginWrite(s, {1, 20});
  for (std::int64_t i = 1; i <= 20; ++i) *static_cast<double*>(language::SERIES::EntryAddress(s, i)) = double(i * i % 7);
  return s;
}

using Settings = std::function<void(fd::EDialog&, fd::MemoryDialogHost&)>;

class RegressionDialogTest : public ::testing::Test {
 protected:
  RegressionDialogTest() : input(window) {
    language::ResetLanguageState();
    estimation::ResetInstrumentList();
    ResetRememberedWizardState();
    RegisterRegressionDescription();
    RegisterRegressorsDescription();
    RegisterPickLagsDescription();
    SetPasteAndExecuteSource([] { return false; });
    Series("X");
    Series("Y");
    z = Series("Z");
  }
  ~RegressionDialogTest() override {
    SetPasteAndExecuteSource(nullptr);
    estimation::ResetInstrumentList();
    language::ResetLanguageState();
  }
  // Opens the wizard, applies the settings and presses OK (or the given button); answers
  // what it wrote.
  std::string Run(const Settings& settings, int button = 1) {
    const std::size_t before = window.Text().size();
    dialogs.runner.scripts.push_back([&settings, button, this](fd::EDialog& dialog, fd::MemoryDialogHost& host) {
      settings(dialog, host);
      Alerts().clear();
      fd::PressItem(dialog, button);
      focus = host.focus;
      open = !host.closed;
    });
    RunRegressionDialog();
    return window.Text().substr(before);
  }
  fd::testing::DialogFixture dialogs;
  MemoryInputWindow window;
  InstalledInput input;
  int focus = 0;
  bool open = false;
  language::SERIES* z = nullptr;
};

// The combo box row of a series (rows follow the table order after CONSTANT: X Y Z).
int Row(const char* name) { return name[0] == 'X' ? 0 : name[0] == 'Y' ? 1 : 2; }

TEST_F(RegressionDialogTest, EachMethodWritesItsLinesOrRefusesAsATable) {
  struct Case {
    const char* what;
    Settings settings;
    const char* lines;    // written, or null when refused
    const char* message;  // the alert when refused
    int focus;
  };
  auto base = [](int method, const char* regressors) {
    return [=](fd::EDialog& d, fd::MemoryDialogHost& host) {
      d.SetComboSelection(kDependent, Row("Y"));
      d.SetComboSelection(kMethod, method);
      host.SetItemText(kRegressors, regressors);
      d.UpdateItems();
    };
  };
  auto with = [](Settings first, Settings then) {
    return [=](fd::EDialog& d, fd::MemoryDialogHost& host) {
      first(d, host);
      then(d, host);
      d.UpdateItems();
    };
  };
  const std::vector<Case> cases = {
      {"least squares, HAC with Newey-West, residuals",
       with(base(0, "constant X{1 TO 4}"),
            [](fd::EDialog& d, fd::MemoryDialogHost& host) {
              d.SetCheck(kRobust, 1);
              host.SetItemText(kLags, "4");
              d.SetComboSelection(kLagWindow, 1);
              host.SetItemText(kResiduals, "resids");
            }),
       "LINREG(ROBUST,LAGS=4,LWINDOW=NEWEY) Y / RESIDS\n# CONSTANT X{1 to 4}\n", nullptr, 0},
      {"GMM, lags 0", base(2, "CONSTANT X"), "INSTRUMENTS\nLINREG(INST,OPTIMALWEIGHTS) Y\n# CONSTANT X\n", nullptr, 0},
      {"GMM, lags 4",
       with(base(2, "CONSTANT X"),
            [](fd::EDialog& d, fd::MemoryDialogHost& host) {
              host.SetItemText(kInstruments, "CONSTANT Z{0 TO 2}");
              host.SetItemText(kLags, "4");
              d.SetComboSelection(kLagWindow, 2);
            }),
       "INSTRUMENTS CONSTANT Z{0 to 2}\nLINREG(INST,OPTIMALWEIGHTS,LAGS=4,LWINDOW=PARZEN) Y\n# CONSTANT X\n", nullptr, 0},
      {"2SLS, no instruments, a range and output options",
       with(base(1, "CONSTANT Z"),
            [](fd::EDialog& d, fd::MemoryDialogHost& host) {
              host.SetItemText(kStart, "3");
              host.SetItemText(kEnd, "18");
              d.SetCheck(kShowOutput, 0);
              d.SetCheck(kShowVcv, 1);
              host.SetItemText(kDefine, "eq1");
              host.SetItemText(kSmpl, "X > 2");
            }),
       "INSTRUMENTS\nLINREG(INST,SMPL=X > 2,NOPRINT,VCV,DEFINE=EQ1) Y 3 18\n# CONSTANT Z\n", nullptr, 0},
      {"AR(1) user rho", with(base(3, "CONSTANT X"), [](fd::EDialog& d, fd::MemoryDialogHost& host) {
         d.SetComboSelection(kAr1Method, 5);
         host.SetItemText(32, "-0.25");
       }),
       "AR1(RHO=-0.25) Y\n# CONSTANT X\n", nullptr, 0},
      {"AR(1) ML-Iterated", with(base(3, "CONSTANT X"), [](fd::EDialog& d, fd::MemoryDialogHost&) {
         d.SetComboSelection(kAr1Method, 2);
       }),
       "AR1(METHOD=MAXL) Y\n# CONSTANT X\n", nullptr, 0},
      {"AR(1)-IV ML-Iterated", with(base(4, "CONSTANT X"), [](fd::EDialog& d, fd::MemoryDialogHost&) {
         d.SetComboSelection(kAr1Method, 2);
       }),
       nullptr, "With IV, you can't use a maximum likelihood or Prais-Winsten AR1 method", kAr1Method},
      {"quantile regression", with(base(5, "CONSTANT X Z"), [](fd::EDialog& d, fd::MemoryDialogHost& host) {
         d.SetComboSelection(kEstimator, 1);
         host.SetItemText(36, ".25");
       }),
       "RREG(METHOD=QUANTILE,QUANTILE=0.25) Y\n# CONSTANT X Z\n", nullptr, 0},
      {"stepwise", with(base(6, "CONSTANT X Z"), [](fd::EDialog&, fd::MemoryDialogHost& host) {
         host.SetItemText(kEnter, "0.1");
         host.SetItemText(kStay, "0.15");
       }),
       "STWISE(METHOD=STEPWISE,SLSTAY=0.15,SLENTER=0.1) Y\n# CONSTANT X Z\n", nullptr, 0},
      {"stepwise levels the wrong way", with(base(6, "CONSTANT X Z"), [](fd::EDialog&, fd::MemoryDialogHost& host) {
         host.SetItemText(kEnter, "0.3");
         host.SetItemText(kStay, "0.1");
       }),
       nullptr, "Sig Level to Stay must be >= Sig Level to Enter", kEnter},
      {"forward ignores the level to stay", with(base(6, "CONSTANT X"), [](fd::EDialog& d, fd::MemoryDialogHost& host) {
         d.SetComboSelection(kSelection, 1);
         host.SetItemText(kStay, "junk");
       }),
       "STWISE(METHOD=FORWARD,SLENTER=0.2) Y\n# CONSTANT X\n", nullptr, 0},
      {"no dependent variable", [](fd::EDialog&, fd::MemoryDialogHost& host) { host.SetItemText(kRegressors, "X"); },
       nullptr, "Please Select a Series", kDependent},
      {"a descending lag range", base(0, "CONSTANT X{4 TO 1}"), nullptr, "Improperly positioned TO", kRegressors},
      {"a SMPL formula longer than a line part", with(base(0, "X"), [](fd::EDialog&, fd::MemoryDialogHost& host) {
         host.SetItemText(kSmpl, "X" + std::string(250, '+') + "1");
       }),
       nullptr, "252 characters", kSmpl},
      {"residuals into a matrix", with(base(0, "X"), [](fd::EDialog&, fd::MemoryDialogHost& host) {
         host.SetItemText(kResiduals, "%BETA");
       }),
       nullptr, "%BETA is already in use as a", kResiduals},
  };
  for (const Case& k : cases) {
    ResetRememberedWizardState();
    const std::string written = Run(k.settings);
    if (k.lines != nullptr) {
      EXPECT_EQ(written, k.lines) << k.what;
      EXPECT_TRUE(Alerts().empty()) << k.what << ": " << (Alerts().empty() ? "" : Alerts()[0]);
    } else {
      EXPECT_EQ(written, "") << k.what;
      ASSERT_EQ(Alerts().size(), 1u) << k.what;
      EXPECT_EQ(Alerts()[0].substr(0, std::string(k.message).size()) == k.message ||
                    Alerts()[0].find(k.message) != std::string::npos,
                true)
          << k.what << ": " << Alerts()[0];
      EXPECT_EQ(focus, k.focus) << k.what;
      EXPECT_TRUE(open) << k.what;
    }
  }
}

// "Panel Clustered" is offered on a panel calendar only and writes LWINDOW=PANEL whatever
// the lags.
TEST_F(RegressionDialogTest, PanelClusteredWritesThePanelWindow) {
  language::WorkingCalendar().panel_kind = runtime::kPanel;
  int rows = 0;
  const std::string written = Run([&rows](fd::EDialog& d, fd::MemoryDialogHost& host) {
    rows = d.ComboCount(kLagWindow);
    d.SetComboSelection(kDependent, Row("Y"));
    host.SetItemText(kRegressors, "CONSTANT X");
    d.SetCheck(kRobust, 1);
    host.SetItemText(kLags, "3");
    d.SetComboSelection(kLagWindow, 4);
  });
  EXPECT_EQ(rows, 5);
  EXPECT_EQ(written, "LINREG(ROBUST,LWINDOW=PANEL) Y\n# CONSTANT X\n");
}

// OK remembers the settings of the accepted method's groups; Cancel remembers nothing;
// "Clear Settings" resets the main choices and the lists, not the numbers; the current
// instruments start the instruments field; "..." opens "Select Regressors".
TEST_F(RegressionDialogTest, SettingsAreRememberedAfterOkOnlyAndClearSettingsResets) {
  Run([](fd::EDialog& d, fd::MemoryDialogHost& host) {
    d.SetComboSelection(kDependent, Row("Y"));
    host.SetItemText(kRegressors, "CONSTANT X");
    d.SetCheck(kRobust, 1);
    host.SetItemText(kLags, "6");
    d.SetComboSelection(kLagWindow, 3);
    d.SetCheck(kShowVcv, 1);
  });
  Run([](fd::EDialog& d, fd::MemoryDialogHost& host) {
    d.SetComboSelection(kMethod, 6);
    host.SetItemText(kEnter, "0.5");
    d.SetCheck(kShowVcv, 0);
  }, 2);
  const RegressionSettings& r = Remembered().regression;
  EXPECT_EQ(r.method, 0);
  EXPECT_TRUE(r.robust);
  EXPECT_EQ(r.lags, 6);
  EXPECT_EQ(r.lag_window, 3);
  EXPECT_TRUE(r.show_vcv);
  EXPECT_EQ(r.enter_level, 0.2);

  estimation::SetInstrumentList({{z, 0}, {z, 1}});
  std::string seen_lags, seen_instruments, after_clear;
  bool robust_shown = false, robust_enabled = true, stepwise_shown = true;
  dialogs.runner.scripts.push_back([&](fd::EDialog& d, fd::MemoryDialogHost& host) {
    seen_lags = host.ItemText(kLags);
    seen_instruments = host.ItemText(kInstruments);
    robust_shown = d.IsItemShown(kRobust);
    stepwise_shown = d.IsItemShown(kSelection);
    d.SetComboSelection(kMethod, 2);
    fd::PressItem(d, kMethod);
    robust_enabled = d.IsItemEnabled(kRobust);
    EXPECT_EQ(d.GetCheck(kRobust), 1);
    EXPECT_TRUE(d.IsItemEnabled(kInstruments));
    host.SetItemText(kRegressors, "X");
    dialogs.runner.scripts.push_back([](fd::EDialog& regressors, fd::MemoryDialogHost&) {
      auto& pick = static_cast<RegressorsDialogClass&>(regressors);
      pick.Available().Items().SelectOnly(3);  // Z, after CONSTANT X Y
      fd::PressItem(regressors, 7);
      fd::PressItem(regressors, 1);
    });
    fd::PressItem(d, kPickRegressors);
    EXPECT_EQ(host.ItemText(kRegressors), "X Z ");
    d.SetComboSelection(kDependent, 1);
    host.SetItemText(kSmpl, "X>1");
    fd::PressItem(d, kClear);
    after_clear = std::to_string(d.GetComboSelection(kMethod)) + "|" + std::to_string(d.GetComboSelection(kDependent)) +
                  "|" + host.ItemText(kRegressors) + "|" + host.ItemText(kInstruments) + "|" + host.ItemText(kSmpl) +
                  "|" + std::to_string(d.GetCheck(kRobust)) + "|" + std::to_string(d.GetCheck(kShowOutput)) + "|" +
                  host.ItemText(kLags) + "|" + std::to_string(d.GetComboSelection(kLagWindow)) + "|" +
                  std::to_string(d.GetCheck(kShowVcv));
    EXPECT_FALSE(d.IsItemEnabled(kInstruments));
    fd::PressItem(d, 2);
  });
  RunRegressionDialog();
  EXPECT_EQ(seen_lags, "6");
  EXPECT_EQ(seen_instruments, "Z{0 1} ");
  EXPECT_TRUE(robust_shown);
  EXPECT_FALSE(stepwise_shown);
  EXPECT_FALSE(robust_enabled);
  EXPECT_EQ(after_clear, "0|-1||||0|1|6|3|1");
  ResetRememberedWizardState();
  EXPECT_EQ(Remembered().regression.lags, 0);
  EXPECT_TRUE(Remembered().regression.show_output);
}

}  // namespace
}  // namespace quob::wizards
