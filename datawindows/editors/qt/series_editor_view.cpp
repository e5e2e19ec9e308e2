#include "datawindows/editors/qt/series_editor_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "framework/application.h"

#include "framework/qt/qt_text.h"
#include "framework/table/qt/table_widget.h"

namespace quob::datawindows::qt {

SeriesEditorView::SeriesEditorView(QWidget* parent, TSEditDocument& editor)
    : QWidget(parent), editor_(editor), grid_(std::make_unique<SeriesGridTable>(editor)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  header_ = new QLabel(this);
  header_->setTextFormat(Qt::PlainText);
  header_->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(header_);
  table_ = new framework::table::qt::TableWidget(this, *grid_);
  layout->addWidget(table_, 1);
  setFocusProxy(table_);
  header_->setText(framework::qt::ToQString(editor_.HeaderLine()));
  table_->viewport()->installEventFilter(this);
  // The cell's edit box is made and remade by the grid: its keys are watched where they start.
  qApp->installEventFilter(this);
}

bool SeriesEditorView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::RightButton) return false;
    const QPoint at = mouse->globalPosition().toPoint();
    editor_.ContextMenu({at.x(), at.y()});
    return true;
  }
  if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget == table_ || !table_->isAncestorOf(widget)) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const bool undo = key->matches(QKeySequence::Undo);
  const bool redo = key->matches(QKeySequence::Redo) ||
                    key->keyCombination() == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
  if (!undo && !redo) return false;
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();  // the box's own undo does not take the key
    return true;
  }
  if (undo && grid_->EscapeHook()) return true;  // a typed text is given back first
  if (framework::EApplication* app = framework::EApplication::Current()) app->HandleCommand(undo ? 10021 : 10022);
  return true;
}

SeriesEditorView::~SeriesEditorView() {
  // The table control goes before the grid it shows (children go only after the members).
  delete table_;
}

void SeriesEditorView::Relayout() {
  if (grid_->laid_out) grid_->Relayout();
  Reload();
}

void SeriesEditorView::Reload() {
  header_->setText(framework::qt::ToQString(editor_.HeaderLine()));
  if (!grid_->laid_out) return;
  grid_->FollowDocument();
  grid_->Reload();
}

}  // namespace quob::datawindows::qt
