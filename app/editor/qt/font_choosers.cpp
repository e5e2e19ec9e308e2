// The font choosers and the framework's fonts.
#include "app/editor/qt/font_choosers.h"

#include <QFontDialog>

#include "app/editor/font_descriptor.h"
#include "app/editor/qt/editor_font.h"
#include "graphics/font_code.h"
#include "runtime/settings/settings_table.h"

namespace quob::editor {

QFont FontFromDescriptor(int descriptor) {
  QFont font(QString::fromLatin1(DescriptorFace(descriptor).c_str()));
  // Qt rejects point sizes of zero or less, hence the floor of 1.
  font.setPointSize(std::max(1, graphics::FontSizeOf(descriptor)));
  font.setBold(graphics::FontBoldOf(descriptor) != 0);
  font.setItalic(graphics::FontItalicOf(descriptor) != 0);
  return font;
}

namespace {

// Room for the face, style and size lists with their longest entries.
constexpr int kChooserWidth = 640, kChooserHeight = 460;

// Blocks until the dialog closes. The callback runs at most once, after OK and before the return,
// so whatever it refers to need only live as long as this call.
bool Run(const std::function<void(int)>& chosen, int descriptor, QWidget* parent, QFontDialog::FontDialogOptions options) {
  QFontDialog dialog(parent);
  dialog.setOptions(options | QFontDialog::DontUseNativeDialog);
  QFont current = FontFromDescriptor(descriptor);
  // The fixed-pitch list holds installed faces only: it opens on the one that stands in.
  if (options.testFlag(QFontDialog::MonospacedFonts)) current.setFamily(FixedPitchFace(current.family()));
  dialog.setCurrentFont(current);
  // Only enlarges: a size hint beyond 640 by 460 is kept in that dimension.
  dialog.resize(dialog.sizeHint().expandedTo(QSize(kChooserWidth, kChooserHeight)));
  if (dialog.exec() != QDialog::Accepted) return false;
  const QFont font = dialog.selectedFont();
  ChosenFont choice;
  choice.points = font.pointSize();
  choice.weight = font.weight();
  choice.italic = font.italic();
  choice.face = font.family().toLatin1().toStdString();
  // The old descriptor goes in along with the choice, and the callback receives the resulting one.
  chosen(DescriptorFromChoice(descriptor, choice));
  return true;
}

}  // namespace

bool RunChooseFont(const std::function<void(int)>& chosen, int descriptor, QWidget* parent) {
  return Run(chosen, descriptor, parent, {});
}

bool RunChooseEditorFont(const std::function<void(int)>& chosen, int descriptor, QWidget* parent) {
  // Bits 8 and 9 are cleared before the run, so neither the font the dialog opens on nor the
  // descriptor the choice is applied to carries them.
  return Run(chosen, descriptor & ~0x300, parent, QFontDialog::MonospacedFonts);
}

QFont CreateDialogFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(10);
  font.setWeight(QFont::Medium);
  // The hint steers Qt to another sans-serif face when the named one is not installed.
  font.setStyleHint(QFont::SansSerif);
  return font;
}

QFont CreateTableFont() {
  QFont font(QStringLiteral("Calibri"));
  // The setting is read on each call, so a font made earlier keeps its size.
  font.setPointSize(std::max(1, runtime::Settings().display_size));
  font.setWeight(QFont::Medium);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace quob::editor
