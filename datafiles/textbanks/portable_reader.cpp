// Portable text blocks: the header lines, the comments up to the "=" rule, then data lines
// until an empty line. A block is read whole when its name is found, so skipping a series
// and reading one cost the same single pass.
#include "datafiles/textbanks/portable_reader.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "datafiles/file_fault_reports.h"
#include "datafiles/shared_text.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/text/string_utils.h"

namespace quob::datafiles {

namespace {

// Turns each block of a portable file into a calendar, up to two comment texts and a list of
// values held in memory. NextSeries looks for a name line, passes the range line after it to
// ReadBlock, and only then hands out the name through the shared text. GetSeriesInfo and
// ReadNextValue serve what was stored and read no further lines. Lines come in through NextLine,
// which gives the last line once more when ReadBlock has run into the next block's name. Open has
// to come first, and each block read replaces the data of the one before it.
constexpr int kErrorUnknownFrequency = 1844;
constexpr std::size_t kCommentLength = 80;

struct FrequencyWord {
  const char* word;  //!< a pattern when it holds "%ld"
  char letter;       //!< 0: no letter form
  std::int16_t calendar_class;
  std::int32_t frequency;  //!< of the letter form, and of the word when it is no pattern
};

// Row order counts, since the first match wins: "Daily(7)" is taken by the pattern row above its
// own and gives kPerWeek with 7, while the letter form "7" gives kDaysPer with 1. A frequency of 0
// stands only in pattern rows without a letter, where the number found in the word replaces it.
constexpr FrequencyWord kFrequencies[] = {
    {"Undated", 'U', runtime::kUndated, 1},   {"Annual", 'A', runtime::kPerYear, 1},
    {"Semi-Annual", 'S', runtime::kPerYear, 2}, {"Quarterly", 'Q', runtime::kPerYear, 4},
    {"Monthly", 'M', runtime::kPerYear, 12},  {"%ld/Year", 0, runtime::kPerYear, 0},
    {"Daily(%ld)", 'D', runtime::kPerWeek, 5}, {"Daily(7)", '7', runtime::kDaysPer, 1},
    {"Weekly", 'W', runtime::kDaysPer, 7},    {"BiWeekly", 0, runtime::kDaysPer, 14},
    {"%ld-Day", 0, runtime::kDaysPer, 0},     {"Irregular", 0, runtime::kIrregular, 1},
};

//! Whether the word is the pattern with one number, which goes to number.
bool MatchPattern(const char* pattern, const char* word, long& number) {
  // The pattern has to hold "%ld", which ParseFrequency checks before the call. For "Daily(%ld)"
  // the head is 6 characters long, so "Daily(6)" gives 6 and leaves ")", which must equal the text
  // after the mark.
  const char* mark = std::strstr(pattern, "%ld");
  const std::size_t head = static_cast<std::size_t>(mark - pattern);
  if (std::strncmp(word, pattern, head) != 0) return false;
  char* end = nullptr;
  number = std::strtol(word + head, &end, 10);
  if (end == word + head || number < 1) return false;
  return std::strcmp(end, mark + 3) == 0;
}

//! The digit groups of a date label (at most three).
int DigitGroups(const char* text, long* groups) {
  // Any non-digit separates groups, so "1990:03" gives 1990 and 3 and returns 2. Places of groups
  // that are not found keep what the caller put there.
  int n = 0;
  const char* p = text;
  while (*p != '\0' && n < 3) {
    while (*p != '\0' && std::isdigit(static_cast<unsigned char>(*p)) == 0) ++p;
    if (*p == '\0') break;
    groups[n++] = std::strtol(p, const_cast<char**>(&p), 10);
  }
  return n;
}

//! Cuts a line into its blank-separated words.
std::vector<std::string> Words(const std::string& line) {
  // The carriage return counts as a blank, so the last word of a line ended by CR LF comes out
  // without it.
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool Blank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

}  // namespace

bool DataPortable::ParseFrequency(const char* word, runtime::ECalendar& calendar, bool& skip_word) {
  skip_word = false;
  // Whole words and patterns are tried before letters; otherwise "Daily(6)" would be taken by its
  // "D" and get a frequency of 5.
  for (const FrequencyWord& row : kFrequencies) {
    long number = row.frequency;
    const bool match = std::strstr(row.word, "%ld") != nullptr ? MatchPattern(row.word, word, number)
                                                                : std::strcmp(row.word, word) == 0;
    if (!match) continue;
    calendar.calendar_class = row.calendar_class;
    calendar.frequency = static_cast<std::int32_t>(number);
    return true;
  }
  for (const FrequencyWord& row : kFrequencies) {
    // The test for 0 keeps an empty word, whose first character is also 0, from matching the rows
    // without a letter form.
    if (row.letter == 0 || row.letter != word[0]) continue;
    calendar.calendar_class = row.calendar_class;
    calendar.frequency = row.frequency;
    skip_word = row.letter == '7';
    return true;
  }
  return false;
}

bool DataPortable::Open() {
  source_.SetUnit(unit_);
  // Frequency words are compared with their case: "BIWEEKLY" would match no row at all.
  source_.SetUpperCase(false);
  source_.SetContinuation(false);
  source_.Rewind();
  line_pending_ = false;
  return true;
}

bool DataPortable::NextLine() {
  if (line_pending_) {
    line_pending_ = false;
    return true;
  }
  if (source_.EndFlag()) return false;
  const bool text = source_.ReadRestOfLine();
  line_.assign(text ? SharedText().text : "");
  // An empty line inside the file still counts as a line, because blank lines end a block's data;
  // only a read without text that also meets the end gives false.
  return text || !source_.EndFlag();
}

bool DataPortable::NextSeries() {
  while (NextLine()) {
    const std::vector<std::string> words = Words(line_);
    // Blank lines and lines led by a digit or a sign are passed over until a word starts with a
    // letter.
    if (words.empty() || std::isalpha(static_cast<unsigned char>(words[0][0])) == 0) continue;
    char name[17];
    std::size_t n = 0;
    for (; n < 16 && n < words[0].size(); ++n) {
      name[n] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0][n])));
    }
    name[n] = '\0';
    std::string range;
    // The range is copied because ReadBlock overwrites line_. When the input ends after the name,
    // the range stays empty and ReadBlock raises error 1844.
    if (NextLine()) range = line_;
    ReadBlock(range.c_str());
    // The range line says how many values follow: a file cut short holds fewer.
    if (announced_ > static_cast<std::int64_t>(values_.size())) {
      char what[48];
      std::snprintf(what, sizeof what, "values of series %s", name);
      ReportShortFile(unit_, what, static_cast<std::int64_t>(values_.size()), announced_);
    }
    // Set last, since every line read goes through the same shared text and would overwrite the
    // name that GetSeriesInfo takes from there.
    SetSharedText(name);
    return true;
  }
  return false;
}

void DataPortable::ReadBlock(const char* range_line) {
  runtime::ECalendar calendar;
  calendar.panel_kind = runtime::kNoPanel;
  calendar.panel_record_length = 0;
  const std::vector<std::string> words = Words(range_line);
  const std::string word = words.empty() ? std::string() : words[0];
  bool skip_word = false;
  if (!ParseFrequency(word.c_str(), calendar, skip_word)) {
    Close();
    runtime::ReportError(kErrorUnknownFrequency, word.c_str());
  }
  // "Data From <first> To <last>" after the frequency word.
  const std::size_t at = 3 + (skip_word ? 1 : 0);
  // Preset to 1 so that a missing date, or a date with fewer groups, still gives usable numbers.
  long groups[3] = {1, 1, 1};
  const int count = at < words.size() ? DigitGroups(words[at].c_str(), groups) : 0;
  long last_groups[3] = {1, 1, 1};
  const int last_count = at + 2 < words.size() ? DigitGroups(words[at + 2].c_str(), last_groups) : 0;
  const auto date_of = [&calendar](const long* g, int n) {
    runtime::EDate date;
    date.year = static_cast<std::int16_t>(g[0]);
    date.period = static_cast<std::int16_t>(n > 1 ? g[1] : 1);
    date.day = static_cast<std::uint16_t>(calendar.UsesDayNumbers() ? (n > 2 ? g[2] : 1) : 0);
    return date;
  };
  announced_ = 0;
  // Both ends are included: from 1 to 11 announces 11 - 1 + 1 = 11 values.
  if (calendar.IsUndatedKind()) {
    calendar.start_number = static_cast<std::int32_t>(count > 0 ? groups[0] : 1);
    if (last_count > 0) announced_ = last_groups[0] - calendar.start_number + 1;
  } else {
    calendar.start_number = 0;
    // The start date has to be set before DateToEntry, which counts from it: quarterly data from
    // 1990:03 to 1991:01 announces 3 values.
    calendar.SetStartDate(date_of(groups, count));
    if (!calendar.UsesDayNumbers()) calendar.start_day = 1;
    if (last_count > 0 && calendar.panel_kind == runtime::kNoPanel)
      announced_ = calendar.DateToEntry(date_of(last_groups, last_count));
  }
  source_calendar = calendar;

  // Comment lines up to the rule.
  info_ = SeriesInfo{};
  char* comments[2] = {info_.comment1, info_.comment2};
  // Further comment lines are still read, though not kept, so that the data loop starts right
  // after the rule.
  while (NextLine() && line_.compare(0, 10, "==========") != 0) {
    if (Blank(line_) || info_.comment_lines >= 2) continue;
    // Only the one blank that the writer puts before a comment is cut; further leading blanks
    // belong to the text.
    std::string text = line_.substr(line_[0] == ' ' ? 1 : 0, kCommentLength);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
    runtime::CopyStringN(comments[info_.comment_lines++], text.c_str(), kCommentLength);
  }

  // Data lines: a date label, then values, until an empty line.
  values_.clear();
  next_ = 0;
  while (NextLine()) {
    const std::vector<std::string> fields = Words(line_);
    if (fields.empty()) break;
    if (std::isalpha(static_cast<unsigned char>(fields[0][0])) != 0) {
      line_pending_ = true;  // the next block's name line
      break;
    }
    // Field 0 is the date label. The empty places before a first value vanish in the splitting, so
    // values simply follow each other from the start date. A field that does not begin with a
    // number, such as "NA", becomes a missing value and keeps its place.
    for (std::size_t i = 1; i < fields.size(); ++i) {
      char* end = nullptr;
      const double value = std::strtod(fields[i].c_str(), &end);
      values_.push_back(end != fields[i].c_str() ? value : runtime::MissingValue());
    }
  }
}

bool DataPortable::GetSeriesInfo(SeriesInfo& info) {
  // The name is still in the shared text from NextSeries, so this has to run before anything else
  // writes there.
  runtime::CopyStringN(info.name, SharedText().text, sizeof info.name - 1);
  std::memcpy(info.comment1, info_.comment1, sizeof info.comment1);
  std::memcpy(info.comment2, info_.comment2, sizeof info.comment2);
  info.comment_lines = info_.comment_lines;
  options.value_count = static_cast<std::int64_t>(values_.size());
  return true;
}

bool DataPortable::ReadNextValue() {
  if (next_ >= values_.size()) return false;
  current_value = values_[next_++];
  return true;
}

}  // namespace quob::datafiles
