// The window system over Qt: the event loop, queued calls to the user-interface thread,
// timers, and the frame's MDI area.
#pragma once
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>
#include <map>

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
  void Alert(const char* text) override;

  //! The frame whose MDI area holds the document windows.
  void Attach(QWidget* frame, QMdiArea* area);
  //! A document window to show, activate and close for its document.
  void Register(EDocument* document, QMdiSubWindow* window);
  QMdiSubWindow* WindowOf(EDocument* document) const;
  //! Where alerts go instead of a message box (the tests' record).
  void SetAlertSink(std::function<void(const char*)> sink) { alert_sink_ = std::move(sink); }

 private:
  QPointer<QWidget> frame_;
  QPointer<QMdiArea> area_;
  std::map<EDocument*, QPointer<QMdiSubWindow>> windows_;
  std::function<void(const char*)> alert_sink_;
  QObject* timer_owner_;
  std::uint64_t next_timer_id_ = 1;
};

}  // namespace quob::framework::qt
