// The box's event filter stands for the replaced window procedure: navigation keys go to
// the table first, Enter characters are swallowed, a click hands the arrows to the text.
#include "framework/table/qt/line_edit_box.h"

#include <QKeyEvent>

#include "framework/display/surface/display_font.h"
#include "framework/painter/qt/image_surface.h"
#include "framework/qt/zone_events.h"
#include "framework/table/qt/table_widget.h"
#include "framework/table/table_edit.h"

namespace quob::framework::table::qt {
namespace {

// A line edit that keeps its selection when it loses the focus or is hidden.
class KeepingLineEdit : public QLineEdit {
 public:
  explicit KeepingLineEdit(QWidget* parent) : QLineEdit(parent) {}

 protected:
  void focusOutEvent(QFocusEvent* event) override {
    const int start = selectionStart(), length = selectionLength();
    QLineEdit::focusOutEvent(event);
    if (start >= 0) setSelection(start, length);
  }
};

}  // namespace

LineEditBox::LineEditBox(QWidget* parent, ETableEdit& table, bool in_cell, const display::ZoneRect& rect)
    : table_(table), edit_(new KeepingLineEdit(parent)) {
  edit_->setObjectName("cell_edit");
  edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edit_->setFont(painter::FontOf(display::CreateTableFont()));
  edit_->setFrame(!in_cell);
  if (in_cell) edit_->setTextMargins(0, 0, 0, 0);
  Move(rect);
  edit_->setVisible(!in_cell);
  edit_->installEventFilter(this);
}

LineEditBox::~LineEditBox() { delete edit_; }

void LineEditBox::Move(const display::ZoneRect& rect) { edit_->setGeometry(rect.left, rect.top, rect.Width(), rect.Height()); }

void LineEditBox::SetText(const std::string& text) { edit_->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))); }

std::string LineEditBox::Text() const { return edit_->text().toLatin1().toStdString(); }

void LineEditBox::SetLimit(int characters) {
  // Qt sets the text again for a new limit, which would drop the selection and the mark.
  if (edit_->maxLength() == characters) return;
  const int start = edit_->selectionStart(), length = edit_->selectionLength();
  const bool modified = edit_->isModified();
  edit_->setMaxLength(characters);
  edit_->setModified(modified);
  if (start >= 0) edit_->setSelection(start, length);
}

void LineEditBox::ReplaceSelection(char character) {
  edit_->insert(QString(QChar::fromLatin1(character)));
  edit_->setModified(true);
}

bool LineEditBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_) return false;
  switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      const int code = framework::qt::NavigationKeyOf(key->key());
      if (event->type() == QEvent::ShortcutOverride) {
        if (code != 0) event->accept();  // the box asks for all keys
        return false;
      }
      if (code != 0 && table_.BoxKeyDown(code)) return true;
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return true;
      const QString text = key->text();
      if (!text.isEmpty() && text.at(0).unicode() >= 32 && table_.BoxChar(text.at(0).unicode())) return true;
      return false;
    }
    case QEvent::MouseButtonPress:
      table_.BoxClicked();
      return false;
    default: return false;
  }
}

}  // namespace quob::framework::table::qt
