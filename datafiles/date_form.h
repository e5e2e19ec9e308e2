// Date-form pictures (yyyy/mm/dd, yyyymmdd, yyyy.q): how a date laid out by a picture is
// taken apart.
#pragma once
#include <cstdint>

#include "runtime/calendar/calendar_labels.h"

namespace quob::datafiles {

// Kinds of a parsed picture.
inline constexpr std::int32_t kDateFormNotParsed = -1;  //!< set with the picture, parsed on use
inline constexpr std::int32_t kDateFormNone = 0;        //!< no picture
inline constexpr std::int32_t kDateFormSeparated = 1;   //!< separated fields in a known order
inline constexpr std::int32_t kDateFormNumber = 2;      //!< one zero-padded number of fixed width
inline constexpr std::int32_t kDateFormDecimal = 3;     //!< one number with a decimal point

//! One date part: its place among the separated fields, and the cell tokenizer's statistics.
struct DatePartStats {
  std::int64_t index = 0;      //!< place (0, 1 or 2) among the fields present
  std::int64_t smallest = -1;  //!< smallest value seen (-1 reset)
  std::int64_t largest = -1;
  std::int64_t last = -1;
  std::int64_t changes = -1;   //!< number of times the value changed
};

//! The letters of one field of the picture and their positions (-1 absent).
struct DateFormLetters {
  const char* letters = "";
  std::int32_t first = -1;
  std::int32_t last = -1;
};

//! A date-form record: the picture, its kind and where its fields lie.
struct EDateForm {
  DatePartStats year, period, day;
  std::int32_t kind = kDateFormNone;
  char picture[256] = {};
  char number_format[256] = {};  //!< printf format of kinds 2 and 3
  DateFormLetters year_letters{"y"}, period_letters{"mqp"}, day_letters{"d"};
  char separator = 0;            //!< separator of the last date the tokenizer saw
};

//! Parses the picture when the kind is -1; error 1852 with the picture when it is unusable.
void ParseDateForm(EDateForm& form);
//! Stores a picture (at most 255 characters) and marks it not yet parsed.
void SetDateFormPicture(EDateForm& form, const char* picture);
//! The columns of a field of the picture, for ReadDatePictureField.
runtime::DatePictureField PictureField(const DateFormLetters& letters);
//! Resets the tokenizer's statistics of the three parts to -1.
void ResetDateStatistics(EDateForm& form);

}  // namespace quob::datafiles
