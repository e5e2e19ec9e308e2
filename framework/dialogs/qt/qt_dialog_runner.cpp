// Modal and modeless dialogs on Qt.
#include "framework/dialogs/qt/qt_dialog_runner.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "framework/dialogs/dialog_descriptions.h"
#include "framework/dialogs/dialog_placement.h"
#include "framework/dialogs/edialog.h"
#include "framework/dialogs/qt/dialog_font.h"
#include "framework/dialogs/qt/qt_dialog_host.h"

namespace quob::framework::dialogs::qt {
namespace {

// Shows each dialog in a QtDialogHost window, either in a blocking modal loop or as a modeless
// window kept in a map by dialog. Both paths build the host, place it, start it, and show it only
// if starting did not already end the dialog. The two pointers below are shared state: g_frame
// parents modeless dialogs, while g_current is the innermost modal window and parents the next
// one. As QPointers they turn null when their window is destroyed, and the owner then falls back
// to the frame.
QPointer<QWidget> g_frame;
QPointer<QWidget> g_current;

void Place(QWidget& window) {
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
  QWidget* parent = window.parentWidget();
  const QRect area = parent != nullptr ? parent->frameGeometry() : available;
  // QRect::bottom() is the last row inside the rectangle, so one is added to pass the edge below
  // it: the 1280 by 800 fallback has bottom 799 and passes 800.
  const PixelRect placed = PlaceDialog(window.width(), window.height(), {area.x(), area.y(), area.width(), area.height()},
                                       available.bottom() + 1);
  window.move(placed.x, placed.y);
}

void Start(EDialog& dialog, QtDialogHost& host) {
  dialog.Initialize(&host);
  for (int item = 1; item <= dialog.ItemCount(); ++item) host.RepaintItem(item);
}

}  // namespace

QWidget* QtDialogRunner::CurrentDialogWindow() { return g_current ? g_current.data() : g_frame.data(); }
void QtDialogRunner::SetFrameWindow(QWidget* frame) { g_frame = frame; }

QWidget* QtDialogRunner::SetCurrentDialogWindow(QWidget* window) {
  QWidget* previous = g_current.data();
  g_current = window;
  return previous;
}

void QtDialogRunner::RunModal(EDialog& dialog, const DialogTemplate& layout) {
  // Held as a QPointer so that, if the outer window is destroyed while this dialog runs, null is
  // restored rather than a dangling pointer.
  QPointer<QWidget> previous = g_current;
  QtDialogHost host(dialog, layout, CurrentDialogWindow());
  g_current = &host;  // nested modal dialogs are owned by this one
  Place(host);
  Start(dialog, host);
  if (!host.Ended()) host.exec();
  // The host is a local that dies on return, so a dialog that has not ended by now is detached
  // from it first.
  if (!host.Ended()) dialog.Detach();
  g_current = previous;
}

void QtDialogRunner::CreateModeless(EDialog& dialog, const DialogTemplate& layout) {
  auto* host = new QtDialogHost(dialog, layout, g_frame.data());
  host->SetModeless(true);
  host->setAttribute(Qt::WA_DeleteOnClose, false);
  modeless_[&dialog] = host;
  // The same dialog may have been opened again before its old host is deleted, so the entry goes
  // only if it still names this host. The pointer is compared, not dereferenced.
  QObject::connect(host, &QObject::destroyed, [this, key = &dialog, host] {
    auto found = modeless_.find(key);
    if (found != modeless_.end() && found->second == host) modeless_.erase(found);
  });
  Place(*host);
  Start(dialog, *host);
  if (!host->Ended()) host->show();
}

void QtDialogRunner::DestroyModeless(EDialog& dialog) {
  auto found = modeless_.find(&dialog);
  dialog.Detach();
  if (found == modeless_.end()) return;
  QtDialogHost* host = found->second;
  modeless_.erase(found);
  // Forget marks the host ended so that it makes no more calls on the dialog, which may be gone
  // before deleteLater takes effect. The deferred deletion also lets a handler of this host that
  // is still running return.
  host->Forget();
  host->hide();
  host->deleteLater();
}

QtDialogHost* QtDialogRunner::ModelessHost(const EDialog& dialog) const {
  auto found = modeless_.find(&dialog);
  return found != modeless_.end() ? found->second : nullptr;
}

QtDialogRunner& QtRunner() {
  static QtDialogRunner runner;
  return runner;
}

void InstallQtDialogs(QWidget* frame) {
  QtDialogRunner::SetFrameWindow(frame);
  InstallDialogFontMetrics();
  if (QScreen* screen = QGuiApplication::primaryScreen())
    SetScreenArea({screen->availableGeometry().width(), screen->availableGeometry().height()});
  SetDialogRunner(&QtRunner());
}

}  // namespace quob::framework::dialogs::qt
