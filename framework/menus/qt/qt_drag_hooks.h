// The drag tracking's hooks over Qt: "NoDrops" and "DropFiles" as the forbidden and copy
// override cursors, and the document whose sub-window lies under the mouse.
#pragma once
#include <QPoint>

#include "framework/display/event_zone.h"

namespace quob::framework {
class EDocument;
}

namespace quob::framework::menus::qt {

//! Installs both hooks of the drag tracking.
void InstallDragHooks();
//! The document of the sub-window under a global point (its "quob_document" property) and
//! the point in that sub-window's client widget; null over no document window.
EDocument* DocumentAt(const QPoint& global, display::ZonePoint& client);

}  // namespace quob::framework::menus::qt
