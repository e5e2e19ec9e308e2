// The widget of a "FolderTabs" item: a row of tabs over a page body, the page items its
// children; a click on another tab shows that page.
#pragma once
#include <QWidget>

#include "framework/dialogs/folder_tab_set.h"

namespace quob::framework::dialogs::qt {

class FolderTabsWidget : public QWidget {
 public:
  explicit FolderTabsWidget(QWidget* parent);
  //! The tabs to show (the dialog's; they outlive the widget's use of them).
  void SetTabs(FolderTabSet* tabs);
  FolderTabSet* Tabs() const { return tabs_; }
  //! The height of a text line in the dialog font (the height of "1").
  int TextHeight() const;
  //! Lays the tabs out as painting does (done before every paint and on attaching).
  void LayoutTabs();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  FolderTabSet* tabs_ = nullptr;
};

//! A bump edge (raised outside, sunken inside) along the sides of a rectangle.
inline constexpr int kEdgeLeft = 1, kEdgeTop = 2, kEdgeRight = 4, kEdgeBottom = 8, kEdgeAll = 15;
void DrawBumpEdge(class QPainter& painter, const QRect& rect, int sides, const QPalette& palette);
void DrawSunkenEdge(QPainter& painter, const QRect& rect, int sides, const QPalette& palette);

}  // namespace quob::framework::dialogs::qt
