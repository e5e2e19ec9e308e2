/*
 * Turns the cursor table's entries into Qt cursors and shows them through the cursor hook.
 * Installing the hook loads both drag cursors once, so later shape changes read no files. The hook
 * remembers whether its override is pushed, and that flag decides between pushing, changing and
 * removing.
 */
#include "framework/qt/frame_cursors.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <cstring>

#include "framework/cursor_hook.h"
#include "framework/cursor_resource.h"
#include "framework/menu_resource.h"

namespace quob::framework::qt {

QCursor LoadFrameCursor(const std::string& program_folder, const char* name) {
  const QCursor fallback(std::strcmp(name, "NoDrops") == 0 ? Qt::ForbiddenCursor : Qt::DragCopyCursor);
  const auto cursors = ParseCursorTable(ReadResource(program_folder, "cursors.txt"));
  const CursorDescription* c = FindCursor(cursors, name);
  if (c == nullptr) return fallback;
  QSvgRenderer picture(QString::fromStdString(program_folder + "resources/" + c->file));
  if (!picture.isValid()) return fallback;
  QPixmap pixels(kCursorSize, kCursorSize);
  // A new pixmap's pixels are undefined, so they are cleared before the picture is drawn over
  // them.
  pixels.fill(Qt::transparent);
  QPainter painter(&pixels);
  picture.render(&painter);
  painter.end();
  return QCursor(pixels, c->hot_x, c->hot_y);
}

void InstallFrameCursorHook(const std::string& program_folder) {
  const QCursor no_drops = LoadFrameCursor(program_folder, "NoDrops");
  const QCursor drop_files = LoadFrameCursor(program_folder, "DropFiles");
  SetCursorHook([no_drops, drop_files, pushed = false](CursorShape shape) mutable {
    if (shape == CursorShape::kArrow) {
      if (pushed) QApplication::restoreOverrideCursor();
      pushed = false;
      return;
    }
    const QCursor cursor = shape == CursorShape::kWait      ? QCursor(Qt::WaitCursor)
                           : shape == CursorShape::kNoDrops ? no_drops
                                                            : drop_files;
    // Qt stacks override cursors, so a second push would need a second restore. For kWait,
    // kNoDrops, kArrow the calls are set, change, restore.
    if (pushed)
      QApplication::changeOverrideCursor(cursor);
    else
      QApplication::setOverrideCursor(cursor);
    pushed = true;
  });
}

}  // namespace quob::framework::qt
