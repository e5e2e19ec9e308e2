#include "app/runs/qt/qt_program_window.h"

#include <Qsci/qsciscintilla.h>

#include "app/editor/qt/qsci_editor.h"
#include "app/editor/qt/qsci_page_formatter.h"
#include "app/runs/qt/program_key_filter.h"

namespace quob::app::runs::qt {

QtProgramWindow::QtProgramWindow(TextWindowKind kind)
    : QUOBTextDocument(kind, std::make_unique<editor::QsciEditor>(*widget)),
      key_filter_(std::make_unique<ProgramKeyFilter>(*this, *widget)) {}

QtProgramWindow::~QtProgramWindow() {
  key_filter_.reset();
  ReleaseRoles();
}

bool QtProgramWindow::PrintText() {
  editor::QsciPageFormatter formatter(*widget);
  return editor::PrintTextWindow(*this, formatter);
}

}  // namespace quob::app::runs::qt
