// The writer of one-sheet Office Open XML workbooks.
#include "datafiles/spreadsheets/xlsx_writer.h"

#include <cstdio>
#include <vector>

#include "datafiles/delimited_text_writers.h"
#include "datafiles/round_trip_number.h"
#include "datafiles/spreadsheets/sheet_limits.h"
#include "datafiles/spreadsheets/zip_builder.h"
#include "runtime/missing_value.h"

namespace quob::datafiles {
namespace {

// Writes a table as a workbook with one worksheet. The row and cell calls append XML to sheet_ in
// the order they arrive, so rows must come top to bottom and the cells of a row between its
// BeginRow and the next one. EndBody closes the sheet, packs it with the constant parts below into
// a zip and passes the bytes to the unit. An empty sheet_ means that no table has been started,
// and rows or cells beyond the limits held here are left out.
inline constexpr SheetLimits kXlsxLimits{1048576, 16384};

// Declares the type of each part that EndBody adds. The general entry for xml says nothing about a
// part's role, so a new kind of part needs its own Override.
constexpr const char* kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "</Types>";

constexpr const char* kPackageRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";

// The r:id here must match the Id in kWorkbookRelationships that points to the sheet part.
constexpr const char* kWorkbook =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";

constexpr const char* kWorkbookRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/></Relationships>";

// The cells are written without a style attribute, so they all use the single cellXfs entry, index
// 0. The two fills are the ones Excel expects in the first two places.
constexpr const char* kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

constexpr const char* kSheetStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";

constexpr const char* kSheetEnd = "</sheetData></worksheet>";

}  // namespace

// Works through the input byte by byte and appends to out, so the entities it adds are not escaped
// a second time.
void CopyXLSX::AppendEscaped(std::string& out, const char* text) {
  for (const char* p = text; *p != 0; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') break;  // not allowed in XML
        if (c < 0x80) {
          out += static_cast<char>(c);
        } else {
          // A byte above 127 is taken as the code point of the same number and becomes two bytes:
          // 0xE9 turns into 0xC3 0xA9.
          out += static_cast<char>(0xC0 | (c >> 6));
          out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
  }
}

// The caller's buffer must hold up to 7 letters plus 24 bytes for the row number; the callers here
// give 40.
void CopyXLSX::CellReference(std::int64_t row, std::int64_t column, char* out) {
  char letters[8];
  int n = 0;
  // There is no zero digit, hence the c - 1 in both places. Column 27 starts as 28, gives B, then
  // 1, which gives A. The letters come out last first and are reversed below.
  for (std::int64_t c = column + 1; c > 0 && n < 7; c = (c - 1) / 26) letters[n++] = static_cast<char>('A' + (c - 1) % 26);
  int k = 0;
  while (n > 0) out[k++] = letters[--n];
  std::snprintf(out + k, 24, "%lld", static_cast<long long>(row + 1));
}

void CopyXLSX::SetSize(std::int64_t rows, std::int64_t columns) { kXlsxLimits.WarnWhenCut(rows, columns); }

void CopyXLSX::BeginRow(std::int64_t row) {
  // The opening of the sheet is written with the first row, so nothing has to be called
  // beforehand.
  if (sheet_.empty()) sheet_ = kSheetStart;
  // Closes a row still open from before; when EndRow was already called this adds nothing.
  EndRow(row);
  // Tests the row alone, using column 0. A row past the limit stays unopened, so no closing tag is
  // written for it either.
  if (!kXlsxLimits.Holds(row, 0)) return;
  char text[48];
  std::snprintf(text, sizeof text, "<row r=\"%lld\">", static_cast<long long>(row + 1));
  sheet_ += text;
  row_open_ = true;
}

void CopyXLSX::EndRow(std::int64_t) {
  if (row_open_) sheet_ += "</row>";
  row_open_ = false;
}

// The type string begins with the quote that ends the r attribute and goes on to the start of the
// content, so each caller must add the matching end tags itself.
bool CopyXLSX::OpenCell(std::int64_t row, std::int64_t column, const char* type) {
  if (!kXlsxLimits.Holds(row, column)) return false;
  char reference[40];
  CellReference(row, column, reference);
  sheet_ += "<c r=\"";
  sheet_ += reference;
  sheet_ += type;
  return true;
}

void CopyXLSX::TextCell(std::int64_t row, std::int64_t column, const char* text) {
  char cell[256];
  TrimCellText(text, cell, sizeof cell);
  // The text is stored inline in the cell, which is why the package needs no shared strings part.
  if (!OpenCell(row, column, "\" t=\"inlineStr\"><is><t>")) return;
  AppendEscaped(sheet_, cell);
  sheet_ += "</t></is></c>";
}

void CopyXLSX::NumberCell(std::int64_t row, std::int64_t column, double value, const char*) {
  // A missing value leaves no element at all. The reference on each written cell keeps its
  // neighbours in their columns.
  if (!runtime::IsValidValue(value)) return;
  char text[40];
  RoundTripNumber(value, text, sizeof text);
  if (!OpenCell(row, column, "\"><v>")) return;
  sheet_ += text;
  sheet_ += "</v></c>";
}

void CopyXLSX::IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  // Nothing has been appended when this fails, so returning here leaves the XML well formed.
  if (!OpenCell(row, column, "\"><v>")) return;
  sheet_ += text;
  sheet_ += "</v></c>";
}

void CopyXLSX::EndBody() {
  // A table without any rows still gets a complete, empty sheet.
  if (sheet_.empty()) sheet_ = kSheetStart;
  // Ends the last row if it is open; the row argument is not used by EndRow.
  EndRow(0);
  sheet_ += kSheetEnd;
  ZipBuilder zip;
  std::vector<std::uint8_t> bytes;
  // The chain stops at the first part that cannot be added, and Finish runs only when all of them
  // are in.
  const bool built = zip.Add("[Content_Types].xml", kContentTypes) && zip.Add("_rels/.rels", kPackageRelationships) &&
                     zip.Add("xl/workbook.xml", kWorkbook) &&
                     zip.Add("xl/_rels/workbook.xml.rels", kWorkbookRelationships) &&
                     zip.Add("xl/styles.xml", kStyles) && zip.Add("xl/worksheets/sheet1.xml", sheet_) &&
                     zip.Finish(bytes);
  // Returns to the state that BeginRow takes as a new table, so the same writer can be used again.
  sheet_.clear();
  if (!built) ReportWriteFailure();
  WriteBytes(bytes.data(), bytes.size());
}

}  // namespace quob::datafiles
