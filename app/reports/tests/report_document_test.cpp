// Report windows as documents without a screen: the spreadsheet document's copy of the grid
// and its answers to the table and the export, the "StdReport" tool codes, the context
// menu, the menu states, Change Layout, the report file's Save and load, "Close All
// &Reports" and the remembered reports' commands, and a failed export that leaves the
// window closable.
#include <gtest/gtest.h>

#include <json/value.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "app/reports/remembered_reports.h"
#include "app/reports/report_commands.h"
#include "app/reports/report_document.h"
#include "app/reports/report_file.h"
#include "app/reports/report_format_dialog.h"
#include "datafiles/documents/report_table_adapter.h"
#include "datafiles/format_codes.h"
#include "framework/application.h"
#include "framework/choosers/file_choosers.h"
#include "framework/clipboard/clipboard.h"
#include "framework/clipboard/memory_clipboard.h"
#include "framework/dialogs/scripted_dialog_runner.h"
#include "framework/export/export_services.h"
#include "framework/menus/menu_bar.h"
#include "framework/printing/appl_printer.h"
#include "framework/printing/page_model_printer.h"
#include "instructions/transform/report_output.h"
#include "language/spreadreport.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/tests/unit_test_support.h"
#include "runtime/units/memory_device.h"

namespace quob::reports {
namespace {

namespace fw = framework;
using language::SPREADREPORT;

// Builds small report tables, puts them into report windows and drives those windows through tool
// codes, menu commands and direct calls. The fixture installs the export writer, the format lookup
// and a memory clipboard before a test and takes them out afterwards, together with the choosers,
// menu bar and report hooks a test may have set. A test therefore supplies only the answers it
// needs, such as an export path and format code, and then compares cell texts, files, clipboard
// contents or recorded menu changes. Written files are read back by Python or by the window's own
// loader.
struct ReportDeleter {
  void operator()(SPREADREPORT* r) const { language::DeleteObject(r); }
};
using ReportPtr = std::unique_ptr<SPREADREPORT, ReportDeleter>;

// Two columns with headers, three rows: a text column and a number column.
ReportPtr Estimates() {
  // The owning pointer releases the table through language::DeleteObject, never through a plain
  // delete.
  ReportPtr r(SPREADREPORT::Create(runtime::kPermanentKind, false));
  r->SetTitle("Estimates");
  r->SetColumnHeader(0, 10, 'm', "Variable", language::kFlagLeft);
  r->SetColumnHeader(1, 9, '0', "Coeff", language::kFlagRight);
  r->PutText(0, 0, language::kFlagLeft, "Constant");
  // The reals get no picture, so the tests see them as 0.500000 and -1.250000, while the integer
  // below shows as 42.
  r->PutReal(0, 1, 0, 0.5);
  // The comma inside this text makes the CSV tests depend on quoting: unquoted, it would be read
  // back as two fields.
  r->PutText(1, 0, language::kFlagLeft, "X, lagged");
  r->PutInteger(1, 1, 0, 42);
  r->PutText(2, 0, language::kFlagLeft, "Z");
  r->PutReal(2, 1, 0, -1.25);
  return r;
}

// Returns the text as the table formats it, so a comparison covers the picture and not just the
// stored value.
std::string Shown(const SPREADREPORT& r, std::int64_t row, std::int64_t column) {
  language::CellDisplay d;
  r.CellText(row, column, d);
  return d.text;
}

// Runs a shell command and collects its standard output. A command that cannot be started gives an
// empty string and the exit status is ignored, so it is the caller's comparison that has to notice
// a failure.
std::string Command(const std::string& command) {
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
    pclose(p);
  }
  return out;
}

// The lookup installed for the export services. It takes the name and the binary mode from the
// format descriptors; an unknown code returns false and leaves the row untouched.
bool FindFormat(int code, fw::exporting::ExportFormatRow& row) {
  const datafiles::FormatDescriptor* descriptor = datafiles::FindFormatDescriptor(code);
  if (descriptor == nullptr) return false;
  row.name = descriptor->name;
  row.binary = datafiles::FormatOpensUnitBinary(code);
  return true;
}

// The menu bar's changes, by command.
struct RecordingMenuBar : fw::menus::MenuBar {
  void SetItemText(int command, const std::string& text) override { texts[command] = text; }
  void EnableItem(int command, bool enable) override { enabled[command] = enable; }
  void CheckItem(int, bool) override {}
  void EnableSubMenuItems(int, int, bool) override {}
  std::map<int, std::string> texts;
  // Indexing a command that was never enabled or disabled yields false, the map's default.
  std::map<int, bool> enabled;
};

// Answers every save chooser with one path.
struct ScriptedChooser : fw::choosers::ChooserBackend {
  // An empty path plays the cancelled chooser: the title is still recorded, but the answer is left
  // alone and the result is false.
  bool Choose(const fw::choosers::ChooserRequest& request, fw::choosers::ChooserAnswer& answer) override {
    titles.push_back(request.title);
    if (path.empty()) return false;
    answer.path = path;
    return true;
  }
  std::string path;
  std::vector<std::string> titles;
};

class ReportDocuments : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::exporting::InstalledExportServices().make_writer = &datafiles::MakeReportTableWriter;
    fw::exporting::InstalledExportServices().find_format = &FindFormat;
    fw::clipboard::SetClipboard(&clipboard);
  }
  // These settings belong to the process, and some may still refer to objects of the finished
  // test, such as a chooser on its stack or the fixture's clipboard. They are cleared so that the
  // next test does not reach them.
  void TearDown() override {
    fw::exporting::InstalledExportServices() = {};
    fw::clipboard::SetClipboard(nullptr);
    fw::exporting::SetExportChooser(nullptr);
    fw::exporting::SetSelectionQuestion(nullptr);
    SetReportFormatDialog(nullptr);
    fw::choosers::SetChooserBackend(nullptr);
    fw::menus::SetMenuBar(nullptr);
    transform::InstalledReportHooks() = {};
    TheRememberedReports().Clear();
    // Removing a document changes the application's list, so the loop walks a copy of it.
    for (fw::EDocument* d : std::vector<fw::EDocument*>(app.Documents())) app.RemoveDocument(d);
  }
  // The chooser of the export answers path and code.
  void ExportTo(const std::string& path, int code) {
    // The lambda copies the path and the code and keeps the fixture pointer, so it can be called
    // long after this function has returned. Each question adds its title to export_titles.
    fw::exporting::SetExportChooser([=, this](const std::string& title, int& chosen, std::string& chosen_path) {
      export_titles.push_back(title);
      chosen = code;
      chosen_path = path;
      return true;
    });
  }
  // Fields are joined with a semicolon and rows with a bar, so a header and one row come back as
  // Variable;Coeff|Constant;0.500000, followed by the newline that print adds. A comma inside a
  // field stays visible as part of its text.
  std::string PythonCsv(const std::string& path) {
    return Command("/usr/bin/python3 -c \"import csv,sys; print('|'.join(';'.join(r) for r in "
                   "csv.reader(open(sys.argv[1], newline=''))))\" '" + path + "'");
  }
  // Bound when the fixture is constructed, so a current application must exist by then.
  fw::EApplication& app = *fw::EApplication::Current();
  fw::clipboard::MemoryClipboard clipboard;
  testing_support::TempFolder folder;
  std::vector<std::string> export_titles;
};

TEST_F(ReportDocuments, TheDocumentHoldsADeepCopyAndAnswersTheTable) {
  ReportPtr source = Estimates();
  EReport window(*source);
  // Changed after the window was built: the window must go on showing its own cell.
  source->PutText(0, 0, 0, "changed");
  EXPECT_EQ(Shown(window.Report(), 0, 0), "Constant");
  EXPECT_EQ(window.Title(), "Estimates");
  EXPECT_EQ(window.DocumentKind(), 2);  // a plain report window, as the data windows open them
  EXPECT_EQ(QUOBReport(*source).DocumentKind(), 7);
  // Display options 7 set options A to C; drag options 1.
  EXPECT_EQ(window.option_a + window.option_b + window.option_c, 3);
  EXPECT_EQ(window.option_d + window.option_e, 0);
  EXPECT_EQ(window.selection_model, 0);
  EXPECT_TRUE(window.read_only);
  std::int64_t rows = 0, columns = 0;
  window.TableSize(rows, columns);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(columns, 2);
  char text[fw::table::kCellTextSize];
  fw::table::TableCellFormat format;
  // The return value tells the kind of the cell, while the text goes into the buffer; the integer
  // 42 arrives as text as well.
  EXPECT_EQ(window.GetCell(1, 1, text, format), fw::table::kCellText);
  EXPECT_STREQ(text, "42");
  int alignment = 0;
  window.ColumnHeader(1, text, alignment);
  EXPECT_STREQ(text, "Coeff");
  EXPECT_EQ(alignment, 2);
  // The numbers of the grid for Find Maximum: 42 at (1, 1), -1.25 the smallest.
  EXPECT_TRUE(window.FindExtreme(true));
  // The result of the search is read from the cursor, which FindExtreme moves to the cell it
  // found. Both extremes lie in column 1, whose values are 0.5, 42 and -1.25.
  EXPECT_EQ(window.Cursor(), (fw::table::TableCell{1, 1}));
  EXPECT_TRUE(window.FindExtreme(false));
  EXPECT_EQ(window.Cursor(), (fw::table::TableCell{2, 1}));
  QUOBReport empty;
  // The variables still hold 3 and 2 from the query above, so a sum of 0 shows that the empty
  // window wrote both.
  empty.TableSize(rows, columns);
  EXPECT_EQ(rows + columns, 0);
}

TEST_F(ReportDocuments, ExportInterfaceCoversTheSelectedRectangle) {
  ReportPtr source = Estimates();
  EReport window(*source);
  // Exports into a memory unit and returns its bytes, so the effect of the selection flag can be
  // compared without a file.
  const auto csv = [&](bool selection) {
    runtime::MEMORYUNIT unit("copy");
    window.ExportThroughWriter(datafiles::kFormatCSV, &unit, selection, false);
    return std::string(static_cast<const char*>(unit.Buffer()->Data()), unit.Buffer()->Count());
  };
  EXPECT_EQ(window.SelectedItems(), 0);
  // Three rows of two columns make 6 items; the column headers are not counted.
  EXPECT_EQ(window.TotalItems(), 6);
  EXPECT_EQ(csv(true), csv(false));  // nothing selected: the selection flag takes the grid
  // Rows 1 to 2 of column 1 are selected, which gives 2 rows by 1 column and so 2 items, the 42
  // and the -1.25.
  window.CellSelection().SelectCellRange({1, 1}, {2, 1}, 1);
  EXPECT_EQ(window.RowCount(true), 2);
  EXPECT_EQ(window.ColumnCount(true), 1);
  EXPECT_EQ(window.RowCount(false), 3);
  EXPECT_EQ(window.SelectedItems(), 2);
  const std::string selected = csv(true);
  EXPECT_EQ(selected.find("Constant"), std::string::npos) << selected;
  // The header of a selected column is exported with its cells, although only cells were selected.
  EXPECT_NE(selected.find("Coeff"), std::string::npos) << selected;
  EXPECT_NE(selected.find("42"), std::string::npos) << selected;
  EXPECT_NE(selected.find("-1.25"), std::string::npos) << selected;
}

TEST_F(ReportDocuments, ToolBarCodesRunTheirCommands) {
  ReportPtr source = Estimates();
  EReport window(*source);
  fw::menus::ToolButton* buttons = nullptr;
  std::string name;
  ASSERT_TRUE(window.ToolBarSpec(buttons, name));
  EXPECT_EQ(name, "StdReport");
  const int images[] = {121, 131, 151, 104, 215, 214, 171};
  ASSERT_EQ(fw::menus::ButtonCount(buttons), 7);
  // A button's command is its position counted from 1: button 0 sends 1 and button 6 sends 7.
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(buttons[i].image, images[i]);
    EXPECT_EQ(buttons[i].command, i + 1);
  }
  // 4 Copy: the eight formats; 5 Copy as TeX: plain text only.
  ASSERT_TRUE(window.DoAction(kToolCopy));
  EXPECT_EQ(clipboard.Types().size(), 8u);
  ASSERT_TRUE(window.DoAction(kToolCopyTeX));
  // The TeX copy replaces what the previous copy put on the clipboard, so a single type is left of
  // the eight.
  ASSERT_EQ(clipboard.Types(), std::vector<std::string>{"text/plain"});
  const std::string tex = clipboard.Get("text/plain").value_or("");
  EXPECT_NE(tex.find("\\begin{tabular}"), std::string::npos) << tex;
  EXPECT_NE(tex.find("Constant"), std::string::npos) << tex;
  // 3 Select All.
  EXPECT_FALSE(window.HasSelection());
  ASSERT_TRUE(window.DoAction(kToolSelectAll));
  EXPECT_TRUE(window.HasSelection());
  EXPECT_EQ(window.SelectedItems(), window.TotalItems());
  // 1 (Save) and 6 both export; the whole grid is selected, so nothing is asked.
  for (int code : {kToolSave, kToolExport}) {
    const std::string path = folder.File("tool" + std::to_string(code) + ".csv");
    ExportTo(path, datafiles::kFormatCSV);
    ASSERT_TRUE(window.DoAction(code));
    EXPECT_EQ(PythonCsv(path), "Variable;Coeff|Constant;0.500000|X, lagged;42|Z;-1.250000\n") << code;
  }
  EXPECT_EQ(export_titles, (std::vector<std::string>{"Export Report", "Export Report"}));
  EXPECT_FALSE(app.running.load());
}

// Export to CSV and XLSX read back by Python's csv and openpyxl.
TEST_F(ReportDocuments, ExportsReadBackByOutsideReaders) {
  ReportPtr source = Estimates();
  EReport window(*source);
  for (const auto& [file, code] : {std::pair<const char*, int>{"w.csv", datafiles::kFormatCSV}, {"w.xlsx", datafiles::kFormatXLSX}}) {
    ExportTo(folder.File(file), code);
    ASSERT_TRUE(window.Export()) << file;
    const std::string cells =
        Command("/usr/bin/python3 " QUOB_SOURCE_DIR "/app/reports/tests/read_table.py '" + folder.File(file) + "'");
    // The search text ends at 0.5, so it matches the 0.500000 of the CSV file as well as a shorter
    // form of the same number.
    EXPECT_NE(cells.find("Constant|0.5"), std::string::npos) << file << ": " << cells;
    EXPECT_NE(cells.find("X, lagged|42"), std::string::npos) << file << ": " << cells;
  }
  ExportTo(folder.File("s.csv"), datafiles::kFormatCSV);
  // SaveAs asks through the same chooser as Export; the title is what tells the two apart here.
  ASSERT_TRUE(window.SaveAs());
  EXPECT_EQ(export_titles.back(), "Save Report As");
}

// An export that cannot be written is a numbered error; nothing stays busy and the window
// closes on request.
TEST_F(ReportDocuments, AFailedExportLeavesTheWindowClosable) {
  ReportPtr source = Estimates();
  for (int r = 3; r < 2000; ++r) source->PutReal(r, 1, 0, r);
  // The window is allocated by the test and stays its property: closing it takes it off the
  // application's list without deleting it, which is why the delete stands at the end.
  auto* window = new QUOBReport(*source);
  app.AddDocument(window);
  ExportTo("/dev/full", datafiles::kFormatCSV);
  // Cleared first, so that a number left by an earlier error cannot satisfy the check below.
  runtime::LastErrorNumber = 0;
  bool raised = false;
  ::testing::internal::CaptureStdout();
  // A numbered error unwinds as a thrown int. It has to be caught here, since the checks that
  // matter come after it.
  try {
    window->DoAction(kToolExport);
  } catch (int) {
    raised = true;
  }
  ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(raised);
  EXPECT_EQ(runtime::LastErrorNumber, 1803);  // a device is never replaced by the export
  EXPECT_FALSE(app.running.load());
  EXPECT_TRUE(app.CloseWithChildren(window, false));
  EXPECT_TRUE(app.Documents().empty());
  delete window;
}

// Tool code 2 prints the grid: the column heads and every cell's text, in row order.
TEST_F(ReportDocuments, PrintShowsTheHeadsAndTheCells) {
  fw::printing::PageModelPrinter model;
  fw::printing::ScriptedPrintUi ui;
  // The base printer is shared by the process, so its device and its user interface are kept here
  // and put back after printing.
  fw::printing::PrinterDevice* const kept_device = fw::printing::BasePrinter().Device();
  fw::printing::PrintUi* const kept_ui = fw::printing::BasePrinter().Ui();
  fw::printing::BasePrinter().SetDevice(&model);
  fw::printing::BasePrinter().SetUi(&ui);
  ReportPtr source = Estimates();
  EReport window(*source);
  ASSERT_TRUE(window.DoAction(kToolPrint));
  std::vector<std::string> texts;
  for (const auto& text : model.texts) texts.push_back(text.text);
  // Put back before the locals model and ui go out of scope, as the printer would otherwise hold
  // pointers to destroyed objects.
  fw::printing::BasePrinter().SetDevice(kept_device);
  fw::printing::BasePrinter().SetUi(kept_ui);
  std::string joined;
  // Joining the texts in printing order lets one search check presence and order together: the two
  // heads must be neighbours, and so must the six cells, row by row.
  for (const std::string& t : texts) joined += t + "|";
  for (const char* expected : {"Variable|Coeff|", "Constant|0.500000|X, lagged|42|Z|-1.250000|"})
    EXPECT_NE(joined.find(expected), std::string::npos) << joined;
}

// Copy as TeX of the window gives the golden text of the report's TeX table.
TEST_F(ReportDocuments, CopyAsTeXMatchesTheGoldenText) {
  ReportPtr r(SPREADREPORT::Create(runtime::kPermanentKind, false));
  r->SetTitle("Estimates");
  r->SetColumnHeader(0, 10, 'm', "Variable", language::kFlagLeft);
  r->SetColumnHeader(1, 9, '0', "Coeff", language::kFlagRight);
  r->PutText(0, 0, language::kFlagLeft, "Constant");
  r->PutReal(0, 1, language::kFlagDecimal, -0.123456789);
  // With four decimals the value -0.123456789 is shown rounded, as -0.1235.
  r->SetCellPicture(0, 1, "%9.4lf");
  // The characters _, & and % have a meaning of their own in TeX, so the golden text covers how
  // they are written.
  r->PutText(1, 0, language::kFlagLeft, "X_1 & 50%");
  r->PutInteger(1, 1, language::kFlagRight, 42);
  EReport window(*r);
  ASSERT_TRUE(window.DoAction(kToolCopyTeX));
  // Read in binary mode, so the comparison is byte for byte, line ends included.
  std::ifstream golden(QUOB_SOURCE_DIR "/app/reports/tests/fixtures/estimates.tex", std::ios::binary);
  const std::string expected((std::istreambuf_iterator<char>(golden)), {});
  EXPECT_EQ(clipboard.Get("text/plain").value_or(""), expected);
}

TEST_F(ReportDocuments, ChangeLayoutAppliesTheDialogsAnswer) {
  ReportPtr source = Estimates();
  source->SetCellPicture(0, 1, "%9.4lf");
  EReport window(*source);
  struct Case {
    int width, decimals;  // the answer (-1: empty)
    const char* picture;  // of the cell (0, 1) afterwards
    const char* shown;
  };
  // Both cases run on the same window, so the second starts from the picture the first one left.
  // An empty width is left out of the picture: %.3lf shows 0.5 as 0.500, while %10.2lf pads 0.50
  // with six blanks to ten characters.
  for (const Case& c : {Case{-1, 3, "%.3lf", "0.500"}, Case{10, 2, "%10.2lf", "      0.50"}}) {
    std::vector<std::pair<int, int>> asked;
    // The two references carry the present values in and the answer out, and returning true stands
    // for OK. The list of questions shows that one command asks exactly once.
    SetReportFormatDialog([&](int& width, int& decimals) {
      asked.emplace_back(width, decimals);
      width = c.width;
      decimals = c.decimals;
      return true;
    });
    ASSERT_TRUE(window.DoAction(kToolLayout));
    ASSERT_EQ(asked.size(), 1u);
    char picture[language::kReportPictureSize];
    window.Report().CellFormatText(0, 1, picture);
    EXPECT_STREQ(picture, c.picture);
    EXPECT_EQ(Shown(window.Report(), 0, 1), c.shown);
  }
  // Cancel changes nothing; the dialog was filled from the block: width 10, decimals 2.
  std::pair<int, int> filled;
  SetReportFormatDialog([&](int& width, int& decimals) {
    // The offered values are recorded without being changed; false is the answer for Cancel.
    filled = {width, decimals};
    return false;
  });
  EXPECT_FALSE(window.ChangeLayout());
  EXPECT_EQ(filled, std::make_pair(10, 2));
  EXPECT_EQ(Shown(window.Report(), 0, 1), "      0.50");
}

// "Report Formatting": its fields prefilled, checked on OK, stepped by the spin controls.
TEST_F(ReportDocuments, TheFormattingDialogChecksAndStepsItsFields) {
  namespace fd = fw::dialogs;
  RegisterReportFormatDialog();
  fd::ScriptedDialogRunner runner;
  fd::SetDialogRunner(&runner);
  struct Case {
    int width, decimals;                          // given to the dialog
    std::vector<std::pair<int, std::string>> typed;  // then OK
    bool accepted;
    int width_after, decimals_after;
  };
  // Item 4 is the width and item 7 the decimals. An empty field and -1 stand for each other in
  // both directions: -1 is shown as empty, and in the last case emptying item 4 turns the width 8
  // into -1.
  const Case cases[] = {{9, 4, {}, true, 9, 4},
                        {-1, -1, {}, true, -1, -1},
                        {-1, -1, {{7, "3"}}, true, -1, 3},
                        {-1, -1, {{4, "3"}}, false, -1, -1},  // a width below 4 keeps the dialog open
                        {-1, -1, {{7, "-1"}}, false, -1, -1},
                        {-1, -1, {{4, "12"}, {7, "0"}}, true, 12, 0},
                        {8, 2, {{4, ""}}, true, -1, 2}};
  for (const Case& c : cases) {
    // Queued before the call, because the script is played while the dialog runs.
    runner.scripts.push_back(fd::ScriptedDialogRunner::TypeAndAccept(c.typed));
    int width = c.width, decimals = c.decimals;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunReportFormatDialog(width, decimals), c.accepted) << c.width << " " << c.decimals;
    ::testing::internal::GetCapturedStdout();
    // Checked for refused input too: typing 3 as the width gives false, and the caller's variables
    // still hold -1 and -1.
    EXPECT_EQ(width, c.width_after);
    EXPECT_EQ(decimals, c.decimals_after);
  }
  EXPECT_EQ(runner.titles.front(), "Report Formatting");
  // The spin controls: down on empty gives the minimum, down at the minimum empties,
  // up on empty counts from 0.
  std::vector<std::string> steps;
  // Plays seven spin steps within one run of the dialog. Control 1005 steps field 4 and control
  // 1008 field 7; after each step both fields are noted as width/decimals, so an unwanted change
  // of the other field would show as well.
  runner.scripts.push_back([&steps](fd::EDialog& dialog, fd::MemoryDialogHost&) {
    for (const auto& [id, step] : {std::pair{1005, -1}, {1005, 1}, {1005, -1}, {1005, -1}, {1008, 1}, {1008, -1},
                                   {1008, -1}}) {
      dialog.UpDownStep(id, step);
      steps.push_back(dialog.GetItemString(4, 20) + "/" + dialog.GetItemString(7, 20));
    }
    // Both fields are empty again at this point, and the dialog accepts that, so the run returns
    // true.
    fd::PressItem(dialog, 1);
  });
  int width = -1, decimals = -1;
  EXPECT_TRUE(RunReportFormatDialog(width, decimals));
  // The width goes from empty to 4, 5, 4 and back to empty, its minimum being 4. The decimals then
  // go from empty to 1, 0 and empty, their minimum being 0.
  EXPECT_EQ(steps, (std::vector<std::string>{"4/", "5/", "4/", "/", "/1", "/0", "/"}));
  // TearDown does not reset the dialog runner, so this is done here before the local runner is
  // destroyed.
  fd::SetDialogRunner(nullptr);
}

TEST_F(ReportDocuments, MenuStatesByLayer) {
  RecordingMenuBar bar;
  fw::menus::SetMenuBar(&bar);
  ReportPtr source = Estimates();
  EReport plain(*source);
  plain.UpdateOwnMenus();
  EXPECT_FALSE(bar.enabled[10006]);  // a plain report window has no report file
  QUOBReport report(*source);
  // Both windows report to the same bar, so this call overwrites what the plain window recorded;
  // 10006, for one, goes from false to true.
  report.UpdateOwnMenus();
  struct Case {
    int command;
    bool enabled;
  };
  // The copy commands 10024 and 10025 are enabled although nothing is selected in the window.
  for (const Case& c : {Case{10006, true}, Case{10010, true}, Case{10008, true}, Case{10009, true}, Case{10024, true},
                        Case{10025, true}, Case{10028, true}, Case{10061, true}, Case{10005, true}, Case{10026, false},
                        Case{10023, false}, Case{10027, false}, Case{10031, false}, Case{10033, false}, Case{10062, false},
                        Case{10068, false}})
    EXPECT_EQ(bar.enabled[c.command], c.enabled) << c.command;
  EXPECT_EQ(bar.texts[10025], "Copy as TeX");
  EXPECT_EQ(bar.texts[10061], "Change Layout");
  int topic = 0;
  std::string page;
  ASSERT_TRUE(report.HelpTopic(topic, page));
  EXPECT_EQ(topic, 4070);
  EXPECT_EQ(page, "reportwindow");
}

TEST_F(ReportDocuments, ContextMenuOffersTheReportCommands) {
  std::vector<std::string> shown;
  // Takes the place of the popup menu: each entry is noted as text:command, so the divider, with
  // no text and command 0, reads as :0. Returning 0 means that nothing was chosen, and ContextMenu
  // returns it in turn.
  fw::table::SetPopupMenuRunner([&](std::span<const fw::table::MenuEntry> entries, fw::display::ZonePoint) {
    for (const auto& entry : entries) shown.push_back(std::string(entry.text) + ":" + std::to_string(entry.command));
    return 0;
  });
  ReportPtr source = Estimates();
  EReport window(*source);
  EXPECT_EQ(window.ContextMenu({10, 10}), 0);
  // The lambda refers to the local list, and TearDown does not clear this runner, so it has to be
  // removed here.
  fw::table::SetPopupMenuRunner(nullptr);
  EXPECT_EQ(shown, (std::vector<std::string>{"Copy:10024", "Copy->TeX:10025", "Select All:10028", ":0", "Print:10010",
                                             "Export:10008", "Reformat:10061"}));
}

TEST_F(ReportDocuments, SaveWritesAReportFileThatLoadsBack) {
  ScriptedChooser chooser;
  fw::choosers::SetChooserBackend(&chooser);
  ReportPtr source = Estimates();
  QUOBReport window(*source);
  chooser.path.clear();  // cancelled: nothing written
  // Cancelling counts as success: Save returns true here, whereas the failed write further down
  // returns false.
  EXPECT_TRUE(window.Save());
  chooser.path = folder.File("saved.qrfz");
  ASSERT_TRUE(window.Save());
  EXPECT_EQ(chooser.titles, (std::vector<std::string>{"Save To", "Save To"}));
  fw::RecentFile recent;
  ASSERT_TRUE(app.GetFile(0, recent));
  EXPECT_EQ(recent.path, chooser.path);
  // The same number that the window gives as its document kind.
  EXPECT_EQ(recent.code, 7);
  // A file that cannot be written: an alert with the path, the recent files unchanged.
  static std::vector<std::string> alerts;
  alerts.clear();
  // A copy of the whole set of hooks, so the assignment after the failing save restores them all
  // at once.
  const runtime::ApplicationHooks kept = runtime::GetApplicationHooks();
  runtime::GetApplicationHooks().alert_box = [](const char* text) { alerts.push_back(text); };
  const std::string saved = chooser.path;
  chooser.path = folder.File("no/such/folder/r.qrfz");
  EXPECT_FALSE(window.Save());
  runtime::GetApplicationHooks() = kept;
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find(chooser.path), std::string::npos) << alerts[0];
  ASSERT_TRUE(app.GetFile(0, recent));
  // The first entry is still the earlier file, so the failed path was not put in front of it.
  EXPECT_EQ(recent.path, saved);
  chooser.path = saved;
  QUOBReport loaded;
  ASSERT_TRUE(loaded.LoadFile(chooser.path));
  EXPECT_EQ(loaded.Title(), "Estimates");
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(Shown(loaded.Report(), r, c), Shown(*source, r, c)) << r << "," << c;
  // A file that is no report file leaves the window as it was.
  const std::string other = folder.File("other.qrfz");
  if (std::FILE* f = std::fopen(other.c_str(), "wb")) {
    std::fputs("not a zip", f);
    std::fclose(f);
  }
  EXPECT_FALSE(loaded.LoadFile(other));
  EXPECT_EQ(Shown(loaded.Report(), 1, 0), "X, lagged");
  // The project content is the report-file document.
  auto* content = static_cast<Json::Value*>(loaded.ProjectContent());
  ASSERT_NE(content, nullptr);
  EXPECT_EQ((*content)["filetype"].asString(), "QUOBQRFZ");
  loaded.FreeProjectContent(content);
}

// "Close All &Reports" closes the QUOBReport windows only.
TEST_F(ReportDocuments, CloseAllReportsClosesOnlyReportWindows) {
  ReportPtr source = Estimates();
  auto* first = new QUOBReport(*source);
  auto* plain = new EReport(*source);
  auto* second = new QUOBReport(*source);
  // The plain window stands between the two report windows, so closing has to pass over it and go
  // on to the second.
  for (fw::EDocument* d : {static_cast<fw::EDocument*>(first), static_cast<fw::EDocument*>(plain),
                           static_cast<fw::EDocument*>(second)})
    app.AddDocument(d);
  EXPECT_TRUE(DoReportCommand(app, kCloseAllReportsCommand));
  ASSERT_EQ(app.Documents().size(), 1u);
  EXPECT_EQ(app.Documents().front(), plain);
  // The plain window is still listed, so it is taken off before it is deleted. The two closed
  // windows have left the list already but still belong to the test.
  app.RemoveDocument(plain);
  delete first;
  delete plain;
  delete second;
}

TEST_F(ReportDocuments, RememberedReportsReopenByCommand) {
  static std::vector<std::string> opened;
  opened.clear();
  transform::InstalledReportHooks().open_window = [](const SPREADREPORT& r, const char* title) {
    opened.push_back(std::string(title) + "/" + Shown(r, 0, 0));
    return true;
  };
  for (const char* title : {"First", "Second"}) {
    // This table is destroyed at the end of each pass, so the reopened windows below can only show
    // what the remembered list kept for itself.
    ReportPtr r = Estimates();
    r->SetTitle(title);
    TheRememberedReports().Remember(*r);
  }
  // Entries are numbered from 27000 in the order they were remembered: 27000 opens First and 27001
  // opens Second.
  EXPECT_TRUE(DoReportCommand(app, 27001));
  EXPECT_TRUE(DoReportCommand(app, 27000));
  EXPECT_TRUE(DoReportCommand(app, 27014));  // no such entry: nothing opens
  // False leaves a command to others. 26999 and 27021 are not report commands, whereas 27014 above
  // is taken even though no entry answers to it.
  EXPECT_FALSE(DoReportCommand(app, 26999));
  EXPECT_FALSE(DoReportCommand(app, 27021));
  EXPECT_EQ(opened, (std::vector<std::string>{"Second/Constant", "First/Constant"}));
  // The window commands of others come after the report commands.
  int others = 0;
  // The lambda counts its calls: the count stays 0 after 27000, which the report commands take
  // first, and becomes 1 after 10111, which they pass on.
  auto chained = WithReportCommands(app, [&others](int) { return ++others > 0; });
  EXPECT_TRUE(chained(27000));
  EXPECT_EQ(others, 0);
  EXPECT_TRUE(chained(10111));
  EXPECT_EQ(others, 1);
}

}  // namespace
}  // namespace quob::reports
