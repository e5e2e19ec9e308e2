// The DEDIT file: one native data file edited in memory, its series as entries whose new
// values wait for SAVE; also a data target for readers and a copy source for writers.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "datafiles/base_copy.h"
#include "datafiles/base_read.h"
#include "datafiles/native_file.h"
#include "runtime/calendar/calendar.h"

namespace quob::language {
class SERIES;
}

namespace quob::datafiles {

class Dedit;

// Error numbers of the DEDIT family.
inline constexpr int kErrorInvalidName = 113;      //!< not a valid series name ("%s")
inline constexpr int kErrorNoDeditFile = 1829;     //!< no data file is open for editing
inline constexpr int kWarningNotOnDedit = 1830;    //!< series not on the file ("%s")
inline constexpr int kErrorAlreadyOnDedit = 1831;  //!< series already on the file ("%s")
inline constexpr int kWarningCommentCards = 1832;  //!< more than two comment cards
inline constexpr int kErrorRenameRefused = 1835;   //!< a rename is refused ("%s", "%s")
inline constexpr int kWarningNotSaved = 4550;      //!< changes left unsaved ("%s")
inline constexpr int kWarningNoWindow = 4551;      //!< EDIT opens no window in a batch run

//! One series of the DEDIT file.
struct DeditSeries {
  Dedit* owner = nullptr;
  std::uint64_t order = 0;          //!< place in the list: entries are kept in creation order
  char name[17] = {};               //!< upper case, no trailing blanks
  std::int32_t directory_record = 0;  //!< 0 while only in the DEDIT file
  std::int32_t first_data = 0;      //!< first data record as last read or written
  std::vector<double> values;       //!< values given or changed since the last save
  bool has_values = false;          //!< the values are in memory (else only in the file)
  std::int64_t count = 0;           //!< number of values
  std::int32_t comment_count = 0;   //!< 0, 1 or 2; below 1 keeps the file's lines
  char comments[2][81] = {};
  runtime::ECalendar calendar;
  bool deleted = false;             //!< to be deleted from the file at the next save
  bool changed = false;             //!< to be written at the next save
  bool marked = false;              //!< chosen for the copy or listing now running
  std::vector<double> copy_values;  //!< the values handed to a writer (copy source)

  //! The name field: 16 characters upper-cased, cut after the last non-blank.
  void SetName(const char* text);
  //! Sets count lines from the texts (each at most 80 characters); a count of 0 or below
  //! keeps the file's lines and is kept as the count.
  void SetComments(int count, const char* line1, const char* line2);
  //! Makes the values n doubles (missing beyond the old ones); marks them in memory.
  double* Reserve(std::int64_t n);
};

//! Compares two names over 16 positions, case-insensitively, NUL and blank equal.
bool SameDeditName(const char* a, const char* b);
//! The pattern of LIKE: "*" matches the rest, "?" one character; a position that is blank
//! or NUL in both ends the comparison as a match.
bool DeditNameMatches(const char* pattern, const char* name);
//! The validity rule of series names.
bool IsValidDeditName(const char* name);

//! The DEDIT file (a native core over the unit "DEDIT").
class Dedit : public ECopySource, public EDataTarget, public QUOBCore {
 public:
  Dedit() = default;
  ~Dedit() override;
  Dedit(const Dedit&) = delete;
  Dedit& operator=(const Dedit&) = delete;

  // Entries.
  //! The first entry in list order, not deleted, of the name.
  DeditSeries* FindSeries(const char* name);
  //! A new entry with the defaults and the name, at the end of the list.
  DeditSeries* NewSeries(const char* name = "");
  //! Gives an entry a new name.
  void RenameSeries(DeditSeries* entry, const char* name);
  void RemoveSeries(DeditSeries* entry);
  //! Copies a workspace series over start..end (-32766: the default); null when nothing
  //! was stored.
  DeditSeries* StoreMemorySeries(const char* name, const language::SERIES* series, std::int64_t start,
                                 std::int64_t end);
  //! Marks the entries matching the pattern (null: every entry) that are not deleted.
  void MarkSeries(const char* pattern);
  //! Marks the listed names only (warning 1830 for a name not there).
  void MarkListed(const std::vector<std::string>& names);
  //! Deletes an entry as DELETE does: kept, marked, when it is in the file; else removed.
  void DeleteEntry(DeditSeries* entry);
  //! The values of an entry, from memory or read from the file.
  std::vector<double> LoadValues(DeditSeries* entry);
  //! Marks the entry and the file changed.
  void MarkChanged(DeditSeries* entry);

  // The file.
  //! Opens the file (create: a new file written at the first save); false when not opened.
  bool Open(const char* path, bool create, bool version3);
  //! Writes every change (error 1829 without a file); a failure leaves every change pending.
  void Save();
  //! Drops every entry and the file (error 1829 without a file).
  void Quit();
  bool HasFile() const { return has_file_; }
  bool Changed() const { return changed_; }
  const char* Path() const { return path_.c_str(); }             //!< the full path
  const char* ShownName() const { return shown_name_.c_str(); }  //!< the name as given
  const std::vector<std::unique_ptr<DeditSeries>>& Entries() const { return entries_; }

  // Reading into the DEDIT file (STORE with FORMAT).
  runtime::ECalendar target_calendar;
  bool calendar_handed = false;  //!< an undated source took the target calendar
  bool has_missing_code = false;
  double missing_code = 0;
  bool refresh_only = false;
  std::vector<std::string> requested;
  std::string pattern = "*";

  std::int64_t SeriesWanted() override;
  double MapValue(double value) override;
  bool AcceptCalendar() override;
  //! An undated source that took the target calendar is placed by its positions in it.
  bool HasCalendar() override { return calendar_handed; }
  void BeginSeries() override;
  bool RequestedName(std::int64_t i) override;
  bool WantSeries(TransferRecord& record) override;
  bool PrepareSeries(TransferRecord& record) override;
  void StoreValue(std::int64_t n, TransferRecord& record, double value) override;
  void EndSeries(TransferRecord& record, const runtime::ECalendar& calendar, const SeriesInfo* info) override;

  // Writing out of the DEDIT file (PRTDATA).
  std::int64_t SeriesCount() override;
  void NextSeries(CopyInfo& info, SeriesInfo* comments) override;
  void ValueAt(std::int64_t n, CopyInfo& info) override;
  bool Prepare(DataOptions& options) override;
  //! Frees the values handed to a writer.
  void EndCopy();
  bool copy_in_rows = false;   //!< series in rows
  bool copy_verbose = false;   //!< the writer's vertical layout flag

 private:
  struct Written {  // where a save put an entry
    DeditSeries* entry;
    std::int32_t directory_record;
    std::int32_t first_data;
  };
  void BuildReplacement(runtime::UNIT* temporary, std::unordered_map<std::int32_t, std::int32_t>& moved);
  void ApplyChanges(const std::unordered_map<std::int32_t, std::int32_t>& moved, std::vector<Written>& written);
  void MakeBackup(std::string& backup);
  void ReopenFile();
  void Unindex(DeditSeries* entry);

  std::vector<std::unique_ptr<DeditSeries>> entries_;
  std::unordered_multimap<std::string, DeditSeries*> by_name_;  //!< upper-case name to entries
  std::string path_;
  std::string shown_name_;
  bool has_file_ = false;   //!< a file is being edited (false after QUIT)
  bool new_file_ = false;   //!< created here, nothing written yet
  bool changed_ = false;    //!< changes not saved
  std::size_t copy_next_ = 0;  //!< next entry to visit while copying
  std::uint64_t next_order_ = 0;
};

//! The current DEDIT file (null when none).
Dedit* CurrentDedit();
//! The current DEDIT file, error 1829 without one.
Dedit& RequireDedit();
//! Opens a file as the new current DEDIT file (the old one destroyed, its changes saved
//! only when the question is answered Yes); true when a file is being edited.
bool OpenDeditFile(const char* path, bool create, bool version3);
//! Saves the current DEDIT file (error 1829 without one).
void SaveDeditFile();
//! Destroys the current DEDIT file (interpreter reset).
void ResetDedit();
//! Called before a DEDIT file's series go (QUIT) or the file itself (a new DEDIT, a
//! reset), so that the windows editing its series close first.
void SetDeditClosingHook(std::function<void(Dedit& dedit)> hook);
//! At the end of a run: the question "Save Changes to DEDIT file?"; without an answer
//! (a batch run) nothing is saved and warning 4550 says so.
void CloseDeditAtShutdown();

//! A yes/no question of the DEDIT family; null: the headless answer (see each caller).
using DeditQuestion = int (*)(const char* text, bool default_yes);
DeditQuestion& DeditQuestionHook();

}  // namespace quob::datafiles
