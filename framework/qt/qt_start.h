// Starting Qt for the desktop and the Qt tests.
#pragma once
#include <QApplication>
#include <functional>
#include <memory>

namespace quob::framework::qt {

//! The desktop's QApplication: after each event it has delivered (not the events sent
//! while delivering one) it calls the after-event hook; an error number thrown out of a
//! handler ends that event there and never unwinds into Qt's loop.
class DesktopApplication : public QApplication {
 public:
  DesktopApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
  //! The function asked after each event (empty: none).
  void SetAfterEvent(std::function<void()> after) { after_event_ = std::move(after); }

 private:
  std::function<void()> after_event_;
  int depth_ = 0;
};

//! The one QApplication, with LC_NUMERIC put back to "C" at once so that numbers read
//! and print with a point whatever the user's locale.
std::unique_ptr<DesktopApplication> StartQtApplication(int& argc, char** argv);

}  // namespace quob::framework::qt
