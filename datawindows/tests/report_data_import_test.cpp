// A 12 x 4 CSV file merged into a report: the grid's size before the dialog, the cells
// equal to those Python's csv module reads, and the block the dialog's numbers keep.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datawindows/report_data_import.h"
#include "instructions/transform/report_output.h"
#include "language/spreadreport.h"

namespace quob::datawindows {
namespace {

const std::string kTable = QUOB_SOURCE_DIR "/datawindows/tests/fixtures/table.csv";

std::vector<std::vector<std::string>> PythonCells() {
  const std::string out = ::testing::TempDir() + "table_cells.txt";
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

}  // namespace
}  // namespace quob::datawindows
