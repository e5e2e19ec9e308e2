// The list windows (lines that are the items of a selection) and the hybrid table windows
// (a table whose rows are those items).
#pragma once
#include <cstdint>
#include <string>

#include "framework/documents/select_document.h"
#include "framework/documents/table_document.h"

namespace quob::framework::documents {

//! Navigation codes the hybrid table's key hook handles.
inline constexpr int kKeyEnter = 11;
inline constexpr int kKeyEscape = 12;
inline constexpr int kKeySpace = 13;

//! A document whose lines are the items of its selection layer.
class EListDocument : public ESelectDocument {
 public:
  std::int64_t LineCount() const { return Count(); }
  //! 1 when only the selected bit is set, 2 when only the snapshot bit is, else 0.
  int LineChangeState(std::int64_t line) const { return Count() > 0 ? ItemState(line) : 0; }
  //! The text of a line (tab-separated fields) and whether it shows selected, as the
  //! scrolling lists ask for them; false past the last line. The base has no lines.
  virtual bool GetLine(std::int64_t /*line*/, std::string& /*text*/, bool& /*selected*/) const { return false; }
  //! The lines from first to last are new: the views lay out and draw every line again.
  void ResetLines(std::int64_t /*last*/, std::int64_t /*first*/) { lines_reset_ = true; }
  //! Whether the lines were reset since the last call (the views ask before drawing).
  bool TakeLinesReset() {
    const bool reset = lines_reset_;
    lines_reset_ = false;
    return reset;
  }
  //! A click on a line: a single click selects by the key flags, a double click opens the
  //! item. True when the line is in the list.
  bool ClickLine(std::int64_t line, int flags, bool double_click);
  //! Scrolls a line towards a point above or below the view while dragging: -1, 0 or 1.
  static int AutoScrollStep(int point_y, int view_top, int view_bottom) {
    return point_y > view_bottom ? 1 : point_y < view_top ? -1 : 0;
  }

  selection::Cell GetCurrentCell() const override { return {focus_line, 0}; }
  std::int64_t focus_line = 0;

 private:
  bool lines_reset_ = false;
};

//! A table whose rows are the items of the selection layer, which the most-derived class
//! sizes to the table's rows.
class EHybridDocument : public ETwoDDisplayDocument, public virtual ESelectDocument {
 public:
  EHybridDocument(int edit_options, int display_mask, int drag_mask)
      : ETwoDDisplayDocument(edit_options, display_mask, drag_mask) {}

  void SelectAll() override { ESelectDocument::SelectAll(); }
  bool CanCopySpecial() const override { return true; }
  void UpdateOwnMenus() override { EnableViewOnlyMenu(); }
  selection::Cell GetCurrentCell() const override { return table_cell; }
  //! Whether Escape may clear the selection and Enter open the current cell.
  virtual bool EscapeClears() const { return true; }
  virtual bool EnterOpens() const { return true; }
  //! Space, Escape and Enter; false for a key not handled.
  bool OnNavigationKey(int code);
};

}  // namespace quob::framework::documents
