/*
 * Builds the menu state of a list as a plain vector and turns tool bar codes into list commands.
 * SeriesListMenuState sets the common states through SetCommand and then calls AdjustMenuState, so
 * the list has the last word. In SeriesListRequest true means that the code is known, even when a
 * read-only list ignored it; only the quick views answer with their own result.
 */
#include "datawindows/series_list_menu.h"

#include "datawindows/data_document.h"
#include "datawindows/dialogs/contents_dialog.h"
#include "datawindows/series_editor_glue.h"
#include "datawindows/series_list_commands.h"

namespace quob::datawindows {
namespace {

QuickViewStarter g_quick_views = nullptr;

}  // namespace

void SetQuickViewStarter(QuickViewStarter starter) { g_quick_views = starter; }

// The pointer leads into the caller's vector and is void once that vector grows or goes away.
const MenuCommandState* FindCommand(const std::vector<MenuCommandState>& states, int id) {
  for (const MenuCommandState& s : states)
    if (s.id == id) return &s;
  return nullptr;
}

// Changes the entry of this id or appends one, so an id appears once however often it is set. A
// null text keeps the text already there.
void SetCommand(std::vector<MenuCommandState>& states, int id, bool enabled, const char* text) {
  for (MenuCommandState& s : states) {
    if (s.id != id) continue;
    s.enabled = enabled;
    if (text != nullptr) s.text = text;
    return;
  }
  states.push_back({id, enabled, text != nullptr ? text : ""});
}

std::vector<MenuCommandState> SeriesListMenuState(const EDataDocument& list) {
  const bool selected = list.SelectedCountOfLines() > 0;
  const bool editable = selected && !list.IsReadOnly();
  std::vector<MenuCommandState> s;
  for (int id : {10004, 10002, 10010, 10007, 10008, 10031}) SetCommand(s, id, true);
  SetCommand(s, 10009, true, "Import...");
  SetCommand(s, 10061, true, "Reset List...");
  for (int id : {10006, 10026, 10032, 10033, 10067, 10068}) SetCommand(s, id, false);
  // These two need a selection in a list that may be changed; the entries after them need the
  // selection alone.
  SetCommand(s, 10023, editable);
  SetCommand(s, 10027, editable);
  SetCommand(s, 10025, selected, "Copy Names Only");
  for (int id = 10062; id <= 10066; ++id) SetCommand(s, id, selected);
  list.AdjustMenuState(s);
  return s;
}

bool SeriesListRequest(EDataDocument& list, int code) {
  const bool read_only = list.IsReadOnly();
  switch (code) {
    case 1: list.SelectAll(); return true;
    case 2: ChangeLayout(list); return true;
    case 3: list.CopyCommand(); return true;
    case 4: FindValueCommand(list); return true;
    case 5: if (!read_only) list.UndoCommand(); return true;
    case 6: if (!read_only) list.RedoCommand(); return true;
    case 7: if (!read_only) list.ImportCommand(); return true;
    case 8: list.ExportCommand(); return true;
    case 9: if (!read_only) NewSeries(list); return true;
    case 10: if (!read_only) RenameSelected(list); return true;
    case 11: case 12: case 13: case 14: case 15: {
      // 11 graph, 12 histogram, 13 box plot, 14 statistics, 15 autocorrelations.
      static constexpr int kCommands[5] = {10062, 10063, 10064, 10066, 10065};
      // The table is not in numeric order at its end: code 14 takes index 3 and gives 10066, code
      // 15 gives 10065. Without a starter or a selection the answer is false, as for an unknown
      // code.
      return g_quick_views != nullptr && list.SelectedCountOfLines() > 0 && g_quick_views(list, kCommands[code - 11]);
    }
    default: return false;
  }
}

}  // namespace quob::datawindows
