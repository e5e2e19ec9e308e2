// Import into a list from a CSV and an XLSX file written by pandas, and export of three of
// ten selected series to CSV, XLSX, DIF and a native file, read back by pandas, by the
// office suite and by the independent reader of the native format, comment lines kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datawindows/data_document.h"
#include "datawindows/native_data_document.h"
#include "datawindows/series_list_commands.h"
#include "framework/choosers/file_choosers.h"
#include "framework/choosers/file_type_table.h"
#include "framework/choosers/tests/one_choice_chooser.h"
#include "framework/dialogs/tests/dialog_test_support.h"
#include "runtime/tests/temp_folder.h"

namespace quob::datawindows {
namespace {

namespace fs = std::filesystem;
// The path ends in a slash, so a fixture's file name is appended directly.
const std::string kFixtures = QUOB_SOURCE_DIR "/datawindows/tests/fixtures/";

// Returns what the command printed, or "failed: ..." when the shell reports a nonzero status. The
// paths go into the command unquoted, so they must hold no spaces.
std::string RunCommand(const std::string& command, const std::string& out) {
  // Error output goes into the same file as normal output, so whatever a reader prints there comes
  // back as text too and reaches Parse as extra lines.
  if (std::system((command + " > " + out + " 2>&1").c_str()) != 0) return "failed: " + command;
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Series name -> values, from "NAME v1 v2 ..." lines.
std::vector<std::pair<std::string, std::vector<double>>> Parse(const std::string& text) {
  // The line "T2 30 30.25" becomes {"T2", {30, 30.25}}. The first word that is not a number ends
  // that line's values, so a "failed: ..." text parses as one series without values and the
  // callers' check for three series stops the test.
  std::vector<std::pair<std::string, std::vector<double>>> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    out.push_back({name, {}});
    double v;
    while (fields >> v) out.back().second.push_back(v);
  }
  return out;
}

// An empty list that serves as the target of imports: LoadItems reports success without appending
// anything, so the series found later came from the import.
class Plain : public EDataDocument {
 public:
  // The reload stands in this constructor because a virtual call from the base constructor would
  // not reach the LoadItems defined here.
  Plain() { ReloadList(true); }
  bool LoadItems() override { return true; }
  bool CanAcceptDrop() const override { return true; }
};

TEST(ListImportTest, CsvAndXlsxGiveThePandasValues) {
  framework::dialogs::testing::DialogFixture dialogs;
  struct Case {
    const char* file;
    int code;
    const char* values;
  };
  // Each format has its own file of expected values, and the code passed to ImportFile picks the
  // format: 122 for CSV, 126 for XLSX.
  for (const auto& [file, code, values_file] :
       {Case{"import.csv", 122, "values.txt"}, Case{"import.xlsx", 126, "values_xlsx.txt"}}) {
    std::ifstream in(kFixtures + values_file);
    std::stringstream text;
    text << in.rdbuf();
    const auto expected = Parse(text.str());
    // Guards the fixture itself: the loop below indexes expected by line, so fewer than three
    // entries would read past its end.
    ASSERT_EQ(expected.size(), 3u);
    Plain list;
    ASSERT_TRUE(ImportFile(list, (kFixtures + file).c_str(), code)) << file;
    list.StateRefresh();
    ASSERT_EQ(list.ShownCount(), 3) << file;
    for (std::int64_t line = 0; line < 3; ++line) {
      // A line is a position on display counted from 0, while items and values are reached by key,
      // so each line is translated first.
      const std::int64_t key = list.KeyAt(line);
      EXPECT_EQ(list.Item(key).name, expected[static_cast<std::size_t>(line)].first) << file;
      EXPECT_EQ(list.Item(key).calendar.calendar_class, runtime::kPerYear) << file;
      EXPECT_EQ(list.Item(key).calendar.frequency, 12) << file;
      EXPECT_EQ(list.Item(key).calendar.start_year, 2001) << file;
      const double* values = list.LoadValues(key);
      const auto& want = expected[static_cast<std::size_t>(line)].second;
      // Fatal on purpose of the loop that follows: with a different count, values[i] could run
      // past the loaded buffer. The values are then compared exactly, without a tolerance.
      ASSERT_EQ(list.Item(key).count, static_cast<std::int64_t>(want.size())) << file;
      for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(values[i], want[i]) << file << " " << i;
    }
    std::string step;
    // The whole import of three series has to be undoable under one name, which UndoText hands
    // back through its argument.
    ASSERT_TRUE(list.UndoText(step));
    EXPECT_EQ(step, "Data import");
  }
}

// Ten series T0..T9 of six annual values from 1990, each with a comment line.
class TenSeries : public EDataDocument {
 public:
  // Fills the list at once through the LoadItems below, which is reachable here because the object
  // is already a TenSeries.
  TenSeries() { ReloadList(true); }
  bool LoadItems() override {
    for (int k = 0; k < 10; ++k) {
      SeriesListItem item;
      char name[8], comment[32];
      std::snprintf(name, sizeof name, "T%d", k);
      std::snprintf(comment, sizeof comment, "comment of T%d", k);
      item.SetName(name);
      // T4 alone gets a second comment line, which the native export at the end of the test looks
      // for.
      item.SetComments(comment, k == 4 ? "second line" : "");
      item.calendar.calendar_class = runtime::kPerYear;
      item.calendar.frequency = 1;
      item.calendar.start_year = 1990;
      // The count is set without any values attached; they are produced by FetchValues when
      // somebody asks for them.
      item.count = 6;
      // Keys run one ahead of the names: T0 has key 1 and T4 has key 5.
      AppendItem(item, 0, k + 1, nullptr);
    }
    return true;
  }
  void FetchValues(std::int64_t key, std::int64_t n, double* out) override {
    // T4 with key 5 gives 50, 50.25, 50.5, 50.75, 51, 51.25. Quarters are exact in binary, so the
    // values survive the trip through decimal text and can be compared for equality.
    for (std::int64_t i = 0; i < n; ++i) out[i] = static_cast<double>(key * 10) + static_cast<double>(i) / 4;
  }
};

// Every format is written from the same selection and read back by programs that share no code
// with the exporter, so an error made alike in writing and reading cannot hide.
TEST(ListExportTest, ThreeOfTenReadBackInListOrderWithTheirComments) {
  test_files::TempFolder folder{"list_io_"};
  TenSeries list;
  list.Contents().sort_key = kSortNone;
  for (std::int64_t line : {7, 2, 4}) list.Select(line, true);  // list order: T2, T4, T7
  const std::vector<std::string> names = {"T2", "T4", "T7"};
  for (const auto& [ext, code] : {std::pair{"csv", 122}, std::pair{"xlsx", 126}, std::pair{"dif", 124}}) {
    const std::string file = folder.File(std::string("out.") + ext);
    ASSERT_TRUE(ExportFile(list, file.c_str(), code)) << ext;
    // pandas reads the csv and xlsx; the office suite converts each to csv for Python's csv.
    std::string readers;
    // DIF has no pandas check. Where the office suite is not installed, the DIF export is tested
    // only for its return value.
    if (std::string(ext) != "dif") {
      const std::string script = folder.File(std::string("read_") + ext + ".py");
      // The unnamed stream is destroyed at the end of the statement, which closes the script
      // before Python runs it. Columns not starting with T, such as dates, are skipped, and 17
      // significant digits are enough to bring a double back unchanged.
      std::ofstream(script) << "import sys, pandas as pd\n"
                               "f = pd.read_csv(sys.argv[1]) if sys.argv[1].endswith('csv') else pd.read_excel(sys.argv[1])\n"
                               "for c in [c for c in f.columns if str(c).startswith('T')]:\n"
                               "    print(c, ' '.join('%.17g' % v for v in f[c]))\n";
      readers = RunCommand("/usr/bin/python3 " + script + " " + file, folder.File("pandas.txt"));
      const auto got = Parse(readers);
      // The reader's raw output is part of the message, so a Python error shows up in the test
      // report.
      ASSERT_EQ(got.size(), 3u) << ext << readers;
      for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(got[k].first, names[k]) << ext;
        ASSERT_EQ(got[k].second.size(), 6u) << ext;
        // Recovers the key from the name: "T7" gives 7 + 1 = 8, so its values must start at 80.
        const double key = std::stod(names[k].substr(1)) + 1;
        for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(got[k].second[i], key * 10 + static_cast<double>(i) / 4) << ext;
      }
    }
    // The shell answers with status 0 only if it finds the program; otherwise this block is passed
    // over and the test can still succeed.
    if (std::system("command -v soffice > /dev/null") == 0) {
      // A folder of its own is needed because the converted file is also called out.csv and would
      // otherwise land on the exported one.
      const std::string converted = folder.File("converted");
      fs::create_directories(converted);
      // A user profile inside the temporary folder keeps the conversion apart from the user's own
      // settings and from an office instance that is already running.
      const std::string profile = "-env:UserInstallation=file://" + folder.File("profile");
      RunCommand("soffice " + profile + " --headless --convert-to csv --outdir " + converted + " " + file,
          folder.File("soffice.txt"));
      const std::string csv = converted + "/out.csv";
      const std::string script = folder.File("read_office.py");
      // Blank rows are dropped first, then the first row left is taken as the labels and all rows
      // after it as values.
      std::ofstream(script) << "import csv, sys\n"
                               "rows = [r for r in csv.reader(open(sys.argv[1])) if any(c.strip() for c in r)]\n"
                               "head = rows[0]\n"
                               "for j in [j for j in range(len(head)) if head[j].strip().startswith('T')]:\n"
                               "    print(head[j].strip(), ' '.join('%.17g' % float(r[j]) for r in rows[1:]))\n";
      const auto got = Parse(RunCommand("/usr/bin/python3 " + script + " " + csv, folder.File("office.txt")));
      ASSERT_EQ(got.size(), 3u) << ext;
      for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(got[k].first, names[k]) << ext;
        ASSERT_EQ(got[k].second.size(), 6u) << ext;
        const double key = std::stod(names[k].substr(1)) + 1;
        for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(got[k].second[i], key * 10 + static_cast<double>(i) / 4) << ext;
      }
    }
  }
  // Export to another native file keeps each series' comment lines.
  const std::string native = folder.File("out.quo");
  ASSERT_TRUE(ExportFile(list, native.c_str(), 101));
  QUOBDataDocument window;
  // Keys in the reopened file count from 1 in file order, so T4, which had key 5 in the source
  // list, is item 2 here.
  ASSERT_TRUE(window.LoadFile(native.c_str()));
  ASSERT_EQ(window.ShownCount(), 3);
  EXPECT_STREQ(window.Item(1).comments[0], "comment of T2");
  EXPECT_EQ(window.Item(2).comment_count, 2);
  EXPECT_STREQ(window.Item(2).comments[1], "second line");
}

TEST(ListChooserTest, ImportAndExportThroughTheChooser) {
  framework::dialogs::testing::DialogFixture dialogs;
  // Static storage keeps the rows valid for as long as the file type table may refer to them.
  static const framework::choosers::FileTypeEntry kRows[] = {
      {101, "QUOB Data(*.quo)", "*.quo", "quo", false}, {122, "CSV(*.csv)", "*.csv", "csv", true},
      {125, "Excel(*.xls)", "*.xls", "xls", false}};
  framework::choosers::SetFileTypeTable(kRows);
  // The chooser is a local object registered by address in global state, so the registration has
  // to be taken back before the test returns.
  framework::choosers::testing::OneChoice chooser;
  framework::choosers::SetChooserBackend(&chooser);
  // Stands in for the opener of chosen files: 1 with an open file, -1 if it cannot be opened. The
  // third argument is ignored.
  framework::choosers::SetChosenFileOpener([](std::FILE*& out, const char* path, int) {
    out = std::fopen(path, "rb");
    return out != nullptr ? 1 : -1;
  });
  Plain list;
  EXPECT_FALSE(ImportWithChooser(list));  // cancelled
  EXPECT_FALSE(ImportFile(list, (kFixtures + "import.csv").c_str(), 1));  // no such format: refused, no exit
  EXPECT_FALSE(ExportFile(list, "/tmp/never_written.x", 1));
  chooser.path = kFixtures + "import.csv";
  chooser.code = 122;
  // The import dialog on the file's cells: Cancel imports nothing, OK the three series.
  dialogs.runner.scripts.push_back(framework::dialogs::ScriptedDialogRunner::Press(2));
  // The chooser delivers a file this time, and it is the import dialog that is cancelled; the list
  // must stay empty.
  EXPECT_FALSE(ImportWithChooser(list));
  list.StateRefresh();
  EXPECT_EQ(list.ShownCount(), 0);
  std::string file_dates;
  // The script runs inside ImportWithChooser and writes to file_dates by reference, so the text
  // can be checked after the dialog is gone.
  dialogs.runner.scripts.push_back([&file_dates](framework::dialogs::EDialog& dialog, framework::dialogs::MemoryDialogHost& host) {
    file_dates = host.ItemText(26);
    framework::dialogs::PressItem(dialog, 1);  // the monthly dates became the target's: no question
  });
  ASSERT_TRUE(ImportWithChooser(list));
  EXPECT_EQ(file_dates.substr(0, 18), "Monthly Data From ");
  list.StateRefresh();
  EXPECT_EQ(list.ShownCount(), 3);
  test_files::TempFolder folder{"list_io_"};
  chooser.path = folder.File("chosen.csv");
  // Export takes the selected series, so all three are selected first. The chooser's code is still
  // 122, which makes this a CSV export.
  list.SelectAll();
  ASSERT_TRUE(ExportWithChooser(list));
  EXPECT_TRUE(fs::exists(chooser.path));
  // Three imports went through the chooser: the cancelled one, the one cancelled in the dialog and
  // the successful one. The direct ImportFile and ExportFile calls add no title.
  EXPECT_EQ(chooser.titles, (std::vector<std::string>{"Import Data", "Import Data", "Import Data", "Export To"}));
  // An untitled native window asks for its file on Save.
  QUOBDataDocument window;
  window.NewUntitled();
  window.DropItems({list.Item(1)});
  chooser.path = folder.File("saved.quo");
  chooser.code = 101;
  ASSERT_TRUE(window.SaveCommand());
  // Once saved through the chooser, the window belongs to the chosen file and no longer counts as
  // untitled.
  EXPECT_FALSE(window.Untitled());
  EXPECT_TRUE(fs::exists(chooser.path));
  // Undoes the global settings made above, so that later tests do not reach the local chooser.
  framework::choosers::SetChosenFileOpener(nullptr);
  framework::choosers::SetChooserBackend(nullptr);
  framework::choosers::SetFileTypeTable({});
  framework::choosers::ResetChooserState();
}

TEST(ListImportTest, TheImportDialogsHeaderRowsPassATitleLine) {
  framework::dialogs::testing::DialogFixture dialogs;
  test_files::TempFolder folder{"list_io_"};
  const std::string path = folder.File("titled.csv");
  std::ofstream(path) << "Quarterly figures\nDATE,A,B\n2000:1,1,10\n2000:2,2,20\n2000:3,3,30\n";
  // Both answers must be queued before ImportFile is called, in the order in which the dialogs
  // come up.
  dialogs.runner.scripts.push_back([](framework::dialogs::EDialog& dialog, framework::dialogs::MemoryDialogHost& host) {
    EXPECT_EQ(host.ItemText(14), "5");
    host.SetItemText(8, "1");  // the title line before the labels
    framework::dialogs::PressItem(dialog, 1);
  });
  // The title line hid the dates, so the undated target is asked about.
  dialogs.runner.scripts.push_back(framework::dialogs::ScriptedDialogRunner::Press(1));
  Plain list;
  // The last argument makes the import go through its dialog; the first test leaves it out and
  // needs no script.
  ASSERT_TRUE(ImportFile(list, path.c_str(), 122, true));
  list.StateRefresh();
  ASSERT_EQ(list.ShownCount(), 2);
  const std::int64_t b = list.KeyAt(1);
  EXPECT_STREQ(list.Item(b).name, "B");
  // Exactly three values show that neither the title line nor the label line was taken as data;
  // the last one, 30, is from the row 2000:3.
  ASSERT_EQ(list.Item(b).count, 3);
  EXPECT_EQ(list.LoadValues(b)[2], 30.0);
}

}  // namespace
}  // namespace quob::datawindows
