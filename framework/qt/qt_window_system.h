// The window system over Qt: the event loop, queued calls to the user-interface thread,
// timers, and the frame's MDI area.
#pragma once
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include "framework/window_system.h"

namespace quob::framework::qt {

//! The Qt backend of WindowSystem; made on the user-interface thread after the QApplication.
class QtWindowSystem : public WindowSystem {
 public:
  QtWindowSystem();
  ~QtWindowSystem() override;

  void DispatchPending() override;
  void Post(std::function<void()> work) override;
  void Send(std::function<void()> work) override;
  std::uint64_t StartTimer(int interval_ms, std::function<void(std::uint64_t)> fired) override;
  void Arrange(Arrangement arrangement) override;
  void ShowDocument(EDocument* document, DocumentShow show) override;
  void CloseFrame() override;
  bool OnUiThread() const override;
  void DocumentClosed(EDocument* document) override;
  //! A document sub-window in the MDI area (refused without an area or application); the
  //! first of a run fills the area from (0, 0).
  bool MakeDocumentWindow(EDocument* document, bool first_of_run) override;
  void RemoveDocumentWindow(EDocument* document) override;
  void SetCaption(EDocument* document, const std::string& caption) override;
  display::ZoneRect MdiClientRect() const override;
  void PlaceDocumentWindow(EDocument* document, const display::ZoneRect& rect) override;
  void Alert(const char* text) override;

  //! The frame whose MDI area holds the document windows.
  void Attach(QWidget* frame, QMdiArea* area);
  //! A document window to show, activate and close for its document.
  void Register(EDocument* document, QMdiSubWindow* window);
  QMdiSubWindow* WindowOf(EDocument* document) const;
  //! Where alerts go instead of a message box (the tests' record).
  void SetAlertSink(std::function<void(const char*)> sink) { alert_sink_ = std::move(sink); }

 private:
  void Cascade();  //!< the cascade of Arrange
  QPointer<QWidget> frame_;
  QPointer<QMdiArea> area_;
  std::map<EDocument*, QPointer<QMdiSubWindow>> windows_;
  std::function<void(const char*)> alert_sink_;
  void RunRequests();

  QObject* timer_owner_;
  // The requests of every thread, queued under a standard mutex, so that what a request
  // carries is handed over with an ordering the thread checker sees.
  std::mutex requests_mutex_;
  std::deque<std::function<void()>> requests_;
  std::uint64_t next_timer_id_ = 1;
};

}  // namespace quob::framework::qt
