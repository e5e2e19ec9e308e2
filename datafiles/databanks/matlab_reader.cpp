// The MAT-file reader. The whole file is held in memory; a compressed element is inflated
// by a stream that stops at the size its inner element declares and never passes the most
// that deflate can expand its bytes to, and every count read is checked against the bytes
// the elements lie in.
#include "datafiles/databanks/matlab_reader.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "datafiles/cell_grid.h"
#include "datafiles/shared_text.h"
#include "datafiles/file_fault_reports.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/units/unit.h"

namespace quob::datafiles {
namespace {

inline constexpr int kErrorNotThisFormat = 1819;
inline constexpr std::size_t kHeaderSize = 128;
inline constexpr std::uint32_t kMatrixElement = 14;
inline constexpr std::uint32_t kCompressedElement = 15;
inline constexpr std::uint64_t kMaxInflateRatio = 1032;  // the most deflate expands a byte to
inline constexpr std::uint64_t kFirstInflateRoom = 1 << 16;

// Element types of a real part (Level 5 numbering).
inline constexpr std::int32_t kInt8 = 1, kUint8 = 2, kInt16 = 3, kUint16 = 4, kInt32 = 5, kUint32 = 6;
inline constexpr std::int32_t kSingle = 7, kDouble = 9, kUtf8 = 16, kUtf16 = 17, kUtf32 = 18;

std::size_t WidthOf(std::int32_t type) {
  switch (type) {
    case kInt8:
    case kUint8:
    case kUtf8: return 1;
    case kInt16:
    case kUint16:
    case kUtf16: return 2;
    case kInt32:
    case kUint32:
    case kSingle:
    case kUtf32: return 4;
    case kDouble: return 8;
    default: return 0;
  }
}

// Level 4 precision digit to the Level 5 element type.
std::int32_t Level4Type(std::uint32_t precision) {
  constexpr std::int32_t kTypes[] = {kDouble, kSingle, kInt32, kInt16, kUint16, kUint8};
  return precision < 6 ? kTypes[precision] : 0;
}

std::size_t RoundUp8(std::uint64_t n) { return static_cast<std::size_t>((n + 7) & ~std::uint64_t{7}); }

//! A subelement tag, in its normal or its small form.
struct Tag {
  std::uint32_t type = 0;
  std::uint64_t bytes = 0;
  std::size_t data = 0;  //!< offset of its data
  std::size_t next = 0;  //!< offset of the next tag
};

//! The tag at offset; false when it, or the data it declares, passes the end of the bytes.
bool ReadTag(const OrderedBytes& b, std::size_t at, Tag& tag) {
  if (!b.Holds(at, 8)) return false;
  const std::uint32_t first = b.U32(at);
  if ((first >> 16) != 0) {
    tag.type = first & 0xFFFF;
    tag.bytes = first >> 16;
    tag.data = at + 4;
    tag.next = at + 8;
    return tag.bytes <= 4;
  }
  tag.type = first;
  tag.bytes = b.U32(at + 4);
  tag.data = at + 8;
  if (!b.Holds(tag.data, tag.bytes)) return false;
  tag.next = tag.data + std::min(RoundUp8(tag.bytes), b.Size() - tag.data);
  return true;
}

//! ReadTag of a tag whose data may pass the end of the bytes (a file cut short): its byte
//! count is cut to what the bytes hold. False when the tag itself cannot be read.
bool ReadCutTag(const OrderedBytes& b, std::size_t at, Tag& tag) {
  if (ReadTag(b, at, tag)) return true;
  if (!b.Holds(at, 8) || (b.U32(at) >> 16) != 0) return false;
  tag.type = b.U32(at);
  tag.data = at + 8;
  tag.bytes = b.Size() - tag.data;
  tag.next = b.Size();
  return true;
}

// The cell kind of a numeric element type: integers, reals, or 0 for the others.
int NumberKind(std::int32_t type) {
  switch (type) {
    case kInt8: case kUint8: case kInt16: case kUint16: case kInt32: return kCellInteger;
    case kUint32: case kSingle: case kDouble: return kCellReal;
    default: return 0;
  }
}

// The value of a numeric element at an offset.
double NumberAt(const OrderedBytes& b, std::int32_t type, std::size_t at) {
  switch (type) {
    case kInt8: return b.I8(at);
    case kUint8: return b.U8(at);
    case kInt16: return b.I16(at);
    case kUint16: return b.U16(at);
    case kInt32: return b.I32(at);
    case kUint32: return b.U32(at);
    case kSingle: return b.F32(at);
    default: return b.F64(at);
  }
}

}  // namespace

void DataMatlab::Refuse() {
  if (unit_ != nullptr) unit_->Close();
  runtime::ReportError(kErrorNotThisFormat, "MATLAB .MAT");
}

bool DataMatlab::ChooseLayout(std::int64_t n) {
  if (!HasLayout(n)) return false;
  content_.layout = n;
  const bool labels = n == kMatlabMatrixSeries && sheet_name[0] == '\0';
  if (labels) {
    content_.index = 0;
    content_.column = 0;
    content_.row = -1;
  }
  options.labels_mode = labels ? 1 : 0;
  return true;
}

bool DataMatlab::LayoutText(std::int64_t n, char* text, std::size_t size) const {
  static const char* const kTexts[] = {"Multiple Series from Single Matrix", "Single Series from Each Matrix"};
  if (!HasLayout(n) || size == 0) return false;
  std::snprintf(text, size, "%s", kTexts[n]);
  return true;
}

void DataMatlab::GetDimensions(std::int64_t& rows, std::int64_t& columns) {
  rows = content_.rows;
  columns = content_.columns;
}

bool DataMatlab::Inflate(std::size_t element) {
  CONTENT& c = content_;
  if (c.inflated_from == element && !c.inflated.empty()) return true;
  c.inflated.clear();
  c.inflated_from = 0;
  const std::uint64_t compressed = c.bytes.U32(element + 4);
  if (!c.bytes.Holds(element + 8, compressed) || compressed == 0) return false;
  std::uint64_t cap = compressed * kMaxInflateRatio + 64;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(c.bytes.Data() + element + 8);
  z.avail_in = static_cast<uInt>(compressed);
  std::vector<std::uint8_t>& out = c.inflated;
  // The buffer grows by doubling as inflated bytes come, never past the bound.
  out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(cap, kFirstInflateRoom)));
  std::size_t have = 0;
  bool declared = false;
  int rc = Z_OK;
  for (;;) {
    if (!declared && have >= 8) {
      // The inner element's tag says how much there is to inflate.
      const OrderedBytes inner(out.data(), have, c.bytes.BigEndian());
      cap = std::min<std::uint64_t>(cap, 8 + std::uint64_t{inner.U32(4)});
      declared = true;
      if (have >= cap) break;
    }
    if (have == out.size()) {
      if (have >= cap) break;
      // Once the size is declared, room for four times the compressed bytes comes at once
      // (a file of numbers seldom shrinks more), so the bytes are not copied as they grow.
      const std::uint64_t next = std::max<std::uint64_t>(2 * std::uint64_t{out.size()}, declared ? 4 * compressed + 64 : 0);
      out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(cap, next)));
    }
    const std::size_t room = std::min<std::size_t>(out.size() - have, UINT_MAX);
    // Before the inner tag is known, only its 8 bytes are asked for.
    const std::size_t ask = declared ? room : std::min<std::size_t>(room, 8 - have);
    z.next_out = out.data() + have;
    z.avail_out = static_cast<uInt>(ask);
    rc = inflate(&z, Z_NO_FLUSH);
    have += ask - z.avail_out;
    if (rc == Z_STREAM_END) break;
    if (rc != Z_OK && !(rc == Z_BUF_ERROR && z.avail_out == 0 && z.avail_in > 0)) break;
  }
  inflateEnd(&z);
  have = static_cast<std::size_t>(std::min<std::uint64_t>(have, cap));
  out.resize(have);
  out.shrink_to_fit();
  if (!declared || have < cap) {
    out.clear();
    return false;
  }
  c.inflated_from = element;
  return true;
}

// The header of the matrix element whose tag is at the offset: dimensions, name and the
// tag of its real part.
bool DataMatlab::ParseMatrix(const OrderedBytes& source, std::size_t at, bool warn_short) {
  CONTENT& c = content_;
  Tag element, flags, dims, name, real;
  if (!ReadCutTag(source, at, element) || element.type != kMatrixElement) return false;
  const OrderedBytes b(source.Data() + element.data,
                       static_cast<std::size_t>(std::min<std::uint64_t>(element.bytes, source.Size() - element.data)),
                       source.BigEndian());
  if (!ReadTag(b, 0, flags) || !ReadTag(b, flags.next, dims) || !ReadTag(b, dims.next, name)) return false;
  c.rows = dims.bytes >= 4 ? std::max<std::int32_t>(0, b.I32(dims.data)) : 0;
  c.columns = dims.bytes >= 8 ? std::max<std::int32_t>(0, b.I32(dims.data + 4)) : (dims.bytes >= 4 ? 1 : 0);
  const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(name.bytes, sizeof c.name - 1));
  std::memcpy(c.name, b.Data() + name.data, length);
  c.name[length] = '\0';
  c.type = 0;
  c.width = 0;
  c.matrix = b;
  c.data = 0;
  if (ReadCutTag(b, name.next, real)) {
    c.type = static_cast<std::int32_t>(real.type);
    c.width = WidthOf(c.type);
    c.data = real.data;
    // No more elements than the real part holds.
    const std::uint64_t held = c.width > 0 ? real.bytes / c.width : 0;
    if (static_cast<std::uint64_t>(c.rows) * static_cast<std::uint64_t>(c.columns) > held) {
      if (warn_short) ReportShortMatrix(held);
      if (c.rows > 0 && static_cast<std::uint64_t>(c.rows) > held) c.rows = static_cast<std::int64_t>(held);
      c.columns = c.rows > 0 ? std::min<std::int64_t>(c.columns, static_cast<std::int64_t>(held) / c.rows) : 0;
    }
  }
  if (c.width == 0) c.rows = c.columns = 0;  // types not read give no cells
  return true;
}

// The current matrix, whose element is at the offset, as a sheet of the file.
void DataMatlab::ListMatrix(std::size_t element) {
  CONTENT& c = content_;
  SheetRecord sheet;
  std::snprintf(sheet.name, sizeof sheet.name, "%s", c.name);
  sheet.index = static_cast<std::int32_t>(c.places.size());
  AddSheet(sheet);
  c.places.push_back(Place{element, 0});
}

bool DataMatlab::ListLevel5() {
  CONTENT& c = content_;
  c.bytes.SetBigEndian(c.bytes.U8(126) == 'M' && c.bytes.U8(127) == 'I');
  Tag tag;
  std::size_t at = kHeaderSize;
  for (; ReadTag(c.bytes, at, tag); at = tag.next) {
    if (tag.type == kMatrixElement && ParseMatrix(c.bytes, at)) {
      ListMatrix(at);
    } else if (tag.type == kCompressedElement) {
      if (!Inflate(at)) return false;
      const OrderedBytes inner(c.inflated.data(), c.inflated.size(), c.bytes.BigEndian());
      if (ParseMatrix(inner, 0)) {
        ListMatrix(at);
      }
      tag.next = tag.data + static_cast<std::size_t>(tag.bytes);  // compressed data are not padded
    }
  }
  // Only a few bytes of fill may follow the last element. A matrix cut short by the end of
  // the file is read as far as it goes (warning 1859 when it is read); any other tag whose
  // data pass the end is damage.
  if (c.bytes.Holds(at, 8) && c.bytes.U32(at) == kMatrixElement && ParseMatrix(c.bytes, at)) {
    ListMatrix(at);
    return true;
  }
  return !c.bytes.Holds(at, 8);
}

// The header of the Level 4 matrix at the offset: type word, rows, columns, imaginary flag
// and name length, then the name and the real part (and the imaginary part when flagged).
// The end of the matrix goes to next; false when no matrix can be read there.
bool DataMatlab::ParseLevel4(std::size_t at, std::size_t& next, bool warn_short) {
  CONTENT& c = content_;
  if (!c.bytes.Holds(at, 20)) return false;
  // The type word tells the byte order: its thousands digit is 0 for little-endian files, 1
  // for big-endian ones (then it reads as such only in that order). The first matrix fixes
  // the order of the file.
  std::uint32_t word = c.bytes.U32(at);
  if (at == 0 && word >= 1000) {
    c.bytes.SetBigEndian(true);
    word = c.bytes.U32(at);
  }
  if (word / 1000 != (c.bytes.BigEndian() ? 1U : 0U) || (word / 100) % 10 != 0) return false;
  c.type = Level4Type((word / 10) % 10);
  c.width = WidthOf(c.type);
  if (c.width == 0) return false;
  c.rows = std::max<std::int32_t>(0, c.bytes.I32(at + 4));
  c.columns = std::max<std::int32_t>(0, c.bytes.I32(at + 8));
  const bool imaginary = c.bytes.U32(at + 12) != 0;
  const std::uint32_t name_length = c.bytes.U32(at + 16);
  if (!c.bytes.Holds(at + 20, name_length)) return false;
  const std::size_t kept = std::min<std::size_t>(name_length, sizeof c.name - 1);
  std::memcpy(c.name, c.bytes.Data() + at + 20, kept);
  c.name[kept] = '\0';
  // The name is NUL-terminated in the file; what follows the NUL is not part of it.
  c.name[strnlen(c.name, kept)] = '\0';
  c.matrix = c.bytes;
  c.data = at + 20 + name_length;
  const std::uint64_t held = (c.bytes.Size() - c.data) / c.width;
  const std::uint64_t cells = static_cast<std::uint64_t>(c.rows) * static_cast<std::uint64_t>(c.columns);
  if (cells > held) {
    // The file ends inside the matrix: its whole columns are read, or the part of a single
    // column that is there.
    if (warn_short) ReportShortMatrix(held);
    if (static_cast<std::uint64_t>(c.rows) > held) c.rows = static_cast<std::int64_t>(held);
    c.columns = c.rows > 0 ? std::min<std::int64_t>(c.columns, static_cast<std::int64_t>(held) / c.rows) : 0;
    next = c.bytes.Size();
    return true;
  }
  const std::uint64_t part = cells * c.width;
  next = static_cast<std::size_t>(std::min<std::uint64_t>(c.data + part * (imaginary ? 2 : 1), c.bytes.Size()));
  return true;
}

// Every matrix of a Level 4 file, one after another to the end of the file.
bool DataMatlab::ListLevel4() {
  CONTENT& c = content_;
  std::size_t at = 0;
  while (at < c.bytes.Size()) {
    std::size_t next = 0;
    if (!ParseLevel4(at, next, false)) return !c.places.empty() && !c.bytes.Holds(at, 20);
    ListMatrix(at);
    if (next <= at) break;
    at = next;
  }
  return !c.places.empty();
}

// Warning 1859: the matrix holds fewer elements than its dimensions say.
void DataMatlab::ReportShortMatrix(std::uint64_t held) const {
  const CONTENT& c = content_;
  char what[96];
  std::snprintf(what, sizeof what, "elements of matrix %s", c.name);
  ReportShortFile(unit_, what, static_cast<std::int64_t>(held), c.rows * c.columns);
}

bool DataMatlab::MakeCurrent(std::int64_t n) {
  CONTENT& c = content_;
  if (n < 0 || n >= static_cast<std::int64_t>(c.places.size())) return false;
  const Place& place = c.places[static_cast<std::size_t>(n)];
  if (c.level == 4) {
    std::size_t next = 0;
    if (!ParseLevel4(place.element, next, true)) return false;
  } else if (c.bytes.U32(place.element) == kCompressedElement) {
    if (!Inflate(place.element)) Refuse();
    const OrderedBytes inner(c.inflated.data(), c.inflated.size(), c.bytes.BigEndian());
    if (!ParseMatrix(inner, place.inner, true)) return false;
  } else if (!ParseMatrix(c.bytes, place.element, true)) {
    return false;
  }
  c.row = 0;
  c.column = 0;
  c.index = n;
  return true;
}

bool DataMatlab::SelectSheet(std::int64_t n) { return MakeCurrent(n); }

bool DataMatlab::Open() {
  const std::int64_t layout = content_.layout;
  content_ = CONTENT{};
  CONTENT& c = content_;
  c.layout = layout;
  sheets_.clear();
  c.file.Load(unit_);
  c.bytes = OrderedBytes(c.file.Data(), c.file.Size(), false);
  c.level = c.file.Size() >= 4 && std::memcmp(c.file.Data(), "MATL", 4) == 0 ? 5 : 4;
  const bool named = sheet_mode == 1 && sheet_name[0] != '\0';
  {
    const bool listed = c.level == 4 ? ListLevel4() : c.bytes.Holds(0, kHeaderSize) && ListLevel5();
    if (!listed) {
      Refuse();
      return false;
    }
    const std::int64_t found = !named && c.layout == kMatlabColumnsOfMatrix ? (c.places.empty() ? -1 : 0)
                                                                             : FindSheet();
    if (found < 0 || !MakeCurrent(found)) {
      runtime::FormatOutput("Can't find matrix %s\n", named ? sheet_name : "");
      if (unit_ != nullptr) unit_->Close();
      return false;
    }
    if (!named && c.layout == kMatlabColumnsOfMatrix) SetSheet(c.name);
  }
  options.orientation = kDownPage;
  options.capability_mask = 70;
  options.dates_in_data = 0;
  const bool labels = c.layout == kMatlabMatrixSeries && !named;
  if (labels) {
    c.index = 0;
    c.column = 0;
    c.row = -1;
  }
  options.labels_mode = labels ? 1 : 0;
  return true;
}

int DataMatlab::NextCell(std::int64_t& row, std::int64_t& column) {
  CONTENT& c = content_;
  token_value_.reset();
  std::size_t element = 0;
  if (c.layout == kMatlabColumnsOfMatrix) {
    // The grid keeps its rows whole: the cells come a row at a time.
    if (c.row >= c.rows || c.column >= c.columns) return kCellEndOfData;
    row = c.row;
    column = c.column;
    element = static_cast<std::size_t>(c.column * c.rows + c.row);
    if (++c.column == c.columns) {
      c.column = 0;
      ++c.row;
    }
  } else {
    for (;;) {
      if (c.row < 0) {
        if (!MakeCurrent(c.index)) return kCellEndOfData;
        row = 0;
        column = c.index;
        SetSharedText(c.name);
        return kCellText;
      }
      if (c.row < c.rows && c.columns > 0) break;
      // The first column is done: the label of the next matrix is due.
      if (sheet_name[0] != '\0') return kCellEndOfData;
      ++c.index;
      c.row = -1;
    }
    row = c.row + 1;
    column = c.index;
    element = static_cast<std::size_t>(c.row++);
  }
  const std::size_t at = c.data + element * c.width;
  const OrderedBytes& b = c.matrix;
  if (const int kind = NumberKind(c.type); kind != 0) {
    c.value = NumberAt(b, c.type, at);
    // NaN is how the file marks a missing value.
    return std::isnan(c.value) ? kCellMissing : kind;
  }
  switch (c.type) {
    case kUtf8:
    case kUtf16:
    case kUtf32: {
      // One character a cell.
      const std::uint32_t code = static_cast<std::uint32_t>(b.Unsigned(at, c.width));
      const char text[2] = {static_cast<char>(code < 256 ? code : '?'), '\0'};
      SetSharedText(text);
      return kCellText;
    }
    default: return kCellEmpty;
  }
}

// The cells of one matrix of numbers, a row at a time as NextCell gives them, without a
// call per cell.
bool DataMatlab::ReadCellsAtOnce(CellGrid& grid) {
  CONTENT& c = content_;
  const int kind = NumberKind(c.type);
  if (c.layout != kMatlabColumnsOfMatrix || c.row != 0 || c.column != 0 || c.width == 0 || kind == 0 ||
      (kind == kCellInteger && exact_integers)) return false;
  if (c.rows <= 0 || c.columns <= 0) return true;
  const auto rows = static_cast<std::size_t>(c.rows), columns = static_cast<std::size_t>(c.columns);
  const std::size_t first = grid.AppendRows(0, rows, columns);
  for (std::size_t r = 0; r < rows; ++r) {
    if (r > 0 && r % 1000 == 0) runtime::PumpMessages(0);
    const std::size_t cells = first + r * columns;
    for (std::size_t j = 0; j < columns; ++j) {
      const double value = NumberAt(c.matrix, c.type, c.data + (j * rows + r) * c.width);
      if (std::isnan(value)) grid.SetMissingAt(cells + j, kCellMissing);
      else grid.SetNumberAt(cells + j, value, kind);
    }
  }
  options.current_line = c.rows - 1;
  c.row = c.rows;
  return true;
}

}  // namespace quob::datafiles
