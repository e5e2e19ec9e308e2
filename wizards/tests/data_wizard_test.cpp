// The outside-format data wizard over a CSV file: the chooser, the import dialog and the
// name dialogs driven as the user drives them, and the lines written.
#include "wizards/data_wizard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/choosers/file_choosers.h"
#include "framework/choosers/file_type_table.h"
#include "framework/choosers/tests/one_choice_chooser.h"
#include "framework/dialogs/tests/dialog_test_support.h"
#include "language/language_reset.h"
#include "language/predefined_types.h"
#include "language/symbol_table.h"
#include "runtime/tests/temp_folder.h"
#include "datawindows/dialogs/series_name_dialog.h"
#include "wizards/tests/memory_input_window.h"
#include "wizards/wizard_commands.h"

namespace quob::wizards {
namespace {

namespace fd = framework::dialogs;
using fd::testing::Alerts;

// Quarterly dates from 1990:1 with 40 rows of two columns under the given labels.
std::string QuarterlyCsv(const std::string& labels) {
  std::string text = "DATE," + labels + "\n";
  for (int i = 0; i < 40; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%d-%02d-01,%d.5,%d\n", 1990 + i / 4, 1 + 3 * (i % 4), i, 100 + i);
    text += line;
  }
  return text;
}

class DataWizardTest : public ::testing::Test {
 protected:
  DataWizardTest() {
    language::ResetLanguageState();
    RegisterWizardDescriptions();
    static const framework::choosers::FileTypeEntry kRows[] = {{2, "Text Files (*.*)", "*.*", "txt", false},
                                                               {122, "Comma Separated(*.*)", "*.csv", "csv", true}};
    framework::choosers::SetFileTypeTable(kRows);
    framework::choosers::SetChooserBackend(&chooser);
    framework::choosers::SetChosenFileOpener([](std::FILE*& out, const char* path, int) {
      out = std::fopen(path, "rb");
      return out != nullptr ? 1 : -1;
    });
    RememberedDataFileType() = 2;
  }
  ~DataWizardTest() override {
    framework::choosers::SetChosenFileOpener(nullptr);
    framework::choosers::SetChooserBackend(nullptr);
    framework::choosers::SetFileTypeTable({});
    framework::choosers::ResetChooserState();
    language::ResetLanguageState();
  }
  std::string Write(const char* name, const std::string& text) {
    folder_.Write(name, text);
    return folder_.File(name);
  }
  // The import dialog accepted, then the name dialog of each series with its name typed.
  void Answer(std::vector<std::string> names) {
    dialogs.runner.scripts.push_back(fd::ScriptedDialogRunner::Press(1));
    for (const std::string& name : names) {
      dialogs.runner.scripts.push_back([name](fd::EDialog& dialog, fd::MemoryDialogHost& host) {
        if (!name.empty()) host.SetItemText(9, name);
        fd::PressItem(dialog, 1);
      });
    }
  }
  fd::testing::DialogFixture dialogs;
  framework::choosers::testing::OneChoice chooser;

 private:
  test_files::TempFolder folder_{"data_wizard_"};
};

TEST_F(DataWizardTest, ALabelledQuarterlyFileSetsTheWorkspaceDates) {
  testing::MemoryInputWindow window;
  testing::InstalledInput input(window);
  EXPECT_FALSE(RunDataImportWizard(false));  // the chooser cancelled
  EXPECT_EQ(chooser.titles, std::vector<std::string>{"Select Data File"});
  chooser.path = Write("rates.csv", QuarterlyCsv("X,Y"));
  chooser.code = 122;
  Answer({"", ""});
  std::string path;
  int kind = 0;
  ASSERT_TRUE(RunDataImportWizard(false, &path, &kind));
  EXPECT_EQ(path, chooser.path);
  EXPECT_EQ(kind, 122);
  EXPECT_EQ(RememberedDataFileType(), 122);
  const std::string text = window.Text();
  const std::string open = "OPEN DATA \"" + chooser.path + "\"\nCALENDAR(Q) 1990:1\nDATA(FORMAT=";
  ASSERT_EQ(text.substr(0, open.size()), open) << text;
  EXPECT_NE(text.find(") 1990:01 1999:04 X Y\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("NOLABELS"), std::string::npos) << text;
  EXPECT_NE(text.find("DATA(FORMAT=CSV,ORG=COLUMNS"), std::string::npos) << text;
}

// A label that is no name is renamed in the name dialog: DATA reads it under the new name.
TEST_F(DataWizardTest, ARenamedLabelIsReadUnderItsNewName) {
  testing::MemoryInputWindow window;
  testing::InstalledInput input(window);
  chooser.path = Write("growth.csv", QuarterlyCsv("GDP growth,CPI"));
  chooser.code = 122;
  Answer({"GDPG", ""});
  ASSERT_TRUE(RunDataImportWizard(true));
  const std::string text = window.Text();
  EXPECT_EQ(text.substr(0, 24), "OPEN DATA \"growth.csv\"\nC") << text;
  EXPECT_NE(text.find(" GDPG<<\"GDP growth\" CPI\n* \n* Check data\n* \nTABLE\n"), std::string::npos) << text;
  EXPECT_EQ(dialogs.runner.titles.size(), 3u);
}

// A label read from the file is written in the quotes it does not hold; one that holds
// both kinds of quotes cannot stand in the line: its message, and nothing is written.
TEST_F(DataWizardTest, ALabelIsQuotedSoThatItCannotEndTheLine) {
  struct Case {
    const char* csv_label;
    bool written;
    const char* mapping;
  } cases[] = {
      {"GDP \"real\"", true, " GDPG<<'GDP \"real' CPI\n"},  // the reader ends the label at its last quote
      {"GDP \"real\" 'x'", false, ""},
  };
  for (const Case& c : cases) {
    testing::MemoryInputWindow window;
    testing::InstalledInput input(window);
    chooser.path = Write("quoted.csv", QuarterlyCsv(std::string(c.csv_label) + ",CPI"));
    chooser.code = 122;
    Answer({"GDPG", ""});
    Alerts().clear();
    EXPECT_EQ(RunDataImportWizard(true), c.written) << c.csv_label;
    const std::string text = window.Text();
    if (c.written) {
      EXPECT_NE(text.find(c.mapping), std::string::npos) << text;
    } else {
      EXPECT_EQ(text, "");
      ASSERT_FALSE(Alerts().empty());
      EXPECT_NE(Alerts().back().find("both kinds of quotes"), std::string::npos) << Alerts().back();
    }
  }
}

// Cancel in a name dialog ends the wizard without a line.
TEST_F(DataWizardTest, CancelInTheNameDialogWritesNothing) {
  testing::MemoryInputWindow window;
  testing::InstalledInput input(window);
  chooser.path = Write("rates.csv", QuarterlyCsv("X,Y"));
  chooser.code = 122;
  dialogs.runner.scripts.push_back(fd::ScriptedDialogRunner::Press(1));
  dialogs.runner.scripts.push_back(fd::ScriptedDialogRunner::Press(2));
  EXPECT_FALSE(RunDataImportWizard(false));
  EXPECT_EQ(window.Text(), "");
}

// A path that cannot stand in double quotes is refused with its message, nothing written.
TEST_F(DataWizardTest, APathWithAQuoteIsRefused) {
  testing::MemoryInputWindow window;
  testing::InstalledInput input(window);
  chooser.path = Write("odd\"name.csv", QuarterlyCsv("X,Y"));
  chooser.code = 122;
  Alerts().clear();
  EXPECT_FALSE(RunDataImportWizard(false));
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_NE(Alerts()[0].find("odd\"name.csv"), std::string::npos);
  EXPECT_EQ(window.Text(), "");
}

TEST(MakeValidName, NamesFromTextsAndTheirRefusals) {
  struct Case {
    const char* text;
    const char* name;
    const char* refusal;
  };
  const std::vector<Case> cases = {
      {"sales data", "sales_data", "Blank within Name"},
      {"1st", "_st", "Start Name with Letter, % or _"},
      {"GDP-real", "GDPreal", "Only Letters, Digits, %, _ and $ Allowed in Name"},
      {"%rate$", "%rate$", ""},
      {"", "", "Start Name with Letter, % or _"},
  };
  for (const Case& k : cases) {
    std::string name = k.text;
    datawindows::MakeValidName(name);
    EXPECT_EQ(name, k.name) << k.text;
    EXPECT_EQ(ImportNameRefusal(k.text), k.refusal) << k.text;
  }
  TextList list = {"", "", "X"};
  runtime::ECalendar quarterly;
  quarterly.calendar_class = runtime::kPerYear;
  quarterly.frequency = 4;
  quarterly.start_year = 1990;
  SetRangeParameters(list, 1, 40, quarterly);
  EXPECT_EQ(list, (TextList{"1990:01", "1999:04", "X"}));
}

}  // namespace
}  // namespace quob::wizards
