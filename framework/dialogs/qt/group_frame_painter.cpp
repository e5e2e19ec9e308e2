// The edge half an "M" down, the caption one "M" from the left over the edge's top, on
// the button face so that the line under it does not show.
#include "framework/dialogs/qt/group_frame_painter.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

#include "framework/dialogs/group_frame.h"
#include "framework/dialogs/qt/folder_tabs_widget.h"

namespace quob::framework::dialogs::qt {

bool GroupFramePainter::eventFilter(QObject* watched, QEvent* event) {
  auto* label = qobject_cast<QLabel*>(watched);
  if (label == nullptr || event->type() != QEvent::Paint) return QObject::eventFilter(watched, event);
  QPainter painter(label);
  painter.setFont(label->font());
  const QFontMetrics metrics(label->font());
  const int m_width = metrics.horizontalAdvance(QLatin1Char('M'));
  const int m_height = metrics.height();
  const QRect client = label->rect();
  const GroupFrameGeometry g = GroupFrameLayout({client.top(), client.left(), client.top() + client.height(),
                                                 client.left() + client.width()}, m_width, m_height);
  const QPalette& palette = label->palette();
  painter.fillRect(client, palette.color(QPalette::Button));  // the erase of the dialog's face
  DrawBumpEdge(painter, QRect(g.edge.left, g.edge.top, g.edge.Width(), g.edge.Height()), kEdgeAll, palette);
  const QString text = label->text().left(255);
  if (!text.isEmpty()) {
    const QRect box(g.text_x, g.text_y, metrics.horizontalAdvance(text), m_height);
    painter.fillRect(box, palette.color(QPalette::Button));
    painter.setPen(palette.color(QPalette::ButtonText));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
  }
  return true;
}

}  // namespace quob::framework::dialogs::qt
