// Table export, copy and print of a list document through the installed writers: the CSV
// and HTML read back by Python's csv and html.parser, "Selection Only?" asked only for a
// partial selection, the eight clipboard formats in order, a failed export that leaves
// nothing busy, every offered type in the format table, and the columns fitted to the page.
#include "framework/export/export_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/installed_services.h"
#include "app/tests/app_test_support.h"
#include "datafiles/format_codes.h"
#include "framework/application.h"
#include "framework/clipboard/clipboard.h"
#include "framework/clipboard/memory_clipboard.h"
#include "framework/export/export_services.h"
#include "framework/printing/appl_printer.h"
#include "framework/printing/page_model_printer.h"
#include "platform/testing/file_size_limit.h"
#include "runtime/errors/error_report.h"
#include "testing/command_output.h"

namespace quob::framework::exporting {
namespace {

using test_support::CommandOutput;

// A list of `rows` rows of `columns` columns: column 0 a name, the others numbers.
class ListDocument : public EExportDocument {
 public:
  // The selection has one flag per row and starts empty, so a new list exports as one with nothing
  // selected.
  ListDocument(int rows, int columns, int width = 10) : rows_(rows), columns_(columns), width_(width), selected_(rows, false) {
    SetTitle("List");
  }
  // With a selection this is a count, not a bound for row numbers: rows 5, 40 and 71 give 3, yet
  // they keep their own numbers and are picked out by RowIncluded.
  std::int64_t RowCount(bool selection) override { return selection ? Selected() : rows_; }
  std::int64_t ColumnCount(bool) override { return columns_; }
  // The bound is tested first, so a row past the end answers false without reading the selection
  // flags.
  bool RowIncluded(bool selection, std::int64_t r) override { return r < rows_ && (!selection || selected_[r]); }
  bool ColumnIncluded(bool, std::int64_t c) override { return c < columns_; }
  void ColumnInfo(std::int64_t c, std::string& name, ExportCellFormat& format) override {
    name = "Col" + std::to_string(c);
    format.width = width_;
  }
  // A text cell leaves value untouched, so a caller must look at kind before using it. A number
  // comes both as a value and as text; row 99, column 4 gives 99 * 10 + 4 + 0.5 = 994.5, which
  // lets a test tell from one cell where it came from.
  void Cell(std::int64_t r, std::int64_t c, std::string& text, double& value, int& kind, ExportCellFormat& format) override {
    format = {width_, 1, 1};
    if (c == 0) {
      kind = kCellText;
      text = "row" + std::to_string(r);
    } else {
      kind = kCellNumber;
      value = static_cast<double>(r * 10 + c) + 0.5;
      text = std::to_string(r * 10 + c) + ".5";
    }
  }
  // A false result marks the end of the columns. Value and kind are needed just to call Cell and
  // are then dropped, as printing takes the text.
  bool PrintCell(std::int64_t r, std::int64_t c, std::string& text, ExportCellFormat& format) override {
    if (c >= columns_) return false;
    double value;
    int kind;
    Cell(r, c, text, value, kind, format);
    return true;
  }
  std::int64_t SelectedItems() override { return Selected(); }
  std::int64_t TotalItems() override { return rows_; }
  // Adds to the flags already set and clears none; the row numbers must be below the row count, as
  // they index the vector directly.
  void Select(std::initializer_list<int> rows) {
    for (int r : rows) selected_[r] = true;
  }
  void SelectAll() override { selected_.assign(rows_, true); }

 private:
  std::int64_t Selected() const {
    std::int64_t n = 0;
    for (bool s : selected_) n += s ? 1 : 0;
    return n;
  }
  int rows_, columns_, width_;
  std::vector<bool> selected_;
};

// The clipboard, the chooser and the question are process-wide, and two of them point into this
// object. The destructor body runs before the members are destroyed, so they are detached while
// memory and asked still exist.
struct ExportTest : ::testing::Test {
  ExportTest() {
    app::InstallServices();
    clipboard::SetClipboard(&memory);
  }
  ~ExportTest() override {
    clipboard::SetClipboard(nullptr);
    SetExportChooser(nullptr);
    SetSelectionQuestion(nullptr);
  }
  // Exports through the chooser's answer; the questions asked are counted.
  bool Export(ListDocument& document, int code, const std::string& path, bool answer = true) {
    // The chooser stays installed after this method returns, so it captures copies of the code and
    // the path, not references to the arguments.
    SetExportChooser([=](const std::string&, int& chosen, std::string& chosen_path) {
      chosen = code;
      chosen_path = path;
      return true;
    });
    // Questions are appended to asked and not cleared between exports; a test that exports more
    // than once has to clear the list itself to count per export.
    SetSelectionQuestion([this, answer](const std::string& text) {
      asked.push_back(text);
      return answer;
    });
    return document.ExportToFile("Export", code);
  }
  // Rows and cells of a CSV file by Python's csv module: "rows cells".
  std::string PythonCsv(const std::string& path) {
    // Prints the row count, the cell count, the first cell and the last cell. The newline=''
    // argument leaves line ends to the csv module, and print adds the line feed that the expected
    // strings end with.
    return CommandOutput("/usr/bin/python3 -c \"import csv,sys; r=list(csv.reader(open(sys.argv[1], newline=''))); "
                         "print(len(r), sum(len(x) for x in r), r[0][0] if r else '', r[-1][-1] if r else '')\" " + path);
  }
  app_testing::TempFolder folder;
  clipboard::MemoryClipboard memory;
  std::vector<std::string> asked;
};

TEST_F(ExportTest, CsvAndHtmlReadBackWithEveryCell) {
  ListDocument list(100, 5);
  const std::string csv = folder.Path() + "/list.csv";
  ASSERT_TRUE(Export(list, datafiles::kFormatCSV, csv));
  // 101 rows are the header and 100 data rows, 101 * 5 = 505 cells, and 994.5 is the cell in row
  // 99, column 4.
  EXPECT_EQ(PythonCsv(csv), "101 505 Col0 994.5\n");
  const std::string html = folder.Path() + "/list.html";
  ASSERT_TRUE(Export(list, datafiles::kFormatHTML, html));
  // Counts the opening tr tags, so the header row is included: 1 + 100.
  EXPECT_EQ(CommandOutput("/usr/bin/python3 -c \"import html.parser,sys\n"
                          "class P(html.parser.HTMLParser):\n"
                          "  rows=0\n"
                          "  def handle_starttag(self, tag, a):\n"
                          "    if tag=='tr': P.rows+=1\n"
                          "p=P(); p.feed(open(sys.argv[1]).read()); print(P.rows)\" " + html),
            "101\n");
  EXPECT_TRUE(asked.empty());
  EXPECT_FALSE(EApplication::Current()->running.load());
}

// The spreadsheet formats read by an office suite, converted to CSV, give the cells of the
// CSV writer's file (numbers compared as numbers).
TEST_F(ExportTest, SpreadsheetFormatsReadBackByAnOfficeSuite) {
  // The shell prints nothing when the command is not found, and the test is then skipped instead
  // of failing.
  if (CommandOutput("command -v soffice").empty()) GTEST_SKIP() << "no office suite here";
  ListDocument list(100, 5);
  const std::string dir = folder.Path() + "/";
  ASSERT_TRUE(Export(list, datafiles::kFormatCSV, dir + "reference.csv"));
  const std::pair<int, const char*> kinds[] = {
      {datafiles::kFormatXLS, "xls"}, {datafiles::kFormatWKS, "wks"}, {datafiles::kFormatDIF, "dif"}};
  std::string files;
  for (const auto& [code, extension] : kinds) {
    // The extension is part of the base name as well, because the converted files all end in .csv:
    // list_xls.csv and list_wks.csv stay apart where list.csv would be overwritten.
    const std::string path = dir + "list_" + extension + "." + extension;
    ASSERT_TRUE(Export(list, code, path));
    files += " " + path;
  }
  // One run converts the three files. Its profile lies in the temporary folder, so the user's own
  // is not used, the timeout ends a hanging run after 120 seconds, and the output is kept for the
  // failure message.
  const std::string office = CommandOutput("timeout 120 soffice -env:UserInstallation=file://" + dir + "profile --headless --convert-to csv --outdir " +
                dir + "converted" + files + " 2>&1");
  for (const auto& [code, extension] : kinds) {
    const std::string converted = dir + "converted/list_" + extension + ".csv";
    // A cell made of digits with at most one point becomes a float, so 1.5 and 1.50 compare equal.
    // The test data has no negative numbers, which this check would leave as text. Latin-1 decodes
    // any byte, so reading cannot stop on an encoding error.
    const std::string compared = CommandOutput(
        "/usr/bin/python3 -c \"import csv,sys\n"
        "def cells(p):\n"
        "  out=[]\n"
        "  for row in csv.reader(open(p, newline='', encoding='latin-1')):\n"
        "    out.append([float(c) if c.replace('.','',1).isdigit() else c for c in row])\n"
        "  return out\n"
        "a=cells(sys.argv[1]); b=cells(sys.argv[2])\n"
        "print('same' if a==b else 'differ', len(b))\" " + dir + "reference.csv " + converted);
    EXPECT_EQ(compared, "same 101\n") << extension << "\n" << office;
  }
}

TEST_F(ExportTest, SelectionOnlyIsAskedForAPartialSelection) {
  struct Case {
    int selected;  // 0 none, 3 three rows, 100 all
    bool answer;
    std::size_t questions;
    const char* csv;
  };
  // Three chosen rows and a yes give the header and 3 rows, 4 * 5 = 20 cells, ending in 71 * 10 +
  // 4 + 0.5 = 714.5; a no exports the whole list. With none or all selected there is no question,
  // so the answer has no effect.
  const Case cases[] = {{3, true, 1, "4 20 Col0 714.5\n"},
                        {3, false, 1, "101 505 Col0 994.5\n"},
                        {0, true, 0, "101 505 Col0 994.5\n"},
                        {100, true, 0, "101 505 Col0 994.5\n"}};
  for (const Case& test : cases) {
    ListDocument list(100, 5);
    if (test.selected == 3) list.Select({5, 40, 71});
    if (test.selected == 100) list.SelectAll();
    // The same fixture serves the four cases, so earlier questions must go before they are counted
    // again.
    asked.clear();
    const std::string csv = folder.Path() + "/selection.csv";
    ASSERT_TRUE(Export(list, datafiles::kFormatCSV, csv, test.answer));
    EXPECT_EQ(asked.size(), test.questions) << test.selected;
    if (!asked.empty()) {
      EXPECT_EQ(asked[0], "Selection Only?");
    }
    EXPECT_EQ(PythonCsv(csv), test.csv) << test.selected << " " << test.answer;
  }
}

TEST_F(ExportTest, ADocumentWithoutRowsWritesTheHeaderOnly) {
  ListDocument empty(0, 5);
  const std::string csv = folder.Path() + "/empty.csv";
  ASSERT_TRUE(Export(empty, datafiles::kFormatCSV, csv));
  // With no data rows the last cell read is the last heading, Col4.
  EXPECT_EQ(PythonCsv(csv), "1 5 Col0 Col4\n");
}

TEST_F(ExportTest, AFailedExportRaisesANumberedErrorAndLeavesNothingBusy) {
  ListDocument list(2000, 5);
  // The error number is global and may hold a value from an earlier test; zeroing it ties the
  // later check to this export.
  runtime::LastErrorNumber = 0;
  bool raised = false;
  testing::internal::CaptureStdout();
  try {
    Export(list, datafiles::kFormatCSV, "/dev/full");
  } catch (int) {
    // Errors reach the caller as a thrown int; the number itself is read from LastErrorNumber.
    raised = true;
  }
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(raised);
  EXPECT_EQ(runtime::LastErrorNumber, 1803);  // a device is never replaced by an export
  EXPECT_FALSE(EApplication::Current()->running.load());
  EXPECT_TRUE(list.Close());
}

// Binary mode keeps the bytes as they are for the comparison. A file that cannot be opened reads
// as an empty string, which is why the test first checks that the earlier file is not empty.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(ExportTest, AWriteThatFailsHalfwayLeavesTheEarlierFileWhole) {
  const std::string path = folder.Path() + "/kept.csv";
  ListDocument small(3, 2);
  testing::internal::CaptureStdout();
  Export(small, datafiles::kFormatCSV, path);
  testing::internal::GetCapturedStdout();
  const std::string before = ReadFile(path);
  ASSERT_FALSE(before.empty());
  // 20,000 rows of 5 cells go far past the 4,096 byte limit, so the export fails after writing has
  // begun and not at the opening.
  ListDocument large(20000, 5);
  runtime::LastErrorNumber = 0;
  bool raised = false;
  testing::internal::CaptureStdout();
  {
    testing_support::FileSizeLimit limit(4096);  // the new file's writes fail past 4 KB
    try {
      Export(large, datafiles::kFormatCSV, path);
    } catch (int) {
      raised = true;
    }
  }
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(raised);
  EXPECT_EQ(runtime::LastErrorNumber, 1855);
  // Equal bytes show that the failed export neither shortened the earlier file nor left part of
  // the new one under its name.
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_TRUE(large.Close());
  EXPECT_TRUE(small.Close());
}

TEST_F(ExportTest, ACodeOutsideTheFormatTableIsANumberedErrorNotAnEnd) {
  ListDocument list(3, 2);
  runtime::LastErrorNumber = 0;
  testing::internal::CaptureStdout();
  // The code must be one the format table lacks. The error has to arrive as an int exception, the
  // same way as a failed write, so that the caller can go on.
  EXPECT_THROW(Export(list, 999, folder.Path() + "/x.out"), int);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(runtime::LastErrorNumber, 5082);
  EXPECT_FALSE(EApplication::Current()->running.load());
}

TEST_F(ExportTest, EveryOfferedTypeHasItsFormatTableRowAndAWriter) {
  std::set<int> seen;
  for (int code : ExportFileTypes()) {
    ExportFormatRow row;
    EXPECT_TRUE(InstalledExportServices().find_format(code, row)) << code;
    EXPECT_NE(datafiles::FindFormatDescriptor(code), nullptr) << code;
    EXPECT_NE(InstalledExportServices().make_writer(code), nullptr) << code;
    // The insert reports false for a code already in the set, so a type offered twice fails here.
    EXPECT_TRUE(seen.insert(code).second) << code;
  }
}

TEST_F(ExportTest, CopyAllFormatsPutsEightTypesInOrderFromTheSelection) {
  ListDocument list(100, 5);
  list.Select({2, 3, 4});
  ASSERT_TRUE(list.CopyAllFormats());
  // The vectors are compared element by element, so a change of order fails as well as a missing
  // type.
  EXPECT_EQ(memory.Types(), (std::vector<std::string>{"application/x-dif", "text/plain", "text/csv",
                                                      "application/vnd.lotus-1-2-3", "application/x-xml-spreadsheet",
                                                      "text/rtf", "application/vnd.ms-excel", "text/html"}));
  EXPECT_FALSE(memory.open);
  EXPECT_FALSE(EApplication::Current()->running.load());
  const std::string csv = *memory.Get("text/csv");
  // The header and rows 2, 3 and 4 make four lines, each closed by a line feed.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4);
  EXPECT_NE(csv.find("row4"), std::string::npos);
  const std::string html = *memory.Get("text/html");
  // A search from the end that may start no later than position 0 is a test for a prefix. The next
  // check takes the last 7 characters, the length of the closing tag, so nothing may follow it,
  // not even a line feed.
  EXPECT_EQ(html.rfind("<html>", 0), 0u);
  EXPECT_EQ(html.substr(html.size() - 7), "</html>");

  ListDocument none(100, 5);
  // With nothing selected a copy holds the header line alone, unlike an export to a file, which
  // then writes the whole list.
  ASSERT_TRUE(none.CopyAllFormats());
  const std::string header_only = *memory.Get("text/csv");
  EXPECT_EQ(std::count(header_only.begin(), header_only.end(), '\n'), 1);
}

TEST_F(ExportTest, CopyInFormatPutsPlainTextOnlyAndAHeldClipboardCopiesNothing) {
  ListDocument list(4, 3);
  list.SelectAll();
  ASSERT_TRUE(list.CopyInFormat(kWriterTeX));
  EXPECT_EQ(memory.Types(), std::vector<std::string>{"text/plain"});
  EXPECT_NE(memory.Get("text/plain")->find("row3"), std::string::npos);
  // The clipboard still has the plain text of the first copy. The refused copy must return false
  // and leave that text in place, so the types are compared again afterwards.
  memory.held_elsewhere = true;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(list.CopyAllFormats());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(memory.Types(), std::vector<std::string>{"text/plain"});
  EXPECT_FALSE(EApplication::Current()->running.load());
}

TEST_F(ExportTest, ColumnsThatDoNotFitAt11PointsPrintInLandscape) {
  printing::PageModelPrinter model;
  printing::ScriptedPrintUi ui;
  // The base printer is shared by the whole process, while the model and the scripted answers are
  // locals of this test. The former device and user interface are kept here and put back at the
  // end, so the printer does not point at destroyed objects.
  printing::PrinterDevice* const kept_device = printing::BasePrinter().Device();
  printing::PrintUi* const kept_ui = printing::BasePrinter().Ui();
  printing::BasePrinter().SetDevice(&model);
  printing::BasePrinter().SetUi(&ui);
  // 5 columns of 16: 85 characters fit the portrait page at 12 points.
  ListDocument narrow(3, 5, 16);
  narrow.FitColumns();
  EXPECT_EQ(narrow.print_font_size, 12);
  EXPECT_EQ(narrow.print_orientation, 1);
  // 10 columns of 11: 120 characters need landscape.
  ListDocument wide(30, 10, 11);
  EXPECT_EQ(wide.FitColumns(), 11);
  EXPECT_EQ(wide.print_font_size, 12);
  EXPECT_EQ(wide.print_orientation, 2);

  ASSERT_TRUE(wide.PrintTable());
  // The orientation chosen by the fitting must reach the device, and it is recorded there once.
  EXPECT_EQ(model.orientations, std::vector<int>{2});
  std::vector<std::string> heads, firsts;
  // Headings begin with Col and the cells of column 0 with row, while the other cells are numbers,
  // so the two prefixes count headings and printed rows.
  for (const auto& text : model.texts) {
    if (text.text.rfind("Col", 0) == 0) heads.push_back(text.text);
    if (text.text.rfind("row", 0) == 0) firsts.push_back(text.text);
  }
  // Ten headings for ten columns mean that the head was printed once, above all 30 rows.
  EXPECT_EQ(heads.size(), 10u);
  ASSERT_EQ(firsts.size(), 30u);
  EXPECT_EQ(firsts[29], "row29");
  printing::BasePrinter().SetDevice(kept_device);
  printing::BasePrinter().SetUi(kept_ui);
}

}  // namespace
}  // namespace quob::framework::exporting
