/*
 * Stacks the window's prompt lines over the table control and lets the table take the keyboard
 * focus for the whole view. The view owns the grid but only refers to the window, which must
 * outlive it.
 */
#include "datawindows/editors/qt/matrix_window_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include "framework/qt/qt_text.h"
#include "framework/table/qt/table_widget.h"

namespace quob::datawindows::qt {

MatrixWindowView::MatrixWindowView(QWidget* parent, MatrixSpread& window)
    : QWidget(parent), grid_(std::make_unique<MatrixGridTable>(window)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  std::string lines;
  // The break goes before every line but the first, so two lines are joined by one break and none
  // trails.
  for (int n = 0; n < window.HeaderLineCount(); ++n) lines += (n > 0 ? "\n" : "") + window.HeaderLine(n);
  prompt_ = new QLabel(framework::qt::ToQString(lines), this);
  prompt_->setTextFormat(Qt::PlainText);
  prompt_->setContentsMargins(4, 2, 4, 2);
  prompt_->setVisible(window.HeaderLineCount() > 0);
  layout->addWidget(prompt_);
  table_ = new framework::table::qt::TableWidget(this, *grid_);
  layout->addWidget(table_, 1);
  setFocusProxy(table_);
}

MatrixWindowView::~MatrixWindowView() {
  // The table control goes before the grid it shows (children go only after the members).
  delete table_;
}

void MatrixWindowView::Reload() {
  if (grid_->laid_out) grid_->Reload();
}

}  // namespace quob::datawindows::qt
