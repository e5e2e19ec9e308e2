// The text window's QScintilla widget.
#include "app/editor/qt/qt_text_window.h"

#include <Qsci/qsciscintilla.h>

#include <QEvent>
#include <QKeyEvent>

#include "app/editor/qt/lexer_quob.h"
#include "app/editor/qt/qsci_page_formatter.h"
#include "app/editor/qt/qsci_editor.h"
#include "app/editor/qt/text_widget_setup.h"
#include "framework/application.h"

namespace quob::editor {

using Base = QsciScintillaBase;

//! Hands keys to the window before the widget sees them.
class QtTextWindow::KeyFilter : public QObject {
 public:
  explicit KeyFilter(QtTextWindow& window) : window_(window) {}
  // Returning true swallows the key, so OnKey's answer decides whether the widget still handles
  // it. Events other than key presses pass untouched.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Backspace: return window_.OnKey(8, true);
      case Qt::Key_Return:
      case Qt::Key_Enter: return window_.OnKey(13, true);
      case Qt::Key_Delete: return window_.OnKey(46, true);
      default: break;
    }
    const QByteArray text = key->text().toLatin1();
    // Printable characters go as their Latin-1 code with false, so "a" arrives as 97. Control
    // characters such as Escape (27) and keys pressed with Ctrl fall through and go as Qt key
    // codes with true.
    if (!text.isEmpty() && static_cast<unsigned char>(text[0]) >= 32 && !(key->modifiers() & Qt::ControlModifier))
      return window_.OnKey(static_cast<unsigned char>(text[0]), false);
    return window_.OnKey(key->key(), true);
  }

 private:
  QtTextWindow& window_;
};

TextWidgetHolder::TextWidgetHolder() : widget(std::make_unique<QsciScintilla>()) {}
TextWidgetHolder::~TextWidgetHolder() = default;

// The private base holding the widget is constructed first, so the widget already exists when the
// editor is made over it here.
QtTextWindow::QtTextWindow() : ETextDocument(std::make_unique<QsciEditor>(*widget)) {
  SetupEditor(*widget);
  SetupColours(*widget);
  key_filter_ = std::make_unique<KeyFilter>(*this);
  widget->installEventFilter(key_filter_.get());
  QObject::connect(widget.get(), &Base::SCN_UPDATEUI, widget.get(), [this](int updated) {
    if (updated & Base::SC_UPDATE_SELECTION) OnEditorNotify(EditorNotification::kSelectionChanged);
  });
  // The editor connected to this signal earlier, in its own constructor, so its ChangeCount is
  // already raised when the window is notified.
  QObject::connect(widget.get(), &Base::SCN_MODIFIED, widget.get(),
                   [this](int, int type, const char*, int, int, int, int, int, int, int) {
                     if (type & (Base::SC_MOD_INSERTTEXT | Base::SC_MOD_DELETETEXT))
                       OnEditorNotify(EditorNotification::kModified);
                   });
}

// The widget belongs to a base and is destroyed after this body. Its filter and handlers point
// into the window, so they are removed first; disconnect also drops the editor's counting handler.
QtTextWindow::~QtTextWindow() {
  widget->removeEventFilter(key_filter_.get());
  widget->disconnect();
}

void QtTextWindow::SetupLexer() {
  // Installed once; later calls only switch colouring on and restyle.
  if (lexer_ == nullptr) lexer_ = InstallProgramLexer(*widget);
  lexer_->SetColouring(true);
  // SetColouring merely stores the flag, so the text must be styled again, from 0 to its end (-1).
  widget->SendScintilla(Base::SCI_COLOURISE, 0UL, -1L);
}

void QtTextWindow::StatusChanged() {
  if (on_status) on_status(StatusText());
}

bool QtTextWindow::PrintText() {
  QsciPageFormatter formatter(*widget);
  return PrintTextWindow(*this, formatter);
}

}  // namespace quob::editor
