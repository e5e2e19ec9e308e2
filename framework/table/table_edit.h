// A table whose cells are edited through one edit box: laid over the edited cell in
// in-cell mode, or in a band above the table in fixed mode with an optional "Done" button.
// Each table's box serves that table alone.
#pragma once
#include <functional>
#include <memory>

#include "framework/table/cell_edit_box.h"
#include "framework/table/table.h"

namespace quob::framework::table {

//! Option bits of SetEditOptions.
inline constexpr int kEditReadOnly = 1;
inline constexpr int kEditInCell = 2;
inline constexpr int kEditDoneButton = 4;

//! The document action the "Done" button requests.
inline constexpr int kDoneAction = 99;

class ETableEdit : public ETable {
 public:
  ETableEdit();
  ~ETableEdit() override;

  // --- Its own operations.
  //! Whether the typed text is accepted; derived classes report a bad number here.
  virtual bool ParseEditText(const char*) { return false; }
  virtual void StoreEditText(const char*) {}
  virtual void EditHook() {}
  virtual void DestroyEditor();
  virtual ZoneRect EditorRect() const;
  virtual ZoneRect DoneButtonRect() const;
  virtual void DoneAction() {}
  //! Commits when the box holds a modified text; true when it did (accepted or refused).
  virtual bool CommitIfModified();
  //! A typed character the table takes instead of the box; true drops it.
  virtual bool FilterChar(int) { return false; }
  //! Characters the box holds; -1: the most the commit reads.
  virtual int TextLimit() const { return -1; }
  //! Commits (unless skip_commit) and loads the cell; false when the commit was refused.
  virtual bool MoveEditTo(std::int64_t row, std::int64_t column, bool skip_commit);

  // --- The table's operations it answers.
  void AfterLayout() override { OpenCellEditor(); }
  void RefreshEditor() override { OpenEditorIfReady(); }
  void AdjustFocusRect(ZoneRect& rect) const override;
  bool ShouldDrawCell(const ZoneRect& rect) override { return InvalidateEditedCell(rect); }
  void ValidateArea(const ZoneRect& rect) override { ValidateAndRepaint(rect); }
  bool EscapeHook() override { return RevertEdit(); }
  bool DiffersFromCursor(std::int64_t row, std::int64_t column, int flag) override { return MoveCursor(row, column, flag); }
  bool MouseHook(int, int, ZonePoint) override { return false; }
  void BeginEdit() override { BeginEditAtCursor(); }
  void MeasureFont() override { LayoutCells(); }
  void OnUserNotify() override { OpenCellEditor(); }
  bool OnKey(int message, int key, bool is_key_down) override;
  //! The table's move, then the box over the new cell once it is scrolled into view.
  void MoveCursorTo(std::int64_t row, std::int64_t column, int flag) override;

  // --- Owners.
  void SetEditOptions(int mask);
  //! Commits a modified text; true when there was none or it was accepted.
  bool CommitPending();
  void Refresh(std::int64_t row, std::int64_t column, int flag);
  //! The alert "Bad number"; the box's text selected and focused.
  void ReportBadNumber();
  void TypeIntoEditor(int character, bool is_virtual);
  //! The view's factory of the box and the button (null: the headless one).
  void SetEditControls(EditControls* controls) { controls_ = controls; }
  //! How a key the box passes on reaches the table (empty: handled at once).
  std::function<void(int key)> post_key;
  //! The "Done" button was pressed: the document action 99 is requested.
  virtual void DonePressed();

  // --- What the box's event filter asks.
  //! A key pressed in the box; true when it must not reach the box.
  bool BoxKeyDown(int key);
  //! A character typed in the box; true when it is dropped.
  bool BoxChar(int character);
  void BoxClicked();

  void OpenCellEditor();
  bool RevertEdit();
  bool EndCellEdit();
  CellEditBox* Box() const { return box_.get(); }
  TableCell EditedCell() const { return edited_; }
  const HeadlessEditControls& HeadlessControls() const { return headless_; }

  bool in_cell = true;
  bool done_wanted = false;
  bool read_only = false;
  bool holds_cell = false;
  bool box_focus = false;
  bool loaded = false;
  bool begun = false;
  bool arrows_navigate = false;
  bool modified = false;
  int editor_width = 0;
  int band_height = 0;

 private:
  void LayoutCells();
  void OpenEditorIfReady();
  void BeginEditAtCursor();
  void SetEditorText(const char* text);
  void PositionEditor();
  bool InvalidateEditedCell(const ZoneRect& rect);
  void ValidateAndRepaint(const ZoneRect& rect);
  bool MoveCursor(std::int64_t row, std::int64_t column, int flag);
  void PassToTable(int key);
  int BoxLimit() const;

  HeadlessEditControls headless_;
  EditControls* controls_ = nullptr;
  std::unique_ptr<CellEditBox> box_;
  bool has_text_ = false;  // the box shows the edited cell's text
  TableCell edited_;
  ZoneRect last_position_;
};

}  // namespace quob::framework::table
