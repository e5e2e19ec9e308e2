// The graph font list of the preferences dialog and the graph wizards.
#include "framework/lists/graph_font_select_list.h"

#include <cstdio>
#include <memory>
#include <string>

#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"

namespace quob::framework::lists {

namespace {

constexpr int kOneSelectionAccepting = 2;
constexpr int kNoLabelTypeSelected = 5420;

GraphFontChooser g_chooser = nullptr;

}  // namespace

// The chooser is one process-wide function pointer; setting nullptr takes it away again, and
// ChangeFont then answers false without asking anything.
void SetGraphFontChooser(GraphFontChooser chooser) { g_chooser = chooser; }
GraphFontChooser InstalledGraphFontChooser() { return g_chooser; }

// The fonts are read once, here. A label font changed elsewhere afterwards does not reach the
// working copy and shows up in Changed as a difference.
GraphFontList::GraphFontList() : EList(graphics::kLabelTypeCount) {
  for (int row = 0; row < graphics::kLabelTypeCount; ++row)
    working_[static_cast<std::size_t>(row)] = graphics::LabelFont(graphics::kLabelTypes[static_cast<std::size_t>(row)].font_number);
}

bool GraphFontList::Changed(int row) const {
  return WorkingFont(row) != graphics::LabelFont(graphics::kLabelTypes[static_cast<std::size_t>(row)].font_number);
}

// Writes all rows, changed or not, so a label font set elsewhere since construction is overwritten
// by its copy.
void GraphFontList::ApplyFonts() const {
  for (int row = 0; row < graphics::kLabelTypeCount; ++row)
    graphics::SetLabelFont(graphics::kLabelTypes[static_cast<std::size_t>(row)].font_number, WorkingFont(row));
}

// Fonts() casts the items to GraphFontList without a check, so the list made here must stay of
// that type.
GraphFontSelectList::GraphFontSelectList()
    : DialogSelectList(kOneSelectionAccepting, std::make_unique<GraphFontList>()) {
  tab_stops.AddTabStop('0', 19, 0);
  tab_stops.AddTabStop('0', 32, 0);
}

// The buffer must hold kLineBufferSize bytes; longer text is cut there, and a key outside the rows
// gives an empty line.
void GraphFontSelectList::GetLineText(std::uint64_t key, char* buffer) {
  buffer[0] = 0;
  if (key >= static_cast<std::uint64_t>(graphics::kLabelTypeCount)) return;
  const int row = static_cast<int>(key);
  const std::string font = graphics::FontDescription(Fonts().WorkingFont(row));
  std::snprintf(buffer, kLineBufferSize, "%s\t%s", graphics::kLabelTypes[key].text, font.c_str());
}

bool GraphFontSelectList::ChangeFont() {
  GraphFontList& rows = Fonts();
  if (rows.SelectedCount() == 0) {
    char text[256];
    runtime::AlertBox(runtime::GetMessageText(kNoLabelTypeSelected, text, sizeof text));
    return false;
  }
  if (g_chooser == nullptr) return false;
  const int row = static_cast<int>(rows.FirstSelectedKey());
  // The callback holds a reference to the rows, so it must not be called after this list is gone.
  if (!g_chooser([&rows, row](int chosen) { rows.SetWorkingFont(row, chosen); }, rows.WorkingFont(row))) return false;
  InvalidateView();
  return true;
}

bool GraphFontSelectList::ChangeFontIfAccepted() {
  if (!Accepted()) return false;
  // Cleared before the chooser runs, so a cancelled choice does not leave the list accepted and
  // open the chooser again.
  mouse_state = 0;
  return ChangeFont();
}

}  // namespace quob::framework::lists
