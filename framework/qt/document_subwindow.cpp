// The document window: a canvas in the document background colour inside an MDI child.
#include "framework/qt/document_subwindow.h"

#include <QCloseEvent>
#include <QMenu>
#include <QPainter>

#include "framework/qt/qt_window_system.h"
#include "framework/ui_request.h"

namespace quob::framework::qt {

namespace {

QColor ToQColor(Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The document's client area: the background and text colours of the colour manager.
class DocumentCanvas : public QWidget {
 public:
  // Taking the focus on a click is what makes a click activate the window.
  explicit DocumentCanvas(EApplication& application) : application_(application) { setFocusPolicy(Qt::StrongFocus); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(application_.WindowBackground()));
  }

 private:
  EApplication& application_;
};

}  // namespace

DocumentSubWindow::DocumentSubWindow(EApplication& application, QtWindowSystem& windows, EDocument* document,
                                     const QString& title, bool join_lists)
    : application_(application), document_(document) {
  setWidget(new DocumentCanvas(application));
  setWindowTitle(title);
  setAttribute(Qt::WA_DeleteOnClose);
  // The window menu's own keys (Ctrl+W, Ctrl+F4) would make the frame's keys ambiguous.
  if (QMenu* menu = systemMenu())
    for (QAction* action : menu->actions()) action->setShortcuts({});
  setProperty("quob_document", QVariant::fromValue(static_cast<void*>(document)));
  windows.Register(document, this);
  if (join_lists) application.AddDocument(document);
}

void DocumentSubWindow::closeEvent(QCloseEvent* event) {
  if (property("quob_closing").toBool()) {
    event->accept();
    return;
  }
  bool closed = false;
  RunTrapped([&] { closed = application_.CloseWithChildren(document_, false); });
  if (closed)
    event->accept();
  else
    event->ignore();
}

void DocumentSubWindow::changeEvent(QEvent* event) {
  QMdiSubWindow::changeEvent(event);
  if (event->type() == QEvent::PaletteChange && widget()) widget()->update();
}

void ReplaceCanvas(QMdiSubWindow& window, QWidget* content) {
  QWidget* canvas = window.widget();
  window.setWidget(content);
  if (canvas != content) delete canvas;
}

}  // namespace quob::framework::qt
