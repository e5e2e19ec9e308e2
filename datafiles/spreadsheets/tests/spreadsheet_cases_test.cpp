// The edge cases of the spreadsheet formats with numbers: serial dates of both date systems
// and past February 2100, BIFF records (MULRK runs, SST strings split over CONTINUE, date
// formats), Lotus small and extended numbers, the dBase header, and damaged files.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "datafiles/cell_grid.h"
#include "datafiles/spreadsheets/biff_reader.h"
#include "datafiles/spreadsheets/biff_writer.h"
#include "datafiles/spreadsheets/dbase_reader.h"
#include "datafiles/spreadsheets/dbase_writer.h"
#include "datafiles/spreadsheets/lotus_reader.h"
#include "datafiles/spreadsheets/lotus_writer.h"
#include "datafiles/spreadsheets/serial_dates.h"
#include "datafiles/tests/native_byte_unit.h"
#include "datafiles/tests/reader_test_support.h"
#include "runtime/calendar/day_number.h"

namespace quob::datafiles {
namespace {

using Bytes = std::vector<unsigned char>;

void Put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v & 0xFF));
  b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutDouble(Bytes& b, double v) {
  const auto u = std::bit_cast<std::uint64_t>(v);
  Put32(b, static_cast<std::uint32_t>(u));
  Put32(b, static_cast<std::uint32_t>(u >> 32));
}
void PutText(Bytes& b, const char* t) { b.insert(b.end(), t, t + std::strlen(t)); }

//! A BIFF record.
Bytes Record(unsigned type, const Bytes& body) {
  Bytes b;
  Put16(b, type);
  Put16(b, static_cast<unsigned>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

//! A plain BIFF8 worksheet stream of the given records.
Bytes Biff8Sheet(const std::vector<Bytes>& records) {
  Bytes bof;
  Put16(bof, 0x0600);
  Put16(bof, 0x10);
  Put32(bof, 0);
  Bytes s = Record(0x0809, bof);
  for (const Bytes& r : records) s.insert(s.end(), r.begin(), r.end());
  Bytes eof = Record(0x0A, {});
  s.insert(s.end(), eof.begin(), eof.end());
  return s;
}

Bytes CellHeader(unsigned row, unsigned column, unsigned xf) {
  Bytes b;
  Put16(b, row);
  Put16(b, column);
  Put16(b, xf);
  return b;
}

//! The cells a reader delivers from the bytes.
struct GridRead {
  testing::ByteUnit unit;
  CellGrid grid;
  explicit GridRead(Bytes bytes, ETableRead& reader) : unit(std::move(bytes)) {
    reader.SetUnit(&unit.unit);
    EXPECT_TRUE(reader.LoadIntoGrid(grid));
  }
  std::string Text(std::int64_t r, std::int64_t c) const {
    GridCell cell;
    if (!grid.At(r, c, cell)) return "<none>";
    char text[300];
    grid.CellText(cell, text, sizeof text);
    return text;
  }
  double Value(std::int64_t r, std::int64_t c) const {
    GridCell cell;
    return grid.At(r, c, cell) && cell.type == kGridReal ? cell.value : -999;
  }
};

TEST(SpreadsheetCasesTest, SerialsGiveGregorianDates) {
  struct Case {
    std::int64_t serial;
    bool base1904;
    int year, month, day;
  };
  const std::int64_t serial_2100 = runtime::DayNumber(2100, 3, 1) - runtime::DayNumber(1899, 12, 30);
  const Case cases[] = {
      {1, false, 1900, 1, 1},       {59, false, 1900, 2, 28},     {60, false, 1900, 2, 29},
      {61, false, 1900, 3, 1},      {367, false, 1901, 1, 1},     {36526, false, 2000, 1, 1},
      {39448, false, 2008, 1, 1},   {0, true, 1904, 1, 1},        {39448 - 1462, true, 2008, 1, 1},
      {serial_2100, false, 2100, 3, 1}, {serial_2100 - 1, false, 2100, 2, 28},
      {serial_2100 - 1462, true, 2100, 3, 1},
  };
  for (const Case& c : cases) {
    const runtime::CivilDate d = SerialToDate(c.serial, c.base1904);
    EXPECT_EQ(d.year * 10000 + d.month * 100 + d.day, c.year * 10000 + c.month * 100 + c.day) << c.serial;
  }
  EXPECT_EQ(DateToSerial(2100, 3, 1), serial_2100);
  char text[32];
  DataBIFF::SerialText(367, false, text, sizeof text);
  EXPECT_STREQ(text, "'1901:01:01'");
}

TEST(SpreadsheetCasesTest, BiffCells) {
  // MULRK of three values (an integer, a double's upper half, an integer / 100).
  Bytes mulrk;
  Put16(mulrk, 1);
  Put16(mulrk, 1);
  for (std::uint32_t rk : {(5u << 2) | 2u, 0x3FF80000u, (123u << 2) | 3u}) {
    Put16(mulrk, 0);
    Put32(mulrk, rk);
  }
  Put16(mulrk, 3);
  // An SST whose second string goes on in a CONTINUE (which repeats the option byte).
  Bytes sst;
  Put32(sst, 2);
  Put32(sst, 2);
  Put16(sst, 2);
  sst.push_back(0);
  PutText(sst, "ab");
  Put16(sst, 5);
  sst.push_back(0);
  PutText(sst, "he");
  Bytes more{0};
  PutText(more, "llo");
  Bytes label = CellHeader(2, 0, 0);
  Put32(label, 1);
  Bytes beyond = CellHeader(2, 1, 0);
  Put32(beyond, 7);  // no such string: an empty text, nothing read outside the table
  // Formats: dd/mm/yy is a date format, mm:ss and 0.00 are not.
  auto format = [](unsigned index, const char* code) {
    Bytes b;
    Put16(b, index);
    Put16(b, static_cast<unsigned>(std::strlen(code)));
    b.push_back(0);
    PutText(b, code);
    return Record(0x041E, b);
  };
  auto xf = [](unsigned number_format) {
    Bytes b;
    Put16(b, 0);
    Put16(b, number_format);
    b.resize(20, 0);
    return Record(0xE0, b);
  };
  auto number = [](unsigned row, unsigned column, unsigned x, double v) {
    Bytes b = CellHeader(row, column, x);
    PutDouble(b, v);
    return Record(0x0203, b);
  };
  // A formula whose result is a text: the STRING record after it.
  Bytes formula = CellHeader(4, 0, 0);
  for (int b : {0, 0, 0, 0, 0, 0, 0xFF, 0xFF}) formula.push_back(static_cast<unsigned char>(b));
  formula.resize(formula.size() + 6, 0);
  Bytes string;
  Put16(string, 3);
  string.push_back(0);
  PutText(string, "abc");
  DataBIFF reader;
  GridRead read(Biff8Sheet({Record(0x0006, formula), Record(0x0207, string), format(164, "dd/mm/yy"), format(165, "mm:ss"), format(166, "0.00"), xf(0), xf(164),
                            xf(165), xf(166), Record(0xBD, mulrk), Record(0xFC, sst), Record(0x3C, more),
                            Record(0xFD, label), Record(0xFD, beyond), number(3, 0, 1, 39448),
                            number(3, 1, 2, 39448), number(3, 2, 3, 39448)}),
                reader);
  EXPECT_EQ(read.Value(1, 1), 5);
  EXPECT_EQ(read.Value(1, 2), 1.5);
  EXPECT_EQ(read.Value(1, 3), 1.23);
  EXPECT_EQ(read.Text(2, 0), "hello");
  EXPECT_EQ(read.Text(2, 1), "");
  EXPECT_EQ(read.Text(3, 0), "2008:01:01");
  EXPECT_EQ(read.Value(3, 1), 39448);
  EXPECT_EQ(read.Value(3, 2), 39448);
  EXPECT_EQ(read.Text(4, 0), "abc");
}

TEST(SpreadsheetCasesTest, LotusNumbers) {
  EXPECT_EQ(DataWKS::SmallNumber(0x0021), 10000);
  EXPECT_EQ(DataWKS::SmallNumber(0x0014), 10);
  EXPECT_EQ(DataWKS::SmallNumber(0xFFFE), -1);
  EXPECT_EQ(DataWKS::SmallNumber((3 << 4) | (2 << 1) | 1), 3 * 0.05);
  const std::uint8_t one_and_half[10] = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F};
  EXPECT_EQ(DataWKS::ExtendedValue(one_and_half), 1.5);
  const std::uint8_t zero[10] = {};
  EXPECT_EQ(DataWKS::ExtendedValue(zero), 0);
  const std::uint8_t missing[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  EXPECT_FALSE(runtime::IsValidValue(DataWKS::ExtendedValue(missing)));
}

TEST(SpreadsheetCasesTest, DbaseHeaderOf3FieldsAnd10Records) {
  testing::ByteUnit out;
  CopyDBF writer;
  writer.unit = &out.unit;
  writer.SetSize(11, 3);
  writer.BeginRow(0);
  for (int c = 0; c < 3; ++c) writer.HeaderCell(c, c == 0 ? "a_long_series_name" : "X", kHeaderSeries, 14, writer.common);
  writer.EndRow(0);
  for (int r = 1; r <= 10; ++r) {
    writer.BeginRow(r);
    for (int c = 0; c < 3; ++c) writer.NumberCell(r, c, r + c / 4.0, nullptr);
    writer.EndRow(r);
  }
  writer.EndBody();
  const Bytes& b = out.device->bytes;
  ASSERT_GE(b.size(), 129u);
  EXPECT_EQ(testing::I16(b, 8), 129);
  EXPECT_EQ(testing::I32(b, 4), 10);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()) + 32), "A_LONG_SER");
  EXPECT_EQ(b[128], 0x0D);
  const std::size_t record = static_cast<std::size_t>(testing::I16(b, 10));
  EXPECT_EQ(b.size(), 129 + 10 * record + 1);
  for (std::size_t r = 0; r < 10; ++r) EXPECT_EQ(b[129 + r * record], 0x00);
  EXPECT_EQ(b.back(), 0x1A);
  // The fractional field records its decimals.
  EXPECT_EQ(b[64 + 17], 2);
}

//! The records of a BIFF or Lotus byte stream from an offset: type and length of each.
std::vector<std::pair<unsigned, unsigned>> Records(const Bytes& b, std::size_t from) {
  std::vector<std::pair<unsigned, unsigned>> out;
  for (std::size_t at = from; at + 4 <= b.size(); at += 4 + static_cast<std::size_t>(testing::I16(b, at + 2)))
    out.emplace_back(static_cast<unsigned>(testing::I16(b, at)), static_cast<unsigned>(testing::I16(b, at + 2)));
  return out;
}

TEST(SpreadsheetCasesTest, WriterRecords) {
  const std::string long_label(300, 'x');
  testing::ByteUnit xls;
  CopyXLS biff;
  biff.unit = &xls.unit;
  biff.SetSize(2, 2);
  biff.TextCell(0, 0, long_label.c_str());
  biff.NumberCell(1, 1, runtime::MissingValue(), nullptr);
  biff.EndBody();
  const std::vector<std::pair<unsigned, unsigned>> cells = Records(xls.device->bytes, 343);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0], std::make_pair(0x0204u, 256u + 8u));  // the label cut to 256 characters
  EXPECT_EQ(cells[1], std::make_pair(0x0205u, 8u));         // #N/A
  EXPECT_EQ(xls.device->bytes[343 - 14 + 4 + 2], 2);        // DIMENSIONS: 2 rows
  testing::ByteUnit wks;
  CopyWKS lotus;
  lotus.unit = &wks.unit;
  lotus.SetSize(2, 2);
  lotus.IntegerCell(1, 0, 40000);
  lotus.IntegerCell(1, 1, -7);
  lotus.TextCell(0, 0, long_label.c_str());
  lotus.EndBody();
  const std::vector<std::pair<unsigned, unsigned>> records = Records(wks.device->bytes, 0);
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[2], std::make_pair(14u, 13u));        // 40000 does not fit 16 bits
  EXPECT_EQ(records[3], std::make_pair(13u, 7u));
  EXPECT_EQ(records[4], std::make_pair(15u, 240u + 7u));  // the label cut to 240 characters
  EXPECT_EQ(records[5], std::make_pair(1u, 0u));
}

TEST(SpreadsheetCasesTest, DbaseNumbersAreWrittenWhole) {
  EXPECT_EQ(CopyDBF::DecimalsOf(1.5e15), 0);
  EXPECT_EQ(CopyDBF::DecimalsOf(100.25), 2);
  EXPECT_EQ(CopyDBF::DecimalsOf(1.0 / 3), 16);
  EXPECT_EQ(CopyDBF::DecimalsOf(1e-300), -1);  // more decimals than a field can hold
}

TEST(SpreadsheetCasesTest, DamagedFilesAreRefusedOrCut) {
  // A dBase header dated month 13, and a FoxPro version byte (low 3 bits 0).
  for (unsigned char version : {0x03, 0x30}) {
    Bytes b(64, 0);
    b[0] = version;
    b[2] = version == 0x03 ? 13 : 1;
    b[3] = 1;
    testing::ByteUnit unit(b);
    DataDBF reader;
    reader.SetUnit(&unit.unit);
    EXPECT_EQ(testing::ErrorOf([&] { reader.Open(); }), 1819) << int(version);
  }
  // A dBase IV file (0x8B) whose record count is far beyond what it holds reads the records
  // there are.
  Bytes b(32, 0);
  b[0] = 0x8B;
  b[2] = 1;
  b[3] = 1;
  b[4] = 0xFF;
  b[5] = 0xFF;
  b[6] = 0xFF;
  b[7] = 0x7F;
  b[8] = 65;
  b[10] = 4;
  Bytes field(32, 0);
  field[0] = 'X';
  field[11] = 'N';
  field[16] = 3;
  b.insert(b.end(), field.begin(), field.end());
  b.push_back(0x0D);
  for (const char* r : {" 12", "  7"}) {
    b.push_back(' ');
    PutText(b, r);
  }
  DataDBF dbase;
  GridRead read(b, dbase);
  EXPECT_EQ(read.Text(0, 0), "X");
  EXPECT_EQ(read.Value(1, 0), 12);
  EXPECT_EQ(read.Value(2, 0), 7);
  EXPECT_EQ(read.grid.Rows(), 3);
  // A Lotus file whose BOF says WK3 version 0x1001 is refused.
  Bytes wk3;
  Put16(wk3, 0);
  Put16(wk3, 26);
  Put16(wk3, 0x1001);
  wk3.resize(30, 0);
  testing::ByteUnit lotus_unit(wk3);
  DataWKS lotus;
  lotus.SetUnit(&lotus_unit.unit);
  EXPECT_EQ(testing::ErrorOf([&] { lotus.Open(); }), 1819);
}

}  // namespace
}  // namespace quob::datafiles
