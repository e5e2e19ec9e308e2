// The table reader framework: cells of a source scanned into a grid, the cell tokenizer, date
// detection and calendar inference, series delivered by labels and dates, the value cursor.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datafiles/base_read.h"
#include "datafiles/cell_grid.h"
#include "datafiles/text_data_source.h"

namespace quob::datafiles {

// Cell kinds (low byte) and the text-form flag.
inline constexpr int kCellInteger = 1;
inline constexpr int kCellReal = 2;
inline constexpr int kCellMissing = 3;
inline constexpr int kCellYear = 4;         //!< date: year only
inline constexpr int kCellYearPeriod = 5;   //!< date: year and period
inline constexpr int kCellFullDate = 6;     //!< date: year, period and day
inline constexpr int kCellText = 7;
inline constexpr int kCellBlank = 8;
inline constexpr int kCellEmpty = 9;        //!< no cell, or outside the grid
inline constexpr int kCellEmpty2 = 10;
inline constexpr int kCellOther = 11;
inline constexpr int kCellCutNumber = 12;   //!< a number whose text was cut short: no value
inline constexpr int kCellEndOfData = 13;
inline constexpr int kCellEndOfRow = 14;    //!< cursor only
inline constexpr int kCellTextForm = 0x100;  //!< the cell came with a text
//! NextCell row meaning "the grid's current row".
inline constexpr std::int64_t kCurrentGridRow = -32764;
//! Bad cells warned about in one read.
inline constexpr std::int64_t kMaxBadCellWarnings = 49;

//! Kind of a cell (low byte).
inline int CellKind(int kind) { return kind & 0xFF; }
//! A date kind (4-6).
inline bool IsDateKind(int kind) { return CellKind(kind) >= kCellYear && CellKind(kind) <= kCellFullDate; }

//! The kind of a cell whose text was cut short: a number has no value, since the one its
//! text gives would be wrong (it is reported as unreadable and left missing).
inline int KindOfCutCell(int kind) {
  return CellKind(kind) == kCellInteger || CellKind(kind) == kCellReal ? kCellCutNumber : kind;
}

//! Classifies the shared text (number, date, missing code, blank or text), rewriting quotes
//! to apostrophes and a Fortran exponent D to E there; with statistics on, date parts are
//! counted into the form.
//! A plain number's value goes into value (when given): the caller then needs no second
//! scan; other texts leave it as it was.
int CellTokenizer(EDateForm* form, bool statistics, std::optional<double>* value = nullptr);
//! The kind (integer or real) and value of a text of length characters that is a plain
//! number: sign, digits, point and exponent, nothing before or after, no Fortran D. Such a
//! text is classified so by CellTokenizer too; 0 for any other text.
int PlainNumber(const char* text, std::size_t length, double& value);
//! Scans a real number at the start of the text (blanks skipped): digits, point, exponent;
//! no words, no hexadecimal. Answers the characters used (0: no number).
std::size_t ScanReal(const char* text, double* value);
//! The "%lf" reading of the shared text: the number it starts with, missing when none.
double ScanRealBuffer();
//! Wraps the shared text in apostrophes.
void QuoteTextBuffer();
//! Trims the shared text's quotes and blanks.
void TrimTextBuffer();
//! At most n characters of the shared text without trailing blanks into a buffer of n + 1.
void CopyTextBuffer(char* target, std::size_t n);

//! A date as a table cell gives it: day 0 when it has none.
struct TableDate {
  std::int64_t year = 0;
  std::int64_t period = 0;
  std::int64_t day = 0;
};

//! What the date column has shown.
struct DateStatistics {
  bool no_date = true;
  TableDate earliest;
  TableDate largest_date;
  std::int64_t smallest_day = 0, largest_day = 0, last_day = 0;
  std::int64_t largest_period = 0, largest_day_of_month = 0;
  std::int64_t run = 0, longest_run = 0;
  std::int64_t entries = 0, entries_at_last_date = 0, cells_without_date = 0;
  std::int64_t decreases = 0;
  std::int64_t rising = 0, longest_rising = 0;
  std::int64_t gaps = 0;
};

//! Base of the readers whose source is a table of cells.
class ETableRead : public EBaseRead {
 public:
  ETableRead();
  ~ETableRead() override;

  void ReadAll(EDataTarget& target) override;
  int ImportToTable(EDataTarget& target) override;
  void DetectDates() override;

  virtual bool Open() = 0;                                 //!< false on failure (reported)
  //! The next cell's kind, row and column; its text in the shared text; 13 ends.
  virtual int NextCell(std::int64_t& row, std::int64_t& column) = 0;
  virtual bool ReadToken() { return false; }
  virtual void NextRecord() {}
  virtual void Seek(std::int64_t) {}
  virtual void CloseSource() {}
  virtual int ClassifyToken() {
    return CellTokenizer(&options.date_form, options.date_statistics != 0, &token_value_);
  }
  virtual double CellValue() { return ScanRealBuffer(); }
  virtual bool CellDate(int kind, double value, TableDate& date) { return ParseDate(kind, value, date); }
  virtual bool Reload();
  virtual bool LoadGridCursor();
  // The sequential cursor: 0 a value, -1 end of a row, -2 end of the data.
  virtual int NextInteger(std::int64_t& value);
  virtual int NextReal(double& value);
  virtual int NextPair(double& real, double& imaginary);
  virtual int NextName(char* name);  //!< 17 bytes
  virtual int NextText(char* text);  //!< 256 bytes
  virtual int NextRow();

  //! Pulls every cell from NextCell into the grid (or takes them all at once).
  void ReadCells(CellGrid& grid);
  //! Reads every cell into the grid in one go, as NextCell would give them; false when the
  //! reader cannot (then NextCell gives them one by one).
  virtual bool ReadCellsAtOnce(CellGrid& grid) { (void)grid; return false; }
  //! Stores a cell NextCell gave (its text in the shared text; its value in token_value_
  //! when the classification read it).
  void StoreCell(CellGrid& grid, int kind, std::int64_t row, std::int64_t column);
  //! StoreCell of a plain number of the kind with its text, when integers are not kept
  //! exactly (the shared text is left as it is).
  void StorePlainNumber(CellGrid& grid, std::int64_t row, std::int64_t column, int kind, double value,
                        const char* text);
  //! Resets ranges and statistics, clears the grid, reads all cells.
  void LoadGrid();
  //! Opens the source into a grid of the caller's; false when it does not open.
  bool LoadIntoGrid(CellGrid& grid);
  //! A new empty grid owned by the reader; ranges and statistics reset.
  void NewGrid();
  //! Kind, value (current value) and text (shared text) of a grid cell.
  int CellAt(std::int64_t row, std::int64_t column);
  //! The same, faster for the numbers the grid holds as values alone.
  int NumberOrCellAt(std::int64_t row, std::int64_t column);
  //! The date of a cell of the kind and value just read.
  bool ParseDate(int kind, double value, TableDate& date);
  //! The value of a grid cell for the driver's rules (missing unless a number); the kind.
  int CellToValue(std::int64_t row, std::int64_t column, double& value);
  //! The date of a grid cell; false when it holds none.
  bool CellToDate(std::int64_t row, std::int64_t column, TableDate& date);
  //! Moves the data block up by n rows.
  void ShiftRows(std::int64_t n);
  //! Rows and columns of the grid.
  void GridSize(std::int64_t& rows, std::int64_t& columns) const;
  //! The target entry of the last source value.
  std::int64_t LastTargetEntry() const;
  //! Moves the labels one column right over their values (label shift).
  void ShiftLabels();
  //! Adds one date to the statistics (year 0 or less: a cell without date).
  void RecordDate(const TableDate& date);
  //! Counts a cell without date.
  void RecordNoDate();
  //! The calendar the statistics show; false when no date was seen.
  bool InferCalendar(runtime::ECalendar& calendar);

  const DateStatistics& Statistics() const { return stats_; }

  std::int16_t exact_integers = 0;  //!< integers kept exactly
  // The sequential cursor over the data block.
  std::int64_t cursor_row = 0, cursor_column = 0;
  std::int64_t cursor_first_row = 0, cursor_last_row = 0;
  std::int64_t cursor_first_column = 0, cursor_last_column = 0;

 protected:
  //! The block's limits with -999 replaced by the grid's last row and column.
  std::int64_t LastRow() const;
  std::int64_t LastColumn() const;
  //! The cursor's step: reads the cell at the cursor and moves right; 0, -1 or -2.
  int CursorCell(int& kind);
  //! The value of the number NextCell classified, when the classification read it.
  std::optional<double> token_value_;
  //! How ReadTextAtOnce lays a text's fields into rows.
  struct TextRows {
    bool free = false;       //!< false: a row per line, blank lines included
    std::int64_t width = 0;  //!< free: cells per row, the rest of its last line passed over
                             //!< (0 or less: a row per line that has fields)
    std::int64_t rows = 0;   //!< free: the read stops after the line that ends this many rows
                             //!< (0 or less: at the end of the text)
    std::int64_t row = 0;    //!< the row and column the next field goes to (set at the end)
    std::int64_t column = 0;
  };
  //! ReadCellsAtOnce for a delimited or free-format text read from its start: the stream is
  //! read in rounds of large blocks, whose whole lines are cut on several threads and their
  //! cells stored in the file's order. False when the source is not at its start. A read that
  //! stops within the text leaves the unit just after the line it stopped on, as NextCell does.
  bool ReadTextAtOnce(TextDataUnitSource& source, CellGrid& grid, TextRows& rows);

 private:
  struct Layout;
  Layout MakeLayout() const;
  void ResetStatistics();
  bool PositionDate(const Layout& layout, std::int64_t position, std::int64_t& individual,
                    std::int64_t& previous);
  void ReadValues(EDataTarget& target, const Layout& layout, std::vector<TransferRecord>& series);
  static bool CutNameTaken(const std::vector<TransferRecord>& series, const std::vector<std::string>& labels,
                           std::size_t s);
  //! Stores the values of the run of whole blocks of block_size positions from first (at
  //! most left of them) into entries l on, a column at a time, where every entry is the
  //! target's and every cell a number in range, into the series memory the target gives
  //! (ValueBlockAddress; else through StoreValues), the values gathered and mapped on a team
  //! of threads. The number of positions stored; 0, nothing stored, where the first block
  //! does not qualify.
  std::int64_t StoreValueBlocks(EDataTarget& target, const Layout& layout, std::vector<TransferRecord>& series,
                                std::int64_t first, std::int64_t left, std::int64_t block_size, std::int64_t l);

  DateStatistics stats_;
};

}  // namespace quob::datafiles
