// The table's view: a viewport widget of its own that turns Qt's paint, mouse, wheel, key
// and scroll-bar events into calls on the table, paints only the paint event's region,
// and makes the table's edit box and "Done" button when the table edits.
#pragma once
#include <QAbstractScrollArea>
#include <QTimer>
#include <functional>
#include <memory>

#include "framework/display/mouse_router.h"
#include "framework/display/view_surface.h"
#include "framework/table/cell_edit_box.h"
#include "framework/table/table.h"

class QPushButton;

namespace quob::framework::table {
class ETableEdit;
}

namespace quob::framework::table::qt {

class LineEditBox;

class TableWidget : public QAbstractScrollArea, public display::EViewSurface, public EditControls {
 public:
  TableWidget(QWidget* parent, ETable& table);
  ~TableWidget() override;

  //! A key the table did not use (Tab, Shift+Tab, Enter, Escape, ...); true when the owner
  //! took it. Without a hook, or when it declines, the key goes on as Qt sends it.
  std::function<bool(int qt_key, Qt::KeyboardModifiers modifiers)> unused_key;

  void MovePixels(const display::ZoneRect& rect, int dx, int dy) override;
  void Invalidate(const display::ZoneRect& rect) override;
  void SetScrollBar(int bar, const display::ScrollBarInfo& info) override;
  display::ZoneRect ClientRect() const override;

  std::unique_ptr<CellEditBox> MakeBox(bool in_cell, const display::ZoneRect& rect) override;
  void MakeDoneButton(const display::ZoneRect& rect) override;
  void RemoveDoneButton() override;
  void RepaintDoneButton() override;

  ETable& Table() { return table_; }
  QWidget* EditWidget() const;  //!< the edit box's widget, when one was made
  QPushButton* DoneButton() const { return done_; }
  const display::MouseRouter& Router() const { return router_; }

 protected:
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int, int) override {}  // the table moves the pixels
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BarAction(int bar, int action);
  void Paint(const QRegion& region);
  //! Runs a zone call with a scratch surface lent to the display, so the font can be measured.
  template <class Call>
  void WithScratchSurface(Call call);
  bool OfferUnused(QKeyEvent* event);

  ETable& table_;
  ETableEdit* edit_;
  QTimer repeat_;
  display::MouseRouter router_;
  LineEditBox* box_ = nullptr;
  QPushButton* done_ = nullptr;
};

}  // namespace quob::framework::table::qt
