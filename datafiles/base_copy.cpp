// The shared writer state, checked output, header comments and the date-column text.
#include "datafiles/base_copy.h"

#include <cstring>

#include "datafiles/round_trip_number.h"
#include "runtime/calendar/day_number.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_output.h"

namespace quob::datafiles {

using runtime::ECalendar;
using runtime::EDate;

namespace {

constexpr int kWriteFailure = 1855;
constexpr std::size_t kDateTextLength = 29;
constexpr std::size_t kCommentLength = 80;

// The picture has to be stored in the form before ParseDateForm, which works on the form alone.
EDateForm ParsedForm(const char* picture) {
  EDateForm form;
  SetDateFormPicture(form, picture);
  ParseDateForm(form);
  return form;
}

// The pictures of a date column without DFORMAT, parsed once.
const EDateForm& DefaultForm(bool with_day) {
  // Built on the first call and kept until the program ends, so callers may hold the returned
  // reference.
  static const EDateForm forms[2] = {ParsedForm("yyyy:mm"), ParsedForm("yyyy:mm:dd")};
  return forms[with_day ? 1 : 0];
}

// Prints v zero-padded into the columns [first, last] of the text (its low digits when wider).
void PutField(char* text, std::size_t size, const DateFormLetters& field, long v) {
  const std::int32_t first = field.first;
  const std::int32_t last = field.last;
  // A field with a negative first column, a reversed one or one that does not fit leaves the text
  // untouched. The size includes the terminator: with size 8 the last usable column is 6.
  if (first < 0 || last < first || static_cast<std::size_t>(last) + 1 >= size) return;
  const int width = last - first + 1;
  char digits[32];
  if (width >= static_cast<int>(sizeof digits)) return;
  // Becomes 10 to the power of the width, held at 1e9 so that it fits a 32-bit long. With width 2
  // the limit is 100, so 1987 prints as 87 and 3 as 03.
  long limit = 1;
  for (int i = 0; i < width && limit < 1000000000L; ++i) limit *= 10;
  if (v < 0) v = -v;
  runtime::FormatString(digits, sizeof digits, "%0*ld", width, v % limit);
  std::memcpy(text + first, digits, static_cast<std::size_t>(width));
}

}  // namespace

void FormatDateWithPicture(const EDateForm& form, const EDate& date, char* text, std::size_t size) {
  if (size == 0) return;
  std::size_t n = std::strlen(form.picture);
  // A picture too long for the buffer is cut, and the fields below are checked against the cut
  // length. With size 8, "yyyy:mm:dd" becomes "yyyy:mm" and the day, in columns 8 and 9, is not
  // written.
  if (n >= size) n = size - 1;
  std::memcpy(text, form.picture, n);
  text[n] = 0;
  // The fields overwrite only their letters, so separators stay as the picture has them: year 1998
  // and period 3 in "yyyy:mm" give "1998:03".
  PutField(text, n + 1, form.year_letters, runtime::FullYear(date.year));
  PutField(text, n + 1, form.period_letters, date.period);
  PutField(text, n + 1, form.day_letters, date.day);
}

EBaseCopy::EBaseCopy() {
  common.start_year = 2000;
  common.start_period = 1;
  common.start_day = 1;
}

void EBaseCopy::AddComment(const char*, SeriesInfo*) {}

void EBaseCopy::SetFormat(const char*) {}

void EBaseCopy::CollectComments(ECopySource& source, SeriesInfo* comments) {
  char line[256];
  for (std::int64_t i = 0; i < header_lines; ++i) {
    line[0] = 0;
    const bool given = source.CommentLine(line, sizeof line);
    // AddComment is called for every header line, with null when the source has none, so a missing
    // line can still take up its place.
    AddComment(given ? line : nullptr, comments);
  }
}

void EBaseCopy::PrintNumber(double value, char* out, std::size_t size) const {
  // The default text in picture has no effect here until picture_given is set.
  if (picture_given) runtime::FormatString(out, size, picture, value);
  else RoundTripNumber(value, out, size);
}

void EBaseCopy::SetDateFormat(const char* text) {
  // Null clears only the flag. The old form stays in date_format, but FormatDateColumn then uses a
  // default picture instead.
  date_format_given = text != nullptr ? 1 : 0;
  if (text == nullptr) return;
  SetDateFormPicture(date_format, text);
  ParseDateForm(date_format);
}

void EBaseCopy::FormatDateColumn(const TablePosition& position, char* text, std::size_t size) const {
  // At most 29 characters and the terminator are used, however large the caller's buffer is.
  const std::size_t room = size < kDateTextLength + 1 ? size : kDateTextLength + 1;
  if (room == 0) return;
  const EDateForm* form = &date_format;
  if (common.IsUndatedKind()) {
    // Undated positions print as plain numbers of at least six digits: 42 gives 000042, and longer
    // numbers keep all their digits.
    runtime::FormatString(text, room, "%06lu", static_cast<unsigned long>(position.p));
    return;
  }
  EDate date;
  // Here the position is an entry number of the common calendar; in the other branch it is a day
  // number. That is why only the other default picture shows the day.
  if (common.calendar_class == runtime::kPerYear) {
    date = common.EntryToDate(position.p);
    if (!date_format_given) form = &DefaultForm(false);
  } else {
    const runtime::CivilDate civil = runtime::DayNumberToDate(position.p);
    date.year = static_cast<std::int16_t>(civil.year);
    date.period = static_cast<std::int16_t>(civil.month);
    date.day = static_cast<std::uint16_t>(civil.day);
    if (!date_format_given) form = &DefaultForm(true);
  }
  FormatDateWithPicture(*form, date, text, room);
}

void EBaseCopy::WriteText(const char* text) {
  if (unit == nullptr || !runtime::WriteUnitText(unit, runtime::kTextPiece, text)) ReportWriteFailure();
}

void EBaseCopy::WriteBytes(const void* bytes, std::size_t size) {
  runtime::UNIT* target = unit != nullptr ? runtime::ResolveUnitAlias(unit) : nullptr;
  // With an item size of 1 the result counts bytes, so a partly written block is reported as a
  // failure too.
  if (target == nullptr || target->device == nullptr ||
      target->device->Write(bytes, 1, size) != size) {
    ReportWriteFailure();
  }
}

void EBaseCopy::ReportWriteFailure() const {
  // Named after the file (or the unit): the output device itself may be what failed.
  const runtime::UNIT* target = unit != nullptr ? runtime::ResolveUnitAlias(unit) : nullptr;
  // Falls back from the file name to the unit's own name when the file name is empty.
  const char* where = target == nullptr ? "(no unit)" : target->file_name[0] != 0 ? target->file_name : target->name;
  runtime::ReportError(kWriteFailure, where, "the device did not take the data");
}

// comment_lines is both the count and the choice of slot, so the first call fills comment1 and the
// second comment2. Null text stores an empty line that still counts. The terminator may land at
// index 80, so each slot needs room for 81 characters.
void ESeriesCopy::AddComment(const char* text, SeriesInfo* comments) {
  if (comments == nullptr || comments->comment_lines >= 2) return;
  char* line = comments->comment_lines == 0 ? comments->comment1 : comments->comment2;
  std::size_t n = 0;
  for (; text != nullptr && text[n] != 0 && n < kCommentLength; ++n) line[n] = text[n];
  line[n] = 0;
  ++comments->comment_lines;
}

}  // namespace quob::datafiles
