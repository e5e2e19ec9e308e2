// The writer framework: the shared writer state, the series and table writer bases, the copy
// source they pull series from, and the alignment of series of different calendars in one table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "datafiles/base_read.h"
#include "datafiles/date_form.h"
#include "runtime/calendar/calendar.h"

namespace quob::runtime {
class UNIT;
}

namespace quob::datafiles {

//! One series as the source hands it to a writer.
struct CopyInfo {
  double value = 0;                  //!< value of the entry last asked for (ECopySource::ValueAt)
  runtime::ECalendar calendar;       //!< the series' calendar
  std::int64_t first = 0;            //!< first entry to write
  std::int64_t last = 0;             //!< last entry to write
  std::int64_t defined_first = 0;    //!< first entry of the defined range
  std::int64_t defined_last = 0;     //!< last entry of the defined range
  const void* source_data = nullptr; //!< the source's own pointer (values or cursor)
  std::int16_t has_data = 0;         //!< 0 when the series is empty
  char name[22] = {};                //!< NUL-terminated, no trailing blanks, at most 16 characters
};

//! Prints year, period and day into the picture's places, each zero-padded to its width.
void FormatDateWithPicture(const EDateForm& form, const runtime::EDate& date, char* text, std::size_t size);

//! What a writer copies from: the COPY instruction's series, the editor's file.
class ECopySource {
 public:
  virtual ~ECopySource() = default;
  //! Number of series; restarts the iteration.
  virtual std::int64_t SeriesCount() = 0;
  //! Fills the next series' record (and the comment block when given).
  virtual void NextSeries(CopyInfo& info, SeriesInfo* comments) = 0;
  //! The value of entry n into info.value; missing outside the defined range.
  virtual void ValueAt(std::int64_t n, CopyInfo& info) = 0;
  //! Fills the table layout (orientation: 1 series in rows; dates in data: a date column or
  //! row is written); false cancels the copy.
  virtual bool Prepare(DataOptions&) { return true; }
  //! Entry n is in the sample.
  virtual bool EntryWanted(std::int64_t) { return true; }
  //! The next header comment line into the buffer; false when none.
  virtual bool CommentLine(char*, std::size_t) { return false; }
};

//! A place on the common time axis of a table: time step p and individual or sub-period q.
struct TablePosition {
  std::int64_t p = 1;
  std::int64_t q = 1;
};

//! The settings every writer shares and the common calendar of a table.
class EBaseCopy {
 public:
  EBaseCopy();
  virtual ~EBaseCopy() = default;
  EBaseCopy(const EBaseCopy&) = delete;
  EBaseCopy& operator=(const EBaseCopy&) = delete;

  //! Takes one header comment line (nothing by default).
  virtual void AddComment(const char* text, SeriesInfo* comments);
  //! Takes a format text (nothing by default).
  virtual void SetFormat(const char* text);
  //! Writes everything the source holds.
  virtual void CopyAll(ECopySource& source) = 0;

  //! For each configured header line: the source's next line, then AddComment.
  void CollectComments(ECopySource& source, SeriesInfo* comments);
  //! The date-column text of a position (at most 29 characters).
  void FormatDateColumn(const TablePosition& position, char* text, std::size_t size) const;
  //! A number as a text writer prints it: with a given picture, else in the shortest form
  //! that reads back to the same double.
  void PrintNumber(double value, char* out, std::size_t size) const;
  //! DFORMAT: stores and parses the picture of the date column (error 1852); null: the default.
  void SetDateFormat(const char* text);

  // Alignment of series in one table.
  //! The first series' calendar becomes the common calendar, its positions the range.
  void SetCommonCalendar(const CopyInfo& info);
  //! Widens the common calendar and range to take a further series; error 1838 when they
  //! cannot share a table.
  void MergeCalendar(const CopyInfo& info);
  //! The positions of a series' first and last entries to write.
  void EntriesToPositions(const CopyInfo& info, TablePosition& first, TablePosition& last) const;
  //! The entry of a calendar at a position of the common calendar.
  std::int64_t PositionToEntry(const runtime::ECalendar& calendar, const TablePosition& position) const;
  //! Whether the position is an entry of the calendar.
  bool PositionValid(const runtime::ECalendar& calendar, const TablePosition& position) const;
  //! Whether the position is a common entry that the source wants.
  bool PositionWanted(ECopySource& source, const TablePosition& position) const;
  //! Whether the series has an entry at the position within its range that the source wants;
  //! the entry in entry.
  bool SeriesHasValue(ECopySource& source, const CopyInfo& info, const TablePosition& position,
                      std::int64_t& entry) const;
  //! The series' entry at the position.
  std::int64_t SeriesEntryAt(const CopyInfo& info, const TablePosition& position) const;
  //! The first position of the common range.
  TablePosition FirstPosition() const;
  //! The next position of the common range; false past its end.
  bool AdvancePosition(TablePosition& position) const;

  // Settings (callers set them before CopyAll).
  std::int64_t field_width = 15;
  std::int64_t across = 0;                 //!< values per line; 0 no line breaks
  char picture[20] = "%lf";                //!< number picture
  bool picture_given = false;              //!< picture chosen by the user; else text writers round-trip
  runtime::UNIT* unit = nullptr;           //!< output unit
  std::int16_t date_format_given = 0;
  EDateForm date_format;                   //!< DFORMAT
  std::int64_t header_lines = 0;           //!< header comment lines taken from the source
  DataOptions options;                     //!< the data options record: the layout the source asked for

  // The common calendar and range of a table.
  runtime::ECalendar common;
  TablePosition range_first;
  TablePosition range_last;                //!< q: the largest individual or sub-period

 protected:
  //! Checked text output to the unit: a failed write is error 1855.
  void WriteText(const char* text);
  //! Checked byte output to the unit: a short write is error 1855.
  void WriteBytes(const void* bytes, std::size_t size);
  //! Error 1855 naming the unit's file.
  void ReportWriteFailure() const;

 private:
  std::int64_t TimePosition(const runtime::ECalendar& calendar, std::int64_t inner_entry) const;
  void RescaleFrequency(std::int64_t new_frequency);
  void MergeDays(const runtime::ECalendar& calendar, std::int64_t first_day);

  runtime::ECalendar reference_;  //!< the first series' calendar: the source's entries are its entries
};

//! Base of the writers that store series one after another.
class ESeriesCopy : public EBaseCopy {
 public:
  //! Keeps at most two lines of at most 80 characters; a third is ignored.
  void AddComment(const char* text, SeriesInfo* comments) override;
  //! The series driver: every entry of each series' range, empty series passed over.
  void CopyAll(ECopySource& source) override;

  virtual void BeginFile(ECopySource& source) = 0;
  virtual void BeginSeries(const CopyInfo& info, const SeriesInfo& comments) = 0;
  virtual void WriteValue(const CopyInfo& info) = 0;
  virtual void EndSeries(const CopyInfo& info) = 0;
  virtual void EndFile() = 0;
};

//! Column or cell style of the document writers.
struct CellStyle {
  std::int32_t width = 0;      //!< in characters
  std::int32_t decimals = 0;
  std::int64_t last_column = 0;  //!< last column of a cell's span
};

// Kinds of header cells.
inline constexpr int kHeaderDate = 7;
inline constexpr int kHeaderSeries = 8;

//! Base of the writers that lay series out as a table of cells.
class ETableCopy : public EBaseCopy {
 public:
  //! The table driver: common calendar, rows and columns, header and date column.
  void CopyAll(ECopySource& source) override;

  virtual void BeginTable(const DataOptions&) {}
  virtual void SetSize(std::int64_t, std::int64_t) {}
  virtual void BeginBody() {}
  virtual void BeginColumns() {}
  virtual void ColumnSpec(std::int64_t, const CellStyle&) {}
  virtual void EndColumns() {}
  virtual void BeginRow(std::int64_t) {}
  virtual void EndRow(std::int64_t) {}
  virtual void BeginCellSpecs() {}
  virtual void CellSpec(std::int64_t, std::int64_t, const CellStyle&) {}
  virtual void EndCellSpecs() {}
  //! Starts a new line within a row; answers whether it did.
  virtual bool LineBreak(std::int64_t, std::int64_t) { return false; }
  //! Separates two written arrays; answers whether two rows were used.
  virtual bool BlockBreak() { return false; }
  virtual void HeaderCell(std::int64_t column, const char* text, int kind, std::int64_t width,
                          const runtime::ECalendar& calendar);
  //! A 16-character label (not terminated).
  virtual void LabelCell(std::int64_t row, std::int64_t column, const char* label);
  virtual void StyledTextCell(std::int64_t row, std::int64_t column, const char* text, int alignment,
                              std::int64_t last_column);
  virtual void TextCell(std::int64_t row, std::int64_t column, const char* text) = 0;
  virtual void StyledNumberCell(std::int64_t row, std::int64_t column, double value, const char* text,
                                int alignment);
  //! text null: print the value.
  virtual void NumberCell(std::int64_t row, std::int64_t column, double value, const char* text) = 0;
  virtual void StyledIntegerCell(std::int64_t row, std::int64_t column, std::int64_t value,
                                 int alignment);
  virtual void IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) = 0;
  virtual void StyledEmptyCell(std::int64_t row, std::int64_t column, const CellStyle& style);
  virtual void EmptyCell(std::int64_t row, std::int64_t column);
  virtual void NoValueCell(std::int64_t row, std::int64_t column);
  virtual void MissingCell(std::int64_t row, std::int64_t column);
  virtual void DateCell(std::int64_t row, std::int64_t column, const char* text);
  virtual void EndBody() {}
  //! Closes the output unit's device.
  virtual void Finish();

 private:
  std::int64_t DateColumnWidth() const;
  std::int64_t CountRows(ECopySource& source) const;
  void WriteInColumns(ECopySource& source, CopyInfo* infos, std::int64_t n, std::int64_t rows, int dates);
  void WriteInRows(ECopySource& source, CopyInfo* infos, std::int64_t n, std::int64_t rows, int dates);
};

//! Yes/no question of a writer ("Replace Existing File?"); the headless answer is the default.
using WriterQuestion = bool (*)(const char* text, bool default_yes);
//! The installed question (the windows install theirs); null answers the default.
WriterQuestion& WriterQuestionHook();

//! Opens a file chosen in a dialog: 3 written (new or replaced), 2 updated, 1 read, 0 or -1
//! refused or failed (the open-error text shown).
int OpenChosenFile(std::FILE*& file, const char* folder, const char* name, int mode_flags, bool confirm);

}  // namespace quob::datafiles
