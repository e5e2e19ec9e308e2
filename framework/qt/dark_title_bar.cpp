// The title-bar hint through the X connection Qt holds.
#include "framework/qt/dark_title_bar.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace quob::framework::qt {

namespace {
// Waits for the server's answer and gives XCB_ATOM_NONE when none comes. The 0 asks the server to
// create the atom if it does not exist yet.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  // The reply is allocated with malloc and belongs to the caller; free accepts null.
  std::free(reply);
  return atom;
}
}  // namespace

bool SetDarkTitleBar(QWidget* window) {
  // The platform is checked first because an xcb connection exists only there.
  if (!qApp || !window || QGuiApplication::platformName() != QLatin1String("xcb")) return false;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return false;
  const xcb_atom_t property = Atom(connection, "_GTK_THEME_VARIANT");
  const xcb_atom_t type = Atom(connection, "UTF8_STRING");
  if (property == XCB_ATOM_NONE || type == XCB_ATOM_NONE) return false;
  static constexpr char kDark[] = "dark";
  // The format is 8-bit units and the length 4, since the closing zero of "dark" is not part of
  // the value.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), property, type,
                      8, sizeof kDark - 1, kDark);
  // xcb buffers requests, so without the flush the change could wait unsent.
  xcb_flush(connection);
  return true;
}

}  // namespace quob::framework::qt
