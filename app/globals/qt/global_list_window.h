// The list of global variables on the desktop: the list's table shown by the framework's
// table control in a document window of the frame's MDI area, one window at most. Delete
// (10027) removes the selected rows' names, OpenCell opens a row's matrix, and the list's
// notifications and the focus refill it.
#pragma once
#include <QPointer>
#include <memory>
#include <vector>

#include "app/globals/global_variable_list.h"
#include "framework/application.h"
#include "framework/document.h"
#include "framework/qt/qt_window_system.h"
#include "framework/table/table.h"
#include "framework/table/table_selections.h"

namespace quob::framework::table::qt {
class TableWidget;
}

namespace quob::app {
class QUOBAppl;
}

namespace quob::app::globals {

//! The table control's questions answered from the list; rows are selected whole.
class GlobalListTable : public framework::table::ETable {
 public:
  explicit GlobalListTable(GlobalVariableList& list) : list_(list) {}
  void TableSize(std::int64_t& n_rows, std::int64_t& n_columns) const override;
  int GetCell(std::int64_t row, std::int64_t column, char* text, framework::table::TableCellFormat& format) override;
  void ColumnHeader(std::int64_t column, char* text, int& alignment) override;
  int ColumnWidth(std::int64_t column) const override;
  //! The display rows selected, first to last.
  std::vector<long> SelectedRows() const;
  //! The list was refilled: the selection takes its new size and everything is redrawn.
  void Refilled();

 private:
  GlobalVariableList& list_;

 public:
  framework::table::ETableLinearSelect selection{*this};
};

class GlobalListWindows;

//! The window's document: the list, its table and the commands it answers.
class GlobalListDocument : public framework::EDocument {
 public:
  explicit GlobalListDocument(GlobalListWindows& windows) : owner_(windows) {}
  ~GlobalListDocument() override;
  int DocumentKind() const override { return kGlobalListKind; }
  bool Close() override;
  void Delete() override;
  bool CanDelete() const override { return list.DeleteEnabled(); }
  bool HasEntries() const override { return list.RowCount() > 0; }
  bool OpenCell(long row, long column) override;
  void Notify(int code, long argument) override;
  void OnFocus(bool gained) override;

  GlobalVariableList list;
  GlobalListTable table{list};
  //! The table's view; it goes before the table it shows.
  QPointer<framework::table::qt::TableWidget> widget;
  bool closing = false;  //!< set while the frame closes the window

  static constexpr int kGlobalListKind = 305;

 private:
  //! Redraws the table when the list was refilled while a refresh was pending.
  void Refresh(bool was_pending);
  GlobalListWindows& owner_;
};

//! The desktop's list window for its lifetime; Open makes it or brings it to the front.
class GlobalListWindows {
 public:
  GlobalListWindows(framework::EApplication& application, framework::qt::QtWindowSystem& windows);
  ~GlobalListWindows();
  void Open();
  GlobalListDocument* Document() const { return document_.get(); }
  //! The frame closed the window: it goes once the close has returned.
  void Closed(GlobalListDocument& document);
  //! How Open of a row shows its array (the desktop's matrix windows); none keeps Open greyed.
  void SetOpenMatrix(GlobalVariableList::OpenMatrix open);

 private:
  framework::EApplication& application_;
  framework::qt::QtWindowSystem& windows_;
  std::unique_ptr<GlobalListDocument> document_;
  GlobalVariableList::OpenMatrix open_matrix_;
};

//! The desktop's windows, opened by the application's command 10305 while they live.
class DesktopGlobalList : public GlobalListWindows {
 public:
  DesktopGlobalList(QUOBAppl& application, framework::qt::QtWindowSystem& windows);
  ~DesktopGlobalList();

 private:
  QUOBAppl& application_;
};

}  // namespace quob::app::globals
