// Stored forms of calendar schemes: the JSON object and the nine-integer saved record.
#include <json/json.h>

#include <cmath>

#include "runtime/calendar/calendar.h"
#include "runtime/calendar/calendar_labels.h"
#include "runtime/memory/memory_manager.h"

namespace quob::runtime {

namespace {

// Converts a calendar scheme to and from two stored forms, a JSON object and an array of integers.
// Reading JSON fills a fresh scheme and assigns it to the target as the last step, so a throw on
// the way leaves the target as it was. The class code decides which class-specific keys exist,
// through the same three predicates for reading and writing, so the two directions stay in step.
// The integer form carries neither the digits nor the mapping table; the digits are worked out
// again when a panel kind is set.
constexpr const char* kPanelNames[] = {"Linear", "Panel", "Intraday"};

// Day numbers beyond this are not dates any calendar can show.
constexpr double kLargestMappedDay = 1e9;

bool HasYearKeys(int c) { return c == kPerYear || c == kPerWeek || c == kDaysPer || c == kYearsPer; }
bool HasDayKeys(int c) { return c == kPerWeek || c == kDaysPer; }
bool HasPeriodKey(int c) { return c == kPerYear || c == kYearsPer; }

// A missing key reads as 0, while a value that has no int form makes asInt throw.
int GetInt(const Json::Value& object, const char* key) { return object.get(key, 0).asInt(); }

// The "mapping" array as a table in temporary memory; none when it is absent or empty.
void ReadMapping(const Json::Value& object, ECalendar& cal) {
  // The const operator[] yields a null value for a missing key, so the array test below covers
  // absence too.
  const Json::Value& mapping = object["mapping"];
  if (!mapping.isArray() || mapping.empty()) return;
  const Json::ArrayIndex count = mapping.size();
  auto* table = static_cast<double*>(MemAllocTemp8(count));
  for (Json::ArrayIndex j = 0; j < count; ++j) {
    const Json::Value& element = mapping[j];
    if (!element.isNumeric()) throw Json::LogicError("calendar mapping element is not a number");
    const double x = element.asDouble();
    // The negated <= also rejects NaN, for which every comparison is false; a plain > test would
    // let it through.
    if (!(std::fabs(x) <= kLargestMappedDay)) throw Json::LogicError("calendar mapping day is out of range");
    table[j] = x;
  }
  // Attached only after every element has passed, so a half-filled table never reaches the scheme.
  cal.mapping_table = table;
  cal.mapping_count = count;
}

}  // namespace

void ECalendar::ReadJSON(const Json::Value& object) {
  ECalendar cal;
  static constexpr char kClassKey[] = "class";
  // find takes begin and end pointers; the - 1 leaves out the terminating zero.
  const Json::Value* name = object.find(kClassKey, kClassKey + sizeof kClassKey - 1);
  if (name == nullptr || !name->isString()) throw Json::LogicError("calendar class is missing or not text");
  const std::string text = name->asString();
  // A name that matches no class leaves the class of a fresh ECalendar, which is Undated.
  for (int c = kUndated; c <= kMapped; ++c) {
    if (text == CalendarClassName(c)) cal.calendar_class = static_cast<std::int16_t>(c);
  }
  // These general keys must be read first, because the class keys below overwrite them: for
  // PerWeek, "info" wins over "extra" and "julian" over "special".
  cal.frequency = GetInt(object, "extra");
  cal.digits = static_cast<std::int16_t>(GetInt(object, "digits"));
  cal.start_number = GetInt(object, "special");
  const int c = cal.calendar_class;
  if (HasYearKeys(c)) {
    cal.frequency = GetInt(object, "info");
    cal.start_year = static_cast<std::int16_t>(GetInt(object, "year"));
  }
  if (HasDayKeys(c)) {
    cal.start_period = static_cast<std::int16_t>(GetInt(object, "month"));
    cal.start_day = static_cast<std::int16_t>(GetInt(object, "day"));
    cal.start_number = GetInt(object, "julian");
  }
  if (HasPeriodKey(c)) cal.start_period = static_cast<std::int16_t>(GetInt(object, "period"));
  if (object.isMember("pclass")) {
    const std::string kind = object["pclass"].asString();
    // Any other text, "Linear" included, gives no panel, yet the record length is still read.
    cal.panel_kind = kind == "Panel" ? kPanel : (kind == "Intraday" ? kIntraday : kNoPanel);
    cal.panel_record_length = GetInt(object, "precord");
  }
  if (c == kMapped) ReadMapping(object, cal);
  *this = cal;
}

void ECalendar::WriteJSON(Json::Value& object) const {
  const int c = calendar_class;
  object["class"] = CalendarClassName(c);
  object["extra"] = frequency;
  object["digits"] = digits;
  object["special"] = start_number;
  if (HasYearKeys(c)) {
    object["info"] = frequency;
    object["year"] = start_year;
  }
  if (HasDayKeys(c)) {
    object["month"] = start_period;
    object["day"] = start_day;
    object["julian"] = start_number;
  }
  if (HasPeriodKey(c)) object["period"] = start_period;
  if (panel_kind != kNoPanel) {
    // The table is indexed by the kind, so its order must follow kPanel and kIntraday. Other kinds
    // are stored as "Linear" and read back as no panel.
    object["pclass"] = panel_kind == kPanel || panel_kind == kIntraday ? kPanelNames[panel_kind] : kPanelNames[0];
    object["precord"] = panel_record_length;
  }
  // A Mapped scheme without a table writes no "mapping" key and so reads back without one.
  if (c == kMapped && mapping_table != nullptr) {
    Json::Value mapping(Json::arrayValue);
    for (std::int64_t j = 0; j < mapping_count; ++j) mapping.append(mapping_table[j]);
    object["mapping"] = mapping;
  }
}

bool ECalendar::FromSavedRecord(const std::int64_t* record) {
  // The tag is tested before any field is touched, so a foreign record leaves the scheme
  // unchanged.
  if (record[0] != kSavedCalendarTag) return false;
  start_number = static_cast<std::int32_t>(record[1]);
  panel_kind = static_cast<std::int16_t>(record[2]);
  panel_record_length = static_cast<std::int32_t>(record[3]);
  calendar_class = static_cast<std::int16_t>(record[4]);
  frequency = static_cast<std::int32_t>(record[5]);
  start_year = static_cast<std::int16_t>(record[6]);
  start_period = static_cast<std::int16_t>(record[7]);
  start_day = static_cast<std::int16_t>(record[8]);
  // For 999, log10 is about 2.9996 and the sum 3.9996 is cut to 3; for 1000 the sum 4.00001 is cut
  // to 4. The small excess keeps exact powers of ten from dropping a digit through rounding.
  // Without a panel kind, digits keeps its earlier value.
  if (panel_kind != kNoPanel) {
    // Decimal digits of the record length (a length below 1 counts as one digit).
    digits = panel_record_length < 1
                 ? 1
                 : static_cast<std::int16_t>(std::log10(static_cast<double>(panel_record_length)) + 1.00001);
  }
  return true;
}

// The caller supplies room for nine integers, and each slot must match the index that
// FromSavedRecord reads.
void ECalendar::ToSavedRecord(std::int64_t* record) const {
  record[0] = kSavedCalendarTag;
  record[1] = start_number;
  record[2] = panel_kind;
  record[3] = panel_record_length;
  record[4] = calendar_class;
  record[5] = frequency;
  record[6] = start_year;
  record[7] = start_period;
  record[8] = start_day;
}

}  // namespace quob::runtime
