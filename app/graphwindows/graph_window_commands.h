// The commands of a graph window that need no screen: the types "Save Graph As" offers,
// the colour and fixed-size toggles, and the colour item's text.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "app/graphwindows/graph_window_document.h"

namespace quob::graphwindows {

//! The types offered, in order: the window's own graph format, then 203, 202, 209, 210,
//! 206, 211, 212 and 213.
std::vector<int> SaveGraphTypes(const GraphWindowDocument& window);
//! The type preselected: the last save type (the graph file setting before any save),
//! with 201 and 214 standing for the window's own format.
int PreselectedSaveType(const GraphWindowDocument& window);
//! Records the type chosen in a save as the last save type.
void RememberSaveType(int type);
//! Back to the graph file setting (tests, a new session).
void ResetSaveType();

//! Switches the source between colour (1) and black and white (0); false without one.
bool ToggleColour(GraphWindowDocument& window);
//! The colour item of the menus: "Show As B+W" while the graph shows colour.
const char* ColourItemText(const GraphWindowDocument& window);
//! The context menu's items, command and text: "Copy", "Print", "Export" and the colour item.
std::vector<std::pair<int, std::string>> ContextMenuItems(const GraphWindowDocument& window);
//! Switches the source's fixed page size; when set, the page becomes the view's size in
//! points (the view in pixels at the screen's dots per inch). False without a source.
bool ToggleFixedSize(GraphWindowDocument& window, int view_width, int view_height, double dots_per_inch);

}  // namespace quob::graphwindows
