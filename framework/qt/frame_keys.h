// The frame's keys come before the focused widget's own, as the frame's key table does.
#pragma once
#include <QObject>
#include <QShortcut>
#include <vector>

namespace quob::framework::qt {

//! Watches the key events of one frame window: a key of the frame's shortcuts is taken
//! from the focused widget (the editing component binds Ctrl+Z and others itself), so
//! that the shortcut, and only it, sends its command. Dialogs over the frame keep their
//! keys.
class FrameKeys : public QObject {
 public:
  FrameKeys(QWidget* frame, const std::vector<QShortcut*>& shortcuts);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* frame_;
  const std::vector<QShortcut*>& shortcuts_;
};

}  // namespace quob::framework::qt
