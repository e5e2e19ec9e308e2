/*
 * Decides whether a series list shows an item by testing it against up to five filters, where a
 * zero flag skips a filter and the first failure rejects the item. The comment filter works in two
 * stages: CompileCommentWords turns the typed words into byte code, and RunCommentCode runs that
 * code on a small stack against the item's first comment. ContentsFilter reads only the compiled
 * form, so the words must be compiled again after they change.
 */
#include "datawindows/data_contents.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "runtime/text/wildcard_match.h"

namespace quob::datawindows {

bool DataContents::AnyFilter() const {
  return name_filter != 0 || comment_filter != 0 || frequency_filter != 0 || start_year_filter != 0 ||
         end_year_filter != 0;
}

void InitDataContents(DataContents& contents) { contents = DataContents{}; }

// The words gdp "real terms" become 1, gdp, 0, 1, real terms, 0 and a closing 0, which is 18
// bytes. Null counts as no words, and size must be at least 1 because the closing zero is written
// in any case.
void CompileCommentWords(const char* words, unsigned char* code, std::size_t size) {
  std::size_t out = 0;
  const char* p = words != nullptr ? words : "";
  while (*p != '\0') {
    while (*p == ' ') ++p;
    if (*p == '\0') break;
    const char* start = p;
    const char* end;
    if (*p == '"' || *p == '\'') {
      const char quote = *p++;
      start = p;
      while (*p != '\0' && *p != quote) ++p;
      end = p;
      // An unclosed quote runs to the end of the text, and this test keeps p from stepping past
      // the terminator.
      if (*p == quote) ++p;
    } else {
      while (*p != '\0' && *p != ' ') ++p;
      end = p;
    }
    const auto length = static_cast<std::size_t>(end - start);
    // The 3 covers the leading 1, the word's zero and the closing zero, so 256 bytes hold one word
    // of up to 253 characters. A shorter word later on may still fit.
    if (length == 0 || out + length + 3 > size) continue;
    code[out++] = 1;
    std::memcpy(code + out, start, length);
    out += length;
    code[out++] = 0;
  }
  code[out] = 0;
}

namespace {

bool ContainsIgnoringCase(const char* line, const char* word) {
  const std::size_t n = std::strlen(word);
  if (n == 0) return true;
  for (const char* s = line; *s != '\0'; ++s) {
    std::size_t k = 0;
    while (k < n && s[k] != '\0' &&
           std::toupper(static_cast<unsigned char>(s[k])) == std::toupper(static_cast<unsigned char>(word[k])))
      ++k;
    if (k == n) return true;
  }
  return false;
}

}  // namespace

bool RunCommentCode(const unsigned char* code, const char* line) {
  bool stack[128];
  int top = 0;
  std::size_t i = 0;
  while (code[i] != 0 && i < 255) {
    const unsigned char op = code[i++];
    if (op == 1) {
      const char* word = reinterpret_cast<const char*>(code + i);
      if (top < 128) stack[top++] = ContainsIgnoringCase(line, word);
      // Moves past the word and its zero even when nothing was pushed, so that its letters are not
      // read as operations.
      i += std::strlen(word) + 1;
    } else if ((op == 2 || op == 3) && top >= 2) {
      const bool b = stack[--top];
      stack[top - 1] = op == 2 ? (stack[top - 1] && b) : (stack[top - 1] || b);
    } else if (op == 4 && top >= 1) {
      stack[top - 1] = !stack[top - 1];
    }
  }
  if (top == 0) return false;
  // CompileCommentWords writes no operators, so with its code every word kept must occur in the
  // line.
  bool all = true;
  for (int k = 0; k < top; ++k) all = all && stack[k];
  return all;
}

int EndYearOf(const SeriesListItem& item) {
  const runtime::ECalendar& c = item.calendar;
  std::int64_t entry = item.count;
  // A panel's count runs over all its records: with 24 observations and a record length of 12, 23
  // % 12 + 1 gives entry 12. For intraday data the record itself is the entry: 50 observations at
  // 24 a record give 49 / 24 + 1 = 3.
  if (c.panel_kind == runtime::kPanel) entry = (item.count - 1) % c.RecordLength() + 1;
  else if (c.panel_kind == runtime::kIntraday) entry = (item.count - 1) / c.RecordLength() + 1;
  return c.EntryToDate(entry < 1 ? 1 : entry).year;
}

bool ContentsFilter(const DataContents& contents, const SeriesListItem& item) {
  if (contents.name_filter != 0 && !runtime::WildcardMatch(item.name, contents.name_pattern, 0)) return false;
  if (contents.comment_filter != 0 && !RunCommentCode(contents.compiled, item.FirstComment())) return false;
  if (contents.frequency_filter != 0) {
    const runtime::ECalendar& f = contents.frequency;
    const runtime::ECalendar& c = item.calendar;
    // "Weekly" is kept both as one period per week and as seven days per period.
    const bool weekly = f.calendar_class == runtime::kPerWeek && f.frequency == 1;
    const bool weekly_item = (c.calendar_class == runtime::kPerWeek && c.frequency == 1) ||
                             (c.calendar_class == runtime::kDaysPer && c.frequency == 7);
    if (weekly ? !weekly_item : (c.calendar_class != f.calendar_class || c.frequency != f.frequency)) return false;
  }
  const int klass = item.calendar.calendar_class;
  // The year limits apply only to classes in this range, which relies on the order of the
  // constants; other items pass them.
  const bool yearly = klass >= runtime::kPerYear && klass <= runtime::kYearsPer;
  // The series must reach back to the start year: with 1990 set, one that begins in 1995 is
  // rejected and one from 1985 passes.
  if (yearly && contents.start_year_filter != 0 && item.calendar.start_year > contents.start_year) return false;
  if (yearly && contents.end_year_filter != 0 && EndYearOf(item) < contents.end_year) return false;
  return true;
}

}  // namespace quob::datawindows
