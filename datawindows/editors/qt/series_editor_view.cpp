#include "datawindows/editors/qt/series_editor_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include "framework/qt/qt_text.h"
#include "framework/table/qt/table_widget.h"

namespace quob::datawindows::qt {

SeriesEditorView::SeriesEditorView(QWidget* parent, TSEditDocument& editor)
    : QWidget(parent), editor_(editor), grid_(std::make_unique<SeriesGridTable>(editor)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  header_ = new QLabel(this);
  header_->setTextFormat(Qt::PlainText);
  header_->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(header_);
  table_ = new framework::table::qt::TableWidget(this, *grid_);
  layout->addWidget(table_, 1);
  setFocusProxy(table_);
  header_->setText(framework::qt::ToQString(editor_.HeaderLine()));
}

SeriesEditorView::~SeriesEditorView() {
  // The table control goes before the grid it shows (children go only after the members).
  delete table_;
}

void SeriesEditorView::Reload() {
  header_->setText(framework::qt::ToQString(editor_.HeaderLine()));
  if (grid_->laid_out) grid_->Reload();
}

}  // namespace quob::datawindows::qt
