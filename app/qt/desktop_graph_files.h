// Graph files on the desktop: File Open, the recent files, the command line and dropped
// files open a graph file (binary or zipped) in a new graph window, which is activated.
#pragma once
#include "app/quob_application.h"

namespace quob::graphwindows {
class GraphWindowDocuments;
}

namespace quob::app::qt {

class DesktopGraphFiles {
 public:
  //! Takes the graph kinds of the application's window opener while it lives.
  DesktopGraphFiles(QUOBAppl& application, graphwindows::GraphWindowDocuments& graphs);
  ~DesktopGraphFiles();
  DesktopGraphFiles(const DesktopGraphFiles&) = delete;
  DesktopGraphFiles& operator=(const DesktopGraphFiles&) = delete;

 private:
  QUOBAppl& application_;
  decltype(QUOBAppl::open_window) kept_opener_;
};

}  // namespace quob::app::qt
