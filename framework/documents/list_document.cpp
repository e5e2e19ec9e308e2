/*
 * Turns clicks and navigation keys into selection changes or opened items. A click stores the
 * focus line first, because UpdateSelection is given no line and the current cell comes from
 * focus_line.
 */
#include "framework/documents/list_document.h"

namespace quob::framework::documents {

bool EListDocument::ClickLine(std::int64_t line, int flags, bool double_click) {
  if (line < 0 || line >= Count()) return false;
  focus_line = line;
  if (double_click)
    OpenItem(line);
  else
    UpdateSelection(flags, false);
  return true;
}

bool EHybridDocument::OnNavigationKey(int code) {
  switch (code) {
    case kKeySpace:
      SelectSingle(false, false);
      return true;
    case kKeyEscape:
      // A refused Escape counts as not handled, whereas a refused Enter still answers true.
      if (!EscapeClears()) return false;
      BeginChange();
      SelectAllCells(0);
      EndChange();
      anchor_state = selection::kNoAnchor;
      return true;
    case kKeyEnter:
      if (EnterOpens()) OpenCell(table_cell.row, table_cell.column);
      return true;
    default:
      return false;
  }
}

}  // namespace quob::framework::documents
