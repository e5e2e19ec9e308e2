// Drag tracking over the document windows and the drop on the target.
#include "framework/menus/drag_tracking.h"

#include "framework/application.h"
#include "framework/document.h"

namespace quob::framework::menus {

namespace {

// Holds the state of the one drag in progress, shared by all functions here. DragOverDocuments
// asks the hook for the document under the mouse and makes it the target when it can drop there;
// DropOnTarget or HandDropItem then uses that target and its point. Without hooks no cursor is
// shown and no document is found.
struct Tracking {
  std::function<void(DragCursor)> cursor;
  std::function<EDocument*(display::ZonePoint&)> under_cursor;
  EDocument* target = nullptr;
  display::ZonePoint point;
};

Tracking& State() {
  static Tracking t;  // the user-interface thread's only
  return t;
}

void Show(DragCursor c) {
  if (State().cursor) State().cursor(c);
}

// The target's feedback goes and it stops being the target.
void DropTargetFeedback() {
  Tracking& t = State();
  if (!t.target) return;
  const display::ZonePoint old = t.point;
  // A null new point with the old one removes the feedback without placing another.
  t.target->SelectBetween(nullptr, &old);
  t.target = nullptr;
}

}  // namespace

void SetDragCursorHook(std::function<void(DragCursor)> hook) { State().cursor = std::move(hook); }

void SetDocumentUnderCursorHook(std::function<EDocument*(display::ZonePoint&)> hook) {
  State().under_cursor = std::move(hook);
}

bool DragOverDocuments(int drag, int kind, const void* data) {
  Tracking& t = State();
  display::ZonePoint point;
  EDocument* over = t.under_cursor ? t.under_cursor(point) : nullptr;
  // The former target loses its feedback before another document, or none, is handled.
  if (t.target && t.target != over) DropTargetFeedback();
  if (!over) {
    Show(DragCursor::kNoDrops);
    return false;
  }
  if (!over->AcceptsDragKind(drag, kind, data)) {
    over->AutoScroll(point);
    Show(DragCursor::kNoDrops);
    return false;
  }
  if (over->CanDropAt(kind, data, point)) {
    const bool was_target = t.target == over;
    const display::ZonePoint old = t.point;
    // The old point is passed only if this document was already the target; otherwise it belongs
    // to another document or an earlier target.
    over->SelectBetween(&point, was_target ? &old : nullptr);
    t.target = over;
    t.point = point;
    Show(DragCursor::kDropFiles);
    return true;
  }
  DropTargetFeedback();
  over->AutoScroll(point);
  Show(DragCursor::kNoDrops);
  // Still true: the document takes this kind, just not at this point.
  return true;
}

void DropOnTarget(const void* data, int kind) {
  Tracking& t = State();
  // Kept in a local because DropTargetFeedback clears the shared target before the drop runs.
  EDocument* target = t.target;
  if (!target) return;
  DropTargetFeedback();
  target->PerformDrop(data, kind);
  if (EApplication* app = EApplication::Current()) app->UpdateAll();
}

bool TargetAcceptsDrop(int kind) { return State().target && State().target->AcceptsDrop(kind); }

bool HandDropItem(long item, int kind) {
  Tracking& t = State();
  return t.target && t.target->TakeDropItem(item, kind, t.point);
}

void EndDragCursor() { Show(DragCursor::kArrow); }
EDocument* DropTarget() { return State().target; }
display::ZonePoint DropPoint() { return State().point; }

void ForgetDropTarget(const EDocument* document) {
  // No feedback call here, as the document is going away; other documents leave the target alone.
  if (State().target == document) State().target = nullptr;
}

}  // namespace quob::framework::menus
