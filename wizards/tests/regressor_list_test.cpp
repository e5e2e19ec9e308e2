// Regressor fields: the text syntax and the lag grammar, the group texts, the remembered
// variable list, and "Select Regressors" with "Set Lags" over a field, driven as the user
// drives them.
#include "wizards/regress_item_list.h"

#include <gtest/gtest.h>

#include <functional>

#include "framework/dialogs/dialog_descriptions.h"
#include "framework/dialogs/tests/dialog_test_support.h"
#include "language/language_reset.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/symbol_table.h"
#include "wizards/depvar_list.h"
#include "wizards/lag_list.h"
#include "wizards/pick_lags_dialog.h"
#include "wizards/regression_wizard_dialog.h"
#include "wizards/regressors_dialog.h"
#include "wizards/wizard_memory.h"

namespace quob::wizards {
namespace {

namespace fd = framework::dialogs;
using fd::testing::Alerts;

constexpr int kField = 3;

language::SERIES* Series(const char* name) {
  auto* s = static_cast<language::SERIES*>(language::DeclareGlobalVariable(name, language::kTypeSeriesReal));
  language::SERIES::BeginWrite(s, {1, 4});
  for (std::int64_t i = 1; i <= 4; ++i) *static_cast<double*>(language::SERIES::EntryAddress(s, i)) = double(i);
  return s;
}

TextList Groups(const RegressItemList& list) {
  TextList texts;
  list.AddTexts(texts);
  return texts;
}

class RegressorListTest : public ::testing::Test {
 protected:
  RegressorListTest() {
    language::ResetLanguageState();
    ResetRememberedWizardState();
    x = Series("X");
    y = Series("Y");
    z = Series("Z");
  }
  ~RegressorListTest() override { language::ResetLanguageState(); }
  fd::testing::DialogFixture dialogs;
  language::SERIES *x = nullptr, *y = nullptr, *z = nullptr;
};

// The regressor text and the lag grammar: the groups a text gives, or its message and the
// offset of the faulty token.
TEST_F(RegressorListTest, RegressorTextsAndTheLagGrammarAsATable) {
  struct Case {
    const char* text;
    TextList groups;       // when it parses
    const char* message;   // when it is refused
    std::size_t position;  // of the fault
  };
  const char* kNumbers = "Need numbers or 'TO' separated by spaces\nThis wizard will not accept variables or expressions";
  const std::vector<Case> cases = {
      {"X{1 TO 4} Y", {"X{1 to 4}", "Y"}, nullptr, 0},
      {"x{0 2}\n y", {"X{0 2}", "Y"}, nullptr, 0},
      {"X{1 to 3 6} X{2}", {"X{1 to 3 6}"}, nullptr, 0},
      {"X{-1 0} CONSTANT", {"X{-1 0}", "CONSTANT"}, nullptr, 0},
      {"X{} Y", {"Y"}, nullptr, 0},  // no lags: nothing of X
      {"", {}, nullptr, 0},
      {"X {1}", {}, "Identifier  Isn't Recognizable", 2},
      {"X{1 TO}", {}, "TO triple not finished", 4},
      {"X{TO 4}", {}, "Improperly positioned TO", 2},
      {"X{1 TO 2 TO 4}", {}, "Improperly positioned TO", 9},
      {"Y X{L1}", {}, kNumbers, 4},
      {"X{4 TO 1}", {}, "Improperly positioned TO", 4},
      {"Y X{2 TO 3 7 TO 5}", {}, "Improperly positioned TO", 13},
      {"X{1 2", {}, "{ is Never Closed", 1},
      {"X W", {}, "Identifier W Isn't Recognizable", 2},
  };
  for (const Case& k : cases) {
    RegressItemList list;
    Alerts().clear();
    std::size_t at = 99;
    const bool ok = list.Parse(k.text, at);
    EXPECT_EQ(ok, k.message == nullptr) << k.text;
    if (ok) {
      EXPECT_EQ(Groups(list), k.groups) << k.text;
      EXPECT_TRUE(Alerts().empty()) << k.text;
    } else {
      EXPECT_EQ(Alerts(), std::vector<std::string>{k.message}) << k.text;
      EXPECT_EQ(at, k.position) << k.text;
    }
  }
}

// Items join their series' group, once each; pairs start a group at each change of
// series; removing a middle group renumbers the rest in order.
TEST_F(RegressorListTest, GroupsCollectTheLagsOfOneSeries) {
  RegressItemList list;
  list.AddItem(x, 1);
  list.AddItem(x, 1);
  EXPECT_EQ(list.Entries().size(), 1u);
  list.AddItem(y, 0);
  list.AddItem(x, 2);
  EXPECT_EQ(Groups(list), (TextList{"X{1 2}", "Y"}));
  RegressItemList pairs;
  const language::EquationTerm terms[] = {{x, 1}, {x, 2}, {x, 3}, {x, 6}, {y, 0}, {x, 0}, {x, 2}, {z, 0}};
  pairs.LoadPairs(terms, std::size(terms));
  EXPECT_EQ(Groups(pairs), (TextList{"X{1 to 3 6}", "Y", "X{0 2}", "Z"}));
  pairs.SelectOnly(1);
  pairs.RemoveGroups(false);
  EXPECT_EQ(Groups(pairs), (TextList{"X{1 to 3 6}", "X{0 2}", "Z"}));
  EXPECT_EQ(pairs.KeyAt(2), 2u);
  const std::vector<language::EquationTerm> left = pairs.Pairs();
  ASSERT_EQ(left.size(), 7u);
  EXPECT_EQ(left[4].series, x);  // the second X group, after the first
  EXPECT_EQ(left[4].lag, 0);
  EXPECT_EQ(left[6].series, z);
  pairs.RemoveGroups(true);
  EXPECT_TRUE(Groups(pairs).empty());
}

// The remembered variable list: names for a line, saved numbers, and a series gone since
// it was stored skipped on loading.
TEST_F(RegressorListTest, TheRememberedVariableListSkipsSeriesThatAreGone) {
  TextList names;
  DepvarList::AddNames({z, x}, names);
  EXPECT_EQ(names, (TextList{"Z", "X"}));
  SeriesList list;
  EXPECT_FALSE(DepvarList::LoadRemembered(list));
  DepvarList::SaveRemembered({z, x, y});
  list = {x};
  EXPECT_TRUE(DepvarList::LoadRemembered(list));
  EXPECT_EQ(list, (SeriesList{x, z, y}));
  language::ResetLanguageState();
  language::SERIES* fresh = Series("FRESH");
  list.clear();
  EXPECT_TRUE(DepvarList::LoadRemembered(list));  // numbers past the new table are skipped
  for (language::SERIES* s : list) EXPECT_EQ(s, fresh);
  ResetRememberedWizardState();
  EXPECT_TRUE(Remembered().variable_list.empty());
}

// A wizard with one regressor field.
class FieldWizard : public RegressionWizardDialogClass {
 public:
  FieldWizard() : RegressionWizardDialogClass("RegressorFieldTest", 3) {}
};

void RegisterFieldDialog() {
  fd::DialogTemplate layout;
  layout.title = "Regressor Field";
  layout.width = 200;
  layout.height = 100;
  for (int id : {1, 2, 1003}) {
    fd::DialogItemTemplate item;
    item.kind = id < 1000 ? fd::kPushButton : fd::kEditBox;
    item.id = id;
    item.window_class = fd::KindWindowClass(item.kind);
    item.rect = fd::DialogRect{10, 10, 22, 110};
    layout.items.push_back(item);
  }
  fd::RegisterDialogTemplate("RegressorFieldTest", layout);
}

// "Select Regressors": Add twice keeps one item; Add Lags on three series with 1 TO 2
// ("Selected Series") gives six items in three groups, a descending range is refused in
// "Set Lags" with the caret at its TO; Remove renumbers; Cancel leaves the field as it was.
TEST_F(RegressorListTest, SelectRegressorsAndSetLagsEditTheField) {
  RegisterFieldDialog();
  RegisterRegressorsDescription();
  RegisterPickLagsDescription();
  std::vector<std::string> labels;
  auto set_lags = [&](std::vector<std::string> texts) {
    dialogs.runner.scripts.push_back([&labels, texts](fd::EDialog& dialog, fd::MemoryDialogHost& host) {
      labels.push_back(host.ItemText(4));
      for (const std::string& text : texts) {
        host.SetItemText(5, text);
        fd::PressItem(dialog, 1);
      }
    });
  };
  auto regressors = [&](bool ok) {
    dialogs.runner.scripts.push_back([&, ok](fd::EDialog& dialog, fd::MemoryDialogHost&) {
      auto& d = static_cast<RegressorsDialogClass&>(dialog);
      Alerts().clear();
      fd::PressItem(dialog, 7);
      EXPECT_EQ(Alerts(), std::vector<std::string>{"Select a series first"});
      fd::PressItem(dialog, 9);
      EXPECT_EQ(Alerts().back(), "Select variable to drop");
      ASSERT_EQ(d.Available().Items().Count(), 4);  // CONSTANT X Y Z
      d.Available().Items().SelectOnly(0);
      fd::PressItem(dialog, 7);
      fd::PressItem(dialog, 7);
      d.Available().Items().SelectAll(0);
      d.Available().Items().SelectRange(1, 3, 1);  // X Y Z
      Alerts().clear();
      set_lags({"4 TO 1", "1 TO 2"});
      fd::PressItem(dialog, 8);
      EXPECT_EQ(Alerts(), std::vector<std::string>{"Improperly positioned TO"});
      d.Groups().Items().SelectAll(0);
      d.Groups().Items().SelectOnly(2);  // X{1 2}, after Y (with its lags) and CONSTANT
      fd::PressItem(dialog, 9);
      fd::PressItem(dialog, ok ? 1 : 2);
    });
  };
  dialogs.runner.scripts.push_back([&](fd::EDialog& dialog, fd::MemoryDialogHost& host) {
    auto& w = static_cast<FieldWizard&>(dialog);
    RegressItemList list;
    host.SetItemText(kField, "Y");
    regressors(false);
    EXPECT_FALSE(w.PickRegressorsForField(kField, list));
    EXPECT_EQ(host.ItemText(kField), "Y");
    regressors(true);
    EXPECT_TRUE(w.PickRegressorsForField(kField, list));
    EXPECT_EQ(host.ItemText(kField), "Y{0 to 2} CONSTANT Z{1 2} ");
    EXPECT_EQ(list.Entries().size(), 8u);  // with the two removed items of X
    EXPECT_EQ(list.GroupCount(), 3);
    host.SetItemText(kField, "Y X{3 TO 2}");
    Alerts().clear();
    EXPECT_FALSE(w.ReadRegressorField(kField, list));
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Improperly positioned TO"});
    EXPECT_EQ(host.At(kField).select_start, 6);
    EXPECT_EQ(host.focus, kField);
    fd::PressItem(dialog, 2);
  });
  FieldWizard wizard;
  wizard.RunModal();
  EXPECT_EQ(labels, (std::vector<std::string>{"Selected Series", "Selected Series"}));
}

}  // namespace
}  // namespace quob::wizards
