// Integer divisions in the order left = L + column x W / columns + 1, and so on, so the
// cells tile the area exactly.
#include "framework/windows/window_grid.h"

namespace quob::framework::windows {

display::ZoneRect GridCellRect(const display::ZoneRect& client, int row, int column, int rows, int columns) {
  if (rows <= 0 || columns <= 0) return {};
  const int w = client.Width(), h = client.Height();
  return {client.top + row * h / rows + 1, client.left + column * w / columns + 1,
          client.top + (row + 1) * h / rows - 1, client.left + (column + 1) * w / columns - 1};
}

void PlaceWindowInGrid(WindowSystem& windows, EDocument* document, int row, int column, int rows, int columns) {
  if (rows <= 0 || columns <= 0 || !document) return;
  const display::ZoneRect cell = GridCellRect(windows.MdiClientRect(), row, column, rows, columns);
  windows.PlaceDocumentWindow(document, cell);
}

}  // namespace quob::framework::windows
