// The project windows' reach into the desktop's other windows: View opens an item in the
// window of its kind (program, source and output items in program windows that share the
// item's text, reports in report windows, graphs in graph windows), Add Window(s) lists the
// open program, report, graph and native data file windows, and the items' texts are documents of the editing component that windows can show.
#pragma once
#include <json/value.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/projects/project_window_ui.h"
#include "framework/application.h"

namespace quob::graphwindows {
class GraphFrameDocument;
class GraphWindowDocuments;
}
namespace quob::graphics {
class GraphSource;
}
namespace quob::reports {
class ReportWindows;
}

namespace quob::app::qt {

class DataWindowDocument;
class DesktopTextWindows;

class DesktopProjectItems {
 public:
  //! Fills the project window's view_item and open_windows answers while it lives; graphs
  //! open in the graph windows and the report windows are listed when they are given.
  DesktopProjectItems(framework::EApplication& application, DesktopTextWindows& texts,
                      graphwindows::GraphWindowDocuments* graphs = nullptr, reports::ReportWindows* reports = nullptr);
  ~DesktopProjectItems();
  DesktopProjectItems(const DesktopProjectItems&) = delete;
  DesktopProjectItems& operator=(const DesktopProjectItems&) = delete;

  //! Opens the item (an open window already showing a text item is activated); false
  //! when its kind opens nothing here.
  bool View(projects::QUOBProjectDocument& project, int item);
  //! The open program windows in creation order, the report windows, then the graph
  //! windows holding a finished JSON graph and the native data file windows in the frame's
  //! order. Each window's content is made once, so adding it again finds the same item.
  std::vector<projects::ProjectWindow*> OpenWindows();

 private:
  class TextWindowEntry;
  class ReportWindowEntry;
  class DocumentEntry;
  //! A graph or data window's content and what it was made from.
  struct KeptContent {
    projects::ItemContent content;
    const graphics::GraphSource* source = nullptr;  //!< the graph the JSON copies
    std::string path;                               //!< the file the bytes were read from
  };
  void AddGraphWindow(graphwindows::GraphFrameDocument& graph, std::map<const framework::EDocument*, KeptContent>& kept,
                      std::vector<projects::ProjectWindow*>& windows);
  void AddDataWindow(DataWindowDocument& data, std::map<const framework::EDocument*, KeptContent>& kept,
                     std::vector<projects::ProjectWindow*>& windows);
  framework::EApplication& application_;
  DesktopTextWindows& texts_;
  graphwindows::GraphWindowDocuments* graphs_;
  reports::ReportWindows* reports_;
  std::vector<std::unique_ptr<projects::ProjectWindow>> entries_;
  //! Each report window's content, made once, so that adding it again finds the same item.
  std::map<const framework::EDocument*, std::shared_ptr<Json::Value>> report_contents_;
  std::map<const framework::EDocument*, KeptContent> document_contents_;
};

}  // namespace quob::app::qt
