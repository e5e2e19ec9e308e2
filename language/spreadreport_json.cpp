// SPREADREPORT JSON form: the report as one JSON object and back.
#include "language/spreadreport_json.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "runtime/missing_value.h"

namespace quob::language {

namespace {

// Integer members: absent or non-numeric read 0; reals are truncated, saturating.
std::int64_t JsonInteger(const Json::Value& v) {
  if (v.isInt64()) return v.asInt64();
  if (v.isUInt64()) return std::numeric_limits<std::int64_t>::max();
  if (v.isDouble()) {
    const double x = v.asDouble();
    if (!std::isfinite(x)) return 0;
    if (x >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (x <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(x);
  }
  if (v.isBool()) return v.asBool() ? 1 : 0;
  return 0;
}

void CopyText(char* to, std::size_t size, const char* from) {
  const std::size_t n = strnlen(from, size - 1);
  std::memmove(to, from, n);
  to[n] = '\0';
}

// One-character marks of the flag groups, in the order they are tested.
struct FlagMark {
  std::uint32_t bit;
  const char* mark;
};
constexpr FlagMark kJustifyMarks[] = {{kFlagRight, "+"}, {kFlagCentre, "^"}, {kFlagDecimal, "."}};
constexpr FlagMark kSpecialMarks[] = {
    {kFlagParentheses, "("}, {kFlagBrackets, "["}, {kFlagStar1, "1"}, {kFlagStar2, "2"}, {kFlagStar3, "3"}};
constexpr std::uint32_t kBoxBits[] = {kFlagBox1, kFlagBox2, kFlagBox4, kFlagBox8};

Json::Value HeaderToJson(const StyleRecord& style) {
  Json::Value header(Json::objectValue);
  header["title"] = style.header;
  header["col"] = Json::Int64(style.column_key);
  header["width"] = Json::Int64(style.width);
  header["typical"] = static_cast<int>(static_cast<unsigned char>(style.typical));
  header["dwidth"] = style.decimal_width;
  header["lwidth"] = style.integer_width;
  ModifiersToJson(style.flags, header["modifiers"]);
  return header;
}

Json::Value CellToJson(const CellRecord& cell, std::int64_t row, std::int64_t column) {
  Json::Value item(Json::objectValue);
  item["row"] = Json::Int64(row);
  item["col"] = Json::Int64(column);
  ModifiersToJson(cell.flags, item["modifiers"]);
  if ((cell.flags & kFlagSpan) != 0) item["toCol"] = Json::Int64(cell.span_end);
  if ((cell.flags & kFlagPrefix) != 0) item["prefix"] = cell.prefix;
  if ((cell.flags & kFlagSuffix) != 0) item["suffix"] = cell.suffix;
  switch (cell.Type()) {
    case kCellInteger: item["int"] = Json::Int64(cell.value.integer); break;  // all 64 bits
    case kCellReal: item["real"] = cell.value.real; break;
    case kCellText: item["str"] = cell.text; break;
    default: break;
  }
  if (cell.format != -1) item["formatLookup"] = Json::Int64(cell.format);
  return item;
}

}  // namespace

Json::Value& ModifiersToJson(std::uint32_t flags, Json::Value& out) {
  out = Json::Value(Json::objectValue);
  out["box"] = static_cast<int>((flags >> 14) & 3);
  const char* justify = "-";
  for (const FlagMark& m : kJustifyMarks)
    if ((flags & m.bit) != 0) {
      justify = m.mark;
      break;
    }
  out["justify"] = justify;
  for (const FlagMark& m : kSpecialMarks)
    if ((flags & m.bit) != 0) {
      out["special"] = m.mark;
      break;
    }
  return out;
}

std::uint32_t ModifiersFromJson(const Json::Value& in) {
  std::uint32_t flags = 0;
  const std::int64_t box = JsonInteger(in["box"]);
  for (int k = 0; k < 4; ++k)
    if ((box & (std::int64_t{1} << k)) != 0) flags |= kBoxBits[k];
  const char justify = in["justify"].asCString()[0];  // required string
  flags |= kFlagLeft;
  for (const FlagMark& m : kJustifyMarks)
    if (justify == m.mark[0]) flags = (flags & ~kFlagLeft) | m.bit;
  if (in.isMember("special")) {
    const char special = in["special"].asCString()[0];
    for (const FlagMark& m : kSpecialMarks)
      if (special == m.mark[0]) flags |= m.bit;
  }
  return flags;
}

Json::Value& SPREADREPORT::ToJson(Json::Value& out) const {
  out = Json::Value(Json::objectValue);
  out["rows"] = Json::Int64(row_count_);
  out["cols"] = Json::Int64(column_count_);
  out["title"] = title_;
  Json::Value& headers = out["headers"] = Json::Value(Json::arrayValue);
  StyleRecord style;
  for (std::int64_t c = 0; c < column_count_; ++c)
    if (GetColumnStyle(c, style)) headers.append(HeaderToJson(style));
  Json::Value& contents = out["contents"] = Json::Value(Json::arrayValue);
  CellRecord cell;
  for (std::int64_t r = 0; r < row_count_; ++r)
    for (std::int64_t c = 0; c < column_count_; ++c)
      if (GetCell(r, c, cell)) contents.append(CellToJson(cell, r, c));
  Json::Value& formats = out["formats"] = Json::Value(Json::arrayValue);
  const std::int64_t size = FormatPoolSize();
  char picture[kReportPictureSize];
  for (std::int64_t at = 0; at < size;) {
    const char* text = static_cast<const char*>(formats_->Data()) + at;
    const std::size_t n = strnlen(text, static_cast<std::size_t>(size - at));
    FormatText(at, picture);
    formats.append(picture);
    at += static_cast<std::int64_t>(n) + 1;
  }
  return out;
}

void SPREADREPORT::PlaceJsonCell(const Json::Value& item) {
  const std::int64_t given_row = JsonInteger(item["row"]);
  const std::int64_t c = JsonInteger(item["col"]);
  const std::int64_t r = given_row == kReportCurrentRow ? current_row_ : given_row;
  CellRecord cell;
  cell.row = r;
  cell.column = c;
  cell.flags = ModifiersFromJson(item["modifiers"]);
  const bool spans = item.isMember("toCol");
  if (spans) cell.flags |= kFlagSpan;
  if (item.isMember("int")) {
    cell.type_word = kCellInteger;
    cell.value.integer = JsonInteger(item["int"]);
  } else if (item.isMember("real")) {
    cell.type_word = kCellReal;
    // A missing value is written by the serialisers as null.
    cell.value.real = item["real"].isNull() ? runtime::MissingValue() : item["real"].asDouble();
  } else if (item.isMember("str")) {
    cell.type_word = kCellText;
    cell.span_end = spans ? JsonInteger(item["toCol"]) : c;
    CopyText(cell.text, sizeof cell.text, item["str"].asCString());
  } else {
    cell.type_word = kCellNone;
  }
  if (cell.type_word != kCellNone) {
    cell.length = kCellFixedLength;
    SetCell(cell);
    if (item.isMember("formatLookup")) SetCellFormat(r, c, JsonInteger(item["formatLookup"]));
  }
  // Affixes go to an existing cell; -999 stands for every row or column.
  if (given_row == kReportCurrentRow) return;
  const std::int64_t r1 = given_row == kReportLast ? -1 : given_row, r2 = given_row;
  const std::int64_t c1 = c == kReportLast ? -1 : c, c2 = c;
  if (r1 < -1 || c1 < -1) return;
  if (item["prefix"].isString()) SetAffixes(r1, r2, c1, c2, item["prefix"].asCString(), nullptr);
  if (item["suffix"].isString()) SetAffixes(r1, r2, c1, c2, nullptr, item["suffix"].asCString());
}

void SPREADREPORT::FromJson(const Json::Value& in) {
  EnsureStorage();
  used_columns_ = std::max(used_columns_, JsonInteger(in["cols"]));
  used_rows_ = std::max(used_rows_, JsonInteger(in["rows"]));
  SetTitle(in["title"].asCString());
  print_title_ = 0;
  for (const Json::Value& header : in["headers"]) {
    const std::int64_t column = JsonInteger(header["col"]);
    const auto typical = static_cast<char>(JsonInteger(header["typical"]));
    const std::int64_t width = JsonInteger(header["width"]);
    const char* title = header["title"].asCString();
    SetColumnHeader(column, width, typical, title, ModifiersFromJson(header["modifiers"]));
    const std::int64_t lwidth = JsonInteger(header["lwidth"]), dwidth = JsonInteger(header["dwidth"]);
    StyleRecord style;
    if ((lwidth != 0 || dwidth != 0) && GetColumnStyle(column, style)) {
      style.integer_width = static_cast<std::int32_t>(lwidth);
      style.decimal_width = static_cast<std::int32_t>(dwidth);
      SetColumnStyle(column, style);
    }
  }
  for (const Json::Value& item : in["contents"]) PlaceJsonCell(item);
  for (const Json::Value& format : in["formats"]) {
    char picture[kReportPictureSize];
    CopyText(picture, sizeof picture, format.asCString());
    AddFormat(picture);
  }
}

}  // namespace quob::language
