// The view of a document window: a scroll area whose viewport turns Qt's paint, mouse,
// wheel, key and scroll-bar events into calls on the window's event zone, and which moves
// pixels, repaints and sets its bars as the display models ask.
#pragma once
#include <QAbstractScrollArea>
#include <QTimer>
#include <memory>

#include "framework/display/event_zone.h"
#include "framework/display/mouse_router.h"
#include "framework/display/scroll_object.h"
#include "framework/display/surface/display.h"
#include "framework/display/view_surface.h"

namespace quob::framework::qt {

//! A document window's view over its event zone and scroll objects.
class DocumentView : public QAbstractScrollArea, public display::EViewSurface {
 public:
  //! The zone gets the events; the scroll objects (either may be null) get the bars' actions.
  //! The display (may be null) draws on the viewport while the zone paints.
  DocumentView(display::EEventZone& zone, display::EScrollObject* horizontal, display::EScrollObject* vertical,
               QWidget* parent = nullptr, display::EDisplay* display = nullptr);

  void MovePixels(const display::ZoneRect& rect, int dx, int dy) override;
  void Invalidate(const display::ZoneRect& rect) override;
  void SetScrollBar(int bar, const display::ScrollBarInfo& info) override;
  display::ZoneRect ClientRect() const override;
  const display::MouseRouter& Router() const { return router_; }

 protected:
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int, int) override {}  // the models move the pixels
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BarAction(int bar, int action);
  display::EEventZone& zone_;
  display::EDisplay* display_;
  display::EScrollObject* scroll_[2];
  QTimer repeat_;
  display::MouseRouter router_;
};

}  // namespace quob::framework::qt
