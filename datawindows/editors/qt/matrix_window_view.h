// A matrix window's widget: the window's prompt lines above its grid, the grid in the
// framework's table control. The view owns the grid; the window (the document) is the
// owner's.
#pragma once
#include <QWidget>
#include <memory>

#include "datawindows/editors/qt/matrix_grid.h"

class QLabel;

namespace quob::framework::table::qt {
class TableWidget;
}

namespace quob::datawindows::qt {

class MatrixWindowView : public QWidget {
 public:
  MatrixWindowView(QWidget* parent, MatrixSpread& window);
  ~MatrixWindowView() override;
  MatrixWindowView(const MatrixWindowView&) = delete;
  MatrixWindowView& operator=(const MatrixWindowView&) = delete;

  MatrixGridTable& Grid() { return *grid_; }
  framework::table::qt::TableWidget& Table() { return *table_; }
  //! The prompt lines, one a line; hidden when the window has none.
  QLabel* Prompt() const { return prompt_; }
  //! After a change made past the grid (Undo, Redo, a command): the grid again.
  void Reload();

 private:
  std::unique_ptr<MatrixGridTable> grid_;
  QLabel* prompt_;
  framework::table::qt::TableWidget* table_;
};

}  // namespace quob::datawindows::qt
