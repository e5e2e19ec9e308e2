// A series editor's widget: the window's header line (the range of its values) above its
// grid, the grid in the framework's table control. The view owns the grid; the editor (the
// document) is its owner's.
#pragma once
#include <QWidget>
#include <memory>

#include "datawindows/editors/qt/series_grid.h"

class QLabel;

namespace quob::framework::table::qt {
class TableWidget;
}

namespace quob::datawindows::qt {

class SeriesEditorView : public QWidget {
 public:
  SeriesEditorView(QWidget* parent, TSEditDocument& editor);
  ~SeriesEditorView() override;
  SeriesEditorView(const SeriesEditorView&) = delete;
  SeriesEditorView& operator=(const SeriesEditorView&) = delete;

  SeriesGridTable& Grid() { return *grid_; }
  framework::table::qt::TableWidget& Table() { return *table_; }
  QLabel* Header() const { return header_; }
  //! After a change made past the grid: the header line and the grid again.
  void Reload();
  //! After the layout dialog: the grid's cells measured and laid out again, then Reload.
  void Relayout();

 protected:
  //! A right click on the grid opens the editor's pop-up menu; Ctrl+Z and Shift+Ctrl+Z
  //! (Ctrl+Y) in the cell's edit box undo and redo as on the grid: a changed box text is
  //! first given back, then the steps are undone.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TSEditDocument& editor_;
  std::unique_ptr<SeriesGridTable> grid_;
  QLabel* header_;
  framework::table::qt::TableWidget* table_;
};

}  // namespace quob::datawindows::qt
