// Text forms of calendars: class names, entry labels, frequency names, range texts, date fields.
#pragma once
#include <cstddef>

#include "runtime/calendar/calendar.h"

namespace quob::runtime {

//! Name of a calendar class ("Undated" for unknown codes).
const char* CalendarClassName(int calendar_class);

//! Today's local date ("%02d/%02d/%04d", month/day/year) and time ("%02d:%02d").
void CurrentDateTime(char* date, std::size_t date_size, char* time, std::size_t time_size);

//! Columns of one field of a date picture; start -1 marks an absent field.
struct DatePictureField {
  int start;
  int end;
};

//! The integer at the field's columns of the text: 0 for an absent field, -1 when none is there.
int ReadDatePictureField(const DatePictureField& field, const char* text);

}  // namespace quob::runtime
