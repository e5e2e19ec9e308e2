// The reader of Excel record files (BIFF2 to BIFF8), plain or inside a compound document:
// one worksheet's cells, numbers of date formats turned into date texts.
#pragma once
#include <cstdint>
#include <vector>

#include "datafiles/spreadsheets/grid_budget.h"
#include "datafiles/spreadsheets/whole_file.h"
#include "datafiles/table_reader.h"

namespace quob::datafiles {

class DataBIFF : public ETableRead {
 public:
  const char* Keyword() const override { return "XLS"; }
  const char* DisplayName() const override { return "Excel spreadsheet"; }
  bool CanSingleSeriesLines() const override { return true; }
  bool LabelsOptional() const override { return true; }
  bool SelectSheet(std::int64_t index) override;
  bool Open() override;
  int NextCell(std::int64_t& row, std::int64_t& column) override;
  double CellValue() override { return content_.value; }
  void Seek(std::int64_t) override;

  //! A record: reduced type, the raw type's high byte, its body.
  struct Record {
    std::uint16_t type = 0;
    std::uint8_t high = 0;
    std::size_t body = 0;     //!< offset of the body in the stream
    std::size_t length = 0;
  };

  struct CONTENT {
    ByteImage stream;            //!< the workbook stream's bytes
    std::size_t position = 0;    //!< of the next record
    std::uint16_t previous = 0;  //!< reduced type of the record before
    int version = 0;             //!< 2, 3, 4, 5 or 8
    std::uint16_t substream = 0;
    std::size_t sheet_offset = 0;
    bool base1904 = false;
    int format_counter = 0, xf_counter = 0;
    // A MULRK run: the record, the values in it and the current one.
    Record run;
    std::size_t run_length = 0, run_index = 0;
    std::int64_t run_row = 0, run_column = 0;
    std::vector<std::int64_t> date_formats;
    std::vector<bool> date_xfs;  //!< by XF index: refers to a date format
    ByteImage sst;
    std::vector<std::size_t> sst_offsets;
    std::size_t sst_parsed = 0;
    bool sst_carry = false;
    double value = 0;            //!< of the current number cell
    GridBudget budget;
  };

  //! The date text of a serial: "'yyyy:mm:dd'".
  //! Columns of a worksheet: cells beyond are passed over.
  static constexpr std::int64_t kColumns = 256;

  static void SerialText(double serial, bool base1904, char* text, std::size_t size);

 private:
  bool ReadRecord(Record& record);
  //! The next cell record's cell, wherever it lies.
  int ReadCell(std::int64_t& row, std::int64_t& column);
  bool Globals(const Record& record);
  void ReadFormat(const Record& record);
  void ReadSST(const Record& record, bool continuation);
  void IndexSST();
  //! The shared string's text; its kind.
  int ReadSSTString(std::size_t index);
  bool ReadWorkbookGlobals(Record& bof);
  bool ReadBIFF4Workbook();
  bool IsDateFormat(std::int64_t format) const;
  //! Puts count characters at the offset (the low byte of each when wide) in quotes; the
  //! kind the tokenizer gives them.
  int PutText(const ByteImage& bytes, std::size_t at, std::size_t count, bool wide);
  //! A number cell, as a date text when its format is a date format.
  int NumberCell(double value, bool date);
  int FormulaCell(const Record& record, std::size_t at, bool date);

  CONTENT content_;
};

}  // namespace quob::datafiles
