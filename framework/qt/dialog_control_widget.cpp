// The viewport is the item's client area inside a 1-pixel frame; Qt's implicit grab stands
// for the capture.
#include "framework/qt/dialog_control_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "framework/dialogs/edialog.h"
#include "framework/display/mouse_router.h"
#include "framework/painter/qt/image_surface.h"
#include "framework/qt/zone_events.h"
#include "framework/selection/multiple_choice.h"

namespace quob::framework::qt {
namespace {


}  // namespace

// The router gets two callbacks: one moves the focus, the other runs the repeat timer. The focus
// callback names the base class because this class's own focusNextPrevChild returns false and
// would move nothing. The timer is declared after the router and does not exist yet while the
// router is constructed, so the router must not call back from its constructor.
DialogControlWidget::DialogControlWidget(dialogs::EDialog& dialog, int id, QWidget* parent)
    : QAbstractScrollArea(parent),
      router_(
          dialog, id,
          // Tab and Shift+Tab: the next or previous control in the dialog's focus chain.
          [this](int step) { QAbstractScrollArea::focusNextPrevChild(step > 0); },
          [this](bool on) {
            if (on)
              repeat_.start();
            else
              repeat_.stop();
          }) {
  repeat_.setInterval(dialogs::kItemRepeatMs);
  connect(&repeat_, &QTimer::timeout, this, [this] { router_.RepeatTick(); });
  setFocusPolicy(Qt::StrongFocus);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  // Moves then arrive without a button held as well.
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(true);
  for (int bar : {display::kHorizontalBar, display::kVerticalBar}) {
    QScrollBar* qbar = bar == display::kVerticalBar ? verticalScrollBar() : horizontalScrollBar();
    // An empty range keeps a bar that shows only when needed out of sight until the object sets
    // its values.
    qbar->setRange(0, 0);
    // Qt sends this signal when the slider position has moved but the value has not, which lets
    // BarAction still correct the position.
    connect(qbar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) { BarAction(bar, action); });
  }
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Takes this widget out of the object's zone and scroll objects, which would otherwise point to a
// destroyed surface. With null, AttachControl returns before LayOut, which matters because LayOut
// calls DisplayOf and the derived class that implements it is already gone.
DialogControlWidget::~DialogControlWidget() { AttachControl(nullptr); }

// Releases the old object, then binds the new one: router, surface, bars, layout, and last the
// ready notice. Null only releases.
void DialogControlWidget::AttachControl(dialogs::DialogItemControl* control) {
  if (dialogs::DialogItemControl* old = router_.Control()) {
    // Cleared only if it still points here, since another view may have taken the zone over in the
    // meantime.
    if (old->Zone().surface == this) old->Zone().surface = nullptr;
    for (int bar : {display::kHorizontalBar, display::kVerticalBar})
      if (display::EScrollObject* scroll = old->Scroll(bar); scroll && scroll->bar_window == this) scroll->bar_window = nullptr;
  }
  router_.Attach(control);
  if (control == nullptr) return;
  setHorizontalScrollBarPolicy(control->ScrollsAcross() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  display::EEventZone& zone = control->Zone();
  zone.surface = this;
  for (int bar : {display::kHorizontalBar, display::kVerticalBar})
    if (display::EScrollObject* scroll = control->Scroll(bar)) scroll->AttachBar(this, bar);
  LayOut(*control);
  zone.Show();
  zone.MarkSized();
  zone.ZoneReady();
  // This only queues a repaint, so the paint comes when the zone has been laid out and told it is
  // ready.
  viewport()->update();
}

void DialogControlWidget::RefreshControl() { viewport()->update(); }

void DialogControlWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A resize can come while no object is attached.
  if (dialogs::DialogItemControl* control = router_.Control()) LayOut(*control);
}

void DialogControlWidget::LayOut(dialogs::DialogItemControl& control) {
  // The viewport is the client area already inside the frame, so it is laid out whole. A
  // layout measures the display font, so the display measures on a scratch picture of the
  // viewport's resolution meanwhile.
  const QRect r = viewport()->rect();
  display::EDisplay* shown = DisplayOf(control);
  if (shown == nullptr) {
    control.Layout(ZoneRectOf(r));
    return;
  }
  // Declared before the guard below, so the display lets go of the picture before the picture is
  // destroyed, even when Layout throws.
  painter::ImageSurface scratch(1, 1);  // fonts are sized in pixels
  struct Lend {
    display::EDisplay& d;
    ~Lend() { d.SetSurface(nullptr); }
  } lend{*shown};
  shown->SetSurface(&scratch);
  control.Layout(ZoneRectOf(r));
}

// The router scrolls the object first and the bar is then set to the position the object reached.
// If a drag asks for 40 and the object stops at 35, the bar goes back to 35.
void DialogControlWidget::BarAction(int bar, int action) {
  dialogs::DialogItemControl* control = router_.Control();
  // A negative code marks an action that has no scroll code; it is ignored.
  const int code = ScrollCodeOf(action);
  if (control == nullptr || code < 0) return;
  QScrollBar* qbar = bar == display::kVerticalBar ? verticalScrollBar() : horizontalScrollBar();
  router_.Scroll(bar, code, qbar->sliderPosition());
  if (display::EScrollObject* scroll = control->Scroll(bar)) qbar->setSliderPosition(static_cast<int>(scroll->current));
  setFocus(Qt::OtherFocusReason);
}

void DialogControlWidget::MovePixels(const display::ZoneRect& rect, int dx, int dy) {
  // Qt shifts the pixels already drawn inside the rectangle and repaints only the strip laid bare.
  viewport()->scroll(dx, dy, QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

void DialogControlWidget::Invalidate(const display::ZoneRect& rect) {
  viewport()->update(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

void DialogControlWidget::SetScrollBar(int bar, const display::ScrollBarInfo& info) {
  ShowScrollBarInfo(*(bar == display::kVerticalBar ? verticalScrollBar() : horizontalScrollBar()), info, false);
}

display::ZoneRect DialogControlWidget::ClientRect() const {
  const QRect r = viewport()->rect();
  return ZoneRectOf(r);
}

// For the paint, mouse and wheel events handled here, true means the event is used up; everything
// else goes to the base class.
bool DialogControlWidget::viewportEvent(QEvent* event) {
  dialogs::DialogItemControl* control = router_.Control();
  switch (event->type()) {
    case QEvent::Paint: {
      if (control == nullptr) return QAbstractScrollArea::viewportEvent(event);
      display::EEventZone& zone = control->Zone();
      const QRect r = static_cast<QPaintEvent*>(event)->rect();
      if (r.isEmpty()) return true;
      // Stored before the checks below, so the zone knows the area even when this paint is
      // skipped.
      zone.update_rect = ZoneRectOf(r);
      display::EDisplay* shown = DisplayOf(*control);
      if (shown == nullptr || !zone.IsReady()) return true;
      painter::ImageSurface surface(viewport());
      struct Lend {
        display::EDisplay& d;
        ~Lend() { d.SetSurface(nullptr); }
      } lend{*shown};
      // The surface lives only for this paint. The guard takes it from the display on the way out,
      // before the surface itself is destroyed.
      shown->SetSurface(&surface);
      shown->SetClipRect(zone.update_rect);
      zone.Paint();
      // The clip is lifted before the overlays are drawn, so they are not cut off at the update
      // rectangle.
      shown->ClearClip();
      shown->RedrawOverlays(zone.drop_frame_state, zone.drop_frame, zone);
      return true;
    }
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      setFocus(Qt::MouseFocusReason);
      router_.ButtonDown(ZonePointOf(mouse), MouseKeysOf(mouse->buttons(), mouse->modifiers()));
      return true;
    }
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
      // The result is dereferenced unchecked, so only event types that RouteMouseAfterPress
      // answers may be listed here.
      return *RouteMouseAfterPress(event, router_);
    case QEvent::Wheel: {
      const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
      router_.Wheel(delta.y());
      // The bar copies the object's position after the scroll. Setting its value moves no pixels,
      // because scrollContentsBy is empty.
      if (control != nullptr)
        if (display::EScrollObject* scroll = control->Scroll(display::kVerticalBar))
          verticalScrollBar()->setValue(static_cast<int>(scroll->current));
      return true;
    }
    default:
      return QAbstractScrollArea::viewportEvent(event);
  }
}

// Tab is tried first, then navigation keys, then text, and the first match ends the search.
void DialogControlWidget::keyPressEvent(QKeyEvent* event) {
  const int modifiers = MouseKeysOf({}, event->modifiers());
  // Qt reports Shift+Tab as a key of its own, Backtab, so the shift flag is added explicitly for
  // the router to tell the direction.
  if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
    router_.Key(dialogs::kCharMessage, dialogs::kTabCharacter,
                event->key() == Qt::Key_Backtab ? modifiers | selection::kShiftFlag : modifiers);
    return;
  }
  if (const int code = NavigationKeyOf(event->key())) {
    router_.Key(dialogs::kKeyDownMessage, code, modifiers);
    return;
  }
  const QString text = event->text();
  // Characters below 0x20, such as the carriage return 0x0D, are not passed on as text; they go to
  // the base class.
  if (!text.isEmpty() && text.at(0).unicode() >= 0x20) {
    router_.Key(dialogs::kCharMessage, text.at(0).unicode(), modifiers);
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

}  // namespace quob::framework::qt
