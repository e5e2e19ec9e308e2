// Free-format text cells and native binary items.
#include "datafiles/free_binary_writers.h"

#include <bit>
#include <cstring>

#include "datafiles/little_endian.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::datafiles {

namespace {

// Writes table cells in two plain forms. CopyFree puts out text, with a blank after each cell and
// line ends from the row and break methods. CopyBinary puts out items in little-endian byte order
// without separators or type marks, so a reader has to know the sequence of items beforehand.
constexpr std::size_t kLineSize = 600;

}  // namespace

void CopyFree::AddComment(const char* text, SeriesInfo*) {
  char line[kLineSize];
  runtime::FormatString(line, sizeof line, "%s\n", text != nullptr ? text : "");
  WriteText(line);
}

void CopyFree::EndRow(std::int64_t) { WriteText("\n"); }

bool CopyFree::LineBreak(std::int64_t, std::int64_t column) {
  // At column 0 the line is still empty, so nothing is written and the answer is false.
  if (column != 0) WriteText("\n");
  return column > 0;
}

bool CopyFree::BlockBreak() {
  WriteText("\n\n");
  return true;
}

void CopyFree::TextCell(std::int64_t, std::int64_t, const char* text) {
  char line[kLineSize];
  runtime::FormatString(line, sizeof line, "%s ", text != nullptr ? text : "");
  WriteText(line);
}

void CopyFree::NumberCell(std::int64_t, std::int64_t, double value, const char*) {
  // Two bytes more than the cell, for the blank and the terminator.
  char cell[kLineSize], line[kLineSize + 2];
  PrintNumber(value, cell, sizeof cell);
  runtime::FormatString(line, sizeof line, "%s ", cell);
  WriteText(line);
}

void CopyFree::IntegerCell(std::int64_t, std::int64_t, std::int64_t value) {
  char line[32];
  runtime::FormatString(line, sizeof line, "%Ld ", static_cast<long long>(value));
  WriteText(line);
}

void CopyFree::MissingCell(std::int64_t, std::int64_t) {
  char line[kLineSize];
  // The width is held between 0 and 255, so -1 gives 0 and 300 gives 255, and the padded "NA"
  // stays well inside the line buffer.
  const int width = field_width < 0 ? 0 : field_width > 255 ? 255 : static_cast<int>(field_width);
  runtime::FormatString(line, sizeof line, "%^*s ", width, "NA");
  WriteText(line);
}

void CopyFree::Finish() {}

void CopyBinary::LabelCell(std::int64_t, std::int64_t, const char* label) {
  char bytes[16] = {};
  // A label takes 16 bytes whatever its length: shorter ones are filled with zeros, longer ones
  // cut. One of 16 characters or more has no terminating zero.
  for (std::size_t i = 0; i < sizeof bytes && label != nullptr && label[i] != 0; ++i) bytes[i] = label[i];
  WriteBytes(bytes, sizeof bytes);
}

void CopyBinary::TextCell(std::int64_t, std::int64_t, const char* text) {
  std::size_t n = text != nullptr ? std::strlen(text) : 0;
  // Cut before the length is written, so that the count and the bytes after it agree; the limit
  // has to fit in the two length bytes. "GDP" is stored as 3, 0, "G", "D", "P", and a null text as
  // a zero length alone.
  if (n > kBinaryTextLimit) n = kBinaryTextLimit;
  unsigned char length[2];
  PutLittleEndian(n, length, sizeof length);
  WriteBytes(length, sizeof length);
  if (n > 0) WriteBytes(text, n);
}

void CopyBinary::NumberCell(std::int64_t, std::int64_t, double value, const char*) {
  unsigned char bytes[8];
  // The bit pattern is stored, not a rounded number, so the value keeps its full precision.
  PutLittleEndian(std::bit_cast<std::uint64_t>(value), bytes, sizeof bytes);
  WriteBytes(bytes, sizeof bytes);
}

void CopyBinary::IntegerCell(std::int64_t, std::int64_t, std::int64_t value) {
  unsigned char bytes[8];
  PutLittleEndian(static_cast<std::uint64_t>(value), bytes, sizeof bytes);
  WriteBytes(bytes, sizeof bytes);
}

void CopyBinary::MissingCell(std::int64_t row, std::int64_t column) {
  // Goes out as an ordinary eight-byte number, so the items after it keep their offsets.
  NumberCell(row, column, runtime::MissingValue(), nullptr);
}

}  // namespace quob::datafiles
