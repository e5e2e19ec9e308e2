// The popup menus of table documents as a QMenu.
#pragma once

namespace quob::framework::table::qt {

//! Installs the QMenu runner of the table documents' context menus (once per process).
void InstallTablePopupMenu();

}  // namespace quob::framework::table::qt
