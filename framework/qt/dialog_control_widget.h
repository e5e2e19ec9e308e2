// The widget of a "DialogList" or "DialogTable" item: a framed viewport with its bars that
// hands keys, the mouse (captured while the button is held, repeated every 100 ms), the
// wheel and the bars to the item's router, and paints the attached object through its
// display. A list's or a table's view derives from it and names the object's display.
#pragma once
#include <QAbstractScrollArea>
#include <QTimer>

#include "framework/dialogs/dialog_control_router.h"
#include "framework/dialogs/qt/dialog_control_view.h"
#include "framework/display/surface/display.h"
#include "framework/display/view_surface.h"

namespace quob::framework::qt {

class DialogControlWidget : public QAbstractScrollArea,
                            public display::EViewSurface,
                            public dialogs::qt::DialogControlView {
 public:
  DialogControlWidget(dialogs::EDialog& dialog, int id, QWidget* parent);
  ~DialogControlWidget() override;

  void AttachControl(dialogs::DialogItemControl* control) override;
  void RefreshControl() override;
  void MovePixels(const display::ZoneRect& rect, int dx, int dy) override;
  void Invalidate(const display::ZoneRect& rect) override;
  void SetScrollBar(int bar, const display::ScrollBarInfo& info) override;
  display::ZoneRect ClientRect() const override;
  const dialogs::DialogControlRouter& Router() const { return router_; }
  dialogs::DialogControlRouter& Router() { return router_; }

 protected:
  //! The display the object draws with; null paints nothing but the background.
  virtual display::EDisplay* DisplayOf(dialogs::DialogItemControl& control) = 0;
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int, int) override {}
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }  // Tab reaches keyPressEvent
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BarAction(int bar, int action);
  void LayOut(dialogs::DialogItemControl& control);
  dialogs::DialogControlRouter router_;
  QTimer repeat_;
};

}  // namespace quob::framework::qt
