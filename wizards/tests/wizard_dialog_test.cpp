// The shared wizard operations over a small dialog driven as the user drives it: series
// fields, name checks, series combo boxes, the entry range and text options.
#include "wizards/regression_wizard_dialog.h"
#include "wizards/wizard_dialog.h"

#include <gtest/gtest.h>

#include "framework/dialogs/dialog_descriptions.h"
#include "framework/dialogs/tests/dialog_test_support.h"
#include "language/equation.h"
#include "language/equation_tables.h"
#include "language/language_reset.h"
#include "language/model.h"
#include "runtime/memory/memory_manager.h"
#include "language/predefined_types.h"
#include "language/sample.h"
#include "language/series.h"
#include "language/symbol_table.h"
#include "language/working_calendar.h"
#include "wizards/depvar_dialog.h"
#include "wizards/series_choices.h"

namespace quob::wizards {
namespace {

namespace fd = framework::dialogs;
using fd::testing::Alerts;

// Drives wizard operations against a dialog held in memory: a test fills item texts, calls an
// operation, and checks its answer together with the alerts, the focus and the option or parameter
// lists. The fixture's Run queues the script, opens a new wizard and closes it with item 2, so
// texts do not carry over between runs, while series, the working calendar and the last dependent
// variable do. The numbers here are the template's ids less 1000: kCombo 5 is item 1005.
constexpr int kSeriesField = 3, kName = 4, kCombo = 5, kStart = 6, kStartSpin = 7, kEnd = 8, kEndSpin = 9, kText = 10;

// The rectangle runs top, left, bottom, right, so an item at y = 4 covers 4 to 16 down and 10 to
// 110 across.
fd::DialogItemTemplate Item(int kind, int id, int y) {
  fd::DialogItemTemplate item;
  item.kind = kind;
  item.id = id;
  item.window_class = fd::KindWindowClass(kind);
  item.style = fd::kStyleTabStop;
  item.rect = fd::DialogRect{y, 10, y + 12, 110};
  return item;
}

void RegisterTestDialog() {
  fd::DialogTemplate layout;
  layout.title = "Wizard Test";
  layout.width = 200;
  layout.height = 160;
  // The buttons keep their plain ids 1 and 2, which the scripts press, while the fields are
  // registered with 1000 added. Each spinner shares the y of the edit box it belongs to: 1006 and
  // 1007 at 46, 1008 and 1009 at 60.
  layout.items = {Item(fd::kPushButton, 1, 140), Item(fd::kPushButton, 2, 140), Item(fd::kEditBox, 1003, 4),
                  Item(fd::kEditBox, 1004, 18),  Item(fd::kDropDownList, 1005, 32), Item(fd::kEditBox, 1006, 46),
                  Item(fd::kUpDown, 1007, 46),   Item(fd::kEditBox, 1008, 60), Item(fd::kUpDown, 1009, 60),
                  Item(fd::kEditBox, 1010, 74)};
  fd::RegisterDialogTemplate("WizardTestDialog", layout);
}

// Declares a global real series over entries 1 to n in which entry i holds the value i. The range
// is given to BeginWrite before any entry address is taken.
language::SERIES* Series(const char* name, std::int64_t n) {
  auto* s = static_cast<language::SERIES*>(language::DeclareGlobalVariable(name, language::kTypeSeriesReal));
  language::SERIES::BeginWrite(s, {1, n});
  for (std::int64_t i = 1; i <= n; ++i) *static_cast<double*>(language::SERIES::EntryAddress(s, i)) = double(i);
  return s;
}

// A wizard whose checks a test script runs while the dialog is open.
class TestWizard : public RegressionWizardDialogClass {
 public:
  TestWizard() : RegressionWizardDialogClass("WizardTestDialog", 10) {
    // CheckRange is handed its spinner numbers by the tests, but AddRangeItems takes none, so the
    // wizard itself has to carry the pair.
    start_spinner_item = kStartSpin;
    end_spinner_item = kEndSpin;
  }
};

class WizardDialogTest : public ::testing::Test {
 protected:
  WizardDialogTest() {
    language::ResetLanguageState();
    // The destructor resets the language state but not this remembered series, so it is cleared
    // here. Left over from an earlier test, it could decide what FillSeriesCombo preselects.
    SetLastDependentVariable(nullptr);
    RegisterTestDialog();
  }
  ~WizardDialogTest() override { language::ResetLanguageState(); }
  // Runs the wizard with the script and answers what the script found.
  void Run(const std::function<void(TestWizard&, fd::MemoryDialogHost&)>& script) {
    // Capturing the script by reference works because RunModal runs it before Run returns. An
    // ASSERT that fails inside the script leaves the script alone, so item 2 is still pressed and
    // the dialog still closes.
    dialogs.runner.scripts.push_back([&script](fd::EDialog& dialog, fd::MemoryDialogHost& host) {
      script(static_cast<TestWizard&>(dialog), host);
      fd::PressItem(dialog, 2);
    });
    TestWizard wizard;
    wizard.RunModal();
  }
  fd::testing::DialogFixture dialogs;
};

TEST_F(WizardDialogTest, SeriesFieldsReadNamesInOrderWithoutDuplicates) {
  language::SERIES* a = Series("A", 5);
  language::SERIES* b = Series("B", 5);
  language::SERIES* c = Series("C", 5);
  language::DeclareGlobalVariable("M", language::kTypeRectReal);
  Run([&](TestWizard& w, fd::MemoryDialogHost& host) {
    SeriesList list;
    // Space, semicolon and tab separate names, and case is ignored: the last A repeats the first a
    // and is dropped, leaving A, B, C in order of first appearance.
    host.SetItemText(kSeriesField, "a b;c\tA");
    EXPECT_TRUE(w.ReadSeriesField(kSeriesField, list));
    EXPECT_EQ(list, (SeriesList{a, b, c}));
    w.WriteSeriesField(kSeriesField, list);
    // Writing puts a space after every name, the last one included.
    EXPECT_EQ(host.ItemText(kSeriesField), "A B C ");
    Alerts().clear();
    list.clear();
    // A comma is no separator here. The refusal carries an empty name, hence the two spaces in the
    // expected message.
    host.SetItemText(kSeriesField, "A, B");
    EXPECT_FALSE(w.ReadSeriesField(kSeriesField, list));
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Identifier  Isn't Recognizable"});
    Alerts().clear();
    host.SetItemText(kSeriesField, "A M");
    EXPECT_FALSE(w.ReadSeriesField(kSeriesField, list));
    ASSERT_EQ(Alerts().size(), 1u);
    // Just the start and a later phrase are compared, so the wording of the type name between them
    // may change without breaking the test.
    EXPECT_EQ(Alerts()[0].substr(0, 8), "M is a(n");
    EXPECT_NE(Alerts()[0].find("not a SERIES"), std::string::npos);
  });
}

TEST_F(WizardDialogTest, NewNamesRefuseOtherKindsAndAcceptSeries) {
  Series("GDP", 4);
  language::DeclareGlobalVariable("M", language::kTypeRectReal);
  Run([](TestWizard& w, fd::MemoryDialogHost& host) {
    // A name passes when it is unused or already belongs to a series, and lower case finds the
    // same series as upper case. The matrix M below is refused because its name belongs to another
    // kind.
    for (const char* name : {"GDP", "FRESH", "gdp"}) {
      host.SetItemText(kName, name);
      Alerts().clear();
      EXPECT_TRUE(w.CheckNewSeriesName(kName, true)) << name;
      EXPECT_TRUE(Alerts().empty()) << name;
    }
    host.SetItemText(kName, "m");
    EXPECT_FALSE(w.CheckNewSeriesName(kName, true));
    ASSERT_EQ(Alerts().size(), 1u);
    // The field holds a lower-case m, yet the message shows the name in upper case.
    EXPECT_EQ(Alerts()[0].substr(0, 24), "M is already in use as a");
    EXPECT_EQ(w.FocusItem(), kName);
    host.SetItemText(kText, "Real \"GDP\"");
    w.AddTextOption(kText, "HEADER");
    host.SetItemText(kText, "Output");
    w.AddTextOption(kText, "FOOTER");
    host.SetItemText(kText, "   ");
    w.AddTextOption(kText, "TITLE");
    // The quotes depend on the text: one that contains double quotes is wrapped in single quotes,
    // any other accepted text in double quotes. The blank TITLE adds no option at all, so two
    // entries remain from three calls.
    EXPECT_EQ(w.wizard_options, (TextList{"HEADER='Real \"GDP\"'", "FOOTER=\"Output\""}));
  });
}

// Texts that cannot go into a line as they are refused on their field before anything is
// written: both kinds of quote or a line end (5401), a part longer than a line holds (5402).
TEST_F(WizardDialogTest, UnwritableTextsAreRefusedOnTheirField) {
  Run([](TestWizard& w, fd::MemoryDialogHost& host) {
    struct Case {
      std::string text;
      bool formula;  // CheckFormula as an "SMPL=" option, else AddTextOption as TITLE
      const char* message;
    };
    // A length counts with everything written around the text. For a formula the 5 passed to
    // CheckFormula is the length of "SMPL=", so X and 247 plus signs make 248 + 5 = 253, one more
    // than the 252 allowed.
    const std::vector<Case> cases = {
        {"It's \"real\"", false, "both kinds of quotes"},
        {"two\nlines", false, "both kinds of quotes"},
        {std::string(300, 'A'), false, "252 characters"},
        {std::string(248, 'A'), false, "252 characters"},  // TITLE="..." is 256
        {std::string(300, 'A'), true, "252 characters"},
        {"X" + std::string(247, '+'), true, "252 characters"},
    };
    for (const Case& k : cases) {
      host.SetItemText(kText, k.text);
      // The focus starts on a different item, so finding it on kText afterwards proves that the
      // refusal moved it. Options and alerts are emptied for the same reason: what is found later
      // comes from this case.
      w.SetItemFocus(kName);
      w.wizard_options.clear();
      Alerts().clear();
      EXPECT_FALSE(k.formula ? w.CheckFormula(kText, 5) : w.AddTextOption(kText, "TITLE")) << k.text;
      // This has to be an ASSERT, since the next line reads the first alert and would index an
      // empty list.
      ASSERT_EQ(Alerts().size(), 1u) << k.text;
      EXPECT_NE(Alerts()[0].find(k.message), std::string::npos) << Alerts()[0];
      EXPECT_EQ(w.FocusItem(), kText);
      EXPECT_TRUE(w.wizard_options.empty());
    }
    // The upper bound from the accepted side: TITLE= is 6 characters and the quotes 2, so 244
    // gives exactly 252, while the 248 above gave 256.
    host.SetItemText(kText, std::string(244, 'A'));  // TITLE="..." is 252: fits
    Alerts().clear();
    EXPECT_TRUE(w.AddTextOption(kText, "TITLE"));
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(w.wizard_options, TextList{"TITLE=\"" + std::string(244, 'A') + "\""});
  });
}

TEST_F(WizardDialogTest, ASingleSeriesIsPreselectedAndChosenSeriesAreRemembered) {
  language::SERIES* only = Series("ONLY", 3);
  Run([&](TestWizard& w, fd::MemoryDialogHost&) {
    // FillSeriesCombo answers whether a series ended up selected, not whether rows were added.
    // With one series in the table there is nothing to choose, so it is selected at once.
    EXPECT_TRUE(w.FillSeriesCombo(kCombo));
    EXPECT_EQ(w.ChosenSeries(kCombo), only);
  });
  language::SERIES* b = Series("B", 3);
  Run([&](TestWizard& w, fd::MemoryDialogHost&) {
    EXPECT_FALSE(w.FillSeriesCombo(kCombo));  // two series and none remembered
    Alerts().clear();
    EXPECT_FALSE(w.CheckSeriesChosen(kCombo));
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Please Select a Series"});
    // Rows count from 0 in order of declaration, ONLY then B, so row 1 is B; alphabetical order
    // would have put B in row 0.
    w.SetComboSelection(kCombo, 1);
    TextList list;
    w.AddChosenSeries(kCombo, list, true);
    EXPECT_EQ(list, TextList{"B"});
  });
  // The choice outlives the wizard that made it. The next Run builds a new wizard, and its combo
  // box starts at B although two series would otherwise leave it unselected.
  EXPECT_EQ(LastDependentVariable(), b);
  Run([&](TestWizard& w, fd::MemoryDialogHost&) {
    EXPECT_TRUE(w.FillSeriesCombo(kCombo));
    EXPECT_EQ(w.ChosenSeries(kCombo), b);
  });
}

TEST_F(WizardDialogTest, RangeFieldsNeedAnEndUntilALengthIsSet) {
  runtime::ECalendar& c = language::WorkingCalendar();
  c.calendar_class = runtime::kPerYear;
  c.frequency = 4;
  c.start_year = 1990;
  Run([](TestWizard& w, fd::MemoryDialogHost& host) {
    host.SetItemText(kStart, "1990:2");
    Alerts().clear();
    // A start without an end is refused while no default length is set. The call names the
    // spinners, but the focus goes to the edit box of the end, where the user has to type.
    EXPECT_FALSE(w.CheckRange(kStartSpin, kEndSpin));
    EXPECT_EQ(Alerts(), std::vector<std::string>{"You need to include an entry range.\nNo previous instruction has set one"});
    EXPECT_EQ(w.FocusItem(), kEnd);
    // One quarter before the start of 1990:2, so the end is rejected as too small rather than the
    // two being swapped.
    host.SetItemText(kEnd, "1990:1");
    Alerts().clear();
    EXPECT_FALSE(w.CheckRange(kStartSpin, kEndSpin));
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Date Too Small"});
    host.SetItemText(kEnd, "1991:4");
    EXPECT_TRUE(w.CheckRange(kStartSpin, kEndSpin));
    w.AddRangeItems();
    // The typed one-digit periods come out with two digits.
    EXPECT_EQ(w.wizard_parameters, (TextList{"1990:02", "1991:04"}));
    host.SetItemText(kStart, "");
    host.SetItemText(kEnd, "");
    // AddRangeItems appends, so the earlier pair must go before the empty fields are tried; two
    // empty ends become the single entry "/".
    w.wizard_parameters.clear();
    w.AddRangeItems();
    EXPECT_EQ(w.wizard_parameters, TextList{"/"});
  });
  // With a length of 12 the same empty fields now pass. Twelve quarters from 1990:1 end at 1992:4,
  // which is where the end spinner below starts.
  language::GetSampleState().default_length = 12;
  Run([](TestWizard& w, fd::MemoryDialogHost& host) {
    EXPECT_TRUE(w.CheckRange(kStartSpin, kEndSpin));  // open ends: the default length serves
    // The spinner of an empty end field starts from the default range's end.
    w.StepRangeItem(kEndSpin, false, RangeKind::kDefault, nullptr, 1);
    // The step fills the empty field with the default end itself, entry 12, and not with the entry
    // after it.
    EXPECT_EQ(host.ItemText(kEnd), "1992:04");
  });
  // The calendar is global state, so the quarterly setting is taken back before another test runs.
  language::ResetWorkingCalendar();
}

// The range goes out as the language prints the entries of the workspace calendar (year,
// colon, two-digit period, annual data too), which is also what the range reader takes.
TEST_F(WizardDialogTest, RangeLabelsTakeTheCalendarsPrintedForm) {
  struct Case {
    int frequency;
    const char *start, *end;
    TextList written;
  };
  // The monthly case crosses a year end with a smaller period number at its end (11, then 2), so
  // it passes only if dates are compared as a whole. The annual case shows that ":01" is kept even
  // where a year has one period.
  for (const Case& c : {Case{1, "1995:1", "2000:1", {"1995:01", "2000:01"}},
                        Case{4, "1995:2", "1996:4", {"1995:02", "1996:04"}},
                        Case{12, "1995:11", "1996:2", {"1995:11", "1996:02"}}}) {
    // The calendar is set before the dialog opens, because its frequency decides how the typed
    // dates are read and printed.
    runtime::ECalendar& calendar = language::WorkingCalendar();
    calendar.calendar_class = runtime::kPerYear;
    calendar.frequency = c.frequency;
    calendar.start_year = 1990;
    calendar.start_period = 1;
    Run([&c](TestWizard& w, fd::MemoryDialogHost& host) {
      host.SetItemText(kStart, c.start);
      host.SetItemText(kEnd, c.end);
      EXPECT_TRUE(w.CheckRange(kStartSpin, kEndSpin)) << c.frequency;
      w.AddRangeItems();
      EXPECT_EQ(w.wizard_parameters, c.written) << c.frequency;
    });
    language::ResetWorkingCalendar();
  }
}

}  // namespace
}  // namespace quob::wizards

namespace quob::wizards {
namespace {

// The rows of the equation and model choices: "Last Regression" first, then the tables in
// order; the series rows leave CONSTANT out.
TEST(WizardChoiceRows, EquationsModelsAndSeriesInTableOrder) {
  // This test runs without the fixture, so it clears the global tables itself, here and again at
  // its end.
  language::ResetLanguageState();
  for (const char* name : {"EQ1", "EQ2"}) {
    language::EQUATION* e = language::EQUATION::Create(runtime::kPermanentKind);
    e->SetName(name);
    language::RegisterEquation(e);
  }
  language::MODEL* m = language::MODEL::Create(-1);
  m->SetName("SMALL");
  language::RegisterModel(m);
  Series("X", 2);
  // Collects a generator's rows by asking for 0, 1, 2 and so on until it answers false. The buffer
  // is reused for each row, so the text is copied into a string before the next call.
  auto rows = [](bool (*generator)(int, void*, char*)) {
    std::vector<std::string> out;
    char text[256];
    for (int row = 0; generator(row, nullptr, text); ++row) out.emplace_back(text);
    return out;
  };
  // The fixed first row shifts the table by one: row 1 is the first equation, EQ1. The blank row
  // of ListSeriesNamesWithBlank does the same to the series.
  EXPECT_EQ(rows(&ListEquationsWithLast), (std::vector<std::string>{"Last Regression", "EQ1", "EQ2"}));
  EXPECT_EQ(rows(&ListModels), std::vector<std::string>{"SMALL"});
  EXPECT_EQ(rows(&ListSeriesNames), std::vector<std::string>{"X"});
  EXPECT_EQ(rows(&ListSeriesNamesWithBlank), (std::vector<std::string>{"", "X"}));
  language::ResetLanguageState();
}

}  // namespace
}  // namespace quob::wizards

namespace quob::wizards {
namespace {

// "Select Variables" over a series field: Add with nothing selected says so; added series
// are kept once in their first place; OK writes the list back, Cancel leaves the field.
TEST_F(WizardDialogTest, TheSeriesFieldsPickListEditsTheListInPlace) {
  // The pick list opens from inside the wizard's own dialog, so its description must be registered
  // before the script asks for it.
  RegisterDepvarDescription();
  language::SERIES* a = Series("A", 3);
  language::SERIES* b = Series("B", 3);
  Series("C", 3);
  // Queues the script for the inner dialog and must be called just before PickSeriesForField opens
  // it. The flag is captured by value because the script runs after this call has returned.
  auto pick = [this](bool ok) {
    dialogs.runner.scripts.push_back([ok](fd::EDialog& dialog, fd::MemoryDialogHost&) {
      auto& d = static_cast<DepvarDialogClass&>(dialog);
      Alerts().clear();
      fd::PressItem(dialog, 7);
      EXPECT_EQ(Alerts(), std::vector<std::string>{"Select a series first"});
      d.Available().Items().SelectRange(0, 1, 1);  // A and B
      fd::PressItem(dialog, 7);
      d.Available().Items().SelectAll(0);
      // The old selection is cleared first. The list now holds C from the field, then the added A
      // and B, so index 2 is B; moving it up gives C B A.
      d.Variables().Items().SelectAll(0);
      d.Variables().Items().SelectOnly(2);  // B, after A B from the field and the add
      fd::PressItem(dialog, 9);             // Move Up
      fd::PressItem(dialog, ok ? 1 : 2);
    });
  };
  Run([&](TestWizard& w, fd::MemoryDialogHost& host) {
    SeriesList list;
    host.SetItemText(kSeriesField, "C");
    pick(false);
    EXPECT_FALSE(w.PickSeriesForField(kSeriesField, list));
    // The text still lacks the trailing space that a written list has, so the cancelled dialog did
    // not even rewrite the field.
    EXPECT_EQ(host.ItemText(kSeriesField), "C");
    pick(true);
    EXPECT_TRUE(w.PickSeriesForField(kSeriesField, list));
    EXPECT_EQ(host.ItemText(kSeriesField), "C B A ");
    // Three entries after two picks: the A and B added before Cancel were dropped, and the second
    // pick started again from C alone.
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1], b);
    EXPECT_EQ(list[2], a);
  });
}

}  // namespace
}  // namespace quob::wizards
