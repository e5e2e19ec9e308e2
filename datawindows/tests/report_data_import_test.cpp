// A 12 x 4 CSV file merged into a report: the grid's size before the dialog, the cells
// equal to those Python's csv module reads, the block the dialog's numbers keep, and the
// "DataImportDialog" run on the file (its numbers, spins, preview and Cancel).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datawindows/dialogs/data_import_dialog.h"
#include "datawindows/dialogs/data_preview_table.h"
#include "datawindows/report_data_import.h"
#include "framework/dialogs/tests/dialog_test_support.h"
#include "instructions/transform/report_output.h"
#include "language/spreadreport.h"

namespace quob::datawindows {
namespace {

const std::string kTable = QUOB_SOURCE_DIR "/datawindows/tests/fixtures/table.csv";

std::vector<std::vector<std::string>> PythonCells() {
  // One file per test: ctest runs the tests of this file side by side.
  const std::string out =
      ::testing::TempDir() + "table_cells_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
  const std::string command = "/usr/bin/python3 -c \"import csv,sys; [print('\\t'.join(r)) for r in csv.reader(open(sys.argv[1]))]\" " +
                              kTable + " > " + out;
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    rows.emplace_back();
    std::istringstream fields(line);
    std::string cell;
    while (std::getline(fields, cell, '\t')) rows.back().push_back(cell);
  }
  return rows;
}

std::string Cell(const language::SPREADREPORT& report, std::int64_t r, std::int64_t c) {
  language::CellRecord cell;
  if (!report.GetCell(r, c, cell)) return "";
  if (cell.Type() == language::kCellReal) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", cell.value.real);
    return text;
  }
  return cell.text;
}

TEST(ReportDataImportTest, TheCellsOfATwelveByFourFileAreThoseOfPythonsCsv) {
  std::int64_t rows = 0, columns = 0;
  ASSERT_TRUE(ReadTableForReport(kTable.c_str(), 122, rows, columns));
  EXPECT_EQ(rows, 12);
  EXPECT_EQ(columns, 4);
  EXPECT_EQ(LastReportImportType(), 122);
  language::SPREADREPORT* report = transform::NewTemporaryReport();
  ASSERT_TRUE(MergeTableIntoReport(*report, {}));
  EXPECT_EQ(report->RowCount(), 12);
  EXPECT_EQ(report->ColumnCount(), 4);
  const auto cells = PythonCells();
  ASSERT_EQ(cells.size(), 12u);
  for (std::size_t r = 0; r < 12; ++r)
    for (std::size_t c = 0; c < 4; ++c) {
      const std::string ours = Cell(*report, static_cast<std::int64_t>(r), static_cast<std::int64_t>(c));
      const std::string& theirs = cells[r][c];
      char* end = nullptr;
      const double number = std::strtod(theirs.c_str(), &end);
      if (end != theirs.c_str() && *end == '\0' && (c == 1 || c == 2)) EXPECT_EQ(std::stod(ours), number) << r << "," << c;
      else EXPECT_EQ(ours, theirs) << r << "," << c;
    }
  // One header row and one column skipped, bottom row 6, right column 3: a 5 x 2 block.
  language::SPREADREPORT* part = transform::NewTemporaryReport();
  ASSERT_TRUE(MergeTableIntoReport(*part, {1, 1, 6, 3}));
  EXPECT_EQ(part->RowCount(), 5);
  EXPECT_EQ(part->ColumnCount(), 2);
  EXPECT_EQ(Cell(*part, 0, 0), "-3");
  EXPECT_FALSE(MergeTableIntoReport(*part, {0, 0, 13, 4}));
  EXPECT_FALSE(ReadTableForReport("/nonexistent/table.csv", 122, rows, columns));
}

TEST(ReportDataImportTest, MergedColumnsAreAsWideAsTheirNewCells) {
  std::int64_t rows = 0, columns = 0;
  ASSERT_TRUE(ReadTableForReport(kTable.c_str(), 122, rows, columns));
  // A report whose columns were fitted to one digit before the merge.
  language::SPREADREPORT* report = transform::NewTemporaryReport();
  for (std::int64_t c = 0; c < 4; ++c) report->PutReal(0, c, language::kFlagRight, 1.0);
  report->FitColumns(0, 3);
  ASSERT_TRUE(MergeTableIntoReport(*report, {}));
  for (std::int64_t c = 0; c < 4; ++c) {
    std::int64_t width = 0;
    char typical = 0;
    std::int32_t display = 0;
    report->ColumnWidthInfo(c, width, typical, display);
    EXPECT_GE(width, 2) << c;
    EXPECT_EQ(display, -1) << c;  // the window measures it again
    for (std::int64_t r = 0; r < 12; ++r) {
      language::CellDisplay shown;
      report->CellText(r, c, shown);
      EXPECT_LE(static_cast<std::int64_t>(std::strlen(shown.text)), width) << r << "," << c;
    }
  }
}

TEST(ReportDataImportTest, TheDialogShowsTheGridsSizeAndItsBlockIsMerged) {
  using framework::dialogs::EDialog;
  using framework::dialogs::MemoryDialogHost;
  using framework::dialogs::PressItem;
  framework::dialogs::testing::DialogFixture dialogs;
  dialogs.runner.scripts.push_back([](EDialog& dialog, MemoryDialogHost& host) {
    EXPECT_EQ(host.ItemText(9), "12");
    EXPECT_EQ(host.ItemText(12), "4");
    EXPECT_EQ(host.ItemText(3), "0");
    EXPECT_EQ(host.height, 140);
    PressItem(dialog, 17);  // the preview over the grid
    EXPECT_EQ(host.height, 270);
    auto* preview = dynamic_cast<DataImportDialogClass&>(dialog).Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(host.At(18).control, preview);
    std::int64_t rows = 0, columns = 0;
    preview->TableSize(rows, columns);
    EXPECT_EQ(rows, 12);
    EXPECT_EQ(columns, 4);
    host.SetItemText(3, "12");  // too large: the dialog stays
    PressItem(dialog, 1);
    EXPECT_TRUE(dialog.IsOpen());
    host.SetItemText(3, "1");
    dialog.UpDownStep(1013, -1);  // right column 3
    PressItem(dialog, 1);
  });
  language::SPREADREPORT* report = transform::NewTemporaryReport();
  ASSERT_TRUE(ImportTableIntoReport(*report, kTable.c_str(), 122));
  EXPECT_EQ(report->RowCount(), 11);
  EXPECT_EQ(report->ColumnCount(), 3);
  const auto cells = PythonCells();
  EXPECT_EQ(Cell(*report, 0, 0), cells[1][0]);
  EXPECT_EQ(Cell(*report, 10, 0), cells[11][0]);
  // Cancel leaves the report as it was.
  dialogs.runner.scripts.push_back(framework::dialogs::ScriptedDialogRunner::Press(2));
  language::SPREADREPORT* untouched = transform::NewTemporaryReport();
  EXPECT_FALSE(ImportTableIntoReport(*untouched, kTable.c_str(), 122));
  EXPECT_EQ(untouched->RowCount(), 0);
  EXPECT_FALSE(ImportTableIntoReport(*untouched, "/nonexistent/table.csv", 122));
}

}  // namespace
}  // namespace quob::datawindows
