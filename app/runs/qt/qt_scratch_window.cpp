/*
 * Runs the scratch document on an editor over its own widget, and drops the key filter before the
 * roles are released.
 */
#include "app/runs/qt/qt_scratch_window.h"

#include <Qsci/qsciscintilla.h>

#include "app/editor/qt/qsci_editor.h"
#include "app/runs/qt/program_key_filter.h"

namespace quob::app::runs::qt {

QtScratchWindow::QtScratchWindow()
    : QUOBScratchDocument(std::make_unique<editor::QsciEditor>(*widget)),
      key_filter_(std::make_unique<ProgramKeyFilter>(*this, *widget)) {}

QtScratchWindow::~QtScratchWindow() {
  key_filter_.reset();
  ReleaseRoles();
}

}  // namespace quob::app::runs::qt
