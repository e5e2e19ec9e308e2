/*
 * Adapts the editor's font dialogs to the chooser signatures of the preferences dialog and the
 * graph font lists, and installs or removes both together.
 */
#include "app/qt/preferences_font_chooser.h"

#include "app/editor/qt/font_choosers.h"
#include "app/preferences/preferences_dialog.h"
#include "framework/dialogs/qt/qt_dialog_runner.h"
#include "framework/lists/graph_font_select_list.h"

namespace quob::app::qt {

namespace {

// The descriptor is both the starting choice and the result: it changes only if the dialog calls
// back with a chosen font.
bool ChooseEditorFont(int& descriptor) {
  return editor::RunChooseEditorFont([&descriptor](int chosen) { descriptor = chosen; }, descriptor,
                                     framework::dialogs::qt::QtDialogRunner::CurrentDialogWindow());
}

bool ChooseGraphFont(const std::function<void(int)>& chosen, int code) {
  return editor::RunChooseFont(chosen, code, framework::dialogs::qt::QtDialogRunner::CurrentDialogWindow());
}

}  // namespace

void InstallPreferencesFontChooser(bool install) {
  // Null removes a chooser.
  SetEditorFontChooser(install ? &ChooseEditorFont : nullptr);
  framework::lists::SetGraphFontChooser(install ? &ChooseGraphFont : nullptr);
}

}  // namespace quob::app::qt
