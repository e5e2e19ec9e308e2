/*
 * Registers and runs a modal dialog that picks a calendar's class, frequency, structure and start
 * date. OnInit copies the starting calendar into members, Update turns those members into checked
 * buttons and enabled fields, and ItemChanged turns clicks, typing and spinner steps back into
 * members before updating the items again. The typed start date stays in the edit fields and is
 * read from there when needed. Validate builds the result in chosen_, which OnAccept copies to the
 * caller's calendar and to the process-wide last choice, so Validate has to succeed first. A
 * cancelled dialog leaves both as they were.
 */
#include "datawindows/dialogs/start_date_dialog.h"

#include <cctype>
#include <cstdlib>

#include "datawindows/dialogs/description_item.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "runtime/application_hooks.h"
#include "runtime/calendar/day_number.h"

namespace quob::datawindows {
namespace {

namespace fd = framework::dialogs;

// Items (control 1000 + item).
constexpr int kNameLabel = 4, kFirstStandard = 6;
// Label, edit field and spinner of a date part are consecutive, because Update reaches them as
// label + 0, 1 and 2.
constexpr int kYearLabel = 12, kYear = 13, kYearSpin = 14;
constexpr int kPeriodLabel = 15, kPeriod = 16, kPeriodSpin = 17;
constexpr int kDayLabel = 18, kDay = 19, kDaySpin = 20, kWeekday = 21;
constexpr int kFirstClass = 23, kFrequency = 29, kFrequencySpin = 30;
constexpr int kFirstStructure = 32, kRecordLength = 35, kRecordSpin = 36, kRecordLabel = 37;
constexpr int kItems = 37;

struct Standard {
  int klass;
  long frequency;
};
// Rows follow the radio buttons from item 6 on; the sixth button, Other, has no row and is index
// 5.
constexpr Standard kStandards[5] = {{2, 12}, {2, 4}, {2, 1}, {3, 5}, {4, 7}};
const char* const kWeekdays[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Gives 31 for a month outside 1 to 12, so the table is not read out of range; February 2024 gives
// 29, February 2023 gives 28.
int DaysOf(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 31;
  return month == 2 && runtime::IsLeapYear(year) ? 29 : kDays[month - 1];
}

runtime::ECalendar& Last() {
  static runtime::ECalendar last = [] {
    runtime::ECalendar c;
    c.start_number = 1;
    return c;
  }();
  return last;
}

}  // namespace

runtime::ECalendar& LastChosenCalendar() { return Last(); }

// Accepts blanks, an optional sign, digits with at most one point, and blanks. The shape is
// checked before strtod, which would read 4x as 4. The value is written on success alone, so a
// caller keeps its own number after a message.
const char* ReadFrequencyText(const std::string& text, long& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return "Value must be provided";
  const std::size_t start = i;
  if (text[i] == '+' || text[i] == '-') ++i;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) digits = true;
    else if (c == '.' && !point) point = true;
    else break;
  }
  for (std::size_t k = i; k < text.size(); ++k)
    if (text[k] != ' ') return "Ill-Formatted Number";
  if (!digits) return "Ill-Formatted Number";
  const double v = std::strtod(text.c_str() + start, nullptr);
  // Tested before the fraction is cut off: 0.5 is refused here, while 12.7 is read as 12.
  if (v < 1) return "Value is too Small";
  value = static_cast<long>(v);
  return nullptr;
}

void RegisterStartDateDescription() {
  fd::DialogTemplate layout;
  layout.title = "New Series Date";
  layout.width = 300;
  layout.height = 200;
  const std::uint32_t edit = fd::kStyleTabStop | fd::kStyleBorder | fd::kStyleAutoScroll;
  auto& items = layout.items;
  items.push_back(DescriptionItem(fd::kPushButton, 1, fd::kStyleTabStop | fd::kStyleDefault, 180, 180, 50, 14, "OK"));
  items.push_back(DescriptionItem(fd::kPushButton, 2, fd::kStyleTabStop, 240, 180, 50, 14, "Cancel"));
  items.push_back(DescriptionItem(fd::kStaticText, 1003, 0, 10, 6, 110, 10, "Frequency and Start Date for"));
  items.push_back(DescriptionItem(fd::kStaticText, 1004, 0, 122, 6, 160, 10, ""));
  items.push_back(DescriptionItem(fd::kStaticText, 1005, fd::kStyleBorder, 8, 20, 130, 86, "Standard Frequencies"));
  const char* standard[6] = {"Monthly", "Quarterly", "Annual", "Daily", "Weekly", "Other"};
  for (int i = 0; i < 6; ++i)
    items.push_back(DescriptionItem(fd::kRadioButton, 1006 + i, fd::kStyleTabStop, 14, 30 + 12 * i, 100, 10, standard[i]));
  const char* dates[3] = {"Year", "Month/Period", "Day"};
  for (int i = 0; i < 3; ++i) {
    items.push_back(DescriptionItem(fd::kStaticText, 1012 + 3 * i, 0, 10, 112 + 16 * i, 50, 10, dates[i]));
    items.push_back(DescriptionItem(fd::kEditBox, 1013 + 3 * i, edit, 62, 110 + 16 * i, 40, 12, ""));
    items.push_back(DescriptionItem(fd::kUpDown, 1014 + 3 * i, 0, 102, 110 + 16 * i, 10, 12, ""));
  }
  items.push_back(DescriptionItem(fd::kStaticText, 1021, 0, 116, 144, 60, 10, ""));
  items.push_back(DescriptionItem(fd::kStaticText, 1022, fd::kStyleBorder, 150, 20, 140, 98, "Custom Frequencies"));
  const char* classes[6] = {"Undated", "Irregular Periods", "Periods per Year", "Periods per Week", "Days per Period",
                            "Years per Period"};
  for (int i = 0; i < 6; ++i)
    items.push_back(DescriptionItem(fd::kRadioButton, 1023 + i, fd::kStyleTabStop, 156, 30 + 12 * i, 90, 10, classes[i]));
  items.push_back(DescriptionItem(fd::kEditBox, 1029, edit, 156, 102, 40, 12, ""));
  items.push_back(DescriptionItem(fd::kUpDown, 1030, 0, 196, 102, 10, 12, ""));
  items.push_back(DescriptionItem(fd::kStaticText, 1031, fd::kStyleBorder, 150, 122, 140, 54, "Structure"));
  const char* structures[3] = {"Linear", "Panel", "Intraday"};
  for (int i = 0; i < 3; ++i)
    items.push_back(DescriptionItem(fd::kRadioButton, 1032 + i, fd::kStyleTabStop, 156, 132 + 12 * i, 60, 10, structures[i]));
  items.push_back(DescriptionItem(fd::kEditBox, 1035, edit, 220, 144, 30, 12, ""));
  items.push_back(DescriptionItem(fd::kUpDown, 1036, 0, 250, 144, 10, 12, ""));
  items.push_back(DescriptionItem(fd::kStaticText, 1037, 0, 220, 160, 66, 10, "Per Individual"));
  fd::RegisterDialogTemplate("StartDateDialog", layout);
}

// The opening values are copied into working_, while target_ refers to the caller's calendar,
// which must outlive the dialog.
DateDialogClass::DateDialogClass(std::string name, runtime::ECalendar& calendar, bool use_given)
    : EDialog(std::string("StartDateDialog"), kItems), name_(std::move(name)),
      working_(use_given ? calendar : Last()), target_(calendar) {}

void DateDialogClass::OnInit() {
  SetItemText(kNameLabel, name_);
  structure_ = working_.panel_kind;
  record_length_ = working_.panel_record_length > 0 ? working_.panel_record_length : 1;
  klass_ = working_.calendar_class;
  frequency_ = working_.frequency;
  // Index 5 stays when no row matches: class 2 with 12 gives 0, Monthly, while class 2 with 6
  // stays Other.
  standard_ = 5;
  for (int i = 0; i < 5; ++i)
    if (kStandards[i].klass == klass_ && kStandards[i].frequency == frequency_) standard_ = i;
  SetItemInteger(kYear, working_.start_year);
  SetItemInteger(kPeriod, working_.start_period);
  SetItemInteger(kDay, working_.start_day);
  // Set after the fields are filled, so that UpdateItems and the weekday do nothing on half-filled
  // items.
  ready_ = true;
  Update(true);
}

void DateDialogClass::UpdateItems() {
  if (ready_) Update(false);
}

// A standard below 5 overwrites class and frequency, so whoever changes one of those two must set
// standard_ to 5 before calling this.
void DateDialogClass::Update(bool first) {
  if (standard_ < 5) {
    klass_ = kStandards[standard_].klass;
    frequency_ = kStandards[standard_].frequency;
  }
  SetRadioGroup(kFirstStandard, 6, standard_);
  SetRadioGroup(kFirstClass, 6, klass_ <= 5 ? klass_ : 5);
  SetRadioGroup(kFirstStructure, 3, structure_);
  // Rewritten when the number differs from the one shown, so text being typed is left alone.
  if (first || frequency_ != shown_frequency_) {
    SetItemInteger(kFrequency, frequency_);
    shown_frequency_ = frequency_;
  }
  const bool custom = klass_ != 0 && klass_ != 1;
  EnableItem(kFrequency, custom);
  EnableItem(kFrequencySpin, custom);
  if (first) SetItemInteger(kRecordLength, record_length_);
  const bool grouped = structure_ != 0;
  for (int item : {kRecordLength, kRecordSpin, kRecordLabel}) EnableItem(item, grouped);
  if (grouped) SetItemText(kRecordLabel, structure_ == 1 ? "per individual" : "per day");
  // Which date fields the class uses: none, year, year and period, or year, month and day.
  int fields = 3;
  if (klass_ == 0 || klass_ == 1) fields = 0;
  else if ((klass_ == 2 && frequency_ == 1) || klass_ == 5) fields = 1;
  else if (klass_ == 2) fields = 2;
  const int labels[3] = {kYearLabel, kPeriodLabel, kDayLabel};
  for (int f = 0; f < 3; ++f) {
    const bool on = f < fields;
    for (int k = 0; k < 3; ++k) EnableItem(labels[f] + k, on);
    // An unused field left empty is given 1, so it holds a number if a later choice enables it
    // again.
    if (!on && IsItemEmpty(labels[f] + 1)) SetItemText(labels[f] + 1, "1");
  }
  UpdateWeekday();
}

void DateDialogClass::UpdateWeekday() {
  const bool day_used = IsItemEnabled(kDay);
  EnableItem(kWeekday, day_used);
  if (!day_used || !ready_) return;
  double y = 0, m = 0, d = 0;
  if (GetItemNumber(kYear, y, 1, fd::kNoNumberBound, true) != 0 || GetItemNumber(kPeriod, m, 1, 12, true) != 0 ||
      GetItemNumber(kDay, d, 1, 31, true) != 0) {
    ready_ = false;  // reported once; no further automatic updates
    return;
  }
  const std::int64_t n = runtime::DayNumber(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
  PrintItem(kWeekday, "(%s)", kWeekdays[runtime::WeekdayOfDay(n)]);
}

// The highest period before a carry into the year: for periods per year the number in the
// frequency field, such as 4 for quarters, or 1 when it cannot be read; for the week and day
// classes the 12 months.
int DateDialogClass::PeriodBound() {
  if (klass_ == 5) return 1;
  if (klass_ == 2) {
    double f = 0;
    return GetItemNumber(kFrequency, f, 1, fd::kNoNumberBound, true) == 0 ? static_cast<int>(f) : 1;
  }
  return 12;
}

// Past either end the period wraps and the year moves by one: with a bound of 12, period 12 of
// 1999 stepped up becomes 1 of 2000, and stepping down from there gives 12 of 1999 again.
void DateDialogClass::StepPeriod(int step) {
  const int bound = PeriodBound();
  double p = 1;
  if (GetItemNumber(kPeriod, p, fd::kNoNumberBound, fd::kNoNumberBound, false) == -1) return;
  long next = static_cast<long>(p) + step;
  if (next > bound) {
    next = 1;
    StepIntegerItem(kYear, 1, 1, fd::kNoBound, 1);
  } else if (next < 1) {
    next = bound;
    StepIntegerItem(kYear, -1, 1, fd::kNoBound, 1);
  }
  SetItemInteger(kPeriod, next);
}

// Year and month must be in range, since they give the month's length, but the day is read without
// bounds. On 28 February 2023 a step up gives 29, past 28, so the day becomes 1 and StepPeriod
// moves the month to March.
void DateDialogClass::StepDay(int step) {
  double y = 1, m = 1, d = 1;
  if (GetItemNumber(kYear, y, 1, fd::kNoNumberBound, true) != 0 || GetItemNumber(kPeriod, m, 1, 12, true) != 0 ||
      GetItemNumber(kDay, d, fd::kNoNumberBound, fd::kNoNumberBound, true) != 0)
    return;
  const int days = DaysOf(static_cast<int>(y), static_cast<int>(m));
  long next = static_cast<long>(d) + step;
  if (next > days) {
    next = 1;
    StepPeriod(1);
  } else if (next < 1) {
    // The month goes back first, because the new day is the last of that month: from 1 January
    // 2024 the fields become December 2023 and the day 31.
    StepPeriod(-1);
    double y2 = 1, m2 = 1;
    GetItemNumber(kYear, y2, 1, fd::kNoNumberBound, true);
    GetItemNumber(kPeriod, m2, 1, 12, true);
    next = DaysOf(static_cast<int>(y2), static_cast<int>(m2));
  }
  SetItemInteger(kDay, next);
}

bool DateDialogClass::ItemChanged(int item, int message, int code) {
  const bool step = message == fd::kItemNotify;
  if (item >= kFirstStandard && item < kFirstStandard + 6) {
    standard_ = item - kFirstStandard;
    Update(false);
    if (IsItemEnabled(kYear)) SetItemFocus(kYear);
  } else if (item >= kFirstClass && item < kFirstClass + 6) {
    klass_ = item - kFirstClass;
    // Without this, Update would put the class of the chosen standard back.
    standard_ = 5;
    Update(false);
  } else if (item == kFrequency && !step) {
    long f = 0;
    // Unreadable text is passed over here while typing goes on; Validate reports it on OK.
    if (ReadFrequencyText(GetItemString(kFrequency, 32), f) == nullptr && f != frequency_) {
      frequency_ = f;
      // Marks the typed number as already shown, so that Update does not rewrite the field under
      // the user.
      shown_frequency_ = f;
      standard_ = 5;
      Update(false);
    }
  } else if (item == kFrequencySpin && step) {
    frequency_ = frequency_ + code < 1 ? 1 : frequency_ + code;
    standard_ = 5;
    Update(false);
  } else if (item >= kFirstStructure && item < kFirstStructure + 3) {
    structure_ = item - kFirstStructure;
    Update(false);
    if (IsItemEnabled(kRecordLength)) SetItemFocus(kRecordLength);
  } else if (item == kRecordSpin && step) {
    record_length_ = record_length_ + code < 1 ? 1 : record_length_ + code;
    SetItemInteger(kRecordLength, record_length_);
  } else if (item == kYearSpin && step) {
    StepIntegerItem(kYear, code, 1, fd::kNoBound, 1);
    UpdateWeekday();
  } else if (item == kPeriodSpin && step) {
    StepPeriod(code);
    UpdateWeekday();
  } else if (item == kDaySpin && step) {
    StepDay(code);
    UpdateWeekday();
  } else if (item == kYear || item == kPeriod || item == kDay) {
    UpdateWeekday();
  }
  return true;
}

// Builds the result in a local calendar and assigns chosen_ at the end, so a refused field leaves
// chosen_ untouched. The order matters: the frequency bounds the period, and year and period bound
// the day.
bool DateDialogClass::Validate() {
  runtime::ECalendar c;
  long frequency = 1;
  if (klass_ >= 2 && klass_ <= 5) {
    if (const char* message = ReadFrequencyText(GetItemString(kFrequency, 32), frequency)) {
      runtime::AlertBox(message);
      SelectItem(kFrequency);
      return false;
    }
  }
  long record_length = record_length_;
  if (structure_ != 0) {
    double v = 0;
    if (GetItemNumber(kRecordLength, v, 1, fd::kNoNumberBound, true) != 0) return false;
    record_length = static_cast<long>(v);
  }
  int year = 2000, period = 1, day = 1;
  // Classes without a start date, and class 6, number from 1; classes 3 and 4 get their day number
  // below, and 2 and 5 keep 0.
  std::int32_t day_number = klass_ <= 1 || klass_ == 6 ? 1 : 0;
  if (klass_ >= 2 && klass_ <= 5) {
    double v = 0;
    if (GetItemNumber(kYear, v, 1, fd::kNoNumberBound, true) != 0) return false;
    year = static_cast<int>(v);
    if (!(klass_ == 5 || (klass_ == 2 && frequency == 1))) {
      const double bound = klass_ == 2 ? static_cast<double>(frequency) : 12;
      if (GetItemNumber(kPeriod, v, 1, bound, true) != 0) return false;
      period = static_cast<int>(v);
    }
    if (klass_ == 3 || klass_ == 4) {
      // The month's own length is the bound, so 29 February passes in 2024 and is refused in 2023.
      if (GetItemNumber(kDay, v, 1, DaysOf(year, period), true) != 0) return false;
      day = static_cast<int>(v);
      day_number = static_cast<std::int32_t>(runtime::DayNumber(year, period, day));
    }
  }
  c.calendar_class = static_cast<std::int16_t>(klass_);
  c.frequency = static_cast<std::int32_t>(klass_ >= 2 && klass_ <= 5 ? frequency : 1);
  c.panel_kind = static_cast<std::int16_t>(structure_);
  // Linear is stored as 0 whatever the field holds; OnInit turns that 0 back into 1.
  c.panel_record_length = structure_ != 0 ? static_cast<std::int32_t>(record_length) : 0;
  record_length_ = record_length;
  c.start_year = static_cast<std::int16_t>(year);
  c.start_period = static_cast<std::int16_t>(period);
  c.start_day = static_cast<std::int16_t>(day);
  c.digits = 0;
  c.start_number = day_number;
  chosen_ = c;
  return true;
}

void DateDialogClass::OnAccept() {
  target_ = chosen_;
  Last() = chosen_;
}

bool RunStartDateDialog(const char* name, runtime::ECalendar& calendar, bool use_given) {
  DateDialogClass dialog(name != nullptr ? name : "", calendar, use_given);
  return dialog.RunModal() == 1;
}

}  // namespace quob::datawindows
