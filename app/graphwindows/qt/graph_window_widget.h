// The client area of a graph window: the window's finished graph played by the painter
// onto a picture of the area's size (white while the graph is being recorded).
#pragma once
#include <QImage>
#include <QWidget>

#include "app/graphwindows/graph_window_documents.h"

namespace quob::graphwindows {

class GraphWindowWidget : public QWidget {
 public:
  GraphWindowWidget(GraphWindowDocuments& documents, GraphWindowDocument& window, QWidget* parent = nullptr);
  //! The graph changed (a new recording ended, a file was loaded): play it again.
  void Invalidate();
  //! The size the window asks for its client area (the recorded page on the screen).
  void SetPreferredSize(QSize size) { preferred_ = size; updateGeometry(); }
  QSize sizeHint() const override { return preferred_.isValid() ? preferred_ : QWidget::sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  //! Copy, Print, Export and the colour item; the choice goes to the frame as a command.
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  GraphWindowDocuments& documents_;
  GraphWindowDocument& window_;
  QImage picture_;  // the last play, kept while the size and the graph stay
  QSize preferred_;
};

}  // namespace quob::graphwindows
