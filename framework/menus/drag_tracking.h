// The tracking of a drag across document windows: the one drop target of the process with
// the point of its feedback, the "NoDrops" and "DropFiles" cursors, and the drop itself.
#pragma once
#include <functional>

#include "framework/display/event_zone.h"

namespace quob::framework {
class EDocument;
}

namespace quob::framework::menus {

enum class DragCursor { kArrow, kNoDrops, kDropFiles };

//! Installs the function that shows a drag cursor (empty: cursors are not shown).
void SetDragCursorHook(std::function<void(DragCursor)> hook);
//! Installs the finder of the document under the mouse, which also gives the mouse's point
//! in that document's client coordinates (empty: no document is under it).
void SetDocumentUnderCursorHook(std::function<EDocument*(display::ZonePoint& point)> hook);

//! A move of a drag: true when the mouse is over a document that takes drags of the kind.
//! There the feedback moves to the mouse and the cursor is "DropFiles" when it can drop
//! at that point; otherwise the document scrolls towards it and the cursor is "NoDrops".
bool DragOverDocuments(int drag, int kind, const void* data);
//! The target's feedback removed, the drop performed, the target cleared, the menus updated.
void DropOnTarget(const void* data, int kind);
//! Whether there is a target and it accepts a drop of the kind.
bool TargetAcceptsDrop(int kind);
//! Hands one dragged item to the target at the remembered point.
bool HandDropItem(long item, int kind);
//! The drag is over: the cursor state back to 0 and the arrow shown.
void EndDragCursor();
EDocument* DropTarget();
display::ZonePoint DropPoint();
//! Forgets the target (its document is going away).
void ForgetDropTarget(const EDocument* document);

}  // namespace quob::framework::menus
