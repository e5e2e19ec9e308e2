// The series editor: one series' values as a grid laid out by its calendar, a private copy
// of the values edited cell by cell, with insertion, removal, missing values, undo, the
// number picture, find and the selected run of entries. Derived windows fill it through
// SetSeriesInfo / FetchValues / InitValues and read the value block back when they save.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "datawindows/editors/ts_edit_tools.h"
#include "framework/undo/undo_document.h"
#include "runtime/calendar/calendar.h"
#include "runtime/text/number_picture.h"

namespace quob::datawindows {

//! Undo record kinds of the series editor.
enum TSEditRecord : std::uint32_t { kRecordEdit = 0, kRecordInsert = 1, kRecordDelete = 2 };

//! The keys the grid maps.
enum class TSEditKey { kEnd, kDown, kPageDown, kLeft, kRight, kHome, kUp, kPageUp, kEnter, kEscape, kSpace };

//! A cell of the grid: its row (by grid row, from 0) and column.
struct TSGridCell {
  std::int64_t row = 0;
  std::int64_t column = 0;
  bool operator==(const TSGridCell&) const = default;
};

class TSEditDocument : public framework::undo::EUndoDocument {
 public:
  TSEditDocument();
  ~TSEditDocument() override = default;

  // Filling the window.
  //! Names the window, takes the calendar and the number of values FetchValues gives.
  bool SetSeriesInfo(const char* name, const runtime::ECalendar& calendar, std::int64_t count);
  //! Fills values (count of them) from the window's source; empty here.
  virtual void FetchValues(double* /*values*/, std::int64_t /*count*/) {}
  //! The value block: count + 100 of room, the fetched values or one missing value.
  void InitValues();
  //! The owner's name, shown after " from " in the title.
  virtual std::string GetSourceName() const { return std::string(); }
  //! "NewEdit%02d"; derived windows name their own new series.
  virtual const char* NewNamePattern() const { return "NewEdit%02d"; }
  //! The name pattern of a new untitled editor, and its help topic (800).
  const char* UntitledPattern() const override { return "NewEdit%02d"; }
  bool HelpTopic(int& number, std::string& topic) override {
    number = 800;
    topic = "serieseditingwindow";
    return true;
  }

  // The grid.
  //! Numbers per row and offset from the calendar; visible_cells is the count of whole
  //! cells that fit the window's width (used when the calendar fixes no row length), and
  //! visible_rows the whole rows that fit its height (the page of Page Up and Page Down).
  void LayOut(std::int64_t visible_cells, std::int64_t visible_rows = 10);
  std::int64_t NumbersPerRow() const { return per_row_; }
  std::int64_t RowOrigin() const { return row_origin_; }
  //! The cell of an entry, and the entry of a cell.
  TSGridCell CellOfEntry(std::int64_t entry) const;
  std::int64_t EntryOfCell(const TSGridCell& cell) const { return row_origin_ + cell.row * per_row_ + cell.column; }
  //! The first grid row shown: 0 (the row origin's), or the first entry's row when values
  //! were added before the row origin.
  std::int64_t FirstGridRow() const;
  //! Grid rows from the first shown row to the last entry's.
  std::int64_t GridRows() const;
  //! A cell's text: the value in the picture, blank outside first..last.
  std::string CellText(const TSGridCell& cell) const;
  //! The label of grid row r (the date of its first cell) and of column c.
  std::string RowLabel(std::int64_t row) const;
  std::string ColumnLabel(std::int64_t column) const;
  //! "%s Data From %s To %s" of the window's range.
  std::string HeaderLine() const;
  //! "Series Edit: " and the name, " (Browse Only)", " from " and the source.
  std::string Title() const;

  // Editing.
  //! Whether a cell text is accepted: a missing value or a number; else "Bad number".
  bool CheckCellText(const std::string& text) const;
  //! Stores an accepted text at the current entry as one "Edit" step.
  void StoreCellText(const std::string& text);
  //! Types text into the edit box (replacing what it held).
  void TypeInBox(const std::string& text);
  const std::string& BoxText() const { return box_text_; }
  //! A key; false when the grid does not consume it (Space).
  bool HandleKey(TSEditKey key, bool shift = false);
  //! A click on a cell: its entry becomes current (extension allowed).
  bool ClickCell(const TSGridCell& cell, bool shift = false);
  //! Makes the target current; a move to first - 1 or last + 1 with extension adds a
  //! missing value there. False when the box text was refused.
  bool MoveToEntry(std::int64_t target, bool may_extend);
  void InsertValueCommand();   //!< 11001 / tool code 6
  void RemoveValueCommand();   //!< 11002 / tool code 7
  void MissingValueCommand();  //!< 11003 / tool code 8
  //! Stores the cells of a table, row by row and each row left to right, from the current
  //! entry on, as one "Paste" step; an absent cell uses no entry.
  struct PasteCell {
    bool present = false;
    double value = 0;
  };
  void PasteCells(const std::vector<PasteCell>& cells);
  //! Asks for a value and makes the first match current; "Not found" without one.
  bool FindValue();
  //! The first match of the value from the first entry on; -1 when none (a missing
  //! sought value matches the first missing value).
  std::int64_t FindEntry(double sought) const;
  //! Codes 11 and 12: the first strictly largest (smallest) value becomes current.
  void GoToExtreme(bool largest);
  //! Tool and request codes 1 to 17 and 99.
  bool DoContextCommand(int code);
  //! The View menu: 10062 time-series graph, 10063 histogram, 10065 autocorrelations,
  //! 10066 statistics of the window's values; 10064 does nothing; false for other codes.
  bool ViewCommand(int code);
  //! The View menu's quick views reach the window here.
  bool OtherCommand(int command) override { return ViewCommand(command); }

  // The frame's commands.
  //! The tool bar "TimeSeriesEdit"; its buttons send the request codes of DoContextCommand.
  bool ToolBarSpec(framework::menus::ToolButton*& table, std::string& name) override;
  bool DoAction(int code) override { return DoContextCommand(code); }
  //! The pop-up menu of a right click.
  int ContextMenu(framework::display::ZonePoint point) override { return RunSeriesEditorMenu(*this, point); }
  void Copy() override { CopySeriesEditorCells(*this); }  //!< 10024, request code 4
  //! 10061: the layout dialog; once accepted the owner's view lays the grid out again.
  bool ChangeLayout() override;
  std::function<void()> layout_changed;
  void Print() override;         //!< 10010
  void Paste() override;         //!< 10026
  bool CanPaste() const override;  //!< the clipboard holds text or DIF
  void Find() override { FindValue(); }  //!< 10031
  void WindowCommand(int command) override;  //!< 10021, 10022, 10026, 11001 to 11003
  void UpdateOwnMenus() override;
  //! The frame's close: "Save Changes Before Close?" when changed; once closed the owner's
  //! hook takes the window away (it is destroyed after the close returns).
  bool Close() override;
  std::function<void(TSEditDocument&)> closed;
  //! After every change of the undo steps (an edit, Undo, Redo): the owner's view shows the
  //! window again.
  void StepsChanged() override;
  std::function<void()> steps_changed;

  // Layout dialog values.
  //! Fixed numbers per row (0: as many as fit), number width (>= 4), decimals (0: general).
  bool SetLayout(std::int64_t per_row, std::int64_t number_width, std::int64_t decimals);
  std::int64_t RowLengthSetting() const { return row_setting_; }
  std::int64_t NumberWidth() const { return number_width_; }
  std::int64_t Decimals() const { return decimals_; }
  //! Rebuilds the picture from every value.
  void SetNumberFormat();
  const char* Picture() const { return picture_.picture; }
  std::int64_t CellCharacters() const { return cell_characters_; }

  // Selection: one run of entries (0..-1 none).
  void SelectAll() override;
  void ClearSelection();
  std::int64_t SelectionFirst() const { return sel_first_; }
  std::int64_t SelectionLast() const { return sel_last_; }
  bool IsEntrySelected(std::int64_t e) const { return e >= sel_first_ && e <= sel_last_; }

  // The value block.
  double Value(std::int64_t entry) const { return block_[static_cast<std::size_t>(entry - first_)]; }
  const double* Values() const { return block_.data(); }  //!< entries first..last
  std::int64_t First() const { return first_; }
  std::int64_t Last() const { return last_; }
  std::int64_t Count() const { return last_ - first_ + 1; }
  std::int64_t Current() const { return current_; }
  std::int64_t Capacity() const { return capacity_; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  const runtime::ECalendar& Calendar() const { return calendar_; }
  runtime::ECalendar& MutableCalendar() { return calendar_; }
  bool BrowseOnly() const { return IsReadOnly(); }

  // Undo through the buffer.
  bool UndoRecord(std::uint32_t type, const void* data, std::uint32_t length) override;
  bool RedoRecord(std::uint32_t type, const void* data, std::uint32_t length) override;

  //! The value of the picture: how a value is shown in a cell.
  std::string FormatValue(double x) const;
  //! The text of a cell's value read: false when it is neither a missing value nor a number.
  static bool ReadCellText(const std::string& text, double& value);

 protected:
  void InsertValue(std::int64_t entry, double x);
  void RemoveValue(std::int64_t entry, bool keep_dates);
  void StoreValue(std::int64_t entry, double x);
  bool CommitAndLoad(std::int64_t entry, bool forced);
  void LoadCellEditor();
  void WidenPicture(double x);
  void UpdateSelectionAfterMove(bool shift);

 private:
  framework::menus::ToolButton buttons_[kTimeSeriesEditButtons];
  std::string name_;
  std::int64_t first_ = 0;
  std::int64_t last_ = 0;  //!< before InitValues: the count to load
  std::int64_t current_ = 0;
  std::int64_t capacity_ = 0;
  std::vector<double> block_;  //!< entries first..last; grown in steps of 100
  runtime::ECalendar calendar_;
  std::int64_t per_row_ = 1;
  std::int64_t row_setting_ = -1;
  bool layout_chosen_ = false;  //!< the layout dialog fixed the row length
  std::int64_t row_offset_ = 0;
  std::int64_t row_origin_ = 0;
  std::int64_t number_width_ = 15;
  std::int64_t decimals_ = -1;
  std::int64_t cell_characters_ = 15;
  std::int64_t visible_cells_ = 1;
  std::int64_t page_rows_ = 10;
  runtime::NumberPicture picture_;
  std::int64_t sel_first_ = 0, sel_last_ = -1;
  std::int64_t anchor_ = 0;
  std::string box_text_;
  double box_value_ = 0;
  bool box_loaded_ = false;
  bool box_modified_ = false;
};

}  // namespace quob::datawindows
