// Qt's implicit mouse grab stands for the capture and a 100 ms timer repeats the held
// button; keys the box passes on are posted to this widget as key events.
#include "framework/table/qt/table_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "framework/document.h"
#include "framework/painter/qt/image_surface.h"
#include "framework/qt/zone_events.h"
#include "framework/display/surface/display_font.h"
#include "framework/table/qt/line_edit_box.h"
#include "framework/table/qt/table_popup_menu.h"
#include "framework/table/table_edit.h"

namespace quob::framework::table::qt {
namespace {

// Feeds Qt's events to one table and carries out on the viewport what the table asks for. Mouse
// and wheel events pass through the router, which also starts and stops the repeat timer; keys go
// to the table directly and, when it has no use for them, to the owner's hook. The constructor
// makes this widget the table's surface, bar window and edit controls, and the destructor takes
// these back, so the table must outlive the widget. The display holds a surface only during a
// paint or a scratch call.
int ModifierKeys(Qt::KeyboardModifiers modifiers) {
  // Shift gives 4 and Control 8, so both held give 12.
  return (modifiers & Qt::ShiftModifier ? 4 : 0) | (modifiers & Qt::ControlModifier ? 8 : 0);
}


// The "Done" button's filter: a press requests the document action and is consumed.
class DoneFilter : public QObject {
 public:
  DoneFilter(QObject* parent, ETableEdit& table) : QObject(parent), table_(table) {}
  // The button never sees the press, so it neither sinks nor emits clicked; DonePressed is the
  // only effect.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress) return false;
    table_.DonePressed();
    return true;
  }

 private:
  ETableEdit& table_;
};

}  // namespace

// The cast leaves edit_ null for a table that does not edit. The header declares repeat_ before
// router_, so the timer used by the router's callback exists first and goes last.
TableWidget::TableWidget(QWidget* parent, ETable& table)
    : QAbstractScrollArea(parent),
      table_(table),
      edit_(dynamic_cast<ETableEdit*>(&table)),
      router_(table, [this](bool on) {
        if (on)
          repeat_.start();
        else
          repeat_.stop();
      }) {
  InstallTablePopupMenu();
  repeat_.setInterval(display::kCaptureRepeatMs);
  connect(&repeat_, &QTimer::timeout, this, [this] { router_.Repeat(); });
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  table_.surface = this;
  table_.rows.AttachBar(this, display::kVerticalBar);
  table_.columns.AttachBar(this, display::kHorizontalBar);
  for (int bar : {display::kHorizontalBar, display::kVerticalBar}) {
    QScrollBar* qbar = bar == display::kVerticalBar ? verticalScrollBar() : horizontalScrollBar();
    // The bars start empty and disabled until the table reports a range through SetScrollBar.
    qbar->setRange(0, 0);
    qbar->setEnabled(false);
    connect(qbar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) { BarAction(bar, action); });
  }
  if (edit_ != nullptr) {
    edit_->SetEditControls(this);
    // Posted, not sent: the key arrives only after the event being handled now has returned.
    edit_->post_key = [this](int key) {
      QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, framework::qt::QtKeyOf(key), QApplication::keyboardModifiers()));
    };
  }
}

// The editor goes while the viewport still exists: the box's destructor deletes its QLineEdit,
// which is also a child of the viewport and would otherwise be deleted with it.
TableWidget::~TableWidget() {
  if (edit_ != nullptr) {
    edit_->DestroyEditor();
    edit_->SetEditControls(nullptr);
    edit_->post_key = nullptr;
  }
  table_.surface = nullptr;
  table_.rows.bar_window = nullptr;
  table_.columns.bar_window = nullptr;
}

// The display ends with no surface, not with the one it had before, so this must not be called
// from inside Paint.
template <class Call>
void TableWidget::WithScratchSurface(Call call) {
  painter::ImageSurface scratch(1, 1);
  table_.display.SetSurface(&scratch);
  call();
  table_.display.SetSurface(nullptr);
}

// Qt emits actionTriggered once the slider position has moved but before the value follows. The
// table scrolls first, then the slider is put where the table really stopped, so the bar cannot
// run ahead of it.
void TableWidget::BarAction(int bar, int action) {
  const int code = framework::qt::ScrollCodeOf(action);
  if (code < 0) return;
  QScrollBar* qbar = bar == display::kVerticalBar ? verticalScrollBar() : horizontalScrollBar();
  if (bar == display::kVerticalBar)
    table_.OnVScroll(code, qbar->sliderPosition());
  else
    table_.OnHScroll(code, qbar->sliderPosition());
  table_.UpdateFocusBox(true);
  qbar->setSliderPosition(static_cast<int>(bar == display::kVerticalBar ? table_.rows.current : table_.columns.current));
}

void TableWidget::MovePixels(const display::ZoneRect& rect, int dx, int dy) {
  viewport()->scroll(dx, dy, framework::qt::QRectOf(rect));
  // The focus box drawn over the cells moved with them: its copy is painted over.
  const display::ZoneRect& box = table_.last_box;
  // With dx = -50 a box whose left is 100 leaves its copy at 50, repainted from 48: two pixels to
  // spare on each side.
  if (!box.Empty()) viewport()->update(framework::qt::QRectOf(box).translated(dx, dy).adjusted(-2, -2, 2, 2));
}

void TableWidget::Invalidate(const display::ZoneRect& rect) { viewport()->update(framework::qt::QRectOf(rect)); }

void TableWidget::SetScrollBar(int bar, const display::ScrollBarInfo& info) {
  framework::qt::ShowScrollBarInfo(*(bar == display::kVerticalBar ? verticalScrollBar() : horizontalScrollBar()), info,
                                   true);
}

display::ZoneRect TableWidget::ClientRect() const {
  const QRect r = viewport()->rect();
  return framework::qt::ZoneRectOf(r);
}

// The caller owns the box. Its rectangle is in viewport coordinates, as the QLineEdit is the
// viewport's child.
std::unique_ptr<CellEditBox> TableWidget::MakeBox(bool in_cell, const display::ZoneRect& rect) {
  auto box = std::make_unique<LineEditBox>(viewport(), *edit_, in_cell, rect);
  box_ = box.get();
  return box;
}

// A second call only moves the button already made. The filter is the button's child and is
// deleted with it.
void TableWidget::MakeDoneButton(const display::ZoneRect& rect) {
  if (done_ == nullptr) {
    done_ = new QPushButton("Done", viewport());
    done_->installEventFilter(new DoneFilter(done_, *edit_));
  }
  done_->setGeometry(framework::qt::QRectOf(rect));
  done_->show();
}

void TableWidget::RemoveDoneButton() {
  delete done_;
  done_ = nullptr;
}

void TableWidget::RepaintDoneButton() {
  if (done_ != nullptr) done_->update();
}

QWidget* TableWidget::EditWidget() const {
  // The downcast holds because MakeBox makes nothing but LineEditBox objects.
  return edit_ != nullptr && edit_->Box() != nullptr ? static_cast<LineEditBox*>(edit_->Box())->Widget() : nullptr;
}

void TableWidget::Paint(const QRegion& region) {
  painter::ImageSurface surface(viewport());
  // Declared after the surface, so it is destroyed first and the display never points at a dead
  // surface.
  struct Lend {
    display::EDisplay& d;
    ~Lend() { d.SetSurface(nullptr); }
  } lend{table_.display};
  table_.display.SetSurface(&surface);
  // Each rectangle of the region alone: what lies between them is neither painted nor asked for.
  for (const QRect& r : region) {
    table_.update_rect = framework::qt::ZoneRectOf(r);
    table_.paint_state = 2;
    table_.Paint();
  }
  // Drawn last, so that the freshly painted cells do not cover the overlays.
  table_.display.RedrawOverlays(table_.drop_frame_state, table_.drop_frame, table_);
}

bool TableWidget::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::Paint:
      // A table that is not ready paints nothing, yet the event counts as handled.
      if (table_.IsReady()) Paint(static_cast<QPaintEvent*>(event)->region());
      return true;
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) {
        if (auto* document = dynamic_cast<EDocument*>(&table_)) {
          const QPoint at = mouse->globalPosition().toPoint();
          document->ContextMenu({at.x(), at.y()});
        }
        return true;
      }
      if (mouse->button() != Qt::LeftButton) return false;
      setFocus(Qt::MouseFocusReason);
      // Set before the router runs, so that the table handles the click with the modifiers of this
      // very press.
      table_.key_state = ModifierKeys(mouse->modifiers());
      router_.ButtonDown(framework::qt::ZonePointOf(mouse), framework::qt::MouseKeysOf(mouse->buttons(), mouse->modifiers()));
      return true;
    }
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
      return *framework::qt::RouteMouseAfterPress(event, router_);
    case QEvent::Wheel: {
      // The system's lines per notch (a notch is 120); a finer wheel moves at least a line.
      const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
      // With 3 lines per notch a delta of 120 gives 3 calls; a delta of 15 would give 0 and is
      // raised to 1. The sign travels in delta.
      const int lines = delta == 0 ? 0 : std::max(1, std::abs(delta) * QApplication::wheelScrollLines() / 120);
      for (int i = 0; i < lines; ++i) router_.Wheel(delta);
      return true;
    }
    case QEvent::Resize: {
      const bool handled = QAbstractScrollArea::viewportEvent(event);
      WithScratchSurface([this] {
        table_.OnSize();
        table_.MarkSized();
      });
      return handled;
    }
    case QEvent::Show:
      WithScratchSurface([this] { table_.Show(); });
      return QAbstractScrollArea::viewportEvent(event);
    default: return QAbstractScrollArea::viewportEvent(event);
  }
}

bool TableWidget::OfferUnused(QKeyEvent* event) { return unused_key && unused_key(event->key(), event->modifiers()); }

// QWidget::event moves the focus on Tab before keyPressEvent would run, so the owner has to be
// asked here.
bool TableWidget::event(QEvent* event) {
  // Tab and Shift+Tab are never the table's: the owner may take them before the focus moves.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && OfferUnused(key)) return true;
  }
  return QAbstractScrollArea::event(event);
}

// Navigation keys go as codes, characters 32 to 255 as text. A key that is neither, or that the
// table declines, goes to the owner and then to the base class.
void TableWidget::keyPressEvent(QKeyEvent* event) {
  table_.key_state = ModifierKeys(event->modifiers());
  bool used = false;
  if (const int code = framework::qt::NavigationKeyOf(event->key())) {
    used = table_.OnKey(0x100, code, true);
  } else if (!event->text().isEmpty() && event->text().at(0).unicode() >= 32 && event->text().at(0).unicode() < 256) {
    used = table_.OnKey(0x102, event->text().at(0).unicode(), false);
  }
  table_.UpdateFocusBox(false);
  if (used) return;
  if (OfferUnused(event)) return;
  QAbstractScrollArea::keyPressEvent(event);
}

}  // namespace quob::framework::table::qt
