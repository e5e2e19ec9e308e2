// The table writer a SPREADREPORT export drives, and the hook through which the
// data-file layer supplies writers by format code.
#pragma once
#include <cstdint>
#include <memory>

namespace quob::runtime {
class UNIT;
}

namespace quob::language {

//! Error number of an export format that has no writer.
inline constexpr int kReportFormatNotAvailable = 1130;
inline constexpr int kFormatFree = 141;       //!< free format: exported with the writer of kFormatFreeTable
inline constexpr int kFormatFreeTable = 123;

//! The calls an export makes, in the order it makes them.
class ReportTableWriter {
 public:
  virtual ~ReportTableWriter() = default;
  virtual void SetUnit(runtime::UNIT* unit) = 0;                        //!< output unit
  virtual void Open(std::int64_t rows, std::int64_t columns) = 0;       //!< table size
  virtual void BeginColumns() = 0;
  //! One column: width, typical character, decimal width.
  virtual void ColumnSpec(std::int64_t column, std::int64_t width, char typical, std::int32_t decimals) = 0;
  virtual void EndColumns() = 0;
  virtual void BeginRow(std::int64_t row) = 0;
  virtual void EndRow(std::int64_t row) = 0;
  virtual void BeginCellSpecs() = 0;
  //! Format description of a cell: its justification code (0 left, 1 right, 2 centred, 5 decimal).
  virtual void CellSpec(std::int64_t row, std::int64_t column, int justify) = 0;
  virtual void EndCellSpecs() = 0;
  //! Column header text (kind 6) of the header row.
  virtual void HeaderCell(std::int64_t column, const char* text, int kind, std::int64_t width) = 0;
  virtual void TextCell(std::int64_t row, std::int64_t column, const char* text, int justify,
                        std::int64_t span_end) = 0;
  virtual void NumberCell(std::int64_t row, std::int64_t column, double value, const char* text, int justify) = 0;
  virtual void IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value, int justify) = 0;
  virtual void EmptyCell(std::int64_t row, std::int64_t column) = 0;
  virtual void Finish() = 0;  //!< finishes the table
  virtual void Close() = 0;   //!< closes the writer, flushing its unit
};

//! Makes the writer of a format code; null when the code has none.
using ReportWriterFactory = std::unique_ptr<ReportTableWriter> (*)(int code);

//! The installed factory (the data-file layer installs its own; null: none).
ReportWriterFactory& ReportWriterHook();

}  // namespace quob::language
