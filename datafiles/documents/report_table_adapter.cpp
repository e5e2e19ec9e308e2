// Report export through the data-file writers: each call of a report export becomes the
// matching call of an ETableCopy made by the writer factory.
#include "datafiles/documents/report_table_adapter.h"

#include "datafiles/base_copy.h"
#include "datafiles/writer_factory.h"

namespace quob::datafiles {
namespace {

// Passes each call of a report export on to the ETableCopy it owns, keeping no state of its own,
// so any order of calls the table needs is left to the report. MakeReportTableWriter builds it
// around a writer from the factory. Most calls map by name, but the two ends do not: Finish closes
// the table body through EndBody, and only Close calls the table's Finish.
class ReportTableAdapter final : public language::ReportTableWriter {
 public:
  explicit ReportTableAdapter(std::unique_ptr<ETableCopy> table) : table_(std::move(table)) {}

  void SetUnit(runtime::UNIT* unit) override { table_->unit = unit; }
  // A report describes its columns itself (BeginColumns), so the plain table start is not made.
  void Open(std::int64_t rows, std::int64_t columns) override { table_->SetSize(rows, columns); }
  void BeginColumns() override { table_->BeginColumns(); }
  void ColumnSpec(std::int64_t column, std::int64_t width, char, std::int32_t decimals) override {
    // Only width and decimals are carried over; the char argument is dropped and the other fields
    // of the style keep their defaults.
    CellStyle style;
    style.width = static_cast<std::int32_t>(width);
    style.decimals = decimals;
    table_->ColumnSpec(column, style);
  }
  void EndColumns() override { table_->EndColumns(); }
  void BeginRow(std::int64_t row) override { table_->BeginRow(row); }
  void EndRow(std::int64_t row) override { table_->EndRow(row); }
  void BeginCellSpecs() override { table_->BeginCellSpecs(); }
  void CellSpec(std::int64_t row, std::int64_t column, int justify) override {
    CellStyle style;
    // The justification travels in the decimals field here, whereas ColumnSpec puts real decimals
    // there, so a table writer must read the field differently in the two calls.
    style.decimals = justify;
    table_->CellSpec(row, column, style);
  }
  void EndCellSpecs() override { table_->EndCellSpecs(); }
  void HeaderCell(std::int64_t column, const char* text, int kind, std::int64_t width) override {
    table_->HeaderCell(column, text, kind, width, runtime::ECalendar{});
  }
  void TextCell(std::int64_t row, std::int64_t column, const char* text, int justify,
                std::int64_t span_end) override {
    // The span end goes through unchanged; resolving -999 as the last column is left to the table
    // writer.
    table_->StyledTextCell(row, column, text, justify, span_end);
  }
  void NumberCell(std::int64_t row, std::int64_t column, double value, const char* text, int justify) override {
    table_->StyledNumberCell(row, column, value, text, justify);
  }
  void IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value, int justify) override {
    table_->StyledIntegerCell(row, column, value, justify);
  }
  void EmptyCell(std::int64_t row, std::int64_t column) override { table_->EmptyCell(row, column); }
  void Finish() override { table_->EndBody(); }
  void Close() override { table_->Finish(); }

 private:
  std::unique_ptr<ETableCopy> table_;
};

}  // namespace

std::unique_ptr<language::ReportTableWriter> MakeReportTableWriter(int code) {
  std::unique_ptr<EBaseCopy> writer = CreateDataWriter(code);
  // The cast gives null both for a null writer and for one that is no table writer; in the latter
  // case the unique_ptr still owns the object and deletes it on return.
  auto* table = dynamic_cast<ETableCopy*>(writer.get());
  if (table == nullptr) return nullptr;
  // Ownership is given up only after the cast has succeeded, and the next line takes it over under
  // the table type.
  writer.release();
  return std::make_unique<ReportTableAdapter>(std::unique_ptr<ETableCopy>(table));
}

}  // namespace quob::datafiles
