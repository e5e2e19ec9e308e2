#include "app/graphwindows/qt/graph_window_widget.h"

#include <QPainter>

#include "app/graphwindows/qt/graph_copy.h"

namespace quob::graphwindows {

GraphWindowWidget::GraphWindowWidget(GraphWindowDocuments& documents, GraphWindowDocument& window, QWidget* parent)
    : QWidget(parent), documents_(documents), window_(window) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(40, 30);
}

void GraphWindowWidget::Invalidate() {
  picture_ = QImage();
  update();
}

void GraphWindowWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (picture_.size() != size()) {
    picture_ = QImage();
    documents_.PlayIfComplete(window_, [this](graphics::GraphSource& source) {
      picture_ = GraphBitmap(source, width(), height());
    });
  }
  if (picture_.isNull())
    painter.fillRect(rect(), Qt::white);
  else
    painter.drawImage(0, 0, picture_);
}

}  // namespace quob::graphwindows
