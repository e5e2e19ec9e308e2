// The status bar's painting: a light line on top, a dark one at the bottom, the text at
// x = 8 centred in the band, "Arial" at 10 points.
#include "framework/qt/status_band.h"

#include <QPainter>

namespace quob::framework::qt {

StatusBand::StatusBand(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kBandHeight);
  setAutoFillBackground(false);
  setAccessibleDescription(QStringLiteral("Status"));
}

void StatusBand::SetText(const QString& text) {
  text_ = text.left(255);
  setAccessibleName(text_);  // read by assistive tools, as the band is painted
  update();
}

void StatusBand::paintEvent(QPaintEvent*) {
  painting_ = true;
  QPainter p(this);
  const QPalette& pal = palette();
  p.fillRect(rect(), pal.color(QPalette::Window));
  p.setPen(pal.color(QPalette::Light));
  p.drawLine(0, 0, width() - 1, 0);
  p.setPen(pal.color(QPalette::Dark));
  p.drawLine(0, height() - 1, width() - 1, height() - 1);
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(10);
  p.setFont(font);
  p.setPen(pal.color(QPalette::WindowText));
  const QFontMetrics metrics(font);
  const int y = (kBandHeight - metrics.height()) / 2;
  p.drawText(QRect(8, y, width() - 16, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, text_);
  painting_ = false;
}

}  // namespace quob::framework::qt
