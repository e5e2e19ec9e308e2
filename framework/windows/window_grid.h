// Where a window goes in a grid of the MDI area: Tile Horizontal is one column of n rows,
// Tile Vertical one row of n columns.
#pragma once
#include "framework/display/zone_rect.h"
#include "framework/window_system.h"

namespace quob::framework::windows {

//! The rectangle of cell (row, column) of a rows x columns grid over the client
//! rectangle, one pixel in from the cell's lines on every side.
display::ZoneRect GridCellRect(const display::ZoneRect& client, int row, int column, int rows, int columns);

//! Shows the document's window without activating it in cell (row, column) of a rows x
//! columns grid over the MDI area; a grid without cells leaves the window where it is.
void PlaceWindowInGrid(WindowSystem& windows, EDocument* document, int row, int column, int rows, int columns);

}  // namespace quob::framework::windows
