// The reader of Excel record files. The workbook stream is held in memory: every record
// length, string length and index is checked against the bytes there.
#include "datafiles/spreadsheets/biff_reader.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>

#include "datafiles/file_fault_reports.h"
#include "datafiles/shared_text.h"
#include "datafiles/spreadsheets/compound_file.h"
#include "datafiles/spreadsheets/serial_dates.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/text/string_utils.h"
#include "runtime/units/unit.h"

namespace quob::datafiles {
namespace {

// Loads a workbook into memory, out of a compound file where there is one, and walks its records
// as cells. Open takes the version from the first BOF, gathers sheets, date formats and shared
// strings, and settles on a sheet offset; Seek goes there, and NextCell then pulls one cell at a
// time through ReadCell. They share content_, whose position is the single read cursor. Formats
// must be met before the XF records that name them, and XF records and strings before the cells
// that refer to them.
inline constexpr int kErrorNotThisFormat = 1819;
inline constexpr std::int32_t kSpreadsheetMask = 102;  // bit 7: the label shift
inline constexpr std::size_t kTextLimit = 250;
inline constexpr double kLastSerial = 2958465;  // 31 December 9999

// Reduced record types.
enum : std::uint16_t {
  // These are the types after ReadRecord has reduced them. kSstContinue is the type it gives a
  // CONTINUE that carries on the shared string table.
  kBlank = 1, kInteger = 2, kNumber = 3, kLabel = 4, kBoolErr = 5, kFormula = 6, kString = 7, kBof = 9,
  kEof = 0x0A, kFormat = 0x1E, kDateMode = 0x22, kContinue = 0x3C, kXf3 = 0x43, kRk = 0x7E, kBoundSheet = 0x85,
  kBundleOffset = 0x8E, kMulRk = 0xBD, kRString = 0xD6, kXf = 0xE0, kSst = 0xFC, kLabelSst = 0xFD,
  kSstContinue = 0x8FC,
};

// Bit 1 chooses between a signed 30-bit integer and the top 30 bits of a double, and bit 0 divides
// by 100. 0xC0E7 has both bits set: shifted right by two it is 12345, so the value is 123.45.
// 0x3FF00000 has neither and is 1.0.
double RkValue(std::uint32_t rk) {
  double v = (rk & 2) != 0 ? static_cast<double>(static_cast<std::int32_t>(rk) >> 2)
                           : std::bit_cast<double>(static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32);
  return (rk & 1) != 0 ? v / 100 : v;
}

// A number format is a date format when it names months and days or years.
bool IsDateFormatText(const char* text) {
  bool m = false, dy = false;
  for (const char* p = text; *p != 0; ++p) {
    if (*p == 'm' || *p == 'M') m = true;
    if (*p == 'd' || *p == 'D' || *p == 'y' || *p == 'Y') dy = true;
  }
  // An m alone may mean minutes: "h:mm" stays a number format, "d-mmm" is a date format.
  return m && dy;
}

// Blank records are not among them, so ReadCell passes over them without reporting a cell.
bool IsCellType(std::uint16_t t) {
  return t == kInteger || t == kNumber || t == kLabel || t == kBoolErr || t == kFormula || t == kRk || t == kMulRk ||
         t == kRString || t == kLabelSst;
}

}  // namespace

// The cast drops the time of day, so 1.75 gives the same date as 1. The single quotes are part of
// the text that the token classifier sees.
void DataBIFF::SerialText(double serial, bool base1904, char* text, std::size_t size) {
  const runtime::CivilDate d = SerialToDate(static_cast<std::int64_t>(serial), base1904);
  std::snprintf(text, size, "'%04u:%02u:%02u'", static_cast<unsigned>(d.year), static_cast<unsigned>(d.month),
                static_cast<unsigned>(d.day));
}

bool DataBIFF::ReadRecord(Record& r) {
  CONTENT& c = content_;
  const ByteImage& s = c.stream;
  if (!s.Holds(c.position, 4)) return false;
  const std::uint16_t raw = s.U16(c.position);
  r.high = static_cast<std::uint8_t>(raw >> 8);
  const auto low = static_cast<std::uint16_t>(raw & 0xFF);
  // The high byte tells the generation of the layout and is kept in r.high: 0x027E becomes kRk
  // with high 2. From high 8 on the full value stays, so that such a record is not taken for a
  // cell type with the same low byte; BOF is the exception.
  r.type = r.high < 8 || low == kBof ? low : raw;
  // Since previous keeps the reduced type, a chain of CONTINUE records stays with the string table
  // until another record comes between.
  if (r.type == kContinue && (c.previous == kSst || c.previous == kSstContinue)) r.type = kSstContinue;
  r.body = c.position + 4;
  r.length = std::min<std::size_t>(s.U16(c.position + 2), s.Size() - r.body);  // a cut record ends the stream
  c.position = r.body + r.length;
  c.previous = r.type;
  // Only the first BOF sets the version; those of the sheets find it set. High byte 8 gives 5
  // here, and Open raises it to 8 after looking into the body.
  if (r.type == kBof && c.version == 0) c.version = r.high == 0 ? 2 : r.high == 2 ? 3 : r.high == 4 ? 4 : r.high == 8 ? 5 : 0;
  return true;
}

bool DataBIFF::IsDateFormat(std::int64_t format) const {
  return std::find(content_.date_formats.begin(), content_.date_formats.end(), format) != content_.date_formats.end();
}

void DataBIFF::ReadFormat(const Record& r) {
  CONTENT& c = content_;
  const ByteImage& s = c.stream;
  std::size_t at = r.body;
  std::int64_t index = c.format_counter;
  std::size_t n = 0;
  bool wide = false;
  if (r.high != 0) {
    // Before version 5 a format is known by its order of appearance, so the counter is its index;
    // later the record carries the index itself.
    if (c.version >= 5) index = s.U16(at);
    at += 2;
    if (c.version == 8) {
      n = s.U16(at);
      wide = (s.U8(at + 2) & 1) != 0;
      at += 3;
    } else {
      n = s.U8(at++);
    }
  } else {
    n = s.U8(at++);
  }
  char text[kTextLimit + 1];
  std::size_t k = 0;
  const std::size_t end = r.body + r.length;
  for (std::size_t i = 0; i < n && k < kTextLimit; ++i) {
    const std::size_t p = at + i * (wide ? 2 : 1);
    if (p >= end) break;
    text[k++] = static_cast<char>(s.U8(p));
  }
  text[k] = 0;
  if (IsDateFormatText(text)) c.date_formats.push_back(index);
  ++c.format_counter;
}

// Appends the record's bytes to one joined table, so that a string cut by a record boundary
// becomes whole again. The first record starts the table anew and loses its eight leading bytes,
// which are counts and not strings.
void DataBIFF::ReadSST(const Record& r, bool continuation) {
  CONTENT& c = content_;
  std::size_t at = r.body, n = r.length;
  if (!continuation) {
    c.sst.Bytes().clear();
    c.sst_offsets.clear();
    c.sst_parsed = 0;
    c.sst_carry = false;
    at += std::min<std::size_t>(8, n);
    n -= std::min<std::size_t>(8, n);
  } else if (c.sst_carry && n > 0) {
    // This byte lies in the middle of a string's characters; left in, it would shift this string
    // and those after it.
    ++at;  // the option byte of the string's rest
    --n;
  }
  const std::uint8_t* body = c.stream.Data() + at;
  c.sst.Bytes().insert(c.sst.Bytes().end(), body, body + n);
  IndexSST();
}

// Notes where each complete string starts, going on from the first one that was incomplete last
// time. A string is a header of 3 bytes, plus 2 with formatting runs and 4 with an extension, then
// characters, runs and extension. Five one-byte characters with two runs take 5 + 5 + 8 = 18
// bytes.
void DataBIFF::IndexSST() {
  CONTENT& c = content_;
  const ByteImage& s = c.sst;
  std::size_t p = c.sst_parsed;
  c.sst_carry = false;
  while (s.Holds(p, 3)) {
    const std::uint64_t count = s.U16(p);
    const std::uint8_t option = s.U8(p + 2);
    std::uint64_t header = 3, runs = 0, extension = 0;
    if ((option & 8) != 0) {
      runs = s.U16(p + header);
      header += 2;
    }
    if ((option & 4) != 0) {
      extension = s.U32(p + header);
      header += 4;
    }
    const std::uint64_t characters = count * ((option & 1) != 0 ? 2 : 1);
    const std::uint64_t total = header + characters + runs * 4 + extension;
    if (p + total > s.Size()) {
      // A string whose characters go on in the next CONTINUE: that one starts with an option byte.
      c.sst_carry = p + header <= s.Size() && p + header + characters > s.Size();
      break;
    }
    c.sst_offsets.push_back(p);
    p += static_cast<std::size_t>(total);
  }
  c.sst_parsed = p;
}

// Puts the text through the shared text buffer, overwriting what it held, and lets the token
// classifier choose the cell kind. A count of 0 gives an empty text.
int DataBIFF::PutText(const ByteImage& bytes, std::size_t at, std::size_t count, bool wide) {
  char text[kTextLimit + 1];
  std::size_t k = 0;
  for (std::size_t i = 0; i < count && k < kTextLimit; ++i) {
    const std::size_t p = at + i * (wide ? 2 : 1);
    if (!bytes.Holds(p, 1)) break;
    const std::uint8_t ch = bytes.U8(p);
    // A two-byte character keeps its low byte only. A zero becomes a blank, as it would otherwise
    // end the text early.
    text[k++] = static_cast<char>(ch == 0 ? ' ' : ch);
  }
  text[k] = 0;
  SetSharedText(text);
  QuoteTextBuffer();
  return ETableRead::ClassifyToken();
}

int DataBIFF::ReadSSTString(std::size_t index) {
  CONTENT& c = content_;
  if (index >= c.sst_offsets.size()) return PutText(c.sst, 0, 0, false);  // damaged: beyond the strings indexed
  const std::size_t p = c.sst_offsets[index];
  const std::uint8_t option = c.sst.U8(p + 2);
  // The header must be measured as in IndexSST, or the text would start at the wrong byte.
  const std::size_t header = 3 + ((option & 8) != 0 ? 2 : 0) + ((option & 4) != 0 ? 4 : 0);
  return PutText(c.sst, p + header, c.sst.U16(p), (option & 1) != 0);
}

// Takes the records that describe cells rather than hold them. It serves the workbook's globals
// and also ReadCell, which meets such records between cells when they stand in the sheet's own
// stream.
bool DataBIFF::Globals(const Record& r) {
  CONTENT& c = content_;
  const ByteImage& s = c.stream;
  switch (r.type) {
    case kFormat:
      ReadFormat(r);
      return true;
    case kXf3:
      if (c.version <= 2) return false;
      [[fallthrough]];
    case kXf: {
      const std::int64_t format = r.type == kXf ? s.U16(r.body + 2) : s.U8(r.body + 1);
      // The flag is settled here once, so a format must already be listed when its XF arrives.
      if (IsDateFormat(format) && c.xf_counter < static_cast<int>(c.date_xfs.size()))
        c.date_xfs[static_cast<std::size_t>(c.xf_counter)] = true;
      // Cells name an XF by its place in the file, so those without a date format count too.
      ++c.xf_counter;
      return true;
    }
    case kSst:
      ReadSST(r, false);
      return true;
    case kSstContinue:
      ReadSST(r, true);
      return true;
    case kDateMode:
      c.base1904 = s.U16(r.body) == 1;
      return true;
    default:
      return false;
  }
}

bool DataBIFF::ReadWorkbookGlobals(Record&) {
  CONTENT& c = content_;
  const ByteImage& s = c.stream;
  bool chosen = false;
  Record r;
  while (ReadRecord(r) && r.type != kEof) {
    if (r.type != kBoundSheet) {
      Globals(r);
      continue;
    }
    const std::size_t b = r.body, end = r.body + r.length;
    const std::uint32_t offset = s.U32(b);
    const std::uint8_t visibility = s.U8(b + 4), type = s.U8(b + 5);
    const std::size_t n = s.U8(b + 6);
    const bool wide = c.version == 8 && s.U8(b + 7) != 0;
    const std::size_t at = b + (c.version == 8 ? 8 : 7);
    // Only visible worksheets are listed; hidden sheets and other kinds, such as charts, are
    // passed over.
    if (visibility != 0 || type != 0) continue;
    SheetRecord sheet;
    std::size_t k = 0;
    for (std::size_t i = 0; i < n && k < kTextLimit; ++i) {
      const std::size_t p = at + i * (wide ? 2 : 1);
      if (p >= end) break;
      sheet.name[k++] = static_cast<char>(s.U8(p));
    }
    // The index field holds the sheet's stream offset, not its ordinal; SelectSheet reads it back
    // as such.
    sheet.index = static_cast<std::int32_t>(offset);
    AddSheet(sheet);
    // A matching name replaces an earlier choice, while sheet_mode 0 takes the first listed sheet
    // until then.
    if (SheetMatches(sheet.name) || (!chosen && sheet_mode == 0)) {
      c.sheet_offset = offset;
      chosen = true;
    }
  }
  return true;
}

// Follows the chain of bundled sheets and stops at the first whose BOF says worksheet (16),
// leaving sheet_offset at that BOF. The sheets are not added to the list.
bool DataBIFF::ReadBIFF4Workbook() {
  CONTENT& c = content_;
  const ByteImage& s = c.stream;
  Record r;
  std::size_t bundle = 0;
  bool found = false;
  while (ReadRecord(r)) {
    if (r.type == kBundleOffset) {
      bundle = s.U32(r.body);
      found = true;
      break;
    }
    Globals(r);
  }
  if (!found) return true;
  for (std::size_t at = bundle; at < s.Size();) {
    c.position = at;
    Record header, bof;
    if (!ReadRecord(header)) break;
    const std::size_t distance = s.U32(header.body);
    c.sheet_offset = c.position;
    if (!ReadRecord(bof)) break;
    if (s.U16(bof.body + 2) == 16) break;
    // The distance counts from the sheet's BOF, but the cursor has already passed that record of
    // ten bytes. With the BOF at 112, the cursor at 122 and a distance of 500, the next bundle is
    // at 612.
    const std::size_t next = c.position + distance - std::min<std::size_t>(distance, 10);
    if (next <= at) break;  // no progress: a damaged chain of bundles
    at = next;
  }
  return true;
}

bool DataBIFF::Open() {
  CONTENT& c = content_;
  c = CONTENT{};
  // One flag for each 16-bit value, so an XF index read from a cell is always in range.
  c.date_xfs.assign(1 << 16, false);
  sheets_.clear();
  ByteImage file;
  file.Load(unit_);
  CompoundFile container;
  if (container.Open(file)) {
    std::unique_ptr<CompoundStream> workbook;
    for (auto e = container.NextDirectoryEntry(); e != nullptr; e = container.NextDirectoryEntry()) {
      if (e->type == 2 && (runtime::CompareNoCase(e->name, "Workbook") == 0 || runtime::CompareNoCase(e->name, "Book") == 0)) {
        workbook = std::move(e);
        break;
      }
    }
    if (workbook == nullptr) {
      ReportDamagedFile(unit_, "Excel", "its compound file holds no workbook stream, or its directory is damaged");
      return false;
    }
    workbook->position = 0;
    OLEIO device(container, *workbook);
    std::vector<std::uint8_t>& bytes = c.stream.Bytes();
    bytes.resize(workbook->length);
    // The stream is cut to the bytes really read, so later bounds checks do not rest on the length
    // the directory gives.
    bytes.resize(device.Read(bytes.data(), 1, bytes.size()));
  } else {
    c.stream = std::move(file);
  }
  Record bof;
  if (!ReadRecord(bof) || bof.type != kBof || c.version == 0) {
    if (unit_ != nullptr) unit_->Close();
    runtime::ReportError(kErrorNotThisFormat, "Excel");
    return false;
  }
  if (c.stream.U16(bof.body) == 0x0600) c.version = 8;
  c.substream = c.stream.U16(bof.body + 2);
  // These built-in date formats need no FORMAT record in the file, so they are listed beforehand.
  if (c.version > 4) c.date_formats = {14, 15, 16, 17, 22};
  // Substream 5 is the workbook's globals and 256 a version 4 workbook; anything else is taken as
  // a single sheet that starts the stream.
  if (c.substream == 5) ReadWorkbookGlobals(bof);
  else if (c.substream == 256) ReadBIFF4Workbook();
  else c.sheet_offset = 0;
  const std::int64_t index = FindSheet();
  // A file without a sheet list is no error here: reading starts at the offset found above.
  if (index < 0 && SheetCount() > 0) {
    ReportMissingSheet(unit_, sheet_name);
    return false;
  }
  if (index >= 0) SelectSheet(index);
  else Seek(0);
  options.labels_mode = 2;
  options.dates_in_data = 0;
  options.capability_mask = kSpreadsheetMask;
  return true;
}

// An index outside the list keeps the present sheet and only rewinds it.
bool DataBIFF::SelectSheet(std::int64_t index) {
  if (index >= 0 && index < SheetCount()) content_.sheet_offset = static_cast<std::uint32_t>(Sheet(index).index);
  Seek(0);
  return true;
}

// Goes to the start of the sheet whatever the argument. A half-read MULRK run is dropped, and
// previous is cleared so that a CONTINUE met next is not joined to the string table. Formats, XF
// flags and strings stay.
void DataBIFF::Seek(std::int64_t) {
  content_.position = content_.sheet_offset;
  content_.budget.Reset(content_.stream.Size());
  content_.run_length = 0;
  content_.previous = 0;
  options.current_line = 1;
}

int DataBIFF::NumberCell(double value, bool date) {
  content_.value = value;
  if (!runtime::IsValidValue(value)) return kCellMissing;
  // Serials outside the calendar's range stay plain numbers even under a date format.
  if (!date || !(value >= 0 && value <= kLastSerial)) return kCellReal;  // NaN too
  char text[32];
  SerialText(value, content_.base1904, text, sizeof text);
  SetSharedText(text);
  return ETableRead::ClassifyToken();
}

int DataBIFF::FormulaCell(const Record& r, std::size_t at, bool date) {
  CONTENT& c = content_;
  const ByteImage& s = c.stream;
  // Two 0xFF bytes at the end mark a result that is no number; its first byte then tells the kind.
  // Other patterns are the double itself.
  if (s.U8(at + 6) != 0xFF || s.U8(at + 7) != 0xFF) return NumberCell(s.F64(at), date);
  switch (s.U8(at)) {
    case 0: {  // a text result: the STRING record that follows
      Record text;
      // Other records may stand between a formula and its STRING; a cell or EOF met first means
      // that no text follows.
      while (ReadRecord(text) && text.type != kString && text.type != kEof && !IsCellType(text.type)) {
      }
      if (text.type != kString) {
        // Steps back over the four header bytes, so that the cell just met is not lost.
        c.position = text.body - 4;  // the record is read again as the next one
        return PutText(s, 0, 0, false);
      }
      std::size_t p = text.body;
      std::size_t n = 0;
      if (text.high != 0 || c.version > 4) {
        n = s.U16(p);
        p += 2;
      } else {
        n = s.U8(p++);
      }
      bool wide = false;
      if (c.version == 8) wide = (s.U8(p++) & 1) != 0;
      // The inner min keeps the subtraction from wrapping round when p is already past the
      // record's end.
      return PutText(s, p, std::min(n, text.body + text.length - std::min(p, text.body + text.length)), wide);
    }
    case 1:
      c.value = s.U8(at + 2);
      return kCellReal;
    case 3:
      (void)r;
      return kCellBlank;
    default:
      return kCellMissing;
  }
}

int DataBIFF::NextCell(std::int64_t& row, std::int64_t& column) {
  for (;;) {
    const int kind = ReadCell(row, column);
    if (CellKind(kind) == kCellEndOfData) return kind;
    // Cells beyond the last column are dropped before they count against the budget; a refusal by
    // the budget ends the data.
    if (column >= kColumns) continue;
    return content_.budget.Take(row, column) ? kind : kCellEndOfData;
  }
}

// Returns one cell a call. A MULRK record holds several, so it is kept in c.run and handed out
// over successive calls, with no new record read until run_length is back at 0.
int DataBIFF::ReadCell(std::int64_t& row, std::int64_t& column) {
  CONTENT& c = content_;
  const ByteImage& s = c.stream;
  for (;;) {
    Record r;
    const bool in_run = c.run_length > 0;
    if (in_run) r = c.run;
    else if (!ReadRecord(r)) return kCellEndOfData;
    if (r.type == kEof) return kCellEndOfData;
    if (!IsCellType(r.type)) {
      Globals(r);
      continue;
    }
    if (r.type == kMulRk) {
      if (!in_run) {
        c.run = r;
        c.run_row = s.U16(r.body);
        c.run_column = s.U16(r.body + 2);
        // Row and first column take 4 bytes and each cell 6; the division drops the last column's
        // 2 bytes at the end. A length of 24 gives 20 / 6 = 3 cells.
        c.run_length = r.length >= 4 ? (r.length - 4) / 6 : 0;
        c.run_index = 0;
        if (c.run_length == 0) continue;
      }
      const std::size_t at = r.body + 4 + 6 * c.run_index;
      row = c.run_row;
      column = c.run_column + static_cast<std::int64_t>(c.run_index);
      const std::uint16_t xf = s.U16(at);
      const double value = RkValue(s.U32(at + 2));
      if (++c.run_index >= c.run_length) c.run_length = 0;
      return NumberCell(value, c.date_xfs[xf]);
    }
    std::size_t at = r.body;
    row = s.U16(at);
    column = s.U16(at + 2);
    at += 4;
    // The cell's attributes are either a two-byte XF index or, in the oldest layout, three bytes
    // with the format number in the low six bits of the second. The types named here carry an
    // index although their high byte is 0.
    const bool two = r.high != 0 || r.type == kRString || r.type == kLabelSst || (r.type == kFormula && c.version >= 5);
    const bool date = two ? c.date_xfs[s.U16(at)] : IsDateFormat(s.U8(at + 1) & 0x3F);
    at += two ? 2 : 3;
    const std::size_t end = r.body + r.length;
    switch (r.type) {
      case kInteger:
        return NumberCell(s.U16(at), date);
      case kNumber:
        return NumberCell(s.F64(at), date);
      case kLabel:
      case kRString: {
        std::size_t n = 0;
        if (r.high != 0 || r.type == kRString) {
          n = s.U16(at);
          at += 2;
        } else {
          n = s.U8(at++);
        }
        bool wide = false;
        if (c.version == 8 && r.type == kLabel) wide = (s.U8(at++) & 1) != 0;
        if (c.version == 8 && r.type == kRString) wide = true;
        // The count is limited to the characters that fit in the record, so a text never runs on
        // into the next one.
        const std::size_t room = end > at ? (end - at) / (wide ? 2 : 1) : 0;
        return PutText(s, at, std::min(n, room), wide);
      }
      case kBoolErr:
        // A nonzero second byte marks an error code, which reads as a missing value; otherwise the
        // first byte is the truth value.
        if (s.U8(at + 1) != 0) return kCellMissing;
        c.value = s.U8(at);
        return kCellReal;
      case kFormula:
        return FormulaCell(r, at, date);
      case kRk:
        return NumberCell(RkValue(s.U32(at)), date);
      case kLabelSst:
        return ReadSSTString(s.U32(at));
      default:
        continue;
    }
  }
}

}  // namespace quob::datafiles
