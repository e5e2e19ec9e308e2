/*
 * Supplies the series editor's tool buttons, its right-click menu and its copy to the clipboard as
 * free functions that the document's own methods call. Buttons carry the request codes of
 * DoContextCommand, while menu entries carry the frame's command numbers, so one action has two
 * codes: Copy is 4 on the bar and 10024 in the menu.
 */
#include "datawindows/editors/ts_edit_tools.h"

#include <algorithm>
#include <string>

#include "datawindows/editors/ts_edit_document.h"
#include "framework/clipboard/clipboard_operations.h"
#include "framework/table/table_edit_document.h"

namespace quob::datawindows {
namespace {

// {picture, request code}; 0 a separator.
constexpr int kTimeSeriesEdit[][2] = {
    {151, 1},  {171, 2},  {131, 3}, {104, 4}, {105, 5},  {0, 0},   {1001, 6}, {1002, 7}, {1003, 8}, {101, 9},
    {106, 10}, {0, 0},    {1004, 11}, {1005, 12}, {102, 13}, {0, 0}, {204, 17}, {201, 14}, {202, 15}};
// The extra slot is for the closing entry, so adding a button means raising the constant too.
static_assert(std::size(kTimeSeriesEdit) + 1 == kTimeSeriesEditButtons);

}  // namespace

void FillTimeSeriesEditButtons(framework::menus::ToolButton (&buttons)[kTimeSeriesEditButtons]) {
  for (std::size_t i = 0; i < std::size(kTimeSeriesEdit); ++i) {
    buttons[i] = framework::menus::ToolButton{};
    buttons[i].image = static_cast<std::uint16_t>(kTimeSeriesEdit[i][0]);
    buttons[i].command = kTimeSeriesEdit[i][1];
  }
  buttons[std::size(kTimeSeriesEdit)].command = -1;
}

int RunSeriesEditorMenu(TSEditDocument& editor, framework::display::ZonePoint screen) {
  // The menu entries hold bare pointers into these strings, so both must be complete before the
  // array is built and live until the menu returns.
  std::string undo = "Undo", redo = "Redo", step;
  if (editor.UndoText(step)) undo += " " + step;
  if (editor.RedoText(step)) redo += " " + step;
  undo += "\tCtrl+Z";
  redo += "\tShift+Ctrl+Z";
  const framework::table::MenuEntry entries[] = {
      {undo.c_str(), 10021, editor.CanUndo()},
      {redo.c_str(), 10022, editor.CanRedo()},
      {"Copy", 10024},
      {"Paste", 10026, editor.CanPaste()},
      {"", 0},
      {"Insert Value", 11001, !editor.BrowseOnly()},
      {"Remove Value", 11002, !editor.BrowseOnly()},
      {"Missing Value", 11003, !editor.BrowseOnly()},
  };
  return framework::table::RunPopupMenu(entries, screen);
}

bool CopySeriesEditorCells(const TSEditDocument& editor) {
  std::int64_t first = editor.SelectionFirst(), last = editor.SelectionLast();
  // An empty run (0..-1) falls back to the current entry.
  if (first > last) first = last = editor.Current();
  first = std::max(first, editor.First());
  last = std::min(last, editor.Last());
  const std::int64_t per_row = std::max<std::int64_t>(1, editor.NumbersPerRow());
  std::string text;
  const TSGridCell from = editor.CellOfEntry(first), to = editor.CellOfEntry(last);
  const bool one_row = from.row == to.row;
  for (std::int64_t row = from.row; row <= to.row; ++row) {
    // With 4 per row, origin 0 and entries 3 to 8, three full-width lines result; cells outside
    // the run stay blank but keep their tabs, so columns line up. A run within one row is cut to
    // its own columns.
    const std::int64_t c0 = one_row ? from.column : 0, c1 = one_row ? to.column : per_row - 1;
    for (std::int64_t column = c0; column <= c1; ++column) {
      if (column > c0) text += '\t';
      const std::int64_t entry = editor.EntryOfCell({row, column});
      if (entry < first || entry > last) continue;
      std::string cell = editor.FormatValue(editor.Value(entry));
      // Strips the picture's left padding; for an all-blank text the search gives npos, which min
      // turns into the whole length.
      cell.erase(0, std::min(cell.size(), cell.find_first_not_of(' ')));
      text += cell;
    }
    text += "\r\n";
  }
  return framework::clipboard::SetClipboardText(text);
}

}  // namespace quob::datawindows
