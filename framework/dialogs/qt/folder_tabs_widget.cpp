// Tabs from x = 7, each its name's width + 14 wide; the current tab reaches 2 pixels
// higher and lower than the others, over the body's top edge.
#include "framework/dialogs/qt/folder_tabs_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "framework/dialogs/qt/dialog_text.h"

namespace quob::framework::dialogs::qt {
namespace {

// Two nested 1-pixel frames: first (outer) with its top-left and bottom-right colours,
// then the inner one.
void Frame(QPainter& p, const QRect& r, int sides, const QColor& top_left, const QColor& bottom_right) {
  const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
  p.setPen(top_left);
  if (sides & kEdgeTop) p.drawLine(l, t, rt, t);
  if (sides & kEdgeLeft) p.drawLine(l, t, l, b);
  p.setPen(bottom_right);
  if (sides & kEdgeRight) p.drawLine(rt, t, rt, b);
  if (sides & kEdgeBottom) p.drawLine(l, b, rt, b);
}

}  // namespace

void DrawBumpEdge(QPainter& painter, const QRect& rect, int sides, const QPalette& palette) {
  Frame(painter, rect, sides, palette.color(QPalette::Light), palette.color(QPalette::Dark));
  Frame(painter, rect.adjusted(1, 1, -1, -1), sides, palette.color(QPalette::Dark), palette.color(QPalette::Light));
}

void DrawSunkenEdge(QPainter& painter, const QRect& rect, int sides, const QPalette& palette) {
  Frame(painter, rect, sides, palette.color(QPalette::Mid), palette.color(QPalette::Light));
  Frame(painter, rect.adjusted(1, 1, -1, -1), sides, palette.color(QPalette::Dark), palette.color(QPalette::Midlight));
}

FolderTabsWidget::FolderTabsWidget(QWidget* parent) : QWidget(parent) {}

void FolderTabsWidget::SetTabs(FolderTabSet* tabs) {
  tabs_ = tabs;
  LayoutTabs();
  update();
}

int FolderTabsWidget::TextHeight() const { return fontMetrics().boundingRect(QStringLiteral("1")).height(); }

void FolderTabsWidget::LayoutTabs() {
  if (tabs_ == nullptr) return;
  const QFontMetrics metrics = fontMetrics();
  tabs_->LayoutTabs(0, 2, TextHeight(), [&metrics](std::string_view name) {
    return metrics.horizontalAdvance(ToQ(std::string(name)));
  });
}

void FolderTabsWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& palette = this->palette();
  painter.fillRect(rect(), palette.color(QPalette::Button));
  const int h = TextHeight();
  const QRect body(0, FolderTabSet::BodyTop(h), width(), height() - FolderTabSet::BodyTop(h));
  DrawBumpEdge(painter, body, kEdgeAll, palette);
  if (tabs_ == nullptr) return;
  LayoutTabs();
  painter.setFont(font());
  for (std::size_t i = 0; i < tabs_->pages.size(); ++i) {
    const FolderPage& page = tabs_->pages[i];
    if (page.hidden) continue;
    const bool current = static_cast<int>(i) == tabs_->current;
    QRect tab(page.tab.left, page.tab.top, page.tab.Width(), page.tab.Height());
    if (current)
      tab.adjust(0, -2, 0, 2);
    else
      tab.adjust(0, 0, 0, -1);
    painter.fillRect(tab, palette.color(QPalette::Button));
    if (current)
      DrawBumpEdge(painter, tab, kEdgeTop | kEdgeLeft | kEdgeRight, palette);
    else
      DrawSunkenEdge(painter, tab, kEdgeTop | kEdgeLeft | kEdgeRight, palette);
    painter.setPen(palette.color(QPalette::ButtonText));
    painter.drawText(QRect(page.tab.left + 7, page.tab.top + 7, page.tab.Width() - 7, h + 4),
                     Qt::AlignLeft | Qt::AlignTop, ToQ(page.name));
  }
}

void FolderTabsWidget::mousePressEvent(QMouseEvent* event) {
  if (tabs_ == nullptr || event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  const QPoint p = event->position().toPoint();
  if (tabs_->Click({p.x(), p.y()}))
    update();
  else
    QWidget::mousePressEvent(event);
}

}  // namespace quob::framework::dialogs::qt
