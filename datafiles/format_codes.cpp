// The format code tables and the FORMAT= keyword lookup.
#include "datafiles/format_codes.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "runtime/errors/error_report.h"

namespace quob::datafiles {
namespace {

// Holds the constant tables that describe the file formats and answers questions about them by
// linear search. A FORMAT= text is cut to a short key by KeyOfText and matched against a keyword
// list, which yields a format code; that code then selects rows in the descriptor, reader and
// writer, and file type tables. The tables are separate, so a code may have a row in one and none
// in another. Lookups by code answer null or a default when the row is absent, except the flag and
// mask queries, which treat it as a program bug.
constexpr std::uint64_t Bit(int n) { return 1ull << n; }

// Flag combinations of the descriptor table.
constexpr std::uint64_t kF012 = Bit(0) | Bit(1) | Bit(2);
// Same bit as kFormatBinaryFile in the header; the table spells its flags by bit number, so the
// two must be kept in step.
constexpr std::uint64_t kBin = Bit(34);
constexpr std::uint64_t kB37 = Bit(37);

// Keys have at most four characters, because KeyOfText delivers no more; a longer one would not be
// found. The empty key makes a blank text mean FORTRAN format, 143. Several keys may share a code,
// as the Lotus names do with 127.
constexpr FormatKeyword kDataKeywords[] = {
    {"BIN", 142},  {"CDF", 122}, {"CIT", 106}, {"CRS", 104}, {"CSV", 122}, {"DBF", 128},
    {"DIF", 124},  {"DRI", 106}, {"DTA", 134}, {"EXC", 125}, {"FAM", 103}, {"FRE", 141},
    {"FRED", 108}, {"HAV", 107}, {"HTM", 129}, {"JSO", 109}, {"MAT", 144}, {"ODB", 135},
    {"POR", 102},  {"PRN", 121}, {"QUO", 101}, {"RTF", 136}, {"TEX", 130}, {"TSD", 123},
    {"TSP", 105},  {"WF1", 133},  {"WKS", 127}, {"WK1", 127}, {"WK3", 127}, {"WK4", 127}, {"WRK", 127},
    {"XLS", 125},  {"XLSX", 126}, {"XML", 131}, {"", 143},   {"", 143},   {"", 143},
};

// Each row is code, display name, flags and capability mask. Bit 7 of the mask enables the label
// shift: 254 contains it, while 102, 70 and the smaller masks do not, so it is on for PRN, CSV,
// tab delimited, free and FORTRAN formats. Rows without bit 2, such as Haver or ODBC, are the ones
// FormatUsesNoUnit answers true for.
constexpr FormatDescriptor kDescriptors[] = {
    {142, "Binary", kF012 | kBin, 6},
    {106, "Citibase", Bit(0) | Bit(3) | kBin | kB37, 1},
    {104, "CRSP", Bit(0) | Bit(3) | kBin, 1},
    {122, "CSV Data", kF012 | kB37, 254},
    {128, "DBF", kF012 | kBin | kB37, 2},
    {124, "DIF", kF012 | Bit(5) | kB37, 102},
    {134, "Stata DTA", Bit(0) | Bit(2) | kBin | kB37, 2},
    {103, "FAME", Bit(0) | Bit(2) | Bit(6) | kBin, 1},
    {108, "FRED", Bit(0) | Bit(3) | Bit(6) | kBin | kB37, 1},
    {143, "FORTRAN", kF012, 254},
    {141, "Free Format", kF012, 254},
    {107, "Haver", Bit(0) | Bit(3) | kBin | kB37, 1},
    {129, "HTML", Bit(1) | Bit(2) | kB37, 6},
    {144, "Matlab", kF012 | kBin | kB37, 70},
    {135, "ODBC", Bit(0) | Bit(3) | kBin | kB37, 6},
    {102, "QUOB Portable", kF012 | Bit(5), 1},
    {121, "PRN Text", kF012 | Bit(5) | kB37, 254},
    {101, "QUOB Data", kF012 | kBin | kB37, 1},
    {136, "RTF", Bit(1) | Bit(2) | kB37, 6},
    {123, "Tab Delimited", kF012, 254},
    {105, "TSP Databank", Bit(1), 1},
    {130, "TeX Table", Bit(1) | Bit(2) | kB37, 6},
    {133, "EView WF1", Bit(0) | Bit(2) | kBin | kB37, 2},
    {127, "WKS", kF012 | kBin | kB37, 102},
    {125, "Excel (older)", kF012 | kBin | kB37, 102},
    {126, "Excel", Bit(0) | Bit(2) | kBin | kB37, 102},
    {131, "XML Spreadsheet", Bit(1) | Bit(2) | kBin | kB37, 102},
    {3, "QUOB Program", Bit(2), 0},
    {4, "QUOB Procedure File", Bit(2), 0},
    {8, "QUOB Output", Bit(2), 0},
    {2, "Plain Text", Bit(2), 0},
    {201, "QUOB Graph(Legacy)", Bit(2) | kBin, 0},
    {202, "PostScript (Landscape)", Bit(2), 0},
    {203, "PostScript (Portrait)", Bit(2), 0},
    {206, "Windows Metafile", Bit(2) | kBin, 0},
    {209, "PDF (Portrait)", Bit(2) | kBin, 0},
    {211, "Portable Network Graphics", Bit(2) | kBin, 0},
    {212, "JPEG", Bit(2) | kBin, 0},
    {213, "GIF (Graphics Interchange Format)", Bit(2) | kBin, 0},
    {210, "PDF (Landscape)", Bit(2) | kBin, 0},
    {214, "QUOB Graph", Bit(2) | kBin, 0},
    {6, "QUOB Project", Bit(2) | kBin, 0},
    {7, "QUOB Report", Bit(2) | kBin, 0},
};
// Adding or removing a row stops the build until the count is changed too.
static_assert(sizeof(kDescriptors) / sizeof(kDescriptors[0]) == 43);
static_assert(sizeof(kDataKeywords) / sizeof(kDataKeywords[0]) == 37);

// code, reader keyword, reader display name, variant, reader, writer, name in messages
constexpr DataFormatInfo kDataFormats[] = {
    {101, "QUOB", "QUOB Native Format", 0, true, true, "QUOB"},
    {102, "PORTABLE", "Portable Time Series Format", 0, true, true, "PORTABLE"},
    {103, "FAME", "FAME database", 0, true, true, "FAME"},
    {104, "CRSP", "CRSP Database", 0, true, false, "CRSP"},
    {105, nullptr, nullptr, 0, false, true, "TSP"},
    {106, "CITIBASE", "Citibase/DRI/McGraw Hill", 0, true, false, "CITIBASE/DRI"},
    {107, "HAVER", "Haver DLX Database", 0, true, false, "HAVER"},
    {108, "FRED", "FRED on-line database", 0, true, false, "FRED"},
    {109, "JSON", "JSON", 0, true, false, "JSON"},
    {121, "PRN", "Labeled, Delimited Text", 0, true, true, "PRN"},
    {122, "PRN", "Labeled, Delimited Text", 1, true, true, "CSV"},
    {123, "PRN", "Labeled, Delimited Text", 2, true, true, "TAB DELIMITED"},
    {124, "DIF", "DIF (Data Interchange Format)", 0, true, true, "DIF"},
    {125, "XLS", "Excel spreadsheet", 0, true, true, "EXCEL"},
    {126, "XLSX", "Excel 2007 Spreadsheet", 0, true, true, "EXCEL 2007"},
    {127, "WKS", "Lotus spreadsheet", 0, true, true, "WKS"},
    {128, "DBF", "dBase database", 0, true, true, "DBF"},
    {129, nullptr, nullptr, 0, false, true, "HTML"},
    {130, nullptr, nullptr, 0, false, true, "TEX"},
    {131, nullptr, nullptr, 0, false, true, "XML SPREADSHEET"},
    {133, "WF1", "EViews workfile", 0, true, false, "WF1"},
    {134, "DTA", "Stata DTA", 0, true, false, "DTA"},
    {135, "SQL", "ODBC/SQL access", 0, true, false, "ODBC"},
    {136, nullptr, nullptr, 0, false, true, "RTF"},
    {141, "FREE", "Free format", 0, true, true, "FREE"},
    {142, "BINARY", "Native Binary", 0, true, true, "BINARY"},
    {143, nullptr, "FORTRAN format", 0, true, true, "FORTRAN"},
    {144, "MATLAB", "MATLAB .MAT", 0, true, false, "MATLAB"},
};

struct FileTypeRow {
  int format;
  int file_type;
};
// Most rows map a code to itself; 143, 141 and 102 are all offered as plain text, 2. A code
// without a row, such as 131, gets the default type with found set to -1.
constexpr FileTypeRow kFileTypes[] = {
    {142, 142}, {122, 122}, {128, 128}, {124, 124}, {134, 134}, {143, 2},   {141, 2},
    {129, 129}, {144, 144}, {102, 2},   {121, 121}, {101, 101}, {130, 130}, {136, 136},
    {133, 133}, {127, 127}, {125, 125}, {126, 126}, {4, 4},
};
static_assert(sizeof(kFileTypes) / sizeof(kFileTypes[0]) == 19);

// The parameter is unsigned so that bytes above 0x7F compare as written; as a signed char, 0xA0
// would be negative and match nothing.
bool IsTrailingFiller(unsigned char c) { return c == ' ' || c == '\t' || c == 0xA0 || c == 0xFE; }

// The first four characters, trailing fillers removed, upper-cased.
void KeyOfText(const char* text, char key[5]) {
  // The cut to four characters comes before the trimming, so "wk1 file" becomes "wk1 " and then
  // "WK1". Leading blanks stay and count among the four.
  int n = 0;
  while (n < 4 && text[n] != '\0') {
    key[n] = text[n];
    ++n;
  }
  while (n > 0 && IsTrailingFiller(static_cast<unsigned char>(key[n - 1]))) --n;
  // The cast matters: toupper is undefined for negative values other than EOF, which accented
  // characters can be as plain char.
  for (int i = 0; i < n; ++i) key[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[i])));
  key[n] = '\0';
}

const FormatDescriptor& DescriptorOrBug(int code) {
  const FormatDescriptor* row = FindFormatDescriptor(code);
  // The row is dereferenced next, so this call must not return.
  if (row == nullptr) runtime::ProgramBug("formats", 341);
  return *row;
}

}  // namespace

std::span<const FormatKeyword> DataFormatLookup::Keywords() const { return kDataKeywords; }

// The comparison is case-sensitive and the first matching row wins, so the key has to be
// upper-cased beforehand.
int FindFormatCode(const FORMATLOOKUP& list, const char* key) {
  for (const FormatKeyword& row : list.Keywords()) {
    if (std::strcmp(row.key, key) == 0) return row.code;
  }
  return kFormatNone;
}

void ReportUnknownFormat(const char* text) { runtime::ReportError(kErrorUnknownFormat, text); }

int LookupFormatCode(const char* text, const FORMATLOOKUP& list, int default_code) {
  // Only a null text takes the default; a blank one goes on to the list and matches its empty key,
  // if it has one.
  if (text == nullptr) return default_code;
  char key[5];
  KeyOfText(text, key);
  int code = FindFormatCode(list, key);
  if (code != kFormatNone) return code;
  // The four-character key has to be tried first, or "XLSX" would be found as "XLS", 125, instead
  // of 126. The shorter key then catches longer spellings: "FREE" is not in the data list, but
  // "FRE" gives 141, and "EXCEL" gives 125 through "EXC".
  key[3] = '\0';
  code = FindFormatCode(list, key);
  if (code != kFormatNone) return code;
  ReportUnknownFormat(text);
  // Reporting doesn't replace the answer: a caller that gets control back receives 100 and has to
  // test for it.
  return kFormatNone;
}

int FormatCodeFromKeyword(const char* text, int default_code) {
  if (text == nullptr) return default_code;
  // A parenthesis opens a FORTRAN format given in place of a keyword, such as "(F8.2)", so the
  // list is not searched.
  if (text[0] == '(') return kFormatFortran;
  return LookupFormatCode(text, DataFormatLookup(), default_code);
}

const DataFormatInfo* FindDataFormat(int code) {
  for (const DataFormatInfo& row : kDataFormats) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

// A known code is reported by its message name, so 122 reads "CSV" although its reader keyword is
// "PRN". A code outside the table is reported as its number.
void ReportFormatNotSupported(int code) {
  const DataFormatInfo* info = FindDataFormat(code);
  char number[16];
  if (info == nullptr) std::snprintf(number, sizeof number, "%d", code);
  runtime::ReportError(kErrorUnknownFormat, info != nullptr ? info->message_name : number);
}

const FormatDescriptor* FindFormatDescriptor(int code) {
  for (const FormatDescriptor& row : kDescriptors) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

const char* FormatDisplayName(int code) {
  const FormatDescriptor* row = FindFormatDescriptor(code);
  return row != nullptr ? row->name : nullptr;
}

// Use FindFormatDescriptor when the code may be missing from the table; this query and those built
// on it do not tolerate that.
std::uint64_t FormatFlags(int code) { return DescriptorOrBug(code).flags; }
std::int32_t FormatMask(int code) { return DescriptorOrBug(code).mask; }
bool FormatIsNamedDatabase(int code) { return (FormatFlags(code) & kFormatNamedDatabase) != 0; }
// Bit 5 marks text formats that are still opened binary. DIF, 124, is one: it answers true here
// and false in FormatIsBinaryFile.
bool FormatOpensUnitBinary(int code) {
  return (FormatFlags(code) & (kFormatBinaryFile | kFormatOwnLineText)) != 0;
}
bool FormatUsesNoUnit(int code) { return (FormatFlags(code) & kFormatUsesUnit) == 0; }
bool FormatIsBinaryFile(int code) { return (FormatFlags(code) & kFormatBinaryFile) != 0; }
bool FormatHasReaderFlag(int code) { return (FormatFlags(code) & kFormatHasReader) != 0; }

FileTypeAnswer FileTypeForFormat(int code) {
  for (const FileTypeRow& row : kFileTypes) {
    if (row.format == code) return {row.file_type, 1};
  }
  return {kFileTypeDefault, -1};
}

}  // namespace quob::datafiles
