// A graph window as the frame's documents know it: closing it closes the graph window,
// and Copy puts the graph on the clipboard as a picture and a metafile.
#pragma once
#include "app/graphwindows/graph_window_documents.h"
#include "framework/document.h"

namespace quob::graphwindows {

class GraphWindowWidget;

class GraphFrameDocument : public framework::EDocument {
 public:
  GraphFrameDocument(GraphWindowDocuments& documents, GraphWindowDocument& window)
      : documents_(documents), window_(window) {}
  int DocumentKind() const override { return kGraphDocumentKind; }
  bool Close() override;
  void Copy() override;
  bool CanCopy() const override { return window_.complete; }

  GraphWindowDocument& Window() { return window_; }
  void SetWidget(GraphWindowWidget* widget) { widget_ = widget; }
  GraphWindowWidget* Widget() const { return widget_; }
  //! Set while the frame closes the window: the views do not remove it again.
  bool closing = false;

  static constexpr int kGraphDocumentKind = 201;

 private:
  GraphWindowDocuments& documents_;
  GraphWindowDocument& window_;
  GraphWindowWidget* widget_ = nullptr;
};

}  // namespace quob::graphwindows
