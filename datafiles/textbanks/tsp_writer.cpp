// Databank files: comment lines, the frequency, the range, then one value a line.
#include "datafiles/textbanks/tsp_writer.h"

#include <cerrno>
#include <cstring>

#include "datafiles/round_trip_number.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/settings/settings_table.h"
#include "runtime/text/formatter.h"

namespace quob::datafiles {

namespace {

constexpr int kErrorCannotOpen = 1803;
constexpr int kErrorWriteFailed = 1855;

// Only such calendars get a dated range; BeginSeries writes other series with frequency 1 and a
// count of entries.
bool PerYear(const runtime::ECalendar& calendar) {
  return calendar.calendar_class == runtime::kPerYear && calendar.panel_kind == runtime::kNoPanel;
}

}  // namespace

// A series that never reached EndSeries is discarded here, so a half-written file does not take
// the place of an earlier one.
CopyTSP::~CopyTSP() { CloseFile(false); }

// Does nothing without an open stream, so the callers need not check after each line whether an
// earlier write failed.
void CopyTSP::Put(const char* text) {
  if (file_.Stream() == nullptr) return;
  if (std::fputs(text, file_.Stream()) < 0) {
    // Saved first, because closing the file may overwrite errno before the message is built.
    const int error = errno;
    CloseFile(false);
    runtime::ReportError(kErrorWriteFailed, path_, std::strerror(error));
  }
}

// With report false the text is dropped; with report true it is committed, and a failed commit is
// reported. Without an open stream both do nothing.
void CopyTSP::CloseFile(bool report) {
  if (file_.Stream() == nullptr) return;
  if (!report) return file_.Discard();
  if (!file_.Commit()) runtime::ReportError(kErrorWriteFailed, path_, file_.FailureText());
}

void CopyTSP::BeginSeries(const CopyInfo& info, const SeriesInfo& comments) {
  // Drops what a previous series left open without its EndSeries.
  CloseFile(false);
  char name[32];
  // At most 16 characters are taken, so the ".DB" added below fits the 32 bytes. Trailing blanks
  // go first: "GDP   " becomes "GDP.DB".
  runtime::FormatString(name, sizeof name, "%.16s", info.name);
  for (std::size_t n = std::strlen(name); n > 0 && name[n - 1] == ' '; --n) name[n - 1] = '\0';
  std::strcat(name, ".DB");
  // Only the name's last part is joined: a series name never reaches another folder.
  const char* folder = runtime::Settings().path;
  runtime::JoinPath(name, folder[0] != '\0' ? folder : nullptr, path_, 0, sizeof path_);
  if (!file_.Open(path_, false)) {
    runtime::ReportError(kErrorCannotOpen, path_);
    return;
  }

  char line[128];
  const char* texts[2] = {comments.comment1, comments.comment2};
  for (int i = 0; i < comments.comment_lines && i < 2; ++i) {
    if (texts[i][0] == '\0') continue;  // a header line the source did not give
    runtime::FormatString(line, sizeof line, "c%s\n", texts[i]);
    Put(line);
  }
  const runtime::ECalendar& calendar = info.calendar;
  if (!PerYear(calendar)) {
    Put(" 1\n");
    // Both ends count, so entries 3 to 12 give 10.
    runtime::FormatString(line, sizeof line, "%ld\n", static_cast<long>(info.last - info.first + 1));
    Put(line);
    return;
  }
  // The minus sign sets a dated series apart from the plain " 1" above: quarterly data writes -4,
  // followed by a range of dates.
  runtime::FormatString(line, sizeof line, "%ld\n", -static_cast<long>(calendar.frequency));
  Put(line);
  const runtime::EDate first = calendar.EntryToDate(info.first);
  const runtime::EDate last = calendar.EntryToDate(info.last);
  const long y1 = first.year, p1 = first.period, y2 = last.year, p2 = last.period;
  if (calendar.frequency == 1) {
    runtime::FormatString(line, sizeof line, "%ld %ld\n", y1, y2);
  } else if (calendar.frequency > 9) {
    // Two digits keep period 1 (2001.01) distinct from period 10 (2001.10). Below ten periods one
    // digit is enough, as in 2001.3, and yearly data shows the year alone.
    runtime::FormatString(line, sizeof line, "%ld.%02ld %ld.%02ld\n", y1, p1, y2, p2);
  } else {
    runtime::FormatString(line, sizeof line, "%ld.%ld %ld.%ld\n", y1, p1, y2, p2);
  }
  Put(line);
}

void CopyTSP::WriteValue(const CopyInfo& info) {
  if (file_.Stream() == nullptr) return;
  char line[400];
  if (runtime::IsValidValue(info.value)) {
    // Every value reads back to the same double (the fixed form alone drops digits).
    line[0] = ' ';
    // The size leaves out two bytes: one for the leading blank and one for the newline appended
    // next.
    FixedOrRoundTripNumber(info.value, "%lf", 0, line + 1, sizeof line - 2);
    std::strcat(line, "\n");
  } else {
    runtime::FormatString(line, sizeof line, " 1.e+39\n");
  }
  Put(line);
}

void CopyTSP::EndSeries(const CopyInfo&) { CloseFile(true); }

}  // namespace quob::datafiles
