// Qt sets every locale category from the environment when it starts; the numeric one
// goes back to "C" here.
#include "framework/qt/qt_start.h"

#include <clocale>

namespace quob::framework::qt {

bool DesktopApplication::notify(QObject* receiver, QEvent* event) {
  ++depth_;
  bool handled = true;
  try {
    handled = QApplication::notify(receiver, event);
  } catch (int) {
    // The error's text went to the alert box when it was raised.
  }
  --depth_;
  if (depth_ == 0 && after_event_) after_event_();
  return handled;
}

std::unique_ptr<DesktopApplication> StartQtApplication(int& argc, char** argv) {
  auto application = std::make_unique<DesktopApplication>(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  return application;
}

}  // namespace quob::framework::qt
