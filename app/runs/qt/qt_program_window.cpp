#include "app/runs/qt/qt_program_window.h"

#include <Qsci/qsciscintilla.h>

#include <QEvent>
#include <QKeyEvent>

#include "app/editor/qt/qsci_editor.h"
#include "app/editor/qt/qsci_page_formatter.h"

namespace quob::app::runs::qt {

namespace {
using Base = QsciScintillaBase;
constexpr int kEnter = 13, kCtrlL = 12;
}  // namespace

//! Hands Enter, Ctrl+L and typing keys to the window before the widget sees them.
class QtProgramWindow::KeyFilter : public QObject {
 public:
  explicit KeyFilter(QtProgramWindow& window) : window_(window) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      const bool down = window_.OnKey(kEnter, true);
      const bool typed = window_.OnKey(kEnter, false);
      return down || typed;
    }
    if (key->key() == Qt::Key_L && (key->modifiers() & Qt::ControlModifier)) return window_.OnKey(kCtrlL, true);
    const QByteArray text = key->text().toLatin1();
    if (!text.isEmpty() && static_cast<unsigned char>(text[0]) >= 32 && !(key->modifiers() & Qt::ControlModifier))
      return window_.OnKey(static_cast<unsigned char>(text[0]), false);
    if (key->key() == Qt::Key_Backspace) return window_.OnKey(8, true);
    if (key->key() == Qt::Key_Delete) return window_.OnKey(46, true);
    return false;
  }

 private:
  QtProgramWindow& window_;
};

QtProgramWindow::QtProgramWindow(TextWindowKind kind)
    : QUOBTextDocument(kind, std::make_unique<editor::QsciEditor>(*widget)) {
  QsciScintilla& w = *widget;
  w.setUtf8(false);
  w.SendScintilla(Base::SCI_SETCODEPAGE, 0UL);
  for (unsigned long key : {'L', 'l'})  // Ctrl+L belongs to the window
    w.SendScintilla(Base::SCI_CLEARCMDKEY, key + (static_cast<unsigned long>(Base::SCMOD_CTRL) << 16));
  key_filter_ = std::make_unique<KeyFilter>(*this);
  widget->installEventFilter(key_filter_.get());
  QObject::connect(widget.get(), &Base::SCN_UPDATEUI, widget.get(), [this](int updated) {
    if (updated & Base::SC_UPDATE_SELECTION) OnEditorNotify(editor::EditorNotification::kSelectionChanged);
  });
}

QtProgramWindow::~QtProgramWindow() {
  widget->removeEventFilter(key_filter_.get());
  widget->disconnect();
  ReleaseRoles();
}

bool QtProgramWindow::PrintText() {
  editor::QsciPageFormatter formatter(*widget);
  return editor::PrintTextWindow(*this, formatter);
}

}  // namespace quob::app::runs::qt
