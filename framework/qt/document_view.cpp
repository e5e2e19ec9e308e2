// Qt's implicit mouse grab stands for the capture; a 100 ms timer repeats the held
// button. Scroll-bar actions go to the scroll object, whose position the bar then shows.
#include "framework/qt/document_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "framework/painter/qt/image_surface.h"
#include "framework/qt/zone_events.h"

namespace quob::framework::qt {
namespace {


}  // namespace

// The two scroll objects are stored in the order horizontal, vertical and later indexed by the bar
// constants, so kHorizontalBar must be 0 and kVerticalBar 1. The router is the last member, so the
// timer its callback starts and stops already exists when the router is constructed.
DocumentView::DocumentView(display::EEventZone& zone, display::EScrollObject* horizontal,
                           display::EScrollObject* vertical, QWidget* parent, display::EDisplay* display)
    : QAbstractScrollArea(parent),
      zone_(zone),
      display_(display),
      scroll_{horizontal, vertical},
      router_(zone, [this](bool on) {
        if (on)
          repeat_.start();
        else
          repeat_.stop();
      }) {
  repeat_.setInterval(display::kCaptureRepeatMs);
  connect(&repeat_, &QTimer::timeout, this, [this] { router_.Repeat(); });
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  zone_.surface = this;
  for (int bar : {display::kHorizontalBar, display::kVerticalBar}) {
    QScrollBar* qbar = bar == display::kVerticalBar ? verticalScrollBar() : horizontalScrollBar();
    // Each bar starts empty and disabled. This comes before AttachBar, so that anything the scroll
    // object sets while attaching is kept.
    qbar->setRange(0, 0);
    qbar->setEnabled(false);
    if (scroll_[bar] != nullptr) scroll_[bar]->AttachBar(this, bar);
    connect(qbar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) { BarAction(bar, action); });
  }
}

// Passes the action to the zone together with the slider's new position, then brings the focus box
// up to date and sets the slider from the scroll object.
void DocumentView::BarAction(int bar, int action) {
  display::EScrollObject* scroll = scroll_[bar];
  QScrollBar* qbar = bar == display::kVerticalBar ? verticalScrollBar() : horizontalScrollBar();
  const int code = ScrollCodeOf(action);
  // A bar without a scroll object is connected too, so its actions end here, as do those without a
  // scroll code.
  if (scroll == nullptr || code < 0) return;
  if (bar == display::kVerticalBar)
    zone_.OnVScroll(code, qbar->sliderPosition());
  else
    zone_.OnHScroll(code, qbar->sliderPosition());
  zone_.UpdateFocusBox(true);
  // The bar shows where the model went, not where the action would have put it.
  qbar->setSliderPosition(static_cast<int>(scroll->current));
}

void DocumentView::MovePixels(const display::ZoneRect& rect, int dx, int dy) {
  // Only the given rectangle moves; Qt asks for a paint of the part uncovered by the shift.
  viewport()->scroll(dx, dy, QRectOf(rect));
}

// The repaint is queued, and Qt may merge several requests into one paint event.
void DocumentView::Invalidate(const display::ZoneRect& rect) { viewport()->update(QRectOf(rect)); }

void DocumentView::SetScrollBar(int bar, const display::ScrollBarInfo& info) {
  ShowScrollBarInfo(*(bar == display::kVerticalBar ? verticalScrollBar() : horizontalScrollBar()), info, true);
}

display::ZoneRect DocumentView::ClientRect() const {
  const QRect r = viewport()->rect();
  return ZoneRectOf(r);
}

bool DocumentView::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::Paint: {
      const QRect r = static_cast<QPaintEvent*>(event)->rect();
      zone_.update_rect = ZoneRectOf(r);
      zone_.paint_state = 2;
      // Until the zone is ready the event is used up without drawing.
      if (!zone_.IsReady()) return true;
      // A view without a display still lets its zone paint, but lends no surface and has no
      // overlays to restore.
      if (display_ == nullptr) {
        zone_.Paint();
        return true;
      }
      // The display draws on the viewport for the length of the paint, and on nothing after.
      painter::ImageSurface surface(viewport());
      // Declared after the surface and so destroyed before it: the display never keeps a pointer
      // to a dead surface, even if Paint throws.
      struct Lend {
        display::EDisplay& d;
        ~Lend() { d.SetSurface(nullptr); }
      } lend{*display_};
      display_->SetSurface(&surface);
      zone_.Paint();
      // Comes after Paint, which may have drawn over the overlays.
      display_->RedrawOverlays(zone_.drop_frame_state, zone_.drop_frame, zone_);
      return true;
    }
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Other buttons are not used here; false leaves the event to Qt.
      if (mouse->button() != Qt::LeftButton) return false;
      // The focus is taken before the press is routed, so the zone handles the click in a view
      // that has asked for the keyboard.
      setFocus(Qt::MouseFocusReason);
      router_.ButtonDown(ZonePointOf(mouse), MouseKeysOf(mouse->buttons(), mouse->modifiers()));
      return true;
    }
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
      return *RouteMouseAfterPress(event, router_);
    case QEvent::Wheel: {
      const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
      // A purely sideways wheel movement has a vertical part of 0 and is dropped, though the event
      // still counts as handled.
      if (delta.y() != 0) router_.Wheel(delta.y());
      return true;
    }
    case QEvent::Resize: {
      // The base class handles the resize first and its answer is kept, because the zone still has
      // to be told before returning.
      const bool handled = QAbstractScrollArea::viewportEvent(event);
      zone_.OnSize();
      zone_.MarkSized();
      return handled;
    }
    case QEvent::Show:
      zone_.Show();
      return QAbstractScrollArea::viewportEvent(event);
    default:
      return QAbstractScrollArea::viewportEvent(event);
  }
}

void DocumentView::keyPressEvent(QKeyEvent* event) {
  // Navigation keys travel as the system's key codes; text as its first character.
  if (const int code = NavigationKeyOf(event->key())) {
    zone_.OnKey(0x100, code, true);
    zone_.UpdateFocusBox(false);
    return;
  }
  // Only the first UTF-16 unit is passed on. There is no lower limit, so control characters such
  // as 0x0D reach the zone too, unless they were taken as navigation keys above.
  const QString text = event->text();
  if (!text.isEmpty()) {
    zone_.OnKey(0x102, text.at(0).unicode(), false);
    zone_.UpdateFocusBox(false);
    return;
  }
  // Keys that produce no text, such as Shift alone, end up here.
  QAbstractScrollArea::keyPressEvent(event);
}

}  // namespace quob::framework::qt
