// The list window's view over its lines.
#include "datawindows/qt/list_lines_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStringList>

#include "datawindows/data_document.h"
#include "datawindows/series_editor_glue.h"

namespace quob::datawindows::qt {

namespace {
QStringList Fields(const std::string& text) { return QString::fromStdString(text).split(QLatin1Char('\t')); }
}  // namespace

std::int64_t DataDocumentLines::Count() const { return document_.ShownCount(); }
std::string DataDocumentLines::Line(std::int64_t line) const { return document_.LineText(line); }
std::string DataDocumentLines::Header() const { return EDataDocument::HeaderText(); }
bool DataDocumentLines::IsSelected(std::int64_t line) const { return document_.IsSelected(line); }
void DataDocumentLines::Select(std::int64_t line, bool on) { document_.Select(line, on); }
bool DataDocumentLines::Open(std::int64_t line) { return OpenItem(document_, line); }
bool DataDocumentLines::TypeAhead(int character) { return document_.TypeAhead(character); }
std::int64_t DataDocumentLines::Cursor() const { return document_.CursorLine(); }
void DataDocumentLines::Refresh() { document_.StateRefresh(); }

ListLinesModel::ListLinesModel(ListLines& lines, QObject* parent) : QAbstractTableModel(parent), lines_(lines) {
  Reset();
}

int ListLinesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.Count());
}

int ListLinesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant ListLinesModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= lines_.Count()) return {};
  const QStringList fields = Fields(lines_.Line(index.row()));
  if (index.column() == columns_ - 1) return fields.mid(index.column()).join(QLatin1Char(' '));
  return index.column() < fields.size() ? fields[index.column()] : QString();
}

QVariant ListLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  const QStringList captions = Fields(lines_.Header());
  return section < captions.size() ? captions[section] : QString();
}

void ListLinesModel::Reset() {
  beginResetModel();
  const std::string header = lines_.Header();
  columns_ = header.empty() ? 1 : static_cast<int>(Fields(header).size());
  endResetModel();
}

ListLinesView::ListLinesView(std::unique_ptr<ListLines> lines, QWidget* parent)
    : QTreeView(parent), lines_(std::move(lines)), model_(*lines_) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setModel(&model_);
  setHeaderHidden(lines_->Header().empty());
  header()->setStretchLastSection(true);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { CopySelectionToList(); });
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) lines_->Open(index.row());
  });
  Reload();
}

void ListLinesView::Reload() {
  lines_->Refresh();
  const std::int64_t focus = FocusLine();
  syncing_ = true;
  model_.Reset();
  syncing_ = false;
  if (focus >= 0 && focus < lines_->Count())
    selectionModel()->setCurrentIndex(model_.index(static_cast<int>(focus), 0), QItemSelectionModel::NoUpdate);
  ShowListSelection();
}

std::int64_t ListLinesView::FocusLine() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.row() : -1;
}

void ListLinesView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (FocusLine() >= 0) lines_->Open(FocusLine());
    return;
  }
  const QString text = event->text();
  int character = 0;
  if (key == Qt::Key_Backspace) {
    character = 8;
  } else if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() <= 159 &&
             (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
    character = text[0].unicode();
  }
  if (character != 0 && lines_->TypeAhead(character)) {
    const std::int64_t line = lines_->Cursor();
    if (line >= 0 && line < lines_->Count()) {
      const QModelIndex index = model_.index(static_cast<int>(line), 0);
      selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      scrollTo(index);
    }
    return;
  }
  QTreeView::keyPressEvent(event);
}

void ListLinesView::CopySelectionToList() {
  if (syncing_) return;
  for (std::int64_t line = 0; line < lines_->Count(); ++line)
    lines_->Select(line, selectionModel()->isRowSelected(static_cast<int>(line), QModelIndex()));
}

void ListLinesView::ShowListSelection() {
  syncing_ = true;
  QItemSelection selection;
  for (std::int64_t line = 0; line < lines_->Count(); ++line) {
    if (!lines_->IsSelected(line)) continue;
    const int row = static_cast<int>(line);
    selection.select(model_.index(row, 0), model_.index(row, model_.columnCount() - 1));
  }
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  syncing_ = false;
}

}  // namespace quob::datawindows::qt
