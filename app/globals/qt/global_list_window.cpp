/*
 * Puts the global list into an MDI window: GlobalListTable answers the table control from the
 * list, GlobalListDocument turns the frame's commands into list calls, and GlobalListWindows owns
 * at most one document. After a refill the table has to be told through Refilled, or its selection
 * and scroll ranges keep the old row count. Open either refills and activates the existing
 * document or builds a document, its frame and its view in that order. On close the owner lets go
 * of the document at once, but it is destroyed later by a posted call.
 */
#include "app/globals/qt/global_list_window.h"

#include <QMdiSubWindow>
#include <cstdio>
#include <utility>

#include "app/quob_application.h"
#include "framework/qt/document_subwindow.h"
#include "framework/table/qt/table_widget.h"

namespace quob::app::globals {

namespace fw = framework;
namespace tbl = framework::table;

void GlobalListTable::TableSize(std::int64_t& n_rows, std::int64_t& n_columns) const {
  n_rows = list_.RowCount();
  n_columns = 3;
}

int GlobalListTable::GetCell(std::int64_t row, std::int64_t column, char* text, tbl::TableCellFormat& format) {
  // The caller's buffer must hold kCellTextSize bytes; longer text is cut.
  std::snprintf(text, tbl::kCellTextSize, "%s", list_.CellText(static_cast<long>(row), static_cast<int>(column)).c_str());
  format.alignment = column == kValueColumn ? 1 : 0;
  return tbl::kCellText;
}

void GlobalListTable::ColumnHeader(std::int64_t column, char* text, int& alignment) {
  std::snprintf(text, tbl::kCellTextSize, "%s", GlobalVariableList::ColumnTitle(static_cast<int>(column)));
  alignment = 2;
}

int GlobalListTable::ColumnWidth(std::int64_t column) const {
  // Copies of a character of the display font, and a character's margin.
  const int unit = char_width > 0 ? char_width : 8;
  // With the fallback unit of 8, the name column takes (16 + 1) * 8 = 136.
  return (GlobalVariableList::ColumnWidth(static_cast<int>(column)) + 1) * unit;
}

std::vector<long> GlobalListTable::SelectedRows() const {
  std::vector<long> picked;
  // Rows are selected whole, so testing column 0 is enough.
  for (std::int64_t r = 0; r < RowCount(); ++r)
    if (selection.IsSelected(r, 0)) picked.push_back(static_cast<long>(r));
  return picked;
}

void GlobalListTable::Refilled() {
  selection.SyncSize();
  // With 10 rows left, a focus on row 12 moves to row 9; an empty list puts it at 0.
  if (rows.focus >= RowCount()) rows.focus = RowCount() > 0 ? RowCount() - 1 : 0;
  // Before the first layout only the selection and the focus are corrected.
  if (!laid_out) return;
  UpdateScrollRanges();
  InvalidateDataArea();
}

// The view refers to the table, a member that outlives this body. The QPointer is null if Qt has
// already destroyed the widget, and the delete then does nothing.
GlobalListDocument::~GlobalListDocument() { delete widget.data(); }

bool GlobalListDocument::Close() {
  if (!CloseRequest()) return false;
  closing = true;
  // Closed only posts the destruction, so this object is still alive for the return.
  owner_.Closed(*this);
  return true;
}

void GlobalListDocument::Delete() {
  if (!list.DeleteEnabled()) return;
  // The selection is read before the list is rebuilt, while its row numbers still match the names.
  list.DeleteSelected(table.SelectedRows());
  table.Refilled();
}

bool GlobalListDocument::OpenCell(long row, long) { return list.OpenEntry(row); }

void GlobalListDocument::Refresh(bool was_pending) {
  // A refresh that was pending and no longer is means Fill succeeded; while a program runs it
  // stays pending and nothing is redrawn.
  if (was_pending && !list.RefreshPending()) table.Refilled();
}

void GlobalListDocument::Notify(int code, long argument) {
  // Code 517 sets the mark itself and leaves it set, so it causes no redraw of its own.
  const bool was_pending = list.RefreshPending() || code == 517;
  list.Notify(code);
  Refresh(was_pending);
  EDocument::Notify(code, argument);
}

void GlobalListDocument::OnFocus(bool gained) {
  if (!gained) return;
  const bool was_pending = list.RefreshPending();
  list.OnFocus();
  Refresh(was_pending);
}

GlobalListWindows::GlobalListWindows(fw::EApplication& application, fw::qt::QtWindowSystem& windows)
    : application_(application), windows_(windows) {}

GlobalListWindows::~GlobalListWindows() {
  if (document_ != nullptr && !document_->closing) application_.RemoveDocument(document_.get());
}

void GlobalListWindows::Open() {
  if (document_ != nullptr) {
    // The open window shows the table as it is now.
    if (document_->list.Fill()) document_->table.Refilled();
    windows_.ShowDocument(document_.get(), fw::DocumentShow::kActivate);
    application_.ActivateDocument(document_.get());
    return;
  }
  auto document = std::make_unique<GlobalListDocument>(*this);
  GlobalListDocument* made = document.get();
  made->list.open_matrix = open_matrix_;
  // Without a frame the unique_ptr frees the document here, before the application has heard of
  // it.
  if (!windows_.MakeDocumentWindow(made, application_.Documents().empty())) return;
  QMdiSubWindow* sub = windows_.WindowOf(made);
  made->widget = new tbl::qt::TableWidget(nullptr, made->table);
  framework::qt::ReplaceCanvas(*sub, made->widget);
  made->SetTitle(GlobalVariableList::Title());
  windows_.SetCaption(made, GlobalVariableList::Title());
  application_.AddDocument(made);
  // The raw pointer stays good after the move, since only the ownership changes hands.
  document_ = std::move(document);
  sub->show();
  application_.ActivateDocument(made);
}

void GlobalListWindows::SetOpenMatrix(GlobalVariableList::OpenMatrix open) {
  open_matrix_ = std::move(open);
  if (document_ != nullptr) document_->list.open_matrix = open_matrix_;
}

void GlobalListWindows::Closed(GlobalListDocument& document) {
  if (document_.get() != &document) return;
  // The frame is still inside the document's Close: it goes after that returns.
  GlobalListDocument* gone = document_.release();
  windows_.Post([gone] { delete gone; });
}

DesktopGlobalList::DesktopGlobalList(QUOBAppl& application, fw::qt::QtWindowSystem& windows)
    : GlobalListWindows(application, windows), application_(application) {
  application_.open_global_list = [this] { Open(); };
}

// The hook captured this object, so it must be emptied before the object goes.
DesktopGlobalList::~DesktopGlobalList() { application_.open_global_list = nullptr; }

}  // namespace quob::app::globals
