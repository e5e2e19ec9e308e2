// The editor's fixed-pitch font from EDITFACE and EDITSIZE.
#include "app/editor/qt/editor_font.h"

#include <QFontDatabase>
#include <QFontInfo>

#include "runtime/settings/settings_table.h"

namespace quob::editor {

QString FixedPitchFace(const QString& face) {
  if (!face.isEmpty()) {
    // Asked with the type-writer hint, the font matcher falls back on fontconfig's
    // substitutes for the face, first of all its metric-compatible one.
    QFont wanted(face);
    wanted.setStyleHint(QFont::TypeWriter);
    const QFontInfo got(wanted);
    if (got.fixedPitch()) return got.family();
  }
  return QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
}

QFont EditorFont() {
  const runtime::StartupSettings& s = runtime::Settings();
  QFont font(FixedPitchFace(QString::fromLatin1(s.edit_face[0] != '\0' ? s.edit_face : "Courier New")));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSize(s.edit_size > 0 ? s.edit_size : 10);
  return font;
}

}  // namespace quob::editor
