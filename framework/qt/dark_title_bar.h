// The dark title-bar hint of a top-level window.
#pragma once
#include <QWidget>

namespace quob::framework::qt {

//! On X11 sets the window's property _GTK_THEME_VARIANT to "dark", which window managers
//! read for their decoration; elsewhere (Wayland, offscreen) there is no such hint.
//! False when nothing was set.
bool SetDarkTitleBar(QWidget* window);

}  // namespace quob::framework::qt
