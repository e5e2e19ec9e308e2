/*
 * Defines the kinds of file as one constant table and passes it to the choosers' shared lookups,
 * by code or by file name. Codes are identifiers and not positions: 142 stands between 8 and 101,
 * so a row must be found by search. The array has a fixed size, so kFileTypeRows must change
 * together with the rows; too many would not compile, and too few would leave zeroed rows at the
 * end.
 */
#include "app/menus/file_type_table.h"

#include <array>

namespace quob::app {

namespace {

// Rows 301 to 311 keep their places (the table's order is part of its contract) but
// belong to no kind of this program: no chooser offers them and no extension finds them.
constexpr std::array<FileTypeRow, kFileTypeRows> kRows{{
    {1, "Any Files(*.*)", nullptr, nullptr, true},
    {2, "Text Files (*.*)", nullptr, "txt", true},
    {3, "QUOB Program Files(*.qpf,*.prg)", "*.qpf;*.prg", "qpf", true},
    {4, "Source Files(*.src)", "*.src", "src", true},
    {5, "Program Files(*.prg)", "*.prg", "prg", true},
    {6, "Project Files(*.qprj)", "*.qprj", "qprj", false},
    {7, "Report Files(*.qrfz)", "*.qrfz", "qrfz", false},
    {8, "QUOB Output Files (*.*)", "*.*", nullptr, true},
    {142, "Binary Files(*.*)", nullptr, nullptr, false},
    {101, "QUOB Data Files(*.quo)", "*.quo", "quo", false},
    {102, "QUOB Portable Text(*.*)", "*.*", nullptr, true},
    {127, "Lotus Files(*.W*)", "*.wks;*.wk*", "wks", false},
    {122, "Comma Separated(*.*)", "*.csv;*.*", "csv", true},
    {123, "Tab Delimited(*.tsv,*.*)", "*.tsv;*.*", "tsv", true},
    {125, "Excel 3.0-2003 Files(*.xls)", "*.xls", "xls", false},
    {126, "Excel 2007 Files (*.xlsx)", "*.xlsx", "xlsx", false},
    {128, "dBase Files(*.dbf)", "*.dbf", "dbf", false},
    {124, "DIF Files(*.dif)", "*.dif", "dif", true},
    {129, "HTML Files(*.html,*.shtml)", "*.html;*.shtml;*.htm", "html", true},
    {109, "JSON files (*.json)", "*.json", "json", true},
    {121, "PRN Files(*.prn)", "*.prn", "prn", true},
    {133, "EViews Workfile(*.wf1)", "*.wf1", "wf1", false},
    {134, "Stata Files(*.dta)", "*.dta", "dta", false},
    {130, "TEX Files(*.tex)", "*.tex", "tex", true},
    {136, "RTF Files(*.rtf)", "*.rtf", "rtf", true},
    {131, "XML Spreadsheet Files (*.xml)", "*.xml", "xml", true},
    {132, "XML Data Files (*.xml)", "*.xml", "xml", true},
    {201, "QUOB Graphics legacy(*.qgf)", "*.qgf", "qgf", false},
    {202, "PostScript(Landscape)(*.eps)", "*.eps", "eps", true},
    {203, "PostScript(Portrait)(*.eps)", "*.eps", "eps", true},
    {204, "HP-GL I(*.plt)", "*.plt", "plt", false},
    {205, "HP-GL II(*.plt)", "*.plt", "plt", false},
    {206, "Windows Metafile(*.wmf)", "*.wmf;*.emf", "wmf", false},
    {207, "Lotus PIC(*.pic)", "*.pic", "pic", false},
    {209, "PDF(Portrait)(*.pdf)", "*.pdf", "pdf", false},
    {210, "PDF(Landscape)(*.pdf)", "*.pdf", "pdf", false},
    {211, "PNG Portable Bitmap(*.png)", "*.png", "png", false},
    {212, "JPEG Photo Bitmap (*.jpeg)", "*.jpeg;*.jpg", "jpeg", false},
    {213, "GIF (Graphics Interchange) (*.gif)", "*.gif", "gif", false},
    {214, "QUOB Graphics(*.qgfz)", "*.qgfz", "qgfz", false},
    {301, nullptr, nullptr, nullptr, false},
    {302, nullptr, nullptr, nullptr, false},
    {303, nullptr, nullptr, nullptr, false},
    {304, nullptr, nullptr, nullptr, false},
    {305, nullptr, nullptr, nullptr, false},
    {306, nullptr, nullptr, nullptr, false},
    {307, nullptr, nullptr, nullptr, false},
    {308, nullptr, nullptr, nullptr, false},
    {309, nullptr, nullptr, nullptr, false},
    {310, nullptr, nullptr, nullptr, false},
    {311, nullptr, nullptr, nullptr, false},
    {107, "Haver DLX Index(*.IDX)", "*.idx", "idx", false},
    {103, "FAME Database(*.DB)", "*.db", "db", false},
    {144, "Matlab native (*.MAT)", "*.mat", "mat", false},
}};

}  // namespace

// The view includes the reserved rows, whose filter text is null, so a caller that lists the kinds
// must test that text before using it.
std::span<const FileTypeRow> FileTypeTable() { return kRows; }

// The row returned belongs to the static table and is not the caller's to free. A found row can
// still hold null members: code 1 has neither patterns nor an extension.
const FileTypeRow* FindFileType(int code) {
  // The shared lookup yields a position in kRows, negative when there is none. Code 125, for
  // example, stands at index 14.
  const int row = framework::choosers::FileTypeRow(kRows, code);
  // The sign is tested before the cast, since a negative position turned into size_t would become
  // a huge index.
  return row < 0 ? nullptr : &kRows[static_cast<std::size_t>(row)];
}

// An extension need not be unique in the table: "xml" stands in rows 131 and 132, and "pdf" in 209
// and 210. Moving such rows can therefore matter to the result.
int FileTypeFromExtension(std::string_view name) { return framework::choosers::FileTypeFromExtension(kRows, name); }

// The two lookups above pass kRows themselves and do not wait for this call. The table has static
// storage, so it stays valid for as long as the choosers may use it.
void InstallFileTypeTable() { framework::choosers::SetFileTypeTable(kRows); }

}  // namespace quob::app
