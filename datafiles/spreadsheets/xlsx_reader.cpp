// The reader of Office Open XML workbooks.
#include "datafiles/spreadsheets/xlsx_reader.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "datafiles/file_fault_reports.h"
#include "datafiles/shared_text.h"
#include "datafiles/spreadsheets/serial_dates.h"
#include "runtime/progress_hooks.h"
#include "runtime/text/formatter.h"
#include "runtime/units/unit.h"

namespace quob::datafiles {
namespace {

// Opens a workbook package, gathers what cells refer to, and then hands out one worksheet's cells
// one at a time. Open loads the shared strings, styles and relationships before the workbook,
// whose sheet list needs the relationships, and SelectSheet starts the scan of one sheet part.
// NextCell then pulls cells through ReadCell, which works out the position, leaves the text in the
// shared text buffer and classifies it. The small parts are parsed with TinyXML into a single
// document slot, so their elements live only until the next part is parsed.
inline constexpr std::int32_t kSpreadsheetMask = 102;  // bit 7: the label shift
inline constexpr std::size_t kCellTextLimit = 250;
// The format's own limits: cells beyond them are passed over, so that a damaged reference
// cannot make the grid grow without bound.
inline constexpr std::int64_t kMaxRows = 1048576;
inline constexpr std::int64_t kMaxColumns = 16384;

const char* TextOf(const TiXmlElement* element) {
  const char* text = element != nullptr ? element->GetText() : nullptr;
  return text != nullptr ? text : "";
}

// Cuts the text to 250 bytes before it becomes the shared text that ClassifyToken works on.
void PutCellText(const char* text) {
  char cell[kCellTextLimit + 1];
  std::snprintf(cell, sizeof cell, "%s", text);
  SetSharedText(cell);
}

// A cell reference "AB12": 0-based row and column; false when it has neither or passes the
// format's limits.
bool ParseReference(const char* text, std::int64_t& row, std::int64_t& column) {
  std::int64_t c = 0, r = 0;
  const char* p = text;
  for (; *p >= 'A' && *p <= 'Z'; ++p) {
    // Letters count in base 26 with A as 1, not 0: "AB" gives 1 * 26 + 2 = 28, so column 27 after
    // the shift to 0-based. Checking the limit at each letter also keeps a long run from
    // overflowing.
    c = c * 26 + (*p - 64);
    if (c > kMaxColumns) return false;
  }
  for (; *p >= '0' && *p <= '9'; ++p) {
    r = r * 10 + (*p - '0');
    if (r > kMaxRows) return false;
  }
  // Both counts start at 1 in a reference, so 0 means that the letters or digits were absent, or
  // that the row was 0. The outputs are left untouched on failure.
  if (c == 0 || r == 0) return false;
  row = r - 1;
  column = c - 1;
  return true;
}

}  // namespace

DataXLSX::DataXLSX() = default;
DataXLSX::~DataXLSX() { CloseSource(); }

// Only the presence of a year and a day decides the form; the order and width of the fields do not
// matter. Bracketed parts are passed over, or the d of "[Red]0.00" would count as a day. A code
// without a year gives no date form, so "mmm\-yy" is "y:m" and "d/m" is "".
std::string DataXLSX::DateFormOf(const char* code) {
  bool year = false, day = false;
  int depth = 0;
  for (const char* p = code; *p != 0; ++p) {
    if (*p == '[') ++depth;
    else if (*p == ']' && depth > 0) --depth;
    else if (depth == 0 && (*p == 'y' || *p == 'Y')) year = true;
    else if (depth == 0 && (*p == 'd' || *p == 'D')) day = true;
  }
  if (!year) return "";
  return day ? "y:m:d" : "y:m";
}

bool DataXLSX::ParseMember(const char* name, bool exact_case) {
  std::string text;
  if (!content_.package.Read(name, exact_case, text)) return false;
  // Replaces the document of the part before, which frees its elements: a pointer from an earlier
  // Root, Child or Next must not be kept across this call.
  content_.document = std::make_unique<TiXmlDocument>();
  content_.document->Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
  return !content_.document->Error();
}

const TiXmlElement* DataXLSX::Root(const char* name) {
  if (!content_.document) return nullptr;
  for (const TiXmlElement* e = content_.document->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
    const char* found = std::strstr(e->Value(), name);
    if (found == nullptr) continue;
    // Whatever stands before the name becomes the prefix, "x:" for "x:workbook". It is set anew
    // for each part whose root is found, because parts may differ in it.
    content_.prefix.assign(e->Value(), static_cast<std::size_t>(found - e->Value()));
    return e;
  }
  return nullptr;
}

const TiXmlElement* DataXLSX::Child(const TiXmlElement* parent, const char* name) const {
  // Accepting a null parent lets callers nest calls, as in Child(Child(root, "sheets"), "sheet"),
  // and simply get no elements when the outer one is absent.
  if (parent == nullptr) return nullptr;
  const TiXmlElement* e = parent->FirstChildElement(name);
  if (e == nullptr && !content_.prefix.empty()) e = parent->FirstChildElement((content_.prefix + name).c_str());
  return e;
}

const TiXmlElement* DataXLSX::Next(const TiXmlElement* element, const char* name) const {
  if (element == nullptr) return nullptr;
  const TiXmlElement* e = element->NextSiblingElement(name);
  if (e == nullptr && !content_.prefix.empty()) e = element->NextSiblingElement((content_.prefix + name).c_str());
  return e;
}

void DataXLSX::ReadSharedStrings() {
  // The part is optional: without it the list stays empty and the workbook can still be read.
  if (!content_.package.Has("xl/sharedStrings.xml") || !ParseMember("xl/sharedStrings.xml", true)) return;
  const TiXmlElement* root = Root("sst");
  // An entry is added for each si, even one that yields an empty text, because cells refer to the
  // strings by position and a skipped entry would shift those after it.
  for (const TiXmlElement* si = Child(root, "si"); si != nullptr; si = Next(si, "si"))
    content_.shared_strings.emplace_back(TextOf(Child(si, "t")));
}

void DataXLSX::ReadStyles() {
  if (!content_.package.Has("xl/styles.xml") || !ParseMember("xl/styles.xml", true)) return;
  const TiXmlElement* root = Root("styleSheet");
  // The formats must be complete before the cellXfs loop below, which resolves each id against
  // them.
  for (const TiXmlElement* f = Child(Child(root, "numFmts"), "numFmt"); f != nullptr; f = Next(f, "numFmt")) {
    const char* id = f->Attribute("numFmtId");
    const char* code = f->Attribute("formatCode");
    content_.number_formats.emplace_back(id != nullptr ? id : "", DateFormOf(code != nullptr ? code : ""));
  }
  for (const TiXmlElement* xf = Child(Child(root, "cellXfs"), "xf"); xf != nullptr; xf = Next(xf, "xf")) {
    const char* id = xf->Attribute("numFmtId");
    std::string form;
    // The first match wins, and the built-in ids put in by Open come first, so a file's own entry
    // for id 14 does not replace the built-in form. Ids are compared as text.
    for (const auto& [format_id, format_form] : content_.number_formats) {
      if (id != nullptr && format_id == id) {
        form = format_form;
        break;
      }
    }
    // An xf without a date form is still added, as "", since a cell's style is an index into this
    // list.
    content_.xf_forms.push_back(form);
  }
}

void DataXLSX::ReadRelationships() {
  if (!content_.package.Has("xl/_rels/workbook.xml.rels") || !ParseMember("xl/_rels/workbook.xml.rels", true)) return;
  const TiXmlElement* root = Root("Relationships");
  for (const TiXmlElement* r = Child(root, "Relationship"); r != nullptr; r = Next(r, "Relationship")) {
    const char* id = r->Attribute("Id");
    const char* path = r->Attribute("Target");
    content_.relationships.push_back({id != nullptr ? id : "", path != nullptr ? path : ""});
  }
}

bool DataXLSX::ReadWorkbook() {
  if (!content_.package.Has("xl/workbook.xml") || !ParseMember("xl/workbook.xml", true)) return false;
  const TiXmlElement* root = Root("workbook");
  if (root == nullptr) return false;
  const TiXmlElement* properties = Child(root, "workbookPr");
  const char* date1904 = properties != nullptr ? properties->Attribute("date1904") : nullptr;
  content_.base1904 = date1904 != nullptr && std::strcmp(date1904, "1") == 0;
  for (const TiXmlElement* s = Child(Child(root, "sheets"), "sheet"); s != nullptr; s = Next(s, "sheet")) {
    const char* name = s->Attribute("name");
    const char* id = s->Attribute("r:id");
    const char* sheet_id = s->Attribute("sheetId");
    SheetRecord sheet;
    std::snprintf(sheet.name, sizeof sheet.name, "%s", name != nullptr ? name : "");
    bool found = false;
    for (const Relationship& r : content_.relationships) {
      if (id != nullptr && r.id == id) {
        std::snprintf(sheet.second_name, sizeof sheet.second_name, "%s", r.target.c_str());
        found = true;
        break;
      }
    }
    // Without a matching relationship the usual part name is assumed from the sheet's id: sheetId
    // 3 gives worksheets/sheet3.xml.
    if (!found) std::snprintf(sheet.second_name, sizeof sheet.second_name, "worksheets/sheet%s.xml", sheet_id != nullptr ? sheet_id : "");
    AddSheet(sheet);
  }
  return true;
}

bool DataXLSX::Open() {
  CloseSource();
  ByteImage file;
  if (!file.Load(unit_) || !content_.package.Open(std::move(file.Bytes()))) {
    ReportDamagedFile(unit_, "Excel 2007", "it is not a zip package, or the package is damaged or cut short");
    return false;
  }
  // Built-in date formats are not spelled out in the styles part, so their forms are set here,
  // after CloseSource has cleared the list and before ReadStyles adds the file's own.
  content_.number_formats = {{"14", "y:m:d"}, {"15", "y:m:d"}, {"16", "y:m:d"}, {"17", "y:m"}, {"22", "y:m:d"}};
  sheets_.clear();
  ReadSharedStrings();
  ReadStyles();
  ReadRelationships();
  if (!ReadWorkbook()) {
    CloseSource();
    ReportDamagedFile(unit_, "Excel 2007", "the package holds no workbook");
    return false;
  }
  const std::int64_t index = FindSheet();
  if (index < 0) {
    CloseSource();
    ReportMissingSheet(unit_, sheet_name);
    return false;
  }
  if (!SelectSheet(index)) {
    CloseSource();
    return false;
  }
  options.labels_mode = 2;
  options.dates_in_data = 0;
  options.capability_mask = kSpreadsheetMask;
  return true;
}

bool DataXLSX::SelectSheet(std::int64_t index) {
  if (index < 0 || index >= SheetCount()) return false;
  const char* path = Sheet(index).second_name;
  char member[300];
  // Both kinds of target lead to the same member name: "/xl/worksheets/sheet1.xml" loses its slash
  // and "worksheets/sheet1.xml" gains "xl/".
  if (std::strncmp(path, "/xl/", 4) == 0) std::snprintf(member, sizeof member, "%s", path + 1);
  else std::snprintf(member, sizeof member, "xl/%s", path);
  runtime::ProgressText("Parsing XML");
  CONTENT& c = content_;
  if (!c.package.Read(member, false, c.sheet_text)) {
    char reason[720];
    std::snprintf(reason, sizeof reason, "the part %s of sheet %s is missing or damaged", member, Sheet(index).name);
    ReportDamagedFile(unit_, "Excel 2007", reason);
    return false;
  }
  // The sheet is scanned as its cells are asked for: no document of the whole sheet.
  c.sheet_ended = !c.sheet.Start(c.sheet_text);
  c.budget.Reset(c.sheet_text.size());
  // One before the first row, so that a first row without a number becomes row 0.
  c.row_number = -1;
  c.next_column = 0;
  return true;
}

// Charges each cell's position to the budget that SelectSheet set from the size of the sheet's
// text. When the budget refuses one, the sheet is marked as ended, so later calls report the end
// too.
int DataXLSX::NextCell(std::int64_t& row, std::int64_t& column) {
  const int kind = ReadCell(row, column);
  if (CellKind(kind) == kCellEndOfData || content_.budget.Take(row, column)) return kind;
  content_.sheet_ended = true;
  return kCellEndOfData;
}

int DataXLSX::ReadCell(std::int64_t& row, std::int64_t& column) {
  CONTENT& c = content_;
  ScannedCell& cell = c.cell;
  for (;;) {
    if (c.sheet_ended || !c.sheet.Next(cell)) {
      c.sheet_ended = true;
      return kCellEndOfData;
    }
    if (cell.new_row) {
      // A row number that is missing or out of range falls back to the row after the previous one.
      c.row_number = cell.row_number > 0 && cell.row_number <= kMaxRows ? cell.row_number - 1 : c.row_number + 1;
      c.next_column = 0;
    }
    if (cell.reference.empty()) {
      row = c.row_number;
      column = c.next_column;
    } else if (!ParseReference(cell.reference.c_str(), row, column)) {
      // A cell with an unusable reference is dropped without moving next_column, so the next cell
      // without a reference follows the last one that was placed.
      continue;
    }
    // The row can still be -1 here if a cell arrives before any row was announced.
    if (row < 0 || row >= kMaxRows || column >= kMaxColumns) continue;
    // Set ahead of the test for a value, so that an empty cell still takes up its column.
    c.next_column = column + 1;
    if (!cell.has_value) return kCellEmpty;
    const char* value = cell.value.c_str();
    if (cell.type == "s") {
      const long index = std::strtol(value, nullptr, 10);
      // An index outside the list gives an empty text rather than a read beyond it. The cell's
      // style plays no part for shared strings, so they never turn into dates.
      PutCellText(index >= 0 && static_cast<std::size_t>(index) < c.shared_strings.size()
                      ? c.shared_strings[static_cast<std::size_t>(index)].c_str()
                      : "");
      return ClassifyToken();
    }
    // The raw value is stored first and stays in force unless the date branch below replaces it.
    PutCellText(value);
    const long s = cell.style.empty() ? -1 : std::strtol(cell.style.c_str(), nullptr, 10);
    if (cell.type != "d" && s >= 0 && static_cast<std::size_t>(s) < c.xf_forms.size() &&
        !c.xf_forms[static_cast<std::size_t>(s)].empty()) {
      const double serial = std::strtod(value, nullptr);
      // The upper bound keeps the cast to an integer in range, and a NaN fails both comparisons.
      // The cast drops the time of day: 39448.75 gives 2008:01:01.
      if (serial >= 0 && serial < 3e6) {
        const runtime::CivilDate d = SerialToDate(static_cast<std::int64_t>(serial), c.base1904);
        char text[32];
        if (c.xf_forms[static_cast<std::size_t>(s)] == "y:m") std::snprintf(text, sizeof text, "%04u:%02u", d.year, d.month);
        else std::snprintf(text, sizeof text, "%04u:%02u:%02u", d.year, d.month, d.day);
        SetSharedText(text);
      }
    }
    return ClassifyToken();
  }
}

void DataXLSX::CloseSource() {
  content_.package.Close();
  content_.document.reset();
  // Makes ReadCell report the end of data while nothing is open.
  content_.sheet_ended = true;
  content_.sheet_text.clear();
  content_.shared_strings.clear();
  content_.number_formats.clear();
  content_.xf_forms.clear();
  content_.relationships.clear();
  content_.prefix.clear();
}

}  // namespace quob::datafiles
