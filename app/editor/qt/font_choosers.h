// The font choosers over a descriptor (the non-native QFontDialog, so that tests can
// drive it), and the dialog and table fonts of the framework.
#pragma once
#include <QFont>
#include <functional>

class QWidget;

namespace quob::editor {

//! The font a descriptor stands for.
QFont FontFromDescriptor(int descriptor);
//! Runs the chooser from the descriptor; on OK calls chosen with the new descriptor and
//! answers true; Cancel calls nothing and answers false.
bool RunChooseFont(const std::function<void(int)>& chosen, int descriptor, QWidget* parent = nullptr);
//! The same limited to fixed-pitch faces, for the editor's font.
bool RunChooseEditorFont(const std::function<void(int)>& chosen, int descriptor, QWidget* parent = nullptr);

//! "Tahoma", a cell of 10 pixels, medium weight: the same on every display scaling.
QFont CreateDialogFont();
//! "Calibri" at DISPLAYSIZE points, medium weight.
QFont CreateTableFont();

}  // namespace quob::editor
