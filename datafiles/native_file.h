// The native data file: fixed 256-byte records with linked lists of series, values and free records.
#pragma once
#include <cstdint>

#include "datafiles/native_record_buffer.h"
#include "runtime/calendar/calendar.h"
#include "runtime/units/unit.h"

namespace quob::datafiles {

inline constexpr int kRecordSize = 256;         //!< bytes per record
inline constexpr int kValuesPerRecord = 31;     //!< doubles per data record
inline constexpr int kNativeNameLength = 16;    //!< characters of a series name
inline constexpr int kNativeCommentLength = 80; //!< characters of a comment line
inline constexpr int kNativeCommentSlot = 81;   //!< bytes per line of a comment block
inline constexpr int kNativeVersion = 4;        //!< the layout written

// Error numbers of the native data file.
inline constexpr int kErrorNativeReadRecord = 1811;  //!< a free record cannot be read ("%s %d")
inline constexpr int kErrorNativeNotNative = 1827;   //!< the file is not a native data file
inline constexpr int kErrorNativeDamaged = 1828;     //!< a record cannot be read or a link is bad
inline constexpr int kErrorNativeWrite = 1858;       //!< a record cannot be written ("%d")

//! Header of the file, as held in memory (record 1).
struct QUOBHeader {
  char letters[4] = {'Q', 'U', 'O', '4'};  //!< product letters and version character
  std::int16_t reserved0 = 0;
  std::int32_t series_count = 0;
  std::int32_t reserved1 = 0;
  std::int32_t reserved2 = 0;
  std::int32_t reserved3 = 0;
  std::int32_t record_count = 1;   //!< highest record number in use
  std::int32_t reserved4 = 0;      //!< an old header's 16-bit value from offset 8
  std::int32_t first_series = 0;   //!< first directory record (0: none)
  std::int32_t first_free = 0;     //!< head of the free list (0: none)
  std::int32_t last_series = 0;    //!< last directory record (0: none)
};

//! The current directory entry: one series' links, name, calendar and comments.
struct QUOBEntry {
  std::int32_t previous = 0;
  std::int32_t next = 0;
  std::int32_t reserved0 = 0;
  std::int32_t first_data = 0;       //!< first data record (0: none)
  char name[kNativeNameLength] = {}; //!< upper case, blank padded
  runtime::ECalendar calendar;
  std::int32_t value_count = 0;
  std::int16_t reserved_short[4] = {};
  std::int16_t comment_count = 0;    //!< 0, 1 or 2
  std::int32_t reserved1 = 0;
  std::int32_t reserved2 = 0;
  char comments[2][kNativeCommentLength] = {};
};

//! Streaming state of one series' values: one data record image and where it stands.
struct QUOBCursor {
  std::int32_t previous = 0;              //!< links of the record image
  std::int32_t next = 0;
  double values[kValuesPerRecord] = {};
  std::int32_t record = 0;                //!< record held by the image (0: none)
  std::int32_t first_record = 0;          //!< first data record of the series
  std::int32_t count = 0;                 //!< values appended
  std::int32_t index = 0;                 //!< next value of the image (0-31)
};

//! Reader and writer of the native data file.
class QUOBCore {
 public:
  QUOBCore() { Reset(); }

  //! Construction defaults: undated entry calendar, no series, no UNIT, version 4.
  void Reset();
  //! New empty file held in memory (written at Flush); the version is kept for reading.
  void InitHeader(int version);
  //! Attaches the UNIT (not owned) and reads the header; false when not a native file.
  bool CheckFormat(runtime::UNIT* unit);
  //! Opens a file on a new owned UNIT; false (with an alert) when it is not a native file.
  bool OpenForReading(const char* path);
  //! Closes and destroys an owned UNIT.
  void Close();
  //! Attaches a UNIT for writing; the core owns it when told so.
  void AttachUnit(runtime::UNIT* unit, bool owner);
  runtime::UNIT* Unit() const { return unit_; }  //!< the attached UNIT

  std::int32_t SeriesCount() const { return header_.series_count; }  //!< series in the file
  std::int32_t Version() const { return version_; }                  //!< version read with
  std::int32_t CurrentRecord() const { return current_; }            //!< record of the series
  std::int32_t ObservationCount() const { return entry_.value_count; }  //!< values of the entry
  std::int32_t FirstDataRecord() const { return entry_.first_data; }    //!< its first data record
  const QUOBHeader& Header() const { return header_; }                 //!< the header image
  const QUOBEntry& Entry() const { return entry_; }                    //!< the current entry

  //! Makes directory record n current (0: none), writing a changed entry first.
  void SelectSeries(std::int32_t n);
  //! Selects the next series of the list (the first when none); false at the end.
  bool NextSeries();
  //! n not 0 selects record n; 0 appends a new, empty series and makes it current.
  void AddSeries(std::int32_t n);
  //! Writes a changed entry and selects none.
  void ReleaseSeries();
  //! Deletes the current series; the following one becomes current.
  void DeleteSeries();

  void SetSeriesName(const char* text);  //!< first 16 characters, upper-cased, blank padded
  //! The name without trailing blanks into a buffer of at least 17 bytes.
  void GetSeriesName(char* buffer) const;
  void SetComment(int line, const char* text);  //!< line 0 or 1, at most 80 characters
  //! Line 0 or 1 into a buffer of at least 81 bytes (empty beyond the entry's count).
  void GetComment(int line, char* buffer) const;
  //! Sets the count of lines; a block of two 81-byte lines supplies their texts.
  void SetComments(int count, const char* block);
  //! The count of lines; a block of two 81-byte slots receives both lines.
  int GetComments(char* block) const;
  void SetCalendar(const runtime::ECalendar& calendar);  //!< the entry's calendar
  void GetCalendar(runtime::ECalendar& calendar) const;  //!< copy of the entry's calendar

  //! Appends one value to the series being written.
  void AppendValue(double value);
  //! Appends count values, a record image at a time (the records of AppendValue one by one).
  void AppendValues(std::int32_t count, const double* values);
  //! Finishes the data chain being written and stores it in the entry.
  void FlushData();
  //! Replaces the entry's values by count values.
  void WriteSeriesData(std::int32_t count, const double* values);
  //! Next value of the current series; error 1828 when its chain is broken.
  double ReadNextValue();
  //! Reads the first count values of the current series.
  void ReadSeriesData(std::int32_t count, double* values);
  //! Advances the cursor to the next record when its image is used up.
  void NextDataRecord();
  //! Attaches a cursor (null detaches).
  void SetCursor(QUOBCursor* cursor) { cursor_ = cursor; }
  //! A cursor of one's own in temporary memory.
  static QUOBCursor* NewCursor();

  //! Writes the entry at the current record and links a new series into the list.
  void WriteDirectoryRecord();
  //! Releases the series and writes a changed header.
  void Flush();
  //! Appends a copy of the current series to another open file.
  void CopySeriesTo(QUOBCore& destination);
  //! Copies every series in list order, then flushes the destination.
  void CopyAllSeries(QUOBCore& destination);

  //! A record for new use: the head of the free list, or one past the end.
  std::int32_t AllocateRecord();
  //! Puts a whole data chain on the free list.
  void FreeRecordChain(std::int32_t first);
  //! Takes directory record n out of the series list and puts it on the free list.
  void UnlinkSeriesRecord(std::int32_t n);

  //! A data record with links widened for old files; true when read whole.
  bool ReadRecord(std::int32_t n, QUOBCursor& image);
  //! Only the widened links of a record.
  bool ReadDataRecord(std::int32_t n, std::int32_t& previous, std::int32_t& next);
  //! A directory record, converted from the old layout when needed.
  bool ReadDirectoryRecord(std::int32_t n, QUOBEntry& entry);
  //! 256 bytes as they are.
  bool ReadRawRecord(std::int32_t n, unsigned char* bytes);
  //! 256 bytes at record n; true when written whole.
  bool WriteRecord(std::int32_t n, const unsigned char* bytes);
  bool WriteHeader();                                           //!< record 1, version 4
  bool WriteDirectoryImage(std::int32_t n, const QUOBEntry& e); //!< version-4 layout
  bool WriteDataImage(std::int32_t n, const QUOBCursor& image); //!< links and 31 values

  //! Reads a version-4 header image.
  void ReadHeader(const unsigned char* bytes);
  //! Converts an old-layout directory record.
  static void ConvertOldDirectory(const unsigned char* bytes, QUOBEntry& entry);
  //! Clears the entry's links, name, counts and comments; the calendar is kept.
  void ClearDirectoryEntry();

 private:
  QUOBCursor& Cursor();                      //!< the attached cursor, attaching the default
  void StartDataRecord(QUOBCursor& c);       //!< writes a full image on and allocates the next
  void WriteEntryIfChanged();
  void WriteEntry();
  void WriteHeaderChecked();
  void PatchLink(std::int32_t n, int offset, std::int32_t value);
  void CheckWritten(bool ok, std::int32_t n);
  std::int32_t RecordsInFile();               //!< whole records the UNIT holds
  void CheckEntrySize();
  void VerifyListEnd();

  QUOBHeader header_;
  QUOBEntry entry_;
  NativeRecordBuffer records_;       //!< block reads, held writes
  std::int32_t current_ = 0;         //!< directory record of the current series (0: none)
  std::int16_t header_changed_ = 0;
  std::int16_t entry_changed_ = 0;
  runtime::UNIT* unit_ = nullptr;
  bool owns_unit_ = false;
  QUOBCursor* cursor_ = nullptr;
  std::int32_t version_ = kNativeVersion;
  std::int32_t pending_link_ = -1;   //!< a new series not yet linked: its predecessor (0: none)
  std::int32_t walk_steps_ = 0;      //!< NextSeries steps since the list was begun
  bool list_checked_ = true;         //!< the header's last series agrees with the list
};

//! The process-wide default cursor (a core without a cursor of its own uses it).
QUOBCursor& DefaultQUOBCursor();
//! Empties the default cursor (tests).
void ResetDefaultQUOBCursor();

}  // namespace quob::datafiles
