// The frame's keys before the focused widget's.
#include "framework/qt/frame_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace quob::framework::qt {

FrameKeys::FrameKeys(QWidget* frame, const std::vector<QShortcut*>& shortcuts)
    : QObject(frame), frame_(frame), shortcuts_(shortcuts) {
  qApp->installEventFilter(this);
}

bool FrameKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != frame_) return false;
  const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
  for (const QShortcut* s : shortcuts_) {
    // Left unaccepted, the override lets the shortcut map try the frame's shortcut.
    if (s->isEnabled() && s->key() == pressed) return true;
  }
  return false;
}

}  // namespace quob::framework::qt
