/*
 * Joins the program window's model to a QScintilla widget: it builds the editor and key filter on
 * that widget, and carries the model's colouring, line-number and view settings over to it. The
 * right-click menu is filled from the model's list, and the chosen command goes back through the
 * application. The widget holder is the first base class, so the widget exists before the model
 * and is destroyed after it.
 */
#include "app/runs/qt/qt_program_window.h"

#include <Qsci/qsciscintilla.h>

#include <QMenu>

#include "app/editor/qt/lexer_quob.h"
#include "app/editor/qt/qsci_editor.h"
#include "app/editor/qt/qsci_page_formatter.h"
#include "app/editor/qt/text_widget_setup.h"
#include "app/runs/qt/program_key_filter.h"
#include "framework/application.h"

namespace quob::app::runs::qt {

using Base = QsciScintillaBase;

namespace {

// The window's own menu at the mouse; the chosen command goes to the dispatcher.
void ShowContextMenu(QUOBTextDocument& window, QsciScintilla& widget, const QPoint& at) {
  // A menu of its own, so that assistive tools list it among the windows as they do the
  // frame's menus.
  QMenu menu;
  for (const ContextMenuItem& item : window.ContextMenuItems()) {
    if (item.command == 0) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(QString::fromLatin1(item.text));
    action->setEnabled(item.enabled);
    action->setData(item.command);
  }
  // Waits until the menu closes; null means it was dismissed without a choice.
  QAction* chosen = menu.exec(widget.mapToGlobal(at));
  if (chosen == nullptr) return;
  if (framework::EApplication* app = framework::EApplication::Current()) app->HandleCommand(chosen->data().toInt());
}

}  // namespace

QtProgramWindow::QtProgramWindow(TextWindowKind kind)
    : QUOBTextDocument(kind, std::make_unique<editor::QsciEditor>(*widget)),
      key_filter_(std::make_unique<ProgramKeyFilter>(*this, *widget)) {
  widget->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(widget.get(), &QWidget::customContextMenuRequested, widget.get(),
                   [this](const QPoint& at) { ShowContextMenu(*this, *widget, at); });
}

QtProgramWindow::~QtProgramWindow() {
  // The filter holds a reference to this window, so it goes first; nothing the widget reports
  // while the roles are released can then reach the model through it.
  key_filter_.reset();
  ReleaseRoles();
}

void QtProgramWindow::SetupView() {
  if (IsColourised()) ColouringChanged();
  editor::SetupMarkerMargin(*widget);
  editor::SetupLineNumberMargin(*widget, ShowsLineNumbers());
}

void QtProgramWindow::ColouringChanged() {
  const bool on = IsColourised();
  // The lexer is installed the first time colouring is turned on and then kept, so turning it off
  // later only switches its state.
  if (lexer_ == nullptr) {
    if (!on) return;
    lexer_ = editor::InstallProgramLexer(*widget);
  }
  lexer_->SetColouring(on);
  // From 0 to -1 means the whole text. Switching the colouring changes no text, so the restyling
  // is asked for here.
  widget->SendScintilla(Base::SCI_COLOURISE, 0UL, -1L);
  // The line numbers follow the role too.
  editor::SetupLineNumberMargin(*widget, ShowsLineNumbers());
}

void QtProgramWindow::ViewSettingsChanged() {
  editor::ApplyEditorSettings(*widget);
  editor::SetupLineNumberMargin(*widget, ShowsLineNumbers());
}

bool QtProgramWindow::PrintText() {
  editor::QsciPageFormatter formatter(*widget);
  return editor::PrintTextWindow(*this, formatter);
}

}  // namespace quob::app::runs::qt
