// A list window's view: the lines of a list drawn by the framework's scrolling list in a
// document view, their tab-separated fields in tab-stop columns under a header band; the
// list's selection is the lines', Enter or a double-click opens the focus line, typed
// characters go to the list's type-ahead, and a series list's selected lines drag to another
// list as "application/x-series-list".
#pragma once
#include <functional>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/lists/scroll_list.h"
#include "framework/qt/document_view.h"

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
  //! The series list behind the lines (null: the lines drag nothing and take no drop).
  virtual EDataDocument* SeriesList() const { return nullptr; }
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
  EDataDocument* SeriesList() const override { return &document_; }
  EDataDocument& Document() const { return document_; }

 private:
  EDataDocument& document_;
};

//! The scrolling list over the lines: Ctrl and Shift select several, Enter and a
//! double-click open, typed characters go to the type-ahead.
class ListLinesZone : public framework::lists::EScrollList {
 public:
  explicit ListLinesZone(ListLines& lines);
  std::int64_t LineCount() const override { return lines_.Count(); }
  int HeaderHeight() const override { return has_header_ ? line_height : 0; }
  void GetHeaderText(char* buffer) const override;
  bool GetLine(std::int64_t line, char* text, bool& selected) override;
  bool OnKey(int message, int key, bool is_key_down) override;
  bool OnMouse(int phase, int keys, framework::display::ZonePoint point) override;
  void OnReady() override;
  void Relayout() override { Layout(GetClientRect()); }
  int OnSize() override;

  bool IsCellSelected(const framework::selection::Cell& cell) const override;
  bool ToggleCell(const framework::selection::Cell& cell) override;
  void SelectCellRange(const framework::selection::Cell& a, const framework::selection::Cell& b, int flag) override;
  void SelectAllCells(int flag) override;
  std::int64_t SelectedCount() const override;
  std::int64_t TotalCount() const override { return lines_.Count(); }

  //! The lines changed: the scroll range follows, the focus stays inside, all is repainted.
  void Refresh();
  //! Puts the focus on a line (scrolled into view), which alone is selected.
  void FocusOn(std::int64_t line);

 private:
  void OpenFocusLine();
  ListLines& lines_;
  bool has_header_ = false;
};

//! The lines and their list, made before the view that shows them.
struct ListLinesParts {
  explicit ListLinesParts(std::unique_ptr<ListLines> shown)
      : lines(std::move(shown)), zone(std::make_unique<ListLinesZone>(*lines)) {}
  std::unique_ptr<ListLines> lines;
  std::unique_ptr<ListLinesZone> zone;
};

class ListLinesView : private ListLinesParts, public framework::qt::DocumentView {
 public:
  explicit ListLinesView(std::unique_ptr<ListLines> lines, QWidget* parent = nullptr);
  ~ListLinesView() override;
  //! Refreshes the list and shows its lines and selection again.
  void Reload();
  ListLines& Lines() const { return *lines; }
  ListLinesZone& Zone() const { return *zone; }
  //! The line of the focus (-1 when there is none).
  std::int64_t FocusLine() const;
  //! Field column (tab-separated, from 0) of a line's text; the last field of the header
  //! takes the rest of the line.
  std::string Field(std::int64_t line, int column) const;
  bool HasHeader() const { return !lines->Header().empty(); }
  //! The line's band in the viewport's pixels.
  QRect LineRect(std::int64_t line) const;
  //! What a right click asks for at a screen point (the window's pop-up menu); none: nothing.
  std::function<void(QPoint screen)> context_menu;

 protected:
  //! A held button drawn away from a selected line of a series list drags the selected
  //! lines as "application/x-series-list"; released before, it is a click.
  bool viewportEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QPoint press_;
  bool may_drag_ = false;
};

}  // namespace quob::datawindows::qt
