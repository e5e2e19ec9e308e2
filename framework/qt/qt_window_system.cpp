// Qt's event loop and queued connections behind the window system.
#include "framework/qt/qt_window_system.h"

#include <QApplication>
#include <QAbstractEventDispatcher>
#include <QMessageBox>
#include <QStyle>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <exception>

#include "framework/application.h"
#include "framework/dialogs/qt/dialog_title_bar.h"
#include "framework/qt/document_subwindow.h"
#include "framework/qt/qt_text.h"
#include "framework/qt/zone_events.h"
#include "framework/windows/window_grid.h"

namespace quob::framework::qt {

namespace {

// The place of the k-th window of a cascade: one title bar further from the corner than the
// one before (eight steps, then from the corner again), three quarters of the area in size.
QRect CascadeRect(const QMdiArea& area, const QWidget& window, int k) {
  constexpr int kCascadeSteps = 8;
  const QSize size = area.viewport()->size();
  const int at = (k % kCascadeSteps) * window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  return {at, at, size.width() * 3 / 4, size.height() * 3 / 4};
}

}  // namespace

QtWindowSystem::QtWindowSystem() : timer_owner_(new QObject) {
  // The requests run whenever the user-interface thread's event loop wakes; another thread
  // wakes it without handing Qt anything, so that the request's data passes only through
  // the queue's own mutex.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(qApp ? qApp->thread() : nullptr))
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, timer_owner_, [this] { RunRequests(); });
}

QtWindowSystem::~QtWindowSystem() { delete timer_owner_; }

void QtWindowSystem::DispatchPending() { QCoreApplication::processEvents(); }

void QtWindowSystem::Post(std::function<void()> work) {
  {
    std::lock_guard<std::mutex> lock(requests_mutex_);
    requests_.push_back(std::move(work));
  }
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(qApp ? qApp->thread() : nullptr))
    dispatcher->wakeUp();
}

void QtWindowSystem::RunRequests() {
  for (;;) {
    std::function<void()> work;
    {
      std::lock_guard<std::mutex> lock(requests_mutex_);
      if (requests_.empty()) return;
      work = std::move(requests_.front());
      requests_.pop_front();
    }
    work();
  }
}

void QtWindowSystem::Send(std::function<void()> work) {
  if (OnUiThread()) {
    work();
    return;
  }
  std::mutex mutex;
  std::condition_variable done_changed;
  bool done = false;
  std::exception_ptr raised;
  Post([&] {
    // An error of the work goes back to the thread that waits for it.
    try {
      work();
    } catch (...) {
      raised = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    done_changed.notify_one();
  });
  std::unique_lock<std::mutex> lock(mutex);
  done_changed.wait(lock, [&] { return done; });
  if (raised) std::rethrow_exception(raised);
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
    Cascade();
    return;
  }
  // Horizontal tiling stacks the windows one above the other (one column of n rows);
  // vertical sets them side by side (one row of n columns).
  QList<QMdiSubWindow*> shown;
  for (QMdiSubWindow* w : area_->subWindowList())
    if (!w->isMinimized()) shown.append(w);
  if (shown.isEmpty()) return;
  const QRect r = area_->viewport()->rect();
  const display::ZoneRect client = ZoneRectOf(r);
  const int n = static_cast<int>(shown.size());
  for (int k = 0; k < n; ++k) {
    shown[k]->showNormal();
    const bool horizontal = arrangement == Arrangement::kTileHorizontal;
    const display::ZoneRect cell = windows::GridCellRect(client, horizontal ? k : 0, horizontal ? 0 : k,
                                                         horizontal ? n : 1, horizontal ? 1 : n);
    shown[k]->setGeometry(cell.left, cell.top, cell.Width(), cell.Height());
  }
}

// The area's own cascade shrinks the windows to their smallest size; here each keeps three
// quarters of the area.
void QtWindowSystem::Cascade() {
  int k = 0;
  for (QMdiSubWindow* w : area_->subWindowList(QMdiArea::CreationOrder)) {
    if (w->isMinimized() || !w->isVisible()) continue;
    if (w->isMaximized()) w->showNormal();
    w->setGeometry(CascadeRect(*area_, *w, k++));
    w->raise();
  }
  if (QMdiSubWindow* active = area_->activeSubWindow()) active->raise();
}

void QtWindowSystem::ShowDocument(EDocument* document, DocumentShow show) {
  QMdiSubWindow* w = WindowOf(document);
  if (!w) return;
  switch (show) {
    case DocumentShow::kActivate:
      if (area_) area_->setActiveSubWindow(w);
      // The keyboard goes to the window's content (the editor), so that typing reaches it.
      if (QWidget* content = w->widget())
        content->setFocus(Qt::OtherFocusReason);
      else
        w->setFocus(Qt::OtherFocusReason);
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
  // The next window in activation order comes to the front, not the area's own choice.
  if (EApplication* app = EApplication::Current())
    if (EDocument* next = app->Active()) ShowDocument(next, DocumentShow::kActivate);
}

bool QtWindowSystem::MakeDocumentWindow(EDocument* document, bool first_of_run) {
  EApplication* app = EApplication::Current();
  if (!area_ || !app) return false;
  // The document's list membership is the document's own business, not its window's.
  auto* w = new DocumentSubWindow(*app, *this, document, QString(), false);
  area_->addSubWindow(w);
  const QSize size = area_->viewport()->size();
  if (first_of_run) {
    w->setGeometry(0, 0, size.width(), size.height());
  } else {
    // Later windows cascade by one title bar from the corner.
    w->setGeometry(CascadeRect(*area_, *w, static_cast<int>(area_->subWindowList().size() - 1)));
  }
  w->show();
  return true;
}

void QtWindowSystem::RemoveDocumentWindow(EDocument* document) {
  auto it = windows_.find(document);
  if (it == windows_.end()) return;
  QPointer<QMdiSubWindow> w = it->second;
  windows_.erase(it);
  if (!w) return;
  w->setProperty("quob_closing", true);
  if (area_) area_->removeSubWindow(w);
  delete w.data();
}

void QtWindowSystem::SetCaption(EDocument* document, const std::string& caption) {
  if (QMdiSubWindow* w = WindowOf(document)) w->setWindowTitle(ToQString(caption));
}

display::ZoneRect QtWindowSystem::MdiClientRect() const {
  if (!area_) return {};
  const QRect r = area_->viewport()->rect();
  return ZoneRectOf(r);
}

void QtWindowSystem::PlaceDocumentWindow(EDocument* document, const display::ZoneRect& rect) {
  QMdiSubWindow* w = WindowOf(document);
  if (!w) return;
  if (w->isMinimized() || w->isMaximized()) w->showNormal();
  w->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
  if (!w->isVisible()) {
    // Shown without taking the activation from the active window.
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->show();
  }
}

void QtWindowSystem::Alert(const char* text) {
  if (alert_sink_) {
    alert_sink_(text);
    return;
  }
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Alert"), ToQString(text), QMessageBox::Ok, frame_);
  dialogs::qt::UseDialogTitleBar(box);
  box.exec();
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
