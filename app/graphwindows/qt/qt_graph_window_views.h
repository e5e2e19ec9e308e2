// The graph windows on the desktop: each graph window a document window in the frame's
// MDI area showing its graph, made, titled, sized, shown and closed on the user-interface
// thread whichever thread the graph service calls from.
#pragma once
#include <map>
#include <memory>

#include "app/graphwindows/graph_window_documents.h"
#include "app/graphwindows/qt/graph_frame_document.h"
#include "framework/application.h"
#include "framework/qt/qt_window_system.h"

namespace quob::graphwindows {

class QtGraphWindowViews : public GraphWindowViews {
 public:
  QtGraphWindowViews(framework::EApplication& application, framework::qt::QtWindowSystem& windows);
  ~QtGraphWindowViews() override;
  //! The service the views show; set before the first graph.
  void SetDocuments(GraphWindowDocuments* documents) { documents_ = documents; }

  void Opened(GraphWindowDocument& window) override;
  void Retitled(GraphWindowDocument& window) override;
  void Resize(GraphWindowDocument& window, double width, double height) override;
  void Shown(GraphWindowDocument& window) override;
  //! The print-graphs setting: the graph printed on the user-interface thread.
  void Print(GraphWindowDocument& window) override;
  void Closed(GraphWindowDocument& window) override;

  //! The frame's document of a graph window on the screen; null when it has none.
  GraphFrameDocument* DocumentOf(const GraphWindowDocument& window) const;

 private:
  framework::EApplication& application_;
  framework::qt::QtWindowSystem& windows_;
  GraphWindowDocuments* documents_ = nullptr;
  std::map<const GraphWindowDocument*, std::unique_ptr<GraphFrameDocument>> shown_;
};

//! The desktop's graph windows for their lifetime: the service of the interpreter while
//! they live, the headless one again after them.
class DesktopGraphWindows {
 public:
  DesktopGraphWindows(framework::EApplication& application, framework::qt::QtWindowSystem& windows);
  ~DesktopGraphWindows();
  GraphWindowDocuments& Documents() { return documents_; }
  QtGraphWindowViews& Views() { return views_; }

 private:
  QtGraphWindowViews views_;
  GraphWindowDocuments documents_;
  graphics::GraphWindowService* kept_;
};

}  // namespace quob::graphwindows
