// The text window's QScintilla widget.
#include "app/editor/qt/qt_text_window.h"

#include <Qsci/qsciscintilla.h>

#include <QEvent>
#include <QKeyEvent>

#include "app/editor/qt/lexer_quob.h"
#include "app/editor/qt/qsci_page_formatter.h"
#include "app/editor/qt/qsci_editor.h"
#include "framework/application.h"
#include "runtime/settings/settings_table.h"

namespace quob::editor {

using Base = QsciScintillaBase;

namespace {

inline constexpr int kNoteStyle = 512;

long SciColour(framework::Colour c) { return static_cast<long>(c & 0xFFFFFF); }  // the component's BGR order

quob::editor::Rgb ToRgb(framework::Colour c) {
  return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)};
}

framework::Colour WindowBackground() {
  auto* app = framework::EApplication::Current();
  return app != nullptr ? app->WindowBackground() : framework::MakeColour(255, 255, 255);
}

framework::Colour WindowText() {
  auto* app = framework::EApplication::Current();
  return app != nullptr ? app->WindowText() : framework::MakeColour(0, 0, 0);
}

QFont EditorFont() {
  const runtime::StartupSettings& s = runtime::Settings();
  QFont font(s.edit_face[0] != '\0' ? s.edit_face : "Courier New");
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(s.edit_size > 0 ? s.edit_size : 10);
  return font;
}

}  // namespace

//! Hands keys to the window before the widget sees them.
class QtTextWindow::KeyFilter : public QObject {
 public:
  explicit KeyFilter(QtTextWindow& window) : window_(window) {}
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
    if (!text.isEmpty() && static_cast<unsigned char>(text[0]) >= 32 && !(key->modifiers() & Qt::ControlModifier))
      return window_.OnKey(static_cast<unsigned char>(text[0]), false);
    return window_.OnKey(key->key(), true);
  }

 private:
  QtTextWindow& window_;
};

TextWidgetHolder::TextWidgetHolder() : widget(std::make_unique<QsciScintilla>()) {}
TextWidgetHolder::~TextWidgetHolder() = default;

QtTextWindow::QtTextWindow() : ETextDocument(std::make_unique<QsciEditor>(*widget)) {
  SetupEditor();
  SetupColours();
  key_filter_ = std::make_unique<KeyFilter>(*this);
  widget->installEventFilter(key_filter_.get());
  QObject::connect(widget.get(), &Base::SCN_UPDATEUI, widget.get(), [this](int updated) {
    if (updated & Base::SC_UPDATE_SELECTION) OnEditorNotify(EditorNotification::kSelectionChanged);
  });
  QObject::connect(widget.get(), &Base::SCN_MODIFIED, widget.get(),
                   [this](int, int type, const char*, int, int, int, int, int, int, int) {
                     if (type & (Base::SC_MOD_INSERTTEXT | Base::SC_MOD_DELETETEXT))
                       OnEditorNotify(EditorNotification::kModified);
                   });
}

QtTextWindow::~QtTextWindow() {
  widget->removeEventFilter(key_filter_.get());
  widget->disconnect();
}

void QtTextWindow::SetupEditor() {
  QsciScintilla& w = *widget;
  w.setUtf8(false);
  w.SendScintilla(Base::SCI_SETCODEPAGE, 0UL);
  const QFont font = EditorFont();
  const QByteArray face = font.family().toLatin1();
  w.SendScintilla(Base::SCI_STYLESETFONT, static_cast<uintptr_t>(Base::STYLE_DEFAULT), face.constData());
  w.SendScintilla(Base::SCI_STYLESETSIZE, static_cast<unsigned long>(Base::STYLE_DEFAULT), static_cast<long>(font.pointSize()));
  w.SendScintilla(Base::SCI_STYLESETBACK, static_cast<unsigned long>(Base::STYLE_DEFAULT), SciColour(WindowBackground()));
  w.SendScintilla(Base::SCI_STYLESETFORE, static_cast<unsigned long>(Base::STYLE_DEFAULT), SciColour(WindowText()));
  w.SendScintilla(Base::SCI_STYLECLEARALL);
  const int indent = runtime::Settings().indent > 0 ? runtime::Settings().indent : 3;
  w.SendScintilla(Base::SCI_SETTABWIDTH, static_cast<unsigned long>(indent));
  w.SendScintilla(Base::SCI_SETUSETABS, 0UL);
  w.SendScintilla(Base::SCI_ALLOCATEEXTENDEDSTYLES, 512UL);
  w.SendScintilla(Base::SCI_ANNOTATIONSETSTYLEOFFSET, static_cast<unsigned long>(kNoteStyle));
  w.SendScintilla(Base::SCI_STYLESETFONT, static_cast<uintptr_t>(kNoteStyle), "Arial");
  w.SendScintilla(Base::SCI_STYLESETSIZE, static_cast<unsigned long>(kNoteStyle), static_cast<long>(font.pointSize()));
  w.SendScintilla(Base::SCI_STYLESETBACK, static_cast<unsigned long>(kNoteStyle), SciColour(framework::MakeColour(255, 255, 237)));
  w.SendScintilla(Base::SCI_STYLESETFORE, static_cast<unsigned long>(kNoteStyle), 0L);
  for (unsigned long key : {'L', 'l'})  // Ctrl+L belongs to the frame
    w.SendScintilla(Base::SCI_CLEARCMDKEY, key + (static_cast<unsigned long>(Base::SCMOD_CTRL) << 16));
  auto* app = framework::EApplication::Current();
  w.SendScintilla(Base::SCI_SETIDLESTYLING, app != nullptr && app->UsesInterpreterThread() ? 1UL : 0UL);
  w.SendScintilla(Base::SCI_SETMARGINWIDTHN, 1UL, 0L);
  w.SendScintilla(Base::SCI_SETMARGINTYPEN, 1UL, static_cast<long>(Base::SC_MARGIN_COLOUR));
  w.SendScintilla(Base::SCI_SETMARGINBACKN, 1UL, SciColour(framework::MakeColour(221, 221, 221)));
  w.setMarginWidth(0, 0);
  w.SendScintilla(Base::SCI_MARKERDEFINE, static_cast<unsigned long>(kMarkerNumber), static_cast<long>(Base::SC_MARK_ARROW));
}

void QtTextWindow::SetupColours() {
  QsciScintilla& w = *widget;
  auto* app = framework::EApplication::Current();
  const framework::Colour highlight = app != nullptr ? app->Highlight() : framework::MakeColour(0, 120, 215);
  const framework::Colour highlight_text = app != nullptr ? app->HighlightText() : framework::MakeColour(255, 255, 255);
  w.SendScintilla(Base::SCI_SETSELBACK, 1UL, SciColour(highlight));
  w.SendScintilla(Base::SCI_SETSELFORE, 1UL, SciColour(highlight_text));
  w.SendScintilla(Base::SCI_STYLESETBACK, 1UL, SciColour(WindowBackground()));
  w.SendScintilla(Base::SCI_STYLESETFORE, 1UL, SciColour(WindowText()));
  w.SendScintilla(Base::SCI_STYLESETFORE, 101UL, SciColour(WindowText()));
  if (app != nullptr) w.SendScintilla(Base::SCI_STYLESETFORE, 102UL, SciColour(app->HotLight()));
  w.SendScintilla(Base::SCI_STYLESETBACK, static_cast<unsigned long>(Base::STYLE_BRACELIGHT), SciColour(framework::MakeColour(253, 187, 132)));
  w.SendScintilla(Base::SCI_STYLESETBACK, static_cast<unsigned long>(Base::STYLE_BRACEBAD), SciColour(framework::MakeColour(227, 74, 51)));
  w.SendScintilla(Base::SCI_SETCARETFORE, SciColour(WindowText()));
}

void QtTextWindow::SetupLexer() {
  if (lexer_ == nullptr) {
    lexer_ = new LexerQUOB(widget.get(), ToRgb(WindowBackground()), ToRgb(WindowText()), EditorFont());
    widget->setLexer(lexer_);
    widget->SendScintilla(Base::SCI_SETPROPERTY, "fold", "0");
  }
  lexer_->SetColouring(true);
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
