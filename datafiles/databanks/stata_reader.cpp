// The Stata data-set reader. The whole file is held in memory; the variable count, the
// observation count and the map's offsets are checked against the bytes it holds, and no
// more observations are read than the file has records for.
#include "datafiles/databanks/stata_reader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "datafiles/cell_grid.h"
#include "datafiles/shared_text.h"
#include "datafiles/file_fault_reports.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/units/unit.h"

namespace quob::datafiles {
namespace {

inline constexpr int kErrorNotThisFormat = 1819;
inline constexpr std::string_view kTaggedMark = "<stata_dta>";
inline constexpr std::size_t kMapEntries = 14;
inline constexpr std::size_t kDataEntry = 9;  // the map entry of the data section

// Type codes in the tagged numbering.
inline constexpr std::uint32_t kDouble = 65526, kFloat = 65527, kLong = 65528, kInt = 65529, kByte = 65530;
inline constexpr std::uint32_t kLongStringRef = 32768, kMaxString = 2045;

bool IsNumeric(std::uint32_t type) { return type >= kDouble && type <= kByte; }

// A numeric variable's value at an offset; false for one of its missing values.
bool NumberAt(const OrderedBytes& b, std::uint32_t type, std::size_t at, double& value) {
  switch (type) {
    case kDouble: value = b.F64(at); return value < 1e307;
    case kFloat: value = b.F32(at); return value < 1e38;
    case kLong: value = b.I32(at); return value < 2147483621.0;
    case kInt: value = b.I16(at); return value < 32741;
    default: value = b.I8(at); return value < 101;
  }
}

// The old layout's codes, in the tagged numbering (0: not a type).
std::uint32_t OldType(std::uint8_t code, int release) {
  if (release < 113) {
    switch (code) {
      case 'b': return kByte;
      case 'i': return kInt;
      case 'l': return kLong;
      case 'f': return kFloat;
      case 'd': return kDouble;
      default: return code > 127 ? code - 127u : 0;
    }
  }
  switch (code) {
    case 251: return kByte;
    case 252: return kInt;
    case 253: return kLong;
    case 254: return kFloat;
    case 255: return kDouble;
    default: return code <= 244 ? code : 0;
  }
}

std::size_t WidthOf(std::uint32_t type) {
  switch (type) {
    case kDouble: return 8;
    case kFloat: return 4;
    case kLong: return 4;
    case kInt: return 2;
    case kByte: return 1;
    case kLongStringRef: return 8;
    default: return type >= 1 && type <= kMaxString ? type : 0;
  }
}

//! A reading position over the tagged header.
struct Cursor {
  const OrderedBytes& b;
  std::size_t at = 0;
  bool Expect(std::string_view text) {
    if (!b.Holds(at, text.size()) || std::memcmp(b.Data() + at, text.data(), text.size()) != 0) return false;
    at += text.size();
    return true;
  }
  //! The name of the tag that opens here ("<name>"); empty when none.
  std::string_view OpenTag() {
    if (!Expect("<")) return {};
    const std::size_t start = at;
    while (b.Holds(at, 1) && b.Data()[at] != '>' && at - start < 32) ++at;
    if (!b.Holds(at, 1) || b.Data()[at] != '>') return {};
    ++at;
    return {reinterpret_cast<const char*>(b.Data()) + start, at - 1 - start};
  }
  bool Close(std::string_view name) { return Expect("</") && Expect(name) && Expect(">"); }
  std::uint64_t Number(std::size_t width) {
    const std::uint64_t v = b.Unsigned(at, width);
    at += width;
    return v;
  }
};

}  // namespace

// Places the variables' values within a record and the variables' names (name_size bytes
// each from names_at); false when they pass the end of the file.
bool DataDTA::Lay(std::size_t name_size, std::size_t names_at) {
  CONTENT& c = content_;
  const std::size_t k = c.variables.size();
  if (!c.bytes.Holds(names_at, k * name_size)) return false;
  std::size_t offset = 0;
  for (std::size_t i = 0; i < k; ++i) {
    Variable& v = c.variables[i];
    v.width = WidthOf(v.type);
    if (v.width == 0) return false;
    v.offset = offset;
    offset += v.width;
    const std::size_t n = std::min(name_size, sizeof v.name - 1);
    std::memcpy(v.name, c.bytes.Data() + names_at + i * name_size, n);
    v.name[n] = '\0';
  }
  c.record = offset;
  return true;
}

bool DataDTA::ReadOldHeader() {
  CONTENT& c = content_;
  const OrderedBytes& b = c.bytes;
  if (!b.Holds(0, 10)) return false;
  c.release = b.U8(0);
  c.bytes.SetBigEndian(b.U8(1) == 1);
  const std::size_t k = c.bytes.U16(4);
  c.observations = c.bytes.U32(6);
  const int r = c.release;
  std::size_t at = 10 + (r < 108 ? 50 : 99);
  if (!b.Holds(at, k)) return false;
  c.variables.resize(k);
  for (std::size_t i = 0; i < k; ++i) c.variables[i].type = OldType(b.U8(at + i), r);
  at += k;
  const std::size_t name_size = r < 110 ? 9 : 33;
  if (!Lay(name_size, at)) return false;
  at += k * name_size;
  at += (k + 1) * 2;                    // sort list
  at += k * (r < 114 ? 12 : 49);        // formats
  at += k * name_size;                  // value-label names
  at += k * (r < 108 ? 32 : 81);        // variable labels
  // Expansion fields up to one of length 0.
  const std::size_t header = r < 110 ? 3 : 5;
  for (;;) {
    if (!b.Holds(at, header)) return false;
    const std::uint64_t length = r < 110 ? c.bytes.U16(at + 1) : c.bytes.U32(at + 1);
    at += header;
    if (length == 0) break;
    if (!b.Holds(at, length)) return false;
    at += length;
  }
  c.data = at;
  return true;
}

bool DataDTA::ReadTaggedHeader() {
  CONTENT& c = content_;
  Cursor in{c.bytes, kTaggedMark.size()};
  if (!in.Expect("<header>")) return false;
  std::uint64_t k = 0;
  for (;;) {
    const std::string_view tag = in.OpenTag();
    if (tag == "/header") break;
    if (tag == "release") {
      c.release = 0;
      while (c.bytes.Holds(in.at, 1) && c.bytes.Data()[in.at] >= '0' && c.bytes.Data()[in.at] <= '9') {
        c.release = c.release * 10 + (c.bytes.Data()[in.at++] - '0');
        if (c.release > 1000) return false;  // before more digits could overflow it
      }
    } else if (tag == "byteorder") {
      if (in.Expect("MSF")) {
        c.bytes.SetBigEndian(true);
      } else if (in.Expect("LSF")) {
        c.bytes.SetBigEndian(false);
      } else {
        return false;
      }
    } else if (tag == "K") {
      k = in.Number(c.release >= 119 ? 4 : 2);
    } else if (tag == "N") {
      // Release 118 and after: a whole 64-bit count in the file's order.
      c.observations = in.Number(c.release >= 118 ? 8 : 4);
    } else if (tag == "label") {
      in.at += static_cast<std::size_t>(in.Number(c.release >= 118 ? 2 : 1));
    } else if (tag == "timestamp") {
      in.at += static_cast<std::size_t>(in.Number(1));
    } else {
      return false;
    }
    if (!c.bytes.Holds(in.at, 0) || !in.Close(tag)) return false;
  }
  if (!in.Expect("<map>") || !c.bytes.Holds(in.at, kMapEntries * 8)) return false;
  for (std::uint64_t& offset : c.map) offset = in.Number(8);
  if (!in.Expect("</map>") || !in.Expect("<variable_types>")) return false;
  if (!c.bytes.Holds(in.at, static_cast<std::size_t>(k) * 2)) return false;
  c.variables.resize(static_cast<std::size_t>(k));
  for (Variable& v : c.variables) v.type = static_cast<std::uint32_t>(in.Number(2));
  if (!in.Expect("</variable_types>") || !in.Expect("<varnames>")) return false;
  const std::size_t name_size = c.release <= 117 ? 33 : 129;
  if (!Lay(name_size, in.at)) return false;
  in.at += c.variables.size() * name_size;
  if (!in.Expect("</varnames>")) return false;
  // The data section, where the map says it is.
  if (c.map[kDataEntry] > c.bytes.Size()) return false;
  in.at = static_cast<std::size_t>(c.map[kDataEntry]);
  if (!in.Expect("<data>")) return false;
  c.data = in.at;
  return true;
}

bool DataDTA::Open() {
  content_ = CONTENT{};
  CONTENT& c = content_;
  c.file.Load(unit_);
  c.bytes = OrderedBytes(c.file.Data(), c.file.Size(), false);
  c.tagged = c.bytes.Holds(0, kTaggedMark.size()) &&
             std::memcmp(c.file.Data(), kTaggedMark.data(), kTaggedMark.size()) == 0;
  if (!(c.tagged ? ReadTaggedHeader() : ReadOldHeader())) {
    if (unit_ != nullptr) unit_->Close();
    runtime::ReportError(kErrorNotThisFormat, "Stata .dta");
    return false;
  }
  // No more observations than the file has records for (in the tagged layout, before the
  // section that follows the data).
  std::uint64_t end = c.bytes.Size();
  if (c.tagged && c.map[kDataEntry + 1] > c.data && c.map[kDataEntry + 1] <= end) end = c.map[kDataEntry + 1];
  const std::uint64_t held = c.record > 0 ? (end - c.data) / c.record : 0;
  if (held < c.observations) {
    ReportShortFile(unit_, "observations", static_cast<std::int64_t>(held), static_cast<std::int64_t>(c.observations));
    c.observations = held;
  }
  options.value_count = static_cast<std::int64_t>(c.observations);
  options.labels_mode = 1;
  options.grid_rows = static_cast<std::int64_t>(c.observations) + 1;
  options.grid_columns = static_cast<std::int64_t>(c.variables.size());
  options.orientation = kDownPage;
  options.capability_mask = 2;
  options.dates_in_data = 0;
  c.row = 0;
  c.column = 0;
  return true;
}

int DataDTA::NextCell(std::int64_t& row, std::int64_t& column) {
  CONTENT& c = content_;
  token_value_.reset();
  if (c.variables.empty() || c.row > static_cast<std::int64_t>(c.observations)) return kCellEndOfData;
  row = c.row;
  column = c.column;
  const Variable& v = c.variables[static_cast<std::size_t>(c.column)];
  if (++c.column == static_cast<std::int64_t>(c.variables.size())) {
    c.column = 0;
    ++c.row;
  }
  if (row == 0) {
    SetSharedText(v.name);
    return kCellText;
  }
  const std::size_t at = c.data + static_cast<std::size_t>(row - 1) * c.record + v.offset;
  const OrderedBytes& b = c.bytes;
  if (IsNumeric(v.type)) {
    if (NumberAt(b, v.type, at, c.value)) return kCellReal;
    c.value = runtime::MissingValue();
    return kCellMissing;
  }
  switch (v.type) {
    case kLongStringRef: SetSharedText(""); return kCellText;
    default: {
      // A string of its width, up to its first NUL; at most 255 characters kept.
      char text[kSharedTextSize];
      const std::size_t n = std::min(v.width, sizeof text - 1);
      const void* end = std::memchr(b.Data() + at, 0, n);
      const std::size_t length = end != nullptr ? static_cast<const std::uint8_t*>(end) - (b.Data() + at) : n;
      std::memcpy(text, b.Data() + at, length);
      text[length] = '\0';
      SetSharedText(text);
      return kCellText;
    }
  }
}

// The observations of a data set of numbers only, a row at a time as NextCell gives them,
// without a call per cell; the names of row 0 go the way of every text cell.
bool DataDTA::ReadCellsAtOnce(CellGrid& grid) {
  CONTENT& c = content_;
  if (c.variables.empty() || c.row != 0 || c.column != 0) return false;
  for (const Variable& v : c.variables)
    if (!IsNumeric(v.type)) return false;
  const std::size_t columns = c.variables.size();
  const auto rows = static_cast<std::size_t>(c.observations);
  token_value_.reset();
  for (std::size_t j = 0; j < columns; ++j) {
    SetSharedText(c.variables[j].name);
    StoreCell(grid, kCellText, 0, static_cast<std::int64_t>(j));
  }
  const OrderedBytes& b = c.bytes;
  const std::size_t cells = grid.AppendRows(1, rows, columns);
  for (std::size_t r = 1; r <= rows; ++r) {
    if (r % 1000 == 0) runtime::PumpMessages(0);
    const std::size_t first = cells + (r - 1) * columns;
    const std::size_t record = c.data + (r - 1) * c.record;
    for (std::size_t j = 0; j < columns; ++j) {
      const Variable& v = c.variables[j];
      double value = 0;
      if (NumberAt(b, v.type, record + v.offset, value)) grid.SetNumberAt(first + j, value, kCellReal);
      else grid.SetMissingAt(first + j, kCellMissing);
    }
  }
  options.current_line = static_cast<std::int64_t>(rows);
  c.row = static_cast<std::int64_t>(rows) + 1;
  return true;
}

}  // namespace quob::datafiles
