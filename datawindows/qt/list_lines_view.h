// A list window's view: the lines of a list as a scrolling table whose tab-separated fields
// stand in columns under a header band; the view's selection is the list's, Enter or a
// double-click opens the current line, and typed characters go to the list's type-ahead.
#pragma once
#include <QAbstractTableModel>
#include <QTreeView>
#include <cstdint>
#include <memory>
#include <string>

namespace quob::datawindows {
class EDataDocument;
}

namespace quob::datawindows::qt {

//! What a list view shows and does: the list behind it answers these.
class ListLines {
 public:
  virtual ~ListLines() = default;
  virtual std::int64_t Count() const = 0;
  virtual std::string Line(std::int64_t line) const = 0;
  //! The column captions, tab-separated ("": no header band).
  virtual std::string Header() const { return {}; }
  virtual bool IsSelected(std::int64_t) const { return false; }
  virtual void Select(std::int64_t, bool) {}
  virtual bool Open(std::int64_t line) = 0;
  //! A typed character (8: Backspace); false when the view handles the key itself.
  virtual bool TypeAhead(int) { return false; }
  //! The line the list's type-ahead moved to.
  virtual std::int64_t Cursor() const { return 0; }
  //! Brings the lines up to date before they are read again.
  virtual void Refresh() {}
};

//! The lines of a series list: its shown list, header, selection, type-ahead and OpenItem.
class DataDocumentLines : public ListLines {
 public:
  explicit DataDocumentLines(EDataDocument& document) : document_(document) {}
  std::int64_t Count() const override;
  std::string Line(std::int64_t line) const override;
  std::string Header() const override;
  bool IsSelected(std::int64_t line) const override;
  void Select(std::int64_t line, bool on) override;
  bool Open(std::int64_t line) override;
  bool TypeAhead(int character) override;
  std::int64_t Cursor() const override;
  void Refresh() override;
  EDataDocument& Document() const { return document_; }

 private:
  EDataDocument& document_;
};

//! The table model over the lines (one column per header caption, else one).
class ListLinesModel : public QAbstractTableModel {
 public:
  explicit ListLinesModel(ListLines& lines, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  //! The lines read again after the list changed.
  void Reset();

 private:
  ListLines& lines_;
  int columns_ = 1;
};

class ListLinesView : public QTreeView {
 public:
  explicit ListLinesView(std::unique_ptr<ListLines> lines, QWidget* parent = nullptr);
  //! Refreshes the list and shows its lines and selection again.
  void Reload();
  ListLines& Lines() const { return *lines_; }
  //! The line of the focus (-1 when none).
  std::int64_t FocusLine() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CopySelectionToList();
  void ShowListSelection();
  std::unique_ptr<ListLines> lines_;
  ListLinesModel model_;
  bool syncing_ = false;
};

}  // namespace quob::datawindows::qt
