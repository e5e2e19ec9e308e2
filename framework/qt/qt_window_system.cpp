// Qt's event loop and queued connections behind the window system.
#include "framework/qt/qt_window_system.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include "framework/qt/qt_text.h"
#include "framework/windows/window_grid.h"

namespace quob::framework::qt {

QtWindowSystem::QtWindowSystem() : timer_owner_(new QObject) {}

QtWindowSystem::~QtWindowSystem() { delete timer_owner_; }

void QtWindowSystem::DispatchPending() { QCoreApplication::processEvents(); }

void QtWindowSystem::Post(std::function<void()> work) {
  QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection);
}

void QtWindowSystem::Send(std::function<void()> work) {
  if (OnUiThread())
    work();
  else
    QMetaObject::invokeMethod(qApp, std::move(work), Qt::BlockingQueuedConnection);
}

std::uint64_t QtWindowSystem::StartTimer(int interval_ms, std::function<void(std::uint64_t)> fired) {
  const std::uint64_t id = next_timer_id_++;
  auto* timer = new QTimer(timer_owner_);
  QObject::connect(timer, &QTimer::timeout, timer_owner_, [id, fired = std::move(fired)] { fired(id); });
  timer->start(interval_ms > 0 ? interval_ms : 1);
  return id;
}

void QtWindowSystem::Arrange(Arrangement arrangement) {
  if (!area_) return;
  if (arrangement == Arrangement::kCascade) {
    area_->cascadeSubWindows();
    return;
  }
  // Horizontal tiling stacks the windows one above the other (one column of n rows);
  // vertical sets them side by side (one row of n columns).
  QList<QMdiSubWindow*> shown;
  for (QMdiSubWindow* w : area_->subWindowList())
    if (!w->isMinimized()) shown.append(w);
  if (shown.isEmpty()) return;
  const QRect r = area_->viewport()->rect();
  const display::ZoneRect client{r.top(), r.left(), r.top() + r.height(), r.left() + r.width()};
  const int n = static_cast<int>(shown.size());
  for (int k = 0; k < n; ++k) {
    shown[k]->showNormal();
    const bool horizontal = arrangement == Arrangement::kTileHorizontal;
    const display::ZoneRect cell = windows::GridCellRect(client, horizontal ? k : 0, horizontal ? 0 : k,
                                                         horizontal ? n : 1, horizontal ? 1 : n);
    shown[k]->setGeometry(cell.left, cell.top, cell.Width(), cell.Height());
  }
}

void QtWindowSystem::ShowDocument(EDocument* document, DocumentShow show) {
  QMdiSubWindow* w = WindowOf(document);
  if (!w) return;
  switch (show) {
    case DocumentShow::kActivate:
      if (area_) area_->setActiveSubWindow(w);
      w->setFocus();
      break;
    case DocumentShow::kMaximise: w->showMaximized(); break;
    case DocumentShow::kMinimise: w->showMinimized(); break;
  }
}

void QtWindowSystem::CloseFrame() {
  if (frame_) QMetaObject::invokeMethod(frame_, "close", Qt::QueuedConnection);
}

bool QtWindowSystem::OnUiThread() const { return qApp && QThread::currentThread() == qApp->thread(); }

void QtWindowSystem::DocumentClosed(EDocument* document) {
  auto it = windows_.find(document);
  if (it == windows_.end()) return;
  QPointer<QMdiSubWindow> w = it->second;
  windows_.erase(it);
  if (w) {
    w->setProperty("quob_closing", true);  // its close event does not ask the document again
    w->close();
    w->deleteLater();
  }
}

void QtWindowSystem::Alert(const char* text) {
  if (alert_sink_) {
    alert_sink_(text);
    return;
  }
  QMessageBox::warning(frame_, QStringLiteral("Alert"), ToQString(text));
}

void QtWindowSystem::Attach(QWidget* frame, QMdiArea* area) {
  frame_ = frame;
  area_ = area;
}

void QtWindowSystem::Register(EDocument* document, QMdiSubWindow* window) { windows_[document] = window; }

QMdiSubWindow* QtWindowSystem::WindowOf(EDocument* document) const {
  auto it = windows_.find(document);
  return it == windows_.end() ? nullptr : it->second.data();
}

}  // namespace quob::framework::qt
