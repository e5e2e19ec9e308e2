// CALENDAR: builds a calendar scheme from the options and parameters, then sets the
// working calendar, saves the scheme into a vector, or restores it from one.
#include "instructions/data/calendar_instruction.h"

#include <climits>
#include <cmath>
#include <vector>

#include "instructions/transform/compiled_formula.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/entry_scope.h"
#include "instructions/transform/handler_arguments.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/sample.h"
#include "language/working_calendar.h"
#include "runtime/calendar/day_number.h"
#include "runtime/errors/error_report.h"

namespace quob::datainstr {
namespace {

constexpr int kErrBadSavedCalendar = 4103;

using transform::OptionGiven;
using transform::OptionInteger;
using transform::OptionSwitch;

// Options of CALENDAR, in the order of its option list.
enum CalendarOption {
  // The enumerators are the indexes given to OptionSwitch, OptionGiven and OptionInteger, so an
  // option inserted here without the same change in the option list shifts every later one.
  kA, kQ, kM, kD, kW, k7, kB, kI, kDPP, kYPP, kPPY, kPPW, kPPD, kPAN, kJUL, kREC, kSAV,
};

// Owns the days of a mapped calendar. ECalendar holds only a pointer and a count into this
// storage, which is why the vector is static and not local to BuildMappedCalendar.
std::vector<double>& MappingTable() {
  static std::vector<double> table;
  return table;
}

std::int64_t Param(int k) { return transform::EntryParameter(k); }
bool Given(int k) { return transform::ParameterGiven(k); }
// Answers the highest position given, not how many were given: parameters 1 and 3 without 2 count
// as 3.
int ParameterCount() {
  int n = 0;
  for (int k = 1; k <= 4; ++k)
    if (Given(k)) n = k;
  return n;
}

// The mapped calendar: the JUL formula evaluated over the default range.
void BuildMappedCalendar(runtime::ECalendar& c, const transform::CompiledFormula& formula) {
  language::ESample range = transform::DefaultRange(transform::kNotGiven, transform::kNotGiven,
                                                    transform::RangeRules{true, false, false, false});
  // Slot t - 1 holds entry t. For a range of 3 to 5 the table has five slots; the first two stay
  // 0, as does any entry whose formula gives no value.
  std::vector<double> days(static_cast<std::size_t>(std::max<std::int64_t>(range.end, 0)), 0.0);
  {
    transform::EntryScope scope;
    for (std::int64_t t = std::max<std::int64_t>(range.start, 1); t <= range.end; ++t) {
      scope.Set(t);
      double v = 0;
      if (formula.Evaluate(&v)) days[static_cast<std::size_t>(t - 1)] = v;
    }
  }
  MappingTable() = std::move(days);
  // The pointer is taken from the static table after the move, not from the local vector.
  c.calendar_class = runtime::kMapped;
  c.mapping_table = MappingTable().data();
  c.mapping_count = static_cast<std::int64_t>(MappingTable().size());
}

// The day-based classes: periods per week or days per period.
void BuildDayCalendar(runtime::ECalendar& c, int count) {
  // The date needs year, period and day, so a day option with fewer than three parameters is error
  // 1201. A calendar that got here by its four parameters alone passes this test.
  const bool day_option = OptionSwitch(kD) || OptionSwitch(k7) || OptionSwitch(kW) || OptionSwitch(kB) ||
                          OptionGiven(kPPW) || OptionGiven(kDPP);
  if (day_option && count < 3) runtime::ReportError(1201);
  c.start_year = static_cast<std::int16_t>(Param(1));
  c.start_period = static_cast<std::int16_t>(Param(2));
  c.start_day = static_cast<std::int16_t>(Param(3));
  c.start_number = static_cast<std::int32_t>(runtime::DayNumber(c.start_year, c.start_period, c.start_day));
  const std::int64_t ppw = OptionGiven(kPPW) ? OptionInteger(kPPW) : 0;
  // Without D and without a positive PPW the frequency is a number of days per period: W gives 7,
  // B 14 and 7 gives 1, the first one set winning. Then comes DPP, and last the fourth parameter,
  // so four bare parameters ending in 10 give ten-day periods.
  if (ppw < 1 && !OptionSwitch(kD)) {
    c.calendar_class = runtime::kDaysPer;
    if (OptionSwitch(kW)) c.frequency = 7;
    else if (OptionSwitch(kB)) c.frequency = 14;
    else if (OptionSwitch(k7)) c.frequency = 1;
    else if (OptionGiven(kDPP)) c.frequency = static_cast<std::int32_t>(OptionInteger(kDPP));
    else c.frequency = static_cast<std::int32_t>(Param(4));
  } else {
    c.calendar_class = runtime::kPerWeek;
    // D with fewer than four parameters means 5 periods a week, even beside a PPW. Otherwise a
    // positive PPW decides, and D with a fourth parameter and no PPW takes that parameter.
    if (OptionSwitch(kD) && count < 4) c.frequency = 5;
    else if (ppw > 0) c.frequency = static_cast<std::int32_t>(ppw);
    else c.frequency = static_cast<std::int32_t>(Param(4));
  }
}

// The yearly classes: periods per year or years per period.
void BuildYearlyCalendar(runtime::ECalendar& c) {
  c.start_year = static_cast<std::int16_t>(Param(1));
  // A missing period, or one below 2, starts the calendar in period 1.
  c.start_period = static_cast<std::int16_t>(Given(2) && Param(2) >= 2 ? Param(2) : 1);
  c.start_day = 1;
  const std::int64_t ypp = OptionGiven(kYPP) ? OptionInteger(kYPP) : 0;
  // A YPP of 1 or less is no multi-year calendar and falls through to the periods-per-year choice.
  if (ypp > 1) {
    c.calendar_class = runtime::kYearsPer;
    c.frequency = static_cast<std::int32_t>(ypp);
  } else {
    c.calendar_class = runtime::kPerYear;
    // Q, M and A are tried in that order, then PPY, then a positive third parameter: 1980, 1, 12
    // without options gives 12 periods a year. With nothing to go by the frequency is 1.
    if (OptionSwitch(kQ)) c.frequency = 4;
    else if (OptionSwitch(kM)) c.frequency = 12;
    else if (OptionSwitch(kA)) c.frequency = 1;
    else if (OptionGiven(kPPY)) c.frequency = static_cast<std::int32_t>(OptionInteger(kPPY));
    else if (Given(3) && Param(3) > 0) c.frequency = static_cast<std::int32_t>(Param(3));
    else c.frequency = 1;
  }
  if (c.frequency == 1 && c.start_year == 1 && c.start_period == 1) runtime::ReportWarning(1202);
}

// Picks the class by the first case that holds: a JUL formula, a day-based option or four bare
// parameters, no parameters at all, else a yearly calendar. Since the empty case comes before the
// yearly one, Q, M and A without parameters do not produce a dated calendar. Nothing here touches
// the working calendar.
runtime::ECalendar BuildCalendar() {
  runtime::ECalendar c;
  c.start_number = 1;
  c.start_year = 2000;
  const transform::CompiledFormula formula = transform::OptionFormula(kJUL);
  const int count = ParameterCount();
  const bool day_based = OptionSwitch(kD) || OptionSwitch(k7) || OptionSwitch(kW) || OptionSwitch(kB) ||
                         OptionGiven(kPPW) || OptionGiven(kDPP) ||
                         (count == 4 && !OptionSwitch(kA) && !OptionSwitch(kQ) && !OptionSwitch(kM));
  if (formula.Given()) {
    BuildMappedCalendar(c, formula);
  } else if (day_based) {
    BuildDayCalendar(c, count);
  } else if (count == 0) {
    c.start_year = 1;
    c.calendar_class =
        (OptionGiven(kPAN) || OptionGiven(kPPD) || OptionSwitch(kI)) ? runtime::kIrregular : runtime::kUndated;
  } else {
    BuildYearlyCalendar(c);
  }
  // The panel or intraday layout is laid over whatever class was built above; PAN wins when PPD is
  // given too.
  if (OptionGiven(kPAN)) {
    c.panel_kind = runtime::kPanel;
    c.panel_record_length = static_cast<std::int32_t>(OptionInteger(kPAN));
  } else if (OptionGiven(kPPD)) {
    c.panel_kind = runtime::kIntraday;
    c.panel_record_length = static_cast<std::int32_t>(OptionInteger(kPPD));
  }
  if (c.panel_kind != runtime::kNoPanel) c.digits = PanelDigits(c.panel_record_length);
  return c;
}

// Why a saved calendar record cannot be used; null when it can.
const char* SavedRecordFault(const std::int64_t* v) {
  // The first failing test names the fault. The slots are: 0 tag, 1 start number, 2 panel kind, 3
  // record length, 4 class, 5 frequency, 6 year, 7 period, 8 day. The upper limits keep each value
  // within the 32-bit or 16-bit field it is restored into.
  if (v[0] != runtime::kSavedCalendarTag) return "it is not a saved calendar";
  // The range test relies on kUndated being the lowest class value and kMapped the highest; a
  // class added outside them would be refused.
  if (v[4] < runtime::kUndated || v[4] > runtime::kMapped) return "its class is unknown";
  if (v[5] < 1 || v[5] > INT32_MAX) return "its frequency is below 1";
  if (v[2] != runtime::kNoPanel && v[2] != runtime::kPanel && v[2] != runtime::kIntraday) return "its panel kind is unknown";
  if (v[2] != runtime::kNoPanel && (v[3] < 1 || v[3] > INT32_MAX)) return "its record length is below 1";
  if (v[1] < INT32_MIN || v[1] > INT32_MAX) return "its start is out of range";
  // Undated and irregular calendars have no start date to check, so slots 6 to 8 are accepted as
  // they are. For the dated classes a day of 0 is allowed.
  const bool dated = v[4] != runtime::kUndated && v[4] != runtime::kIrregular;
  if (dated && (v[6] < 1 || v[6] > INT16_MAX)) return "its year is out of range";
  if (dated && (v[7] < 1 || v[7] > INT16_MAX || v[8] < 0 || v[8] > 31)) return "its period or day is out of range";
  return nullptr;
}

void RestoreCalendar(void* vector) {
  std::int64_t values[runtime::kSavedCalendarSize];
  SavedCalendarValues(vector, values);
  runtime::ECalendar& working = language::WorkingCalendar();
  // The record is checked before the working calendar is changed; the block below takes the values
  // as good and relies on ReportError not returning.
  if (const char* fault = SavedRecordFault(values)) runtime::ReportError(kErrBadSavedCalendar, fault);
  {
    // The saved values hold no mapping table, so the pointer and count in use are put back after
    // FromSavedRecord. The digits are not saved either and are worked out anew from the record
    // length.
    const double* table = working.mapping_table;
    const std::int64_t table_count = working.mapping_count;
    working.FromSavedRecord(values);
    working.mapping_table = table;
    working.mapping_count = table_count;
    working.digits = working.panel_kind != runtime::kNoPanel ? PanelDigits(working.panel_record_length) : 0;
  }
  CalendarSetFlag() = true;
}

}  // namespace

bool& CalendarSetFlag() {
  static bool set = false;
  return set;
}

std::int16_t PanelDigits(std::int64_t record_length) {
  // A length below 1 has no usable logarithm. The extra 0.00001 keeps an exact power of ten from
  // falling short by rounding: 1000 gives 3 + 1.00001, so 4, while 99 gives about 2.996, so 2.
  if (record_length < 1) return 1;
  return static_cast<std::int16_t>(std::floor(std::log10(static_cast<double>(record_length)) + 1.00001));
}

void SavedCalendarValues(void* vector, std::int64_t out[runtime::kSavedCalendarSize]) {
  auto* array = static_cast<language::MATRIX*>(vector);
  if (array == nullptr || array->RawData() == nullptr)
    runtime::ReportError(601, array != nullptr ? array->Name() : "");
  // Both a row and a column of the right length pass; a 3 by 3 matrix also has nine elements but
  // is refused with error 605.
  if (array->ElementCount() != runtime::kSavedCalendarSize || (array->Rows() != 1 && array->Cols() > 1))
    runtime::ReportError(605, static_cast<long>(runtime::kSavedCalendarSize), 1L, static_cast<long>(array->Rows()),
                         static_cast<long>(array->Cols()));
  const auto* data = static_cast<const std::int64_t*>(array->RawData());
  for (int i = 0; i < runtime::kSavedCalendarSize; ++i) out[i] = data[i];
}

void ResetCalendarState() {
  CalendarSetFlag() = false;
  MappingTable().clear();
  // clear alone would keep the capacity; this asks for the memory to be given back as well.
  MappingTable().shrink_to_fit();
}

// REC is looked at first and ends the instruction, so the other options are then ignored. With SAV
// the new calendar goes only into the vector: the working calendar and the set flag stay as they
// were.
void InstrCAL() {
  if (OptionGiven(kREC)) {
    RestoreCalendar(transform::OptionObject(kREC));
    return;
  }
  const runtime::ECalendar c = BuildCalendar();
  if (OptionGiven(kSAV)) {
    auto* target = static_cast<language::MATRIX*>(transform::OptionObject(kSAV));
    if (target == nullptr) return;
    // The target is dimensioned to a column of the saved size before the record is written through
    // the returned pointer.
    auto* data = static_cast<std::int64_t*>(language::MATRIX::Dimension(target, runtime::kSavedCalendarSize, 1));
    c.ToSavedRecord(data);
    return;
  }
  language::WorkingCalendar() = c;
  CalendarSetFlag() = true;
}

}  // namespace quob::datainstr
