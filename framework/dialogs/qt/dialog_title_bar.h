// The title bar of dialogs and message boxes: a title and a close box, no minimise or
// maximise buttons.
#pragma once
#include <QWidget>

namespace quob::framework::dialogs::qt {

//! Keeps the window a dialog whose title bar has only its title and the close box.
inline void UseDialogTitleBar(QWidget& window) {
  window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
}

}  // namespace quob::framework::dialogs::qt
