// Parsing of date-form pictures into separated fields or fixed-width numbers.
#include "datafiles/date_form.h"

#include <cstring>

#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/text/string_utils.h"

namespace quob::datafiles {
namespace {

inline constexpr int kErrorBadDateForm = 1852;

// Extends a field's letters with the letter at position j.
void AddLetter(DateFormLetters& field, std::int32_t j) {
  // A gap sets last to -1 while first stays set, which is the state Broken looks for. In
  // "yyyymmyy" the y at position 6 does not follow position 3. The field cannot recover, since a
  // later j is never 0.
  if (field.first == -1) {
    field.first = field.last = j;
  } else if (field.last == j - 1) {
    field.last = j;
  } else {
    field.last = -1;  // the letters are not together
  }
}

// The test for NUL is needed because strchr also finds the terminator.
bool Contains(const char* letters, char c) { return c != 0 && std::strchr(letters, c) != nullptr; }

struct SeparatorScan {
  int count = 0;
  std::int32_t after = -1;  // characters after the last separator
  char character = 0;
  bool mixed = false;
};

void AddSeparator(SeparatorScan& scan, char c, std::int32_t& kind) {
  kind = kDateFormSeparated;
  scan.after = 0;
  if (++scan.count == 1) scan.character = c;
  else if (c != scan.character) scan.mixed = true;
}

bool Broken(const DateFormLetters& field) { return field.first >= 0 && field.last == -1; }

// Place of a field among those present: the number of other fields that begin before it.
std::int64_t IndexOf(const DateFormLetters& field, const DateFormLetters& a, const DateFormLetters& b) {
  // For "mm/dd/yyyy" the year begins at 6, after fields at 0 and 3, so its place is 2. Absent
  // fields have first -1 and are not counted.
  return (a.first >= 0 && a.first < field.first) + (b.first >= 0 && b.first < field.first);
}

}  // namespace

void SetDateFormPicture(EDateForm& form, const char* picture) {
  runtime::CopyString255(form.picture, picture == nullptr ? "" : picture);
  // Without this reset ParseDateForm would return at once and keep the field positions of the old
  // picture.
  form.kind = kDateFormNotParsed;
}

runtime::DatePictureField PictureField(const DateFormLetters& letters) {
  return runtime::DatePictureField{letters.first, letters.last};
}

void ResetDateStatistics(EDateForm& form) {
  for (DatePartStats* part : {&form.year, &form.period, &form.day}) {
    // The index is left alone, as it belongs to the parsed picture and not to the cells seen.
    part->smallest = part->largest = part->last = part->changes = -1;
  }
  form.separator = 0;
}

void ParseDateForm(EDateForm& form) {
  if (form.kind != kDateFormNotParsed) return;
  form.year_letters = DateFormLetters{"y"};
  form.period_letters = DateFormLetters{"mqp"};
  form.day_letters = DateFormLetters{"d"};
  SeparatorScan scan;
  char first_period = 0;
  std::int32_t kind = kDateFormNotParsed;
  const std::int32_t n = static_cast<std::int32_t>(std::strlen(form.picture));
  for (std::int32_t j = 0; j < n; ++j) {
    const char c = runtime::AsciiLower(form.picture[j]);
    // Counts the current character before it is classified; a separator then sets the count back
    // to 0. For "yyyy.q" it ends at 1, the number of decimals.
    if (scan.after != -1) ++scan.after;
    if (Contains(form.year_letters.letters, c)) {
      AddLetter(form.year_letters, j);
    } else if (Contains(form.day_letters.letters, c)) {
      AddLetter(form.day_letters, j);
    } else if (Contains(form.period_letters.letters, c)) {
      // The first of m, q or p met becomes the period letter for the whole picture; a different
      // one later counts as a separator.
      if (first_period == 0) first_period = c;
      if (c == first_period) AddLetter(form.period_letters, j);
      else AddSeparator(scan, first_period, kind);
    } else {
      AddSeparator(scan, c, kind);
    }
  }
  // A usable picture has each field's letters together, a year, a period whenever it has a day,
  // and one separator character throughout.
  const bool bad = Broken(form.year_letters) || Broken(form.period_letters) || Broken(form.day_letters) ||
                   form.year_letters.first < 0 ||
                   (form.day_letters.first >= 0 && form.period_letters.first < 0) ||
                   (kind == kDateFormSeparated && scan.mixed);
  form.kind = kind;
  if (bad) runtime::ReportError(kErrorBadDateForm, form.picture);
  if (kind == kDateFormNotParsed) {
    form.kind = kDateFormNumber;
    runtime::FormatString(form.number_format, sizeof form.number_format, "%%0%dlf", n);
  } else if (scan.count == 1 && scan.character == '.') {
    // Exactly one point makes a decimal number: "yyyy.q" has length 6 and one decimal, so the
    // format is "%06.01lf" and 1990.2 prints with its digits under the picture's letters. Two
    // points, as in "yyyy.mm.dd", stay separated fields.
    form.kind = kDateFormDecimal;
    runtime::FormatString(form.number_format, sizeof form.number_format, "%%0%d.0%dlf", n, scan.after);
  } else {
    // Only separated pictures need places; the number kinds are read by column position.
    form.year.index = IndexOf(form.year_letters, form.period_letters, form.day_letters);
    form.period.index = IndexOf(form.period_letters, form.year_letters, form.day_letters);
    form.day.index = IndexOf(form.day_letters, form.year_letters, form.period_letters);
  }
}

}  // namespace quob::datafiles
