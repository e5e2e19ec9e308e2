// The report table's JSON form checked member by member: the table's reader takes each
// member as the type it writes, so an item whose member has another type is dropped here.
#include "app/reports/report_json_check.h"

#include <algorithm>
#include <string_view>

namespace quob::reports {
namespace {

// The named member, or null.
const Json::Value* Member(const Json::Value& value, std::string_view name) {
  return value.find(name.data(), name.data() + name.size());
}

constexpr double kLowestPlace = -32765;
constexpr double kWidthLimit = 4096;    // characters of a column

// Booleans pass because asDouble reads them as 0 or 1.
bool IsNumber(const Json::Value& v) { return v.isNumeric() || v.isBool(); }

// An optional member: absent, or a number within the bounds.
bool NumberOrAbsent(const Json::Value& item, const char* key, double low, double high) {
  const Json::Value* v = item.find(key, key + std::char_traits<char>::length(key));
  // A member present with the value null is not absent: it fails the number test and its item is
  // dropped.
  if (v == nullptr) return true;
  if (!IsNumber(*v)) return false;
  const double x = v->asDouble();
  return x >= low && x <= high;
}

bool TextOrAbsent(const Json::Value& item, const char* key) {
  const Json::Value* v = item.find(key, key + std::char_traits<char>::length(key));
  return v == nullptr || v->isString();
}

// Modifiers and their justify text are required, so a header or cell without them is dropped. The
// object test comes first because looking up a member in a text, number or array throws.
bool ModifiersFit(const Json::Value& item) {
  const Json::Value* m = Member(item, "modifiers");
  if (m == nullptr || !m->isObject()) return false;
  const Json::Value* justify = Member(*m, "justify");
  return justify != nullptr && justify->isString() && TextOrAbsent(*m, "special") &&
         NumberOrAbsent(*m, "box", -1e18, 1e18);
}

bool HeaderFits(const Json::Value& h) {
  if (!h.isObject() || !ModifiersFit(h)) return false;
  const Json::Value* title = Member(h, "title");
  return title != nullptr && title->isString() && NumberOrAbsent(h, "col", 0, kReportFileColumnLimit - 1) &&
         NumberOrAbsent(h, "typical", -128, 255) && NumberOrAbsent(h, "width", -1, kWidthLimit) &&
         NumberOrAbsent(h, "lwidth", 0, kWidthLimit) && NumberOrAbsent(h, "dwidth", 0, kWidthLimit);
}

bool CellFits(const Json::Value& c) {
  if (!c.isObject() || !ModifiersFit(c)) return false;
  const Json::Value* real = Member(c, "real");
  // A null is accepted here, unlike in the members checked by NumberOrAbsent.
  if (real != nullptr && !real->isNull() && !IsNumber(*real)) return false;
  // The limits are counts, so the last valid place is one less: row 1048575 passes and row 1048576
  // drops the cell.
  const double rows = kReportFileRowLimit - 1, columns = kReportFileColumnLimit - 1;
  return NumberOrAbsent(c, "row", kLowestPlace, rows) && NumberOrAbsent(c, "col", kLowestPlace, columns) &&
         NumberOrAbsent(c, "toCol", kLowestPlace, columns) && NumberOrAbsent(c, "int", -1e300, 1e300) &&
         NumberOrAbsent(c, "formatLookup", -1e18, 1e18) && TextOrAbsent(c, "str") &&
         TextOrAbsent(c, "prefix") && TextOrAbsent(c, "suffix");
}

// A count member bounded to [0, limit]; absent or of another type reads 0.
Json::Value Count(const Json::Value& form, const char* key, long long limit) {
  // On a constant value this operator returns null for an absent key and adds nothing; null then
  // fails the number test and gives 0.
  const Json::Value& v = form[key];
  if (!IsNumber(v)) return Json::Int64(0);
  // Bounded as a double before the cast, since casting a double outside the integer's range is
  // undefined. 5000000 rows become 1048576, -3 becomes 0 and 2.9 becomes 2.
  return Json::Int64(static_cast<long long>(std::clamp(v.asDouble(), 0.0, static_cast<double>(limit))));
}

}  // namespace

// Built up from an empty object, so top-level members not named here do not reach the table's
// reader. The three lists and the title exist in the result for any input; the counts are set only
// when the form is an object.
Json::Value CheckedReportJson(const Json::Value& form) {
  Json::Value out(Json::objectValue);
  out["headers"] = Json::Value(Json::arrayValue);
  out["contents"] = Json::Value(Json::arrayValue);
  out["formats"] = Json::Value(Json::arrayValue);
  if (!form.isObject()) {
    out["title"] = "";
    return out;
  }
  out["rows"] = Count(form, "rows", kReportFileRowLimit);
  out["cols"] = Count(form, "cols", kReportFileColumnLimit);
  out["title"] = form["title"].isString() ? form["title"] : Json::Value("");
  if (form["headers"].isArray())
    for (const Json::Value& h : form["headers"])
      if (HeaderFits(h)) out["headers"].append(h);
  if (form["contents"].isArray())
    for (const Json::Value& c : form["contents"])
      if (CellFits(c)) out["contents"].append(c);
  if (form["formats"].isArray())
    for (const Json::Value& f : form["formats"])
      if (f.isString()) out["formats"].append(f);
  return out;
}

}  // namespace quob::reports
