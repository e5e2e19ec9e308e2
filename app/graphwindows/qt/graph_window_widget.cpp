/*
 * Paints a graph window from a cached picture and turns its context menu into frame commands.
 * Painting replays the graph when the cached picture differs in size from the widget, and
 * Invalidate empties the cache to force that. Painting and the menu both reach the graph through
 * PlayIfComplete.
 */
#include "app/graphwindows/qt/graph_window_widget.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include "app/graphwindows/graph_window_commands.h"
#include "app/graphwindows/qt/graph_copy.h"
#include "framework/application.h"

namespace quob::graphwindows {

GraphWindowWidget::GraphWindowWidget(GraphWindowDocuments& documents, GraphWindowDocument& window, QWidget* parent)
    : QWidget(parent), documents_(documents), window_(window) {
  // Qt then skips erasing the background, so paintEvent must cover the whole area.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(40, 30);
}

void GraphWindowWidget::Invalidate() {
  picture_ = QImage();
  update();
}

void GraphWindowWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // An empty picture measures 0 by 0 and so counts as outdated: a window left white tries again at
  // the next paint.
  if (picture_.size() != size()) {
    picture_ = QImage();
    documents_.PlayIfComplete(window_, [this](graphics::GraphSource& source) {
      picture_ = GraphScreenPicture(source, width(), height());
    });
  }
  if (picture_.isNull())
    painter.fillRect(rect(), Qt::white);
  else
    painter.drawImage(0, 0, picture_);
}

void GraphWindowWidget::contextMenuEvent(QContextMenuEvent* event) {
  std::vector<std::pair<int, std::string>> items;
  documents_.PlayIfComplete(window_, [&](graphics::GraphSource&) { items = ContextMenuItems(window_); });
  if (items.empty()) return;  // nothing to copy or print while the graph is recorded
  QMenu menu(this);
  for (const auto& [command, text] : items) menu.addAction(QString::fromStdString(text))->setData(command);
  const QAction* chosen = menu.exec(event->globalPos());
  if (chosen == nullptr) return;
  if (framework::EApplication* application = framework::EApplication::Current())
    application->HandleCommand(chosen->data().toInt());
}

}  // namespace quob::graphwindows
