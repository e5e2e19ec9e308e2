// The contents settings of a series list and the filter that decides which items it shows.
#pragma once
#include <cstdint>

#include "datawindows/series_list_item.h"
#include "runtime/calendar/calendar.h"

namespace quob::datawindows {

// Sort keys.
inline constexpr std::int32_t kSortNone = 0;
inline constexpr std::int32_t kSortName = 1;
inline constexpr std::int32_t kSortFrequency = 2;
inline constexpr std::int32_t kSortComments = 3;

//! What a list shows and in which order.
struct DataContents {
  char comment_words[256] = {};
  unsigned char compiled[256] = {};  //!< the compiled comment expression
  char name_pattern[17] = "*";
  std::int16_t name_filter = 0;
  std::int16_t comment_filter = 0;
  std::int16_t frequency_filter = 0;
  runtime::ECalendar frequency;      //!< only its class and frequency are used
  std::int16_t start_year_filter = 0;
  std::int16_t start_year = 0;
  std::int16_t end_year_filter = 0;
  std::int16_t end_year = 0;
  std::int32_t sort_key = kSortNone;

  //! Any of the five filters is on.
  bool AnyFilter() const;
};

//! Pattern "*", every filter off, sort key 0.
void InitDataContents(DataContents& contents);

//! Compiles the comment words: blanks separate words, a word opened by a double or single
//! quote runs to the next quote of that kind (quotes dropped); each word is the byte 1, its
//! characters and a zero byte; a zero byte ends the code. Words that do not fit are dropped.
void CompileCommentWords(const char* words, unsigned char* code, std::size_t size);

//! Runs compiled code over a comment line: 1 pushes whether the word occurs (any case),
//! 2 and, 3 or, 4 not; the values left are and-ed. Empty code fails.
bool RunCommentCode(const unsigned char* code, const char* line);

//! True when the item passes every active filter of the settings (compiled beforehand).
bool ContentsFilter(const DataContents& contents, const SeriesListItem& item);

//! The year of an item's last observation (its count in its calendar).
int EndYearOf(const SeriesListItem& item);

}  // namespace quob::datawindows
