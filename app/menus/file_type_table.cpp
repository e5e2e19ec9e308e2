#include "app/menus/file_type_table.h"

#include <array>
#include <cctype>

namespace quob::app {

namespace {

// Rows 301 to 311 keep their places (the table's order is part of its contract) but
// belong to no kind of this program: no chooser offers them and no extension finds them.
constexpr std::array<FileTypeRow, kFileTypeRows> kRows{{
    {1, "Any Files(*.*)", nullptr, nullptr, 1},
    {2, "Text Files (*.*)", nullptr, "txt", 1},
    {3, "QUOB Program Files(*.qpf,*.prg)", "*.qpf;*.prg", "qpf", 1},
    {4, "Source Files(*.src)", "*.src", "src", 1},
    {5, "Program Files(*.prg)", "*.prg", "prg", 1},
    {6, "Project Files(*.qprj)", "*.qprj", "qprj", 0},
    {7, "Report Files(*.qrfz)", "*.qrfz", "qrfz", 0},
    {8, "QUOB Output Files (*.*)", "*.*", nullptr, 1},
    {142, "Binary Files(*.*)", nullptr, nullptr, 0},
    {101, "QUOB Data Files(*.quo)", "*.quo", "quo", 0},
    {102, "QUOB Portable Text(*.*)", "*.*", nullptr, 1},
    {127, "Lotus Files(*.W*)", "*.wks;*.wk*", "wks", 0},
    {122, "Comma Separated(*.*)", "*.csv;*.*", "csv", 1},
    {123, "Tab Delimited(*.tsv,*.*)", "*.tsv;*.*", "tsv", 1},
    {125, "Excel 3.0-2003 Files(*.xls)", "*.xls", "xls", 0},
    {126, "Excel 2007 Files (*.xlsx)", "*.xlsx", "xlsx", 0},
    {128, "dBase Files(*.dbf)", "*.dbf", "dbf", 0},
    {124, "DIF Files(*.dif)", "*.dif", "dif", 1},
    {129, "HTML Files(*.html,*.shtml)", "*.html;*.shtml;*.htm", "html", 1},
    {109, "JSON files (*.json)", "*.json", "json", 1},
    {121, "PRN Files(*.prn)", "*.prn", "prn", 1},
    {133, "EViews Workfile(*.wf1)", "*.wf1", "wf1", 0},
    {134, "Stata Files(*.dta)", "*.dta", "dta", 0},
    {130, "TEX Files(*.tex)", "*.tex", "tex", 1},
    {136, "RTF Files(*.rtf)", "*.rtf", "rtf", 1},
    {131, "XML Spreadsheet Files (*.xml)", "*.xml", "xml", 1},
    {132, "XML Data Files (*.xml)", "*.xml", "xml", 1},
    {201, "QUOB Graphics legacy(*.qgf)", "*.qgf", "qgf", 0},
    {202, "PostScript(Landscape)(*.eps)", "*.eps", "eps", 1},
    {203, "PostScript(Portrait)(*.eps)", "*.eps", "eps", 1},
    {204, "HP-GL I(*.plt)", "*.plt", "plt", 0},
    {205, "HP-GL II(*.plt)", "*.plt", "plt", 0},
    {206, "Windows Metafile(*.wmf)", "*.wmf;*.emf", "wmf", 0},
    {207, "Lotus PIC(*.pic)", "*.pic", "pic", 0},
    {209, "PDF(Portrait)(*.pdf)", "*.pdf", "pdf", 0},
    {210, "PDF(Landscape)(*.pdf)", "*.pdf", "pdf", 0},
    {211, "PNG Portable Bitmap(*.png)", "*.png", "png", 0},
    {212, "JPEG Photo Bitmap (*.jpeg)", "*.jpeg;*.jpg", "jpeg", 0},
    {213, "GIF (Graphics Interchange) (*.gif)", "*.gif", "gif", 0},
    {214, "QUOB Graphics(*.qgfz)", "*.qgfz", "qgfz", 0},
    {301, nullptr, nullptr, nullptr, 0},
    {302, nullptr, nullptr, nullptr, 0},
    {303, nullptr, nullptr, nullptr, 0},
    {304, nullptr, nullptr, nullptr, 0},
    {305, nullptr, nullptr, nullptr, 0},
    {306, nullptr, nullptr, nullptr, 0},
    {307, nullptr, nullptr, nullptr, 0},
    {308, nullptr, nullptr, nullptr, 0},
    {309, nullptr, nullptr, nullptr, 0},
    {310, nullptr, nullptr, nullptr, 0},
    {311, nullptr, nullptr, nullptr, 0},
    {107, "Haver DLX Index(*.IDX)", "*.idx", "idx", 0},
    {103, "FAME Database(*.DB)", "*.db", "db", 0},
    {144, "Matlab native (*.MAT)", "*.mat", "mat", 0},
}};

bool SameWithoutCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

std::span<const FileTypeRow> FileTypeTable() { return kRows; }

const FileTypeRow* FindFileType(int code) {
  for (const FileTypeRow& row : kRows) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

int FileTypeFromExtension(std::string_view name) {
  const std::size_t folder_end = name.find_last_of("/\\:");
  const std::string_view base = folder_end == std::string_view::npos ? name : name.substr(folder_end + 1);
  const std::size_t dot = base.rfind('.');
  if (dot == std::string_view::npos) return kAnyFileType;
  const std::string_view extension = base.substr(dot + 1);
  if (extension.empty()) return kAnyFileType;
  for (const FileTypeRow& row : kRows) {
    if (row.extension != nullptr && SameWithoutCase(extension, row.extension)) return row.code;
  }
  return kAnyFileType;
}

}  // namespace quob::app
