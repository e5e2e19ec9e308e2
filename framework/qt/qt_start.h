// Starting Qt for the desktop and the Qt tests.
#pragma once
#include <QApplication>
#include <memory>

namespace quob::framework::qt {

//! The one QApplication, with LC_NUMERIC put back to "C" at once so that numbers read
//! and print with a point whatever the user's locale.
std::unique_ptr<QApplication> StartQtApplication(int& argc, char** argv);

}  // namespace quob::framework::qt
