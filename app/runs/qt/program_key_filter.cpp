/*
 * Offers key presses in a QScintilla widget to the window's model first, and reports selection
 * changes and text edits to it. The event filter turns Qt keys into the codes OnKey takes; an
 * answer of true keeps the key from the widget, and false lets the widget handle it.
 */
#include "app/runs/qt/program_key_filter.h"

#include <Qsci/qsciscintilla.h>

#include <QEvent>
#include <QKeyEvent>

#include "app/editor/qt/text_widget_setup.h"
#include "app/runs/quob_text_document.h"

namespace quob::app::runs::qt {

namespace {
using Base = QsciScintillaBase;
constexpr int kEnter = 13, kCtrlL = 12;
}  // namespace

ProgramKeyFilter::ProgramKeyFilter(QUOBTextDocument& window, QsciScintilla& widget) : window_(window), widget_(widget) {
  editor::SetupEditor(widget);
  editor::SetupColours(widget);
  widget.installEventFilter(this);
  // The widget, not the filter, is the connection's context, so the connection would outlive the
  // filter. The lambda captures this, which is why the destructor must disconnect.
  QObject::connect(&widget, &Base::SCN_UPDATEUI, &widget, [this](int updated) {
    if (updated & Base::SC_UPDATE_SELECTION) window_.OnEditorNotify(editor::EditorNotification::kSelectionChanged);
  });
  QObject::connect(&widget, &Base::SCN_MODIFIED, &widget,
                   [this](int, int type, const char*, int, int, int, int, int, int, int) {
                     // The signal also reports changes such as styling, which must not count as
                     // edits.
                     if (type & (Base::SC_MOD_INSERTTEXT | Base::SC_MOD_DELETETEXT))
                       window_.OnEditorNotify(editor::EditorNotification::kModified);
                   });
}

ProgramKeyFilter::~ProgramKeyFilter() {
  widget_.removeEventFilter(this);
  // Drops all connections from the widget's signals, including those made outside this class.
  widget_.disconnect();
}

bool ProgramKeyFilter::eventFilter(QObject*, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    // Both results are stored before they are combined, so the character event is sent even when
    // the key-down was taken.
    const bool down = window_.OnKey(kEnter, true);
    const bool typed = window_.OnKey(kEnter, false);
    return down || typed;
  }
  if (key->key() == Qt::Key_L && (key->modifiers() & Qt::ControlModifier)) return window_.OnKey(kCtrlL, true);
  const QByteArray text = key->text().toLatin1();
  // The cast keeps Latin-1 letters above 127 from turning negative and failing the test: é is 233,
  // not -23.
  if (!text.isEmpty() && static_cast<unsigned char>(text[0]) >= 32 && !(key->modifiers() & Qt::ControlModifier))
    return window_.OnKey(static_cast<unsigned char>(text[0]), false);
  if (key->key() == Qt::Key_Backspace) return window_.OnKey(8, true);
  if (key->key() == Qt::Key_Delete) return window_.OnKey(46, true);
  return false;
}

}  // namespace quob::app::runs::qt
