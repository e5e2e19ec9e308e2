#include "app/qt/desktop_graph_files.h"

#include "app/graphwindows/graph_file_loading.h"
#include "graphics/graph_file_keywords.h"

namespace quob::app::qt {

DesktopGraphFiles::DesktopGraphFiles(QUOBAppl& application, graphwindows::GraphWindowDocuments& graphs)
    : application_(application), kept_opener_(application.open_window) {
  application_.open_window = [this, &graphs](const std::string& path, int kind, bool show) {
    // A file that cannot be read leaves no window (the loading gave its alert).
    if (kind == graphics::kBinaryGraphCode || kind == graphics::kZippedGraphCode)
      return graphwindows::OpenGraphWindow(graphs, kind, path.c_str()) != nullptr;
    return kept_opener_ && kept_opener_(path, kind, show);
  };
}

DesktopGraphFiles::~DesktopGraphFiles() { application_.open_window = kept_opener_; }

}  // namespace quob::app::qt
