// Qt sets every locale category from the environment when it starts; the numeric one
// goes back to "C" here.
#include "framework/qt/qt_start.h"

#include <clocale>

namespace quob::framework::qt {

std::unique_ptr<QApplication> StartQtApplication(int& argc, char** argv) {
  auto application = std::make_unique<QApplication>(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  return application;
}

}  // namespace quob::framework::qt
