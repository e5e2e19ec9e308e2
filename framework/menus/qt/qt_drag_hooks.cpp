// Drag cursors as override cursors and the document window under the mouse.
#include "framework/menus/qt/qt_drag_hooks.h"

#include <QApplication>
#include <QCursor>
#include <QMdiSubWindow>
#include <QWidget>

#include "framework/menus/drag_tracking.h"

namespace quob::framework::menus::qt {

namespace {

// One override cursor for the length of a drag, changed in place as the target changes.
void ShowDragCursor(DragCursor cursor) {
  const bool shown = QGuiApplication::overrideCursor() != nullptr;
  if (cursor == DragCursor::kArrow) {
    if (shown) QGuiApplication::restoreOverrideCursor();
    return;
  }
  const QCursor shape(cursor == DragCursor::kNoDrops ? Qt::ForbiddenCursor : Qt::DragCopyCursor);
  if (shown)
    QGuiApplication::changeOverrideCursor(shape);
  else
    QGuiApplication::setOverrideCursor(shape);
}

}  // namespace

EDocument* DocumentAt(const QPoint& global, display::ZonePoint& client) {
  for (QWidget* w = QApplication::widgetAt(global); w; w = w->parentWidget()) {
    auto* sub = qobject_cast<QMdiSubWindow*>(w);
    if (!sub) continue;
    auto* document = static_cast<EDocument*>(sub->property("quob_document").value<void*>());
    if (!document) return nullptr;
    const QWidget* area = sub->widget() ? sub->widget() : sub;
    const QPoint p = area->mapFromGlobal(global);
    client = {p.x(), p.y()};
    return document;
  }
  return nullptr;
}

void InstallDragHooks() {
  SetDragCursorHook(ShowDragCursor);
  SetDocumentUnderCursorHook([](display::ZonePoint& client) { return DocumentAt(QCursor::pos(), client); });
}

}  // namespace quob::framework::menus::qt
