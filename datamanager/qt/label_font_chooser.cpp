/*
 * Lets the user pick a label's font in Qt's dialog, unpacking the font code into a QFont and
 * packing the choice back into a code.
 */
#include "datamanager/qt/label_font_chooser.h"

#include <QFontDialog>
#include <algorithm>

#include "framework/dialogs/qt/qt_dialog_runner.h"
#include "framework/lists/graph_font_select_list.h"
#include "graphics/font_code.h"

namespace quob::datamanager::qt {

namespace {
constexpr int kSmallest = 4;
constexpr int kLargest = 127;

bool ChooseLabelFont(const std::function<void(int)>& chosen, int code) {
  QFontDialog dialog(framework::dialogs::qt::QtDialogRunner::CurrentDialogWindow());
  dialog.setOptions(QFontDialog::DontUseNativeDialog);
  QFont font(QString::fromLatin1(graphics::FontFaceName(graphics::FontFaceOf(code))));
  // Sizes outside the range are pulled to its ends: 2 becomes 4 and 200 becomes 127.
  font.setPointSize(std::clamp(graphics::FontSizeOf(code), kSmallest, kLargest));
  font.setBold(graphics::FontBoldOf(code) != 0);
  font.setItalic(graphics::FontItalicOf(code) != 0);
  dialog.setCurrentFont(font);
  // On Cancel the callback is not called, so the caller's code stays as it was.
  if (dialog.exec() != QDialog::Accepted) return false;
  const QFont picked = dialog.selectedFont();
  const int face = graphics::GetFontIndex(picked.family().toLatin1().constData());
  // A font sized in pixels reports a point size of -1, which the clamp turns into 4.
  chosen(graphics::MakeFontCode(std::clamp(picked.pointSize(), kSmallest, kLargest), picked.bold(), picked.italic(), face) |
         (code & 0xC00));  // bits 10 and 11 are carried unchanged
  return true;
}
}  // namespace

void InstallLabelFontChooser(bool install) {
  framework::lists::SetGraphFontChooser(install ? &ChooseLabelFont : nullptr);
}

}  // namespace quob::datamanager::qt
