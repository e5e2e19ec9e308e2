// What every zone widget does alike with Qt's events: points and key bits of the mouse,
// the scroll code of a bar action, a model's scroll bar shown on Qt's, a zone's rectangle
// as Qt's and back, and the mouse events after a press handed to the widget's router
// (which capture and repeat the held button).
#pragma once
#include <QEvent>
#include <QMouseEvent>
#include <QRect>
#include <optional>

#include "framework/display/event_zone.h"
#include "framework/display/mouse_router.h"
#include "framework/display/view_surface.h"
#include "framework/display/zone_rect.h"

class QScrollBar;

namespace quob::framework::qt {

display::ZonePoint ZonePointOf(const QMouseEvent* event);
//! The held left button and the Shift (4) and Ctrl (8) bits, as the zones read them.
int MouseKeysOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
//! The scroll object's code of a scroll bar's action; −1 for an action it has none of.
int ScrollCodeOf(int slider_action);
//! The model's bar on a Qt bar, its signals blocked: the model's range runs from the first
//! to the last content with a page, Qt's is that of the value (each clipped to an int); a
//! disabled bar gets an empty range. With follow_enabled the Qt bar is also enabled or
//! disabled as the model's is.
void ShowScrollBarInfo(QScrollBar& bar, const display::ScrollBarInfo& info, bool follow_enabled);
//! The zone's key code of a navigation key (PageUp, Home, the arrows, Return, Escape, Space…);
//! 0 for another key.
int NavigationKeyOf(int qt_key);
//! The Qt key of such a code; 0 for another code.
int QtKeyOf(int zone_key);
inline QRect QRectOf(const display::ZoneRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
inline display::ZoneRect ZoneRectOf(const QRect& r) {
  return {r.top(), r.left(), r.top() + r.height(), r.left() + r.width()};
}

//! A double-click, move or release of the left button handed to the router: true when
//! taken, false when the event is another button's; none for any other event.
template <class Router>
std::optional<bool> RouteMouseAfterPress(QEvent* event, Router& router) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return std::nullopt;
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (type != QEvent::MouseMove && mouse->button() != Qt::LeftButton) return false;
  const display::ZonePoint at = ZonePointOf(mouse);
  const int keys = MouseKeysOf(mouse->buttons(), mouse->modifiers());
  if (type == QEvent::MouseButtonDblClick)
    router.DoubleClick(at, keys);
  else if (type == QEvent::MouseMove)
    router.Move(at, keys);
  else
    router.ButtonUp(at, keys);
  return true;
}

}  // namespace quob::framework::qt
