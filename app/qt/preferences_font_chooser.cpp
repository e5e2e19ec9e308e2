#include "app/qt/preferences_font_chooser.h"

#include "app/editor/qt/font_choosers.h"
#include "app/preferences/preferences_dialog.h"
#include "framework/dialogs/qt/qt_dialog_runner.h"

namespace quob::app::qt {

namespace {

bool ChooseEditorFont(int& descriptor) {
  return editor::RunChooseEditorFont([&descriptor](int chosen) { descriptor = chosen; }, descriptor,
                                     framework::dialogs::qt::QtDialogRunner::CurrentDialogWindow());
}

}  // namespace

void InstallPreferencesFontChooser(bool install) { SetEditorFontChooser(install ? &ChooseEditorFont : nullptr); }

}  // namespace quob::app::qt
