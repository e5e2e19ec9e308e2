// SPREADREPORT: the report table, a sparse grid of typed cells with column
// styles, number pictures, spans, affixes and marks.
#pragma once
#include <cstddef>
#include <cstdint>

#include "language/object_base.h"

namespace Json {
class Value;
}

namespace quob::runtime {
class UNIT;
}

namespace quob::language {

inline constexpr std::int64_t kReportCurrentRow = -32764;  //!< row marker: the current row
inline constexpr std::int64_t kReportNoSpan = -32764;      //!< span end: the cell spans nothing
inline constexpr std::int64_t kReportLast = -999;          //!< the last row or column
inline constexpr std::int64_t kReportAllColumns = -32765;  //!< FitColumnWidth: every column
inline constexpr std::size_t kReportTextSize = 256;        //!< cell texts keep at most 255 characters
inline constexpr std::size_t kReportAffixSize = 10;        //!< prefixes and suffixes: at most 9
inline constexpr std::size_t kReportPictureSize = 20;      //!< pictures: at most 19 characters

//! Cell types (the low 8 bits of the type word).
enum ReportCellType : int {
  kCellInteger = 1,
  kCellReal = 2,
  kCellEmpty = 3,
  kCellText = 7,
  kCellNone = 8,  //!< empty item of a reader, and the placeholder of an absent cell
  kCellDead = 10, //!< a record left behind when its cell was rewritten elsewhere
};
inline constexpr std::uint32_t kCellCarriesText = 0x100;  //!< type word: read from a token, carries its text

//! Flag bits of cells and style records.
enum ReportFlag : std::uint32_t {
  kFlagRight = 0x02,
  kFlagLeft = 0x04,
  kFlagCentre = 0x08,
  kFlagDecimal = 0x10,
  kFlagSpan = 0x20,
  kFlagParentheses = 0x40,
  kFlagBrackets = 0x80,
  kFlagStar1 = 0x100,
  kFlagStar2 = 0x200,
  kFlagStar3 = 0x400,
  kFlagPrefix = 0x800,
  kFlagSuffix = 0x1000,
  kFlagSecondary = 0x2000,
  kFlagBox1 = 0x4000,  //!< a line of "*" below the row (cells) or the header (columns)
  kFlagBox2 = 0x8000,  //!< first column printed one character wider
  kFlagBox4 = 0x10000,
  kFlagBox8 = 0x20000,
};
inline constexpr std::uint32_t kJustifyBits = 0x1e;  //!< replaced as a whole by SetJustify
inline constexpr std::uint32_t kSpecialBits = 0x7c0; //!< replaced as a whole by SetSpecial

//! A cell as callers build it and as the grid hands it back.
struct CellRecord {
  std::uint32_t type_word = kCellNone;
  std::int64_t row = 0;
  std::int64_t column = 0;
  std::int64_t span_end = kReportNoSpan;  //!< last column covered when kFlagSpan is set
  std::uint32_t flags = 0;
  std::int64_t format = -1;  //!< picture offset in the format pool; -1 none
  std::int64_t length = 0;   //!< bytes of the stored record
  char prefix[kReportAffixSize] = {};
  char suffix[kReportAffixSize] = {};
  union Value {
    std::int64_t integer;
    double real;
  } value = {0};
  char text[kReportTextSize] = {};  //!< NUL-terminated; stored only by texts and numbers with their text

  int Type() const { return static_cast<int>(type_word & 0xff); }
  bool HasText() const { return Type() == kCellText || (type_word & kCellCarriesText) != 0; }
};

//! Bytes of a record up to and including the value.
inline constexpr std::int64_t kCellFixedLength = static_cast<std::int64_t>(offsetof(CellRecord, text));
//! Bytes of a record without the value (empty items of a reader).
inline constexpr std::int64_t kCellShortLength = static_cast<std::int64_t>(offsetof(CellRecord, value));

//! Column style record.
struct StyleRecord {
  std::int64_t column_key = 0;  //!< physical column
  std::int64_t row_key = -1;    //!< -1 for a column style
  std::int64_t width = 0;
  std::int32_t decimal_width = 0;  //!< from the decimal point to the end
  std::int32_t integer_width = 0;  //!< before the decimal point
  std::int32_t display_width = -1; //!< cached width on screen, -1 not computed
  char typical = 'm';
  std::uint32_t flags = 0;
  char header[kReportTextSize] = {};
};

//! What CellText tells of a cell.
struct CellDisplay {
  char text[kReportTextSize] = {};
  double value = 0;
  int kind = 3;        //!< 0 text, 1 real, 2 integer, 3 empty
  int justify = 2;     //!< 0 left, 1 right, 2 centred, 5 decimal point
  int decimal_width = 0;  //!< for code 5: the column's decimal width
  std::int64_t span_end = kReportNoSpan;
};

//! Row entry of the row storage: the column index and the cell bytes of one physical row.
struct ReportRow {
  runtime::EMemoryHandle* index = nullptr;  //!< 64-bit cell offsets by physical column, -1 none
  runtime::EMemoryHandle* cells = nullptr;  //!< cell records back to back
};

//! Abstract: made as SPREADREPORT_PERM, SPREADREPORT_TEMP or SPREADREPORT_LOCKED.
class SPREADREPORT : public LanguageObject {
 public:
  explicit SPREADREPORT(bool compact = false);
  ~SPREADREPORT() override;

  // Construction and storage.
  //! New report: owner -2 locked (always compact), -1 permanent, else temporary.
  static SPREADREPORT* Create(int owner, bool compact = false);
  //! Builds a report in given memory (PlacedSize<SPREADREPORT>() bytes).
  static SPREADREPORT* ConstructAt(void* place, int owner, bool compact = false);
  //! A new report of the owner holding a copy of the other.
  static SPREADREPORT* CreateCopy(int owner, const SPREADREPORT& other);
  void InitHeader();      //!< every storage, count and flag field zeroed, empty title
  void AllocateStorage(); //!< the pools, maps and row storage in the report's memory
  void Clear();           //!< forgets cells, counts and flags; storage kept
  void CopyFrom(const SPREADREPORT& other);
  void Grow(std::int64_t rows, std::int64_t columns);
  void ResetRowsFrom(std::int64_t r);     //!< rows r.. get fresh empty physical rows
  //! Rows first .. first + count - 1 (those that exist) get fresh empty physical rows.
  void ResetRows(std::int64_t first, std::int64_t count);
  void ResetColumnsFrom(std::int64_t c);  //!< columns c.. get fresh physical columns
  //! Display width of a column on screen; the grid answers the character width.
  virtual std::int64_t DisplayWidth(std::int64_t char_width, char typical, std::int64_t argument) const;

  // Cells.
  void SetCell(CellRecord& cell);  //!< the central write (resolves the current row)
  void PutInteger(std::int64_t row, std::int64_t column, std::uint32_t flags, std::int64_t value);
  void PutReal(std::int64_t row, std::int64_t column, std::uint32_t flags, double value);
  void PutText(std::int64_t row, std::int64_t column, std::uint32_t flags, const char* text);
  void PutTextSpan(std::int64_t row, std::int64_t column, std::int64_t span_end, std::uint32_t flags,
                   const char* text);
  //! Text formatted by the formatter, then PutTextSpan.
  template <class... A>
  void PutFormattedText(std::int64_t row, std::int64_t column, std::int64_t span_end, std::uint32_t flags,
                        const char* format, A... args);
  //! A reader token: texts (type 7 or bit 8) take the text, other types are empty items.
  void PutCellFromBuffer(std::int64_t row, std::int64_t column, std::uint32_t flags, std::uint32_t type_word,
                         const char* token_text);
  //! A number that carries its token text.
  void PutBufferedToken(std::int64_t row, std::int64_t column, std::uint32_t flags, std::uint32_t type_word,
                        CellRecord::Value value, const char* token_text);
  //! Copy of the cell; false and the placeholder when absent.
  bool GetCell(std::int64_t row, std::int64_t column, CellRecord& cell) const;
  std::int64_t CellIndex(std::int64_t row, std::int64_t column) const;  //!< storage offset, -1 absent
  //! Copy of the record at an offset of the row's storage; false when none.
  bool CellAtOffset(std::int64_t row, std::int64_t offset, CellRecord& cell) const;
  //! Display text and kind of a cell; false for a secondary cell.
  bool CellText(std::int64_t row, std::int64_t column, CellDisplay& display) const;
  void SetCellFlags(std::int64_t row, std::int64_t column, std::uint32_t flags);
  //! Sets the picture of an existing real cell; the cell type (8 when absent).
  int SetCellFormat(std::int64_t row, std::int64_t column, std::int64_t format);
  //! The cell's picture ("%lf" when none) into a kReportPictureSize buffer; false when absent.
  bool CellFormatText(std::int64_t row, std::int64_t column, char* picture) const;
  void MoveRows(std::int64_t first, std::int64_t n);
  bool Paste(const SPREADREPORT& other, std::int64_t row_offset, std::int64_t column_offset);
  void ShiftRowRight(std::int64_t row, std::int64_t c1, std::int64_t c2);
  void ReverseRows(std::int64_t r1, std::int64_t r2);

  // Blocks (r1, c1 = -1: from 0; r2, c2 = -999: to the last).
  void SetAffixes(std::int64_t r1, std::int64_t r2, std::int64_t c1, std::int64_t c2, const char* prefix,
                  const char* suffix);
  void SetSpecial(std::int64_t r1, std::int64_t r2, std::int64_t c1, std::int64_t c2, std::uint32_t bits);
  void SetJustify(std::int64_t r1, std::int64_t r2, std::int64_t c1, std::int64_t c2, std::uint32_t bits);
  void SetFormat(std::int64_t r1, std::int64_t r2, std::int64_t c1, std::int64_t c2, const char* picture);
  void SetFormatAllRows(std::int64_t c1, std::int64_t c2, const char* picture);
  void SetCellPicture(std::int64_t row, std::int64_t column, const char* picture);
  void AutoFormatColumns(std::int64_t c1, std::int64_t c2, int limit);
  void AutoFormatRange(std::int64_t r1, std::int64_t r2, std::int64_t c1, std::int64_t c2, int limit);

  // Columns.
  std::int64_t FindColumnStyle(std::int64_t column, std::int64_t row = -1) const;  //!< byte offset or -1
  bool GetColumnStyle(std::int64_t column, StyleRecord& style) const;  //!< false (defaults) when none
  void SetColumnStyle(std::int64_t column, const StyleRecord& style);
  void SetColumnHeader(std::int64_t column, std::int64_t width, char typical, const char* header,
                       std::uint32_t flags);
  void FitColumnWidth(std::int64_t column);  //!< kReportAllColumns for all
  void FitColumns(std::int64_t c1, std::int64_t c2);
  void SetMinColumnWidth(std::int64_t c1, std::int64_t c2, std::int64_t width);
  std::int64_t ColumnDisplayWidth(std::int64_t column, std::int64_t argument);
  void SetColumnDisplayWidth(std::int64_t column, std::int32_t width);
  //! Width, typical character and cached display width of a column.
  void ColumnWidthInfo(std::int64_t column, std::int64_t& width, char& typical, std::int32_t& display) const;
  void SetColumnBox(std::int64_t column, int bits);  //!< bits 1, 2, 4, 8
  std::int64_t RowStyleWidth(std::int64_t row) const;
  std::int64_t AddFormat(const char* picture);  //!< index of the appended picture
  //! The picture at an index into a kReportPictureSize buffer; "%lf" and false below 0.
  bool FormatText(std::int64_t index, char* picture) const;

  // Rows and searches.
  void SortRows(std::int64_t column, std::int64_t r1, std::int64_t r2);
  //! Row and column of the smallest (or largest) real; untouched when there is none.
  void FindExtreme(std::int64_t r1, std::int64_t r2, std::int64_t c1, std::int64_t c2, bool largest,
                   std::int64_t& row, std::int64_t& column) const;
  std::int64_t FindInFirstColumn(std::int64_t start, const CellRecord::Value& value, const char* text,
                                 int type) const;
  bool FirstCellEquals(std::int64_t row, const CellRecord::Value& value, const char* text, int type) const;
  //! A labelled square table of a packed lower triangle below the current row.
  void AddSymmetricTable(const char* labels, const double* packed, std::int64_t n);

  // JSON form, printing and export.
  Json::Value& ToJson(Json::Value& out) const;
  void FromJson(const Json::Value& in);
  void Print(runtime::UNIT* unit);
  void Export(bool& status, int code, runtime::UNIT* unit);

  // Fields.
  std::int64_t RowCount() const { return row_count_; }
  std::int64_t ColumnCount() const { return column_count_; }
  std::int64_t PhysicalRows() const { return physical_rows_; }
  std::int64_t PhysicalColumns() const { return physical_columns_; }
  std::int64_t UsedRows() const { return used_rows_; }
  std::int64_t UsedColumns() const { return used_columns_; }
  std::int64_t CurrentRow() const { return current_row_; }
  void SetCurrentRow(std::int64_t row) { current_row_ = row; }
  bool IsCompact() const { return compact_ != 0; }
  bool LayoutChanged() const { return layout_changed_ != 0; }
  void SetLayoutChanged(bool on) { layout_changed_ = on ? 1 : 0; }
  bool HasHeader() const { return has_header_ != 0; }
  const char* Title() const { return title_; }
  void SetTitle(const char* title);  //!< cut to 255 characters
  bool PrintTitle() const { return print_title_ != 0; }
  void SetPrintTitle(bool on) { print_title_ = on ? 1 : 0; }
  //! Bytes in the format pool (the next picture's index).
  std::int64_t FormatPoolSize() const;
  //! Bytes of a physical row's cell storage (dead records included).
  std::int64_t RowStorageBytes(std::int64_t row) const;

 protected:
  void EnsureStorage();
  void FreeArrays();  // deletes every array the report owns
  void NoteHeaderText(const StyleRecord& style);
  ReportRow* RowEntry(std::int64_t physical_row) const;
  ReportRow& PreparedRow(std::int64_t physical_row);  // arrays made on first write
  std::int64_t PhysicalRow(std::int64_t row) const;
  std::int64_t PhysicalColumn(std::int64_t column) const;
  std::int64_t OffsetIn(const ReportRow& entry, std::int64_t physical_column) const;
  void ReadRecord(const ReportRow& entry, std::int64_t offset, CellRecord& cell) const;
  void WriteRecord(ReportRow& entry, std::int64_t offset, const CellRecord& cell, std::int64_t bytes);
  void AppendDefaultStyle(std::int64_t physical_column);
  void AppendDefaultStyles(std::int64_t first_physical, std::int64_t d);
  void AppendRows(std::int64_t d);
  void StoreStyleAt(std::int64_t offset, const StyleRecord& style);
  void ReadStyleAt(std::int64_t offset, StyleRecord& style) const;
  void ResolveBlock(std::int64_t& r1, std::int64_t& r2, std::int64_t& c1, std::int64_t& c2) const;
  void PlaceJsonCell(const Json::Value& item);
  //! Writes the fixed fields of an existing cell (at its row and column) back in place.
  void RewriteInPlace(const CellRecord& cell);
  //! SetCell; with keep_format a new cell keeps the record's picture (moves and pastes).
  void StoreCell(CellRecord& cell, bool keep_format);

  std::int16_t compact_ = 0;
  runtime::EMemoryHandle* styles_ = nullptr;   // bytes: style records back to back
  runtime::EMemoryHandle* formats_ = nullptr;  // bytes: pictures with terminators
  runtime::EMemoryHandle* row_map_ = nullptr;  // physical row of each logical row
  runtime::EMemoryHandle* rows_ = nullptr;     // ReportRow per physical row
  runtime::EMemoryHandle* column_map_ = nullptr;  // physical column of each logical column
  std::int64_t row_count_ = 0;
  std::int64_t column_count_ = 0;
  std::int64_t physical_rows_ = 0;
  std::int64_t physical_columns_ = 0;
  std::int64_t used_rows_ = 0;
  std::int64_t used_columns_ = 0;
  std::int64_t current_row_ = 0;
  std::int16_t layout_changed_ = 0;
  std::int16_t has_header_ = 0;
  char title_[256] = {};
  std::int16_t print_title_ = 0;
};

//! The policy variants.
using SPREADREPORT_PERM = PolicyVariant<SPREADREPORT, runtime::EPermObject>;
using SPREADREPORT_TEMP = PolicyVariant<SPREADREPORT, runtime::ETempObject>;
using SPREADREPORT_LOCKED = PolicyVariant<SPREADREPORT, runtime::ELockedObject>;

//! "%ld" of an integer, "%lf" of a real, the text, else empty, in one shared 256-byte buffer.
const char* CellRecordText(const CellRecord& cell);
//! The number of a cell as a double (texts through their leading integer; other types missing).
double CellNumber(const CellRecord& cell);
//! The number of a cell as an integer (reals truncated toward zero; other types 0).
std::int64_t CellInteger(const CellRecord& cell);
//! A temporary array of n 120-byte elements.
void* MemAllocTemp120(std::size_t n);

//! REPORT values of the symbol table are made as SPREADREPORTs from now on.
void InstallReportValueHooks();

}  // namespace quob::language

#include "runtime/text/formatter.h"

namespace quob::language {

template <class... A>
void SPREADREPORT::PutFormattedText(std::int64_t row, std::int64_t column, std::int64_t span_end,
                                    std::uint32_t flags, const char* format, A... args) {
  char text[kReportTextSize];
  runtime::FormatString(text, sizeof text, format, args...);
  PutTextSpan(row, column, span_end, flags, text);
}

}  // namespace quob::language
