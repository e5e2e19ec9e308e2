/*
 * Turns the window's selection into flags for the menu rules and keeps the scatter X series as a
 * key.
 */
#include "datamanager/quob_file_document.h"

namespace quob::datamanager {

FileWindowState QUOBFileDocument::MenuState() const {
  FileWindowState state;
  state.selected = SelectedCountOfLines() > 0;
  state.writable = !IsReadOnly();
  state.has_scatter_x = scatter_x_ != 0;
  return state;
}

bool QUOBFileDocument::SetScatterX() {
  const std::vector<std::int64_t> keys = SelectedKeys();
  // Without a selection an earlier X stays.
  if (keys.empty()) return false;
  scatter_x_ = keys.front();
  return true;
}

}  // namespace quob::datamanager
