// The reader framework: the state every data reader shares, the series-database reader base,
// the data target readers deliver to, and the records that pass between them.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "datafiles/calendar_transfer.h"
#include "datafiles/date_form.h"
#include "runtime/calendar/calendar.h"

namespace quob::runtime {
class UNIT;
}

namespace quob::datafiles {

class CellGrid;
class EBaseRead;

// Orientations of a table.
inline constexpr std::int32_t kDownPage = 0;                //!< series in columns
inline constexpr std::int32_t kAcrossPage = 1;              //!< series in rows
inline constexpr std::int32_t kSingleSeriesLines = 2;       //!< one series on several lines
inline constexpr std::int32_t kSingleObservationLines = 3;  //!< one observation on several lines
//! A data block limit that means the grid's last row or column.
inline constexpr std::int64_t kEndOfGrid = -999;

//! The options readers share with the writers.
struct DataOptions {
  EDateForm date_form;                        //!< DATEFORM and the tokenizer's date statistics
  std::int32_t orientation = kDownPage;
  std::int32_t capability_mask = 0;           //!< of the format; bit 7 asks for the label shift
  std::int32_t transfer_mode = kTransferNoDates;
  std::int32_t compaction = kCompactAverage;  //!< COMPACT 1-7, or 8 with SELECT
  std::int64_t selected_entry = 1;            //!< n of SELECT
  std::int16_t blanks_missing = 0;            //!< BLANKS=MISSING
  std::int16_t date_statistics = 0;           //!< the tokenizer gathers date statistics
  std::int16_t calendar_given = 0;            //!< the caller fixed the calendar: no date detection
  std::int16_t read_on = 0;                   //!< the unit is read on from where it stands, never rewound
  runtime::ECalendar target_calendar;         //!< calendar of the entries values go into
  std::int64_t value_count = 0;               //!< values of the current series
  std::int64_t grid_rows = 0;
  std::int64_t grid_columns = 0;
  std::int64_t first_row_given = 0;
  std::int64_t gaps = 0;                      //!< entries without a value inside a date column
  std::int64_t first_row = 0;                 //!< data block (0-based)
  std::int64_t first_column = 0;
  std::int64_t last_row = kEndOfGrid;
  std::int64_t last_column = kEndOfGrid;
  std::int64_t current_line = 0;              //!< line or record of the source, for messages
  std::int64_t last_series = 0;               //!< index of the last series (0 when not known)
  std::int64_t current_series = -1;
  std::int16_t dates_in_data = 0;             //!< dates come from a date column or row
  std::int32_t labels_mode = 0;               //!< 0 names from the instruction, 1 and 2 in the data
  std::int16_t verbose = 0;
  std::int16_t reverse = 0;                   //!< REVERSE: rows in reverse order
};

//! What a series reader tells about one series; also the comment block a writer gets with
//! each series (SeriesInfo is the one layout of both).
struct SeriesInfo {
  char name[33] = {};
  char comment1[81] = {};          //!< NUL-terminated, at most 80 characters
  char comment2[81] = {};
  std::int16_t comment_lines = 0;  //!< lines given (at most 2)
};

//! One series being transferred: the running accumulation, the name and the target's binding.
struct TransferRecord : TransferAccumulator {
  char name[17] = {};
  void* binding = nullptr;  //!< where the target stores (set by EDataTarget::WantSeries)
  std::int64_t target_index = -1;  //!< the target's own note of the record (-1: none)
  TransferRecord() : TransferAccumulator(NewTransferAccumulator()) {}
};

//! A sheet or member found in a source.
struct SheetRecord {
  char name[256] = {};
  char second_name[256] = {};
  std::int32_t index = 0;
  void* pointer = nullptr;
};

//! Where the series of a read go: the DATA instruction, the editor, the data windows.
class EDataTarget {
 public:
  virtual ~EDataTarget() = default;

  virtual std::int64_t EntryCount() { return -1; }    //!< number of target entries
  virtual std::int64_t SeriesWanted() { return -1; }  //!< reading stops after that many (-1 any)
  virtual std::int64_t AuxCountA() { return 0; }
  virtual void SortRequests() {}                      //!< order the requested names
  virtual runtime::ECalendar SourceCalendar();        //!< the reader's source calendar
  virtual runtime::ECalendar TargetCalendar();        //!< the reader's target calendar
  virtual bool SourceHasDates();                      //!< the reader's dates-in-data flag
  //! After each table row: true when the target stored the row itself.
  virtual bool StoresRows() { return false; }
  virtual bool EntryExcluded(std::int64_t) { return false; }  //!< excluded by the sample
  virtual double MapValue(double value) { return value; }     //!< translate a value read
  //! MapValue of each of count values in place.
  virtual void MapValues(double* values, std::int64_t count) {
    for (std::int64_t j = 0; j < count; ++j) values[j] = MapValue(values[j]);
  }
  virtual bool HasEntry(std::int64_t) { return true; }        //!< entry n lies in the target range
  //! End of a table series: true stores the last entry whenever it is in range.
  virtual bool StoreLastEntry() { return false; }
  virtual std::int64_t FirstEntry() { return 1; }
  //! Stores a finished value of the series at target entry n.
  virtual void StoreValue(std::int64_t, TransferRecord&, double) {}
  //! Opt-in for StoreValues: the reader may then hand over a copy without dates a column
  //! block at a time, its HasEntry, EntryExcluded, StoreDate and MapValues called for the
  //! whole block before the stores.
  virtual bool TakesValueBlocks() { return false; }
  //! StoreValue of count finished values at entries n on, in entry order.
  virtual void StoreValues(std::int64_t n, TransferRecord& record, const double* values, std::int64_t count);
  //! A target that takes value blocks may give instead the address where the values of
  //! entries n to n + count - 1 of the record's series lie side by side, the entries passed
  //! over before n set as StoreValues would set them; the reader then writes the finished
  //! values there itself. Such a target's MapValues may be called from several threads at
  //! once, on values that do not overlap. Null: StoreValues takes them.
  virtual double* ValueBlockAddress(std::int64_t, TransferRecord&, std::int64_t) { return nullptr; }
  virtual void BeginSeries() {}
  //! Before date detection: settle the layout and labels; false cancels. Without the import
  //! dialog the layout is accepted as it stands.
  virtual bool CheckLayout() { return true; }
  //! After date detection: settle the calendars; false cancels. The default takes the
  //! detected source calendar as the target calendar.
  virtual bool AcceptCalendar();
  virtual bool ApplyDateForm() { return true; }
  virtual bool AuxFlagA() { return false; }
  virtual bool AuxFlagB() { return false; }
  //! The n-th (0-based) requested name into the shared text; false past the end.
  virtual bool RequestedName(std::int64_t) { return true; }
  //! Whether the series named in the shared text is wanted; binds the record.
  virtual bool WantSeries(TransferRecord&) { return false; }
  //! Storage and range for the series; false skips it.
  virtual bool PrepareSeries(TransferRecord&) { return true; }
  //! The series is complete (its calendar, and the information record when there is one).
  virtual void EndSeries(TransferRecord&, const runtime::ECalendar&, const SeriesInfo*) {}
  //! Import preview: a label cell (position 1-based; text null for none); 2 stops.
  virtual int ImportCell(std::int64_t, const char*) { return 0; }
  virtual bool AcceptImport() { return true; }
  virtual void Finish() {}
  virtual std::int64_t AuxCountB() { return 0; }
  virtual std::int64_t AuxCountC() { return 0; }
  //! The target brings its own calendar: without a date column entries count by position.
  virtual bool HasCalendar() { return false; }
  virtual bool AuxFlagC() { return false; }
  virtual bool AuxFlagD() { return false; }
  //! The date of target entry n.
  virtual void StoreDate(const runtime::EDate&, std::int64_t) {}
  //! Whether StoreDate keeps anything: a target that keeps nothing is not given the dates of
  //! the entries of a value block one by one.
  virtual bool KeepsDates() { return true; }

  //! Adds the reader's current value into the entries it overlaps from entry s; the next entry.
  std::int64_t Accumulate(std::int64_t s, TransferRecord& record);
  //! Finishes and stores the accumulated value at entry s.
  void StoreAccumulated(std::int64_t s, TransferRecord& record);
  //! Accumulate of a copy without dates into an entry s the target has and does not exclude:
  //! the value (or, when it is none, what is pending) is stored there; the next entry.
  std::int64_t CopyValue(std::int64_t s, TransferRecord& record);

  EBaseRead* reader = nullptr;  //!< the reader now delivering
  //! Set by a reader that stores all of its series' entries before it reads any of them
  //! back: new series may be given their missing values as the entries are reached.
  bool fill_as_written = false;
};

//! The state and the operations every reader shares.
class EBaseRead {
 public:
  EBaseRead();
  virtual ~EBaseRead();
  EBaseRead(const EBaseRead&) = delete;
  EBaseRead& operator=(const EBaseRead&) = delete;

  virtual const char* Keyword() const { return ""; }            //!< the format's keyword
  virtual const char* DisplayName() const { return Keyword(); }
  virtual void SetQuery(const char*) {}                         //!< database, SQL query or format
  virtual void ReadAll(EDataTarget& target) = 0;                //!< everything into the target
  //! Import preview: 0 done, 1 source not opened, 2 stopped by the target.
  virtual int ImportToTable(EDataTarget&) { return 1; }
  virtual void DetectDates() {}
  virtual void AuxHook() {}
  virtual void SetUnit(runtime::UNIT* unit) { unit_ = unit; }
  virtual void ClearSheet() { SetSheet(nullptr); }
  virtual bool HasSheets() const { return !sheets_.empty(); }
  virtual bool SelectSheet(std::int64_t) { return true; }
  virtual void GetDimensions(std::int64_t&, std::int64_t&) {}
  virtual std::int32_t Orientation() const { return options.orientation; }
  virtual bool ChooseLayout(std::int64_t) { return false; }
  virtual bool HasOwnLayouts() const { return false; }
  virtual bool LayoutText(std::int64_t, char*, std::size_t) const { return false; }
  virtual bool HasLayout(std::int64_t) const { return false; }
  virtual bool CanDownPage() const { return true; }
  virtual bool CanAcrossPage() const { return true; }
  virtual bool CanSingleSeriesLines() const { return false; }
  virtual bool CanSingleObservationLines() const { return false; }
  virtual bool CanLimitBlock() const { return true; }
  virtual bool LabelsOptional() const { return false; }

  //! Selects a sheet by name (null: the first sheet).
  void SetSheet(const char* name);
  //! Whether a name is the selected sheet (case-insensitive; only when one was named).
  bool SheetMatches(const char* name) const;
  //! Index of the selected sheet in the list; -1 when absent or the list is empty.
  std::int64_t FindSheet() const;
  //! Appends a sheet record.
  void AddSheet(const SheetRecord& sheet);
  const SheetRecord& Sheet(std::int64_t i) const { return sheets_[static_cast<std::size_t>(i)]; }
  std::int64_t SheetCount() const { return static_cast<std::int64_t>(sheets_.size()); }

  //! Stores and parses a DATEFORM picture (error 1852); null changes nothing.
  void SetDateForm(const char* picture);
  //! Parses the stored picture again.
  void ReparseDateForm();
  //! Only in verbose mode: lets window messages run, then prints.
  template <typename... A>
  void PrintVerbose(const char* format, A... args);

  //! Decides the transfer mode of the current series; verbose mode prints it.
  void ChooseTransfer();
  //! The date and individual of source entry n become the current ones.
  void SetCurrentDate(std::int64_t n);
  //! The target entry that holds source entry n.
  std::int64_t TargetEntryOf(std::int64_t n) const;

  runtime::UNIT* Unit() const { return unit_; }
  CellGrid* Grid() const { return grid_.get(); }

  // Shared state (readers, drivers and callers set it).
  EDataTarget* target = nullptr;
  double current_value = 0;
  std::int32_t current_kind = 0;
  std::int64_t bad_cells = 0;
  runtime::ECalendar source_calendar;
  SourcePoint current_point;     //!< individual and date of the current source entry
  std::int64_t last_entry_seen = 0;
  std::int16_t sheet_mode = 0;   //!< 0 the first sheet, 1 the named one
  char sheet_name[256] = {};
  DataOptions options;

 protected:
  void PrintVerboseLine(const char* text);
  runtime::UNIT* unit_ = nullptr;
  std::vector<SheetRecord> sheets_;
  std::unique_ptr<CellGrid> grid_;
};

//! Base of the readers of series databases: one named series at a time.
class ESeriesRead : public EBaseRead {
 public:
  void ReadAll(EDataTarget& target) override;

  virtual bool Open() = 0;                           //!< false on failure (already reported)
  //! The next series' name into the shared text; false at the end.
  virtual bool NextSeries() = 0;
  //! The series' calendar into the source calendar and its information; false skips it.
  virtual bool GetSeriesInfo(SeriesInfo& info) = 0;
  virtual void SkipSeries() {}
  virtual bool BeginSeriesData() { return true; }
  virtual bool ReadNextValue() = 0;                  //!< false when the source has no more
  virtual void EndSeriesData() {}
  virtual int ValueKind() { return 2; }              //!< 2 a value, 3 a missing value
  virtual double GetValue() { return current_value; }
  virtual std::int64_t AuxCount() { return 0; }
  virtual bool AuxFlag() { return false; }
  virtual void Close() {}

  //! Transfers the current series into the target.
  void ReadSeries(SeriesInfo& info, TransferRecord& record);
};

//! Reads a unit's text up to the first line that begins with ";" (at most limit bytes).
std::vector<char> ReadQueryText(runtime::UNIT* unit, std::size_t limit = 1 << 20);

}  // namespace quob::datafiles

#include "runtime/application_hooks.h"
#include "runtime/text/formatter.h"

namespace quob::datafiles {

template <typename... A>
void EBaseRead::PrintVerbose(const char* format, A... args) {
  if (!options.verbose) return;
  runtime::PumpMessages(1);
  char line[512];
  if constexpr (sizeof...(A) == 0) {
    runtime::FormatString(line, sizeof line, "%s", format);
  } else {
    runtime::FormatString(line, sizeof line, format, args...);
  }
  PrintVerboseLine(line);
}

}  // namespace quob::datafiles
