// Serial day numbers of spreadsheets and their dates.
#include "datafiles/spreadsheets/serial_dates.h"

namespace quob::datafiles {
namespace {

inline constexpr std::int64_t kFictiveLeapDay = 60;  // 29 February 1900 of the 1900 system

}  // namespace

runtime::CivilDate SerialToDate(std::int64_t serial, bool base1904) {
  if (base1904) return runtime::DayNumberToDate(runtime::DayNumber(1904, 1, 1) + serial);
  if (serial == kFictiveLeapDay) return {1900, 2, 29};
  // Before the fictive day serials count from 31 December 1899, after it from 30 December.
  const std::int64_t base = serial < kFictiveLeapDay ? runtime::DayNumber(1899, 12, 31) : runtime::DayNumber(1899, 12, 30);
  return runtime::DayNumberToDate(base + serial);
}

std::int64_t DateToSerial(int year, int month, int day) {
  return runtime::DayNumber(year, month, day) - runtime::DayNumber(1899, 12, 30);
}

}  // namespace quob::datafiles
