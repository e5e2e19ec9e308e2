// The edit box of a table as a child QLineEdit: right-aligned, without a frame over a cell
// in in-cell mode, framed in the band above the table in fixed mode. An event filter takes
// the keys the table wants before the box sees them.
#pragma once
#include <QLineEdit>
#include <QObject>

#include "framework/table/cell_edit_box.h"

namespace quob::framework::table {
class ETableEdit;
}

namespace quob::framework::table::qt {

class LineEditBox : public CellEditBox, public QObject {
 public:
  LineEditBox(QWidget* parent, ETableEdit& table, bool in_cell, const display::ZoneRect& rect);
  ~LineEditBox() override;

  void Show(bool shown) override { edit_->setVisible(shown); }
  bool Visible() const override { return edit_->isVisible(); }
  void Move(const display::ZoneRect& rect) override;
  void SetText(const std::string& text) override;
  std::string Text() const override;
  bool Modified() const override { return edit_->isModified(); }
  void SetModified(bool modified) override { edit_->setModified(modified); }
  void SelectAll() override { edit_->selectAll(); }
  void ReplaceSelection(char character) override;
  void TakeFocus() override { edit_->setFocus(Qt::OtherFocusReason); }
  void SetLimit(int characters) override;
  void Repaint() override { edit_->update(); }

  QLineEdit* Widget() const { return edit_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ETableEdit& table_;
  QLineEdit* edit_;
};

}  // namespace quob::framework::table::qt
