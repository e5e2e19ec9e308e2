// SPREADREPORT printed to a unit, and its export through the writer hook.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "language/spreadreport.h"
#include "language/spreadreport_print.h"
#include "language/tests/test_support.h"
#include "runtime/units/memory_device.h"

namespace quob::language {
namespace {

// Checks the two ways a report leaves memory: as fixed-width text printed to a unit, and as a
// sequence of calls on a table writer obtained from a hook. Print tests capture the unit's buffer
// and compare complete lines. Export tests install RecordingWriter, which turns each call into a
// string, so both the order and the arguments are compared. The call log and the hook outlive a
// single test, so the fixture clears the one before each test and the hook after it.
struct ReportDeleter {
  void operator()(SPREADREPORT* r) const { DeleteObject(r); }
};
using ReportPtr = std::unique_ptr<SPREADREPORT, ReportDeleter>;

ReportPtr NewReport() { return ReportPtr(SPREADREPORT::Create(runtime::kPermanentKind, false)); }

std::string Printed(SPREADREPORT& report) {
  runtime::MEMORYUNIT unit("MEM");
  report.Print(&unit);
  const auto* bytes = static_cast<const char*>(unit.Buffer()->Data());
  // The length comes from Count, not from a terminator. std::string cannot be built from a null
  // pointer, so "" stands in for it, which needs a count of 0.
  std::string text(bytes != nullptr ? bytes : "", unit.Buffer()->Count());
  std::string lf;
  // Dropping carriage returns lets the expected texts use plain "\n" whatever line ending the unit
  // writes.
  for (char c : text)
    if (c != '\r') lf += c;
  return lf;
}

TEST(SpreadReportPrint, ColumnsAreFittedAndJustified) {
  ReportPtr r = NewReport();
  // A header width of 0 leaves the column to be fitted to its contents.
  r->SetColumnHeader(0, 0, 'N', "Var", kFlagLeft);
  r->SetColumnHeader(1, 0, '0', "Coef", kFlagCentre);
  r->PutText(0, 0, kFlagLeft, "x");
  r->PutReal(0, 1, kFlagRight, 1.5);
  r->SetCellPicture(0, 1, "%5.2lf");
  r->PutText(1, 0, kFlagLeft, "longer");
  r->PutInteger(1, 1, kFlagRight, 12);
  r->PutText(2, 0, kFlagCentre, "ab");
  // Column 0 is 6 wide for "longer" and column 1 is 5 wide for " 1.50", with one blank between. So
  // "12" ends at character 12, and "ab" is centred after two blanks. Blanks at the end of a line
  // are not printed.
  EXPECT_EQ(Printed(*r),
            "Var    Coef\n"
            "x       1.50\n"
            "longer    12\n"
            "  ab\n");
}

TEST(SpreadReportPrint, BoxLinesSpansAndDecimalPoints) {
  ReportPtr r = NewReport();
  r->SetColumnHeader(0, 3, 'N', "A", kFlagLeft | kFlagBox1);
  r->SetColumnHeader(1, 4, 'N', "B", kFlagRight);
  // The eight characters run past column 0, which stays 3 wide because spanning cells do not count
  // in fitting.
  r->PutText(0, 0, kFlagSpan | kFlagLeft | kFlagBox1, "spanning");
  r->PutReal(1, 1, kFlagDecimal, 2.5);
  r->PutReal(2, 1, kFlagDecimal, 10.25);
  // "10.25" needs five characters, one more than the header asked for, so column 1 takes up
  // characters 4 to 8 of the line, counted from 0.
  r->SetFormat(1, 2, 1, 1, "%.2lf");
  r->PutReal(3, 1, kFlagDecimal | kFlagSpan, 1.0);
  r->SetCellPicture(3, 1, "%.0lf");
  const std::string expected =
      "A       B\n"
      "****\n"            // the header's box line: width 3 + 1 under column 0
      "spanning\n"
      "****\n"            // the row's box line: under the flagged cell's own column
      "     2.50\n"
      "    10.25\n"
      "     1\n";         // no point: the whole decimal width is appended
  EXPECT_EQ(Printed(*r), expected);
}

TEST(SpreadReportPrint, TitleLineWhenAsked) {
  ReportPtr r = NewReport();
  r->SetTitle("Table 1");
  r->SetPrintTitle(true);
  r->PutInteger(0, 0, kFlagRight, -7);
  // The title is followed by an empty line before the first row.
  EXPECT_EQ(Printed(*r), "Table 1\n\n-7\n");
}

// Records the calls an export makes.
class RecordingWriter final : public ReportTableWriter {
 public:
  // The log is static because Export receives the writer from the hook and the test never holds
  // it; the calls must still be readable afterwards.
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }
  static int& Code() {
    static int code = 0;
    return code;
  }
  // Has the signature the hook expects. It keeps the format code it was given, so a test can see
  // which format Export really asked for.
  static std::unique_ptr<ReportTableWriter> Make(int code) {
    Code() = code;
    return std::make_unique<RecordingWriter>();
  }
  void SetUnit(runtime::UNIT*) override { Add("unit"); }
  void Open(std::int64_t rows, std::int64_t columns) override { Add("open " + N(rows) + " " + N(columns)); }
  void BeginColumns() override { Add("columns"); }
  // The quotes make a blank type character visible in the log.
  void ColumnSpec(std::int64_t c, std::int64_t w, char t, std::int32_t d) override {
    Add("col " + N(c) + " " + N(w) + " '" + std::string(1, t) + "' " + N(d));
  }
  void EndColumns() override { Add("end columns"); }
  void BeginRow(std::int64_t r) override { Add("row " + N(r)); }
  void EndRow(std::int64_t r) override { Add("end row " + N(r)); }
  void BeginCellSpecs() override { Add("specs"); }
  void CellSpec(std::int64_t r, std::int64_t c, int j) override { Add("cellspec " + N(r) + " " + N(c) + " " + N(j)); }
  void EndCellSpecs() override { Add("end specs"); }
  void HeaderCell(std::int64_t c, const char* text, int kind, std::int64_t w) override {
    Add("header " + N(c) + " " + text + " " + N(kind) + " " + N(w));
  }
  void TextCell(std::int64_t r, std::int64_t c, const char* text, int j, std::int64_t span) override {
    Add("text " + N(r) + " " + N(c) + " " + text + " " + N(j) + " " + N(span));
  }
  // The double is left unnamed; only its shown text is recorded.
  void NumberCell(std::int64_t r, std::int64_t c, double, const char* text, int j) override {
    Add("number " + N(r) + " " + N(c) + " " + text + " " + N(j));
  }
  void IntegerCell(std::int64_t r, std::int64_t c, std::int64_t v, int j) override {
    Add("integer " + N(r) + " " + N(c) + " " + N(v) + " " + N(j));
  }
  void EmptyCell(std::int64_t r, std::int64_t c) override { Add("empty " + N(r) + " " + N(c)); }
  void Finish() override { Add("finish"); }
  void Close() override { Add("close"); }

 private:
  static std::string N(std::int64_t v) { return std::to_string(v); }
  static void Add(const std::string& s) { Calls().push_back(s); }
};

class SpreadReportExport : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordingWriter::Calls().clear();
    ReportWriterHook() = RecordingWriter::Make;
  }
  // Leaves no writer behind for tests that run without this fixture.
  void TearDown() override { ReportWriterHook() = nullptr; }
};

TEST_F(SpreadReportExport, FreeFormatUsesTheTableWriterAndNoHeaderRow) {
  ReportPtr r = NewReport();
  r->PutText(0, 0, kFlagLeft, "a");
  // 2^62 + 3 has no exact double, so the log shows that integers reach the writer unrounded.
  r->PutInteger(0, 1, kFlagRight, (std::int64_t{1} << 62) + 3);
  r->PutReal(1, 1, 0, 0.5);
  r->SetCellPicture(1, 1, "%4.2lf");
  bool status = false;
  r->Export(status, kFormatFree, nullptr);
  EXPECT_TRUE(status);
  // The free format is swapped for its table variant before the hook is called.
  EXPECT_EQ(RecordingWriter::Code(), kFormatFreeTable);
  // All specs of a row come before its cells. The absent cell at row 1, column 0 still gets a spec
  // and an EmptyCell call, so the writer sees every position. Export does not fit columns: the
  // widths stay -1.
  const std::vector<std::string> expected = {
      "unit", "open 2 2", "columns", "col 0 -1 ' ' 0", "col 1 -1 ' ' 0", "end columns",
      "row 0", "specs", "cellspec 0 0 0", "cellspec 0 1 1", "end specs",
      "text 0 0 a 0 0", "integer 0 1 4611686018427387907 1", "end row 0",
      "row 1", "specs", "cellspec 1 0 2", "cellspec 1 1 2", "end specs",
      "empty 1 0", "number 1 1 0.50 2", "end row 1", "finish", "close"};
  EXPECT_EQ(RecordingWriter::Calls(), expected);
}

TEST_F(SpreadReportExport, HeaderTextsAddAHeaderRow) {
  ReportPtr r = NewReport();
  r->SetColumnHeader(0, 5, 'N', "Name", kFlagRight);
  r->PutText(0, 0, 0, "z");
  bool status = false;
  r->Export(status, 2, nullptr);
  const std::vector<std::string>& calls = RecordingWriter::Calls();
  EXPECT_EQ(RecordingWriter::Code(), 2);
  // One row of cells opens as two, since the header takes writer row 0 and the cells start at row
  // 1. In the header row "end row" comes before "end specs", the reverse of a cell row.
  const std::vector<std::string> head = {"unit", "open 2 1", "columns", "col 0 5 ' ' 0", "end columns",
                                         "row 0", "specs", "header 0 Name 6 5", "cellspec 0 0 1", "end row 0",
                                         "end specs", "row 1"};
  // Stops the test if the log is too short, as begin() + head.size() would then run past its end.
  ASSERT_GE(calls.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + head.size()), head);
}

// Does not use the fixture, whose SetUp would install a writer.
TEST(SpreadReportExportDefault, WithoutWritersTheFormatIsNotAvailable) {
  ReportWriterHook() = nullptr;
  ReportPtr r = NewReport();
  bool status = false;
  // The error is raised before status is set, so the false given by the caller remains.
  EXPECT_EQ(testing::ErrorNumberOf([&] { r->Export(status, 141, nullptr); }), kReportFormatNotAvailable);
  EXPECT_FALSE(status);
}

}  // namespace
}  // namespace quob::language
