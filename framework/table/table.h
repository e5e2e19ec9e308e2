// The framework's grid view: a window area that shows a table of text cells with optional
// column and row headers, scrolls by whole rows and columns, keeps a current cell, takes
// keys and clicks, and copies itself as tab-delimited text. It owns no data: the derived
// class answers every text, width and the size.
#pragma once
#include <cstdint>

#include "framework/display/event_zone.h"
#include "framework/display/surface/display.h"
#include "framework/table/table_cell.h"
#include "framework/table/table_scroll.h"
#include "framework/table/table_selection.h"

namespace quob::framework::table {

using display::ZonePoint;
using display::ZoneRect;

//! Answers of RowFromPoint and ColumnFromPoint outside the cells.
inline constexpr std::int64_t kAboveCells = -1;
inline constexpr std::int64_t kBelowCells = -2;

//! A (row, column) pair of the table.
struct TableCell {
  std::int64_t row = 0;
  std::int64_t column = 0;
  bool operator==(const TableCell&) const = default;
};

class ETable : public display::EEventZone {
 public:
  ETable();
  ETable(const ETable&) = delete;
  ETable& operator=(const ETable&) = delete;

  // --- The table's operations; the defaults are what a table gets without overriding.
  //! The cell's rectangle in table coordinates.
  virtual ZoneRect CellRect(std::int64_t row, std::int64_t column) const;
  //! The visible row at a point of the data area; -1 above, -2 below the last row.
  virtual std::int64_t RowFromPoint(ZonePoint point) const;
  virtual std::int64_t ColumnFromPoint(ZonePoint point) const;
  virtual void AfterLayout() {}
  virtual void RefreshEditor() {}
  //! The first visible cell's rectangle: its top and left are the scroll offsets.
  virtual ZoneRect ScrollOriginRect() const;
  virtual int TopMargin() const { return top_margin; }
  virtual int CellStyle(int highlight, int cell_kind) const;
  virtual void AdjustFocusRect(ZoneRect&) const {}
  virtual void InvalidateRow(std::int64_t row);
  virtual bool ShouldDrawCell(const ZoneRect&) { return true; }
  virtual void ValidateArea(const ZoneRect& rect);
  virtual void MoveCursorTo(std::int64_t row, std::int64_t column, int flag);
  virtual int CellChangeState(std::int64_t row, std::int64_t column) const;
  virtual void TableSize(std::int64_t& n_rows, std::int64_t& n_columns) const { n_rows = n_columns = 0; }
  //! The cell's kind; text (kCellTextSize bytes) and format are preset by the caller.
  virtual int GetCell(std::int64_t row, std::int64_t column, char* text, TableCellFormat& format) = 0;
  virtual void ColumnHeader(std::int64_t column, char* text, int& alignment);
  virtual int ColumnWidth(std::int64_t) const { return 0; }
  //! The widths of first ... last; last -32764: first alone; -999: to the view's right edge.
  virtual std::int64_t ColumnsWidth(std::int64_t first, std::int64_t last) const;
  virtual int ColumnHeaderHeight() const { return RowUnit(); }
  virtual void RowHeader(std::int64_t row, char* text, int& alignment);
  virtual int RowHeaderWidth() const { return 0; }
  virtual int RowHeight(std::int64_t) const { return RowUnit(); }
  //! A key (is_virtual: a key code, else a character); true when the table used it.
  virtual bool HandleKey(int key, bool is_virtual);
  virtual bool KeyHook(int code, int key);
  virtual bool EscapeHook() { return false; }
  virtual void BeforeMove(int key, int flag);
  virtual void AfterMove(int key, int flag);
  virtual bool CanMoveTo(std::int64_t, std::int64_t) { return true; }
  //! True unless the cell is the cursor (the move then goes ahead).
  virtual bool DiffersFromCursor(std::int64_t row, std::int64_t column, int flag);
  //! True takes the mouse event away from the table.
  virtual bool MouseHook(int, int, ZonePoint) { return false; }
  virtual void BeginEdit() {}

  // --- Event zone.
  void OnReady() override;
  bool OnMouse(int event, int keys, ZonePoint point) override;
  void OnHScroll(int code, std::int64_t position) override { columns.OnScroll(code, position); }
  void OnVScroll(int code, std::int64_t position) override { rows.OnScroll(code, position); }
  bool OnKey(int message, int key, bool is_key_down) override;
  void Paint() override;
  //! The window was sized: laid out again once the font is measured.
  int OnSize() override;
  bool FocusBoxRect(ZoneRect& box) const override;
  bool OldBoxRect(ZoneRect& box) const override;
  //! The box of the cell at the drop point while a drag is under way; false off the cells.
  bool DropBoxRect(ZonePoint point, ZoneRect& box) const;

  // --- Layout and geometry.
  //! Measures the display font: the character width and the line height.
  virtual void MeasureFont();
  void Layout(const ZoneRect& window);
  void UpdateScrollRanges();
  void ScrollCursorIntoView(std::int64_t previous_row, std::int64_t previous_column);
  //! The cell's rectangle in window coordinates.
  ZoneRect CellWindowRect(std::int64_t row, std::int64_t column) const;
  void InvalidateCell(std::int64_t row, std::int64_t column);
  bool CellVisible(const ZoneRect& rect) const;
  bool CellFullyVisible(const ZoneRect& rect) const;
  //! The cell at a window point; false unless both coordinates hit cells.
  bool HitTest(ZonePoint point, TableCell& cell) const;
  ZoneRect RowHeaderRect(std::int64_t row) const;
  ZoneRect ColumnHeaderRect(std::int64_t column) const;
  void DrawCellText(const ZoneRect& cell, const ZoneRect& clip, int style, const TableCellFormat& format,
                    const char* text);
  void DrawRowText(int line, const char* text);
  void InvalidateTextLine();
  void InvalidateDataArea();
  void InvalidateSelectedCells();
  //! The rows 0 ... last_row as tab-delimited text on the clipboard; false when refused.
  bool CopyToClipboardAsText(std::int64_t last_row);
  //! The last column whose whole width fits from start; start - 1 when start is too wide.
  std::int64_t LastFittingColumn(std::int64_t start) const;
  //! The first column of the run ending at start that fits whole; start when it is too wide.
  std::int64_t FirstFittingColumnBefore(std::int64_t start) const;
  //! Widths of min(a, b) ... max(a, b) - 1, negative when a > b.
  std::int64_t ExtentBetween(std::int64_t a, std::int64_t b) const;

  TableCell Cursor() const { return {rows.focus, columns.focus}; }
  std::int64_t RowCount() const;
  std::int64_t ColumnCount() const;
  bool IsEmpty() const { return RowCount() <= 0 || ColumnCount() <= 0; }
  int RowUnit() const { return lines_per_row * line_height; }
  int TableTop() const { return window_rect.top + TopMargin(); }
  //! The selection model the table consults (none: no cell is selected).
  void AttachSelection(TableSelection* selection) { selection_ = selection; }
  TableSelection* Selection() const { return selection_; }

  VTableScroll rows;
  HTableScroll columns;
  display::EDisplay display;
  ZoneRect window_rect;
  ZoneRect data_area;
  int char_width = 0;
  int line_height = 0;
  int lines_per_row = 1;
  int top_margin = 0;
  int enter_direction = 0;  //!< 1 Enter moves down, 2 right, else it stays
  bool paint_pending = false;
  bool laid_out = false;
  int key_state = 0;  //!< the modifier keys of the key being handled (4 Shift, 8 Ctrl)
  int mouse_state = 0;  //!< 2 after a double-click on the cursor cell

 private:
  std::int64_t ColumnLeft(std::int64_t column) const;  //!< window x of the column's left edge
  void PaintColumnHeaders(const ZoneRect& clip, char* text);
  void PaintRow(std::int64_t row, int y, int height, const ZoneRect& clip, char* text);
  //! Draws the text left of column (which starts at column_left) that spans into it; the
  //! last column it covers, or -1 when none does.
  std::int64_t PaintSpanInto(std::int64_t row, std::int64_t column, std::int64_t column_left, int y, int bottom,
                             const ZoneRect& clip);
  void FillStyle(const ZoneRect& rect, const ZoneRect& clip, int style);
  bool ScrollColumnIntoView(std::int64_t previous);
  bool ScrollRowIntoView(std::int64_t previous);
  bool RowShown(std::int64_t row) const;
  bool ColumnShown(std::int64_t column) const;
  void MoveOutside(ZonePoint point, int keys);

  TableSelection* selection_ = nullptr;
  TableCell old_cursor_;
};

}  // namespace quob::framework::table
