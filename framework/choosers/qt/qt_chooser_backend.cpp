// The file dialog, its filters (each pattern in both letter cases, details hidden) and
// the checks on accept. The chosen filter is read by its place in the type box: with the
// details hidden the box shows the bare names, which the dialog's own filter lookup does
// not find again.
#include "framework/choosers/qt/qt_chooser_backend.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QLineEdit>
#include <QStringList>

#include "framework/dialogs/qt/dialog_text.h"
#include "framework/dialogs/qt/qt_dialog_runner.h"

namespace quob::framework::choosers::qt {
namespace {

using dialogs::qt::FromQ;
using dialogs::qt::ToQ;

class ChooserDialog : public QFileDialog {
 public:
  ChooserDialog(const ChooserRequest& request, QWidget* parent)
      : QFileDialog(parent, ToQ(request.title)), request_(request) {
    setOption(QFileDialog::DontUseNativeDialog, true);
    constexpr int kWidth = 820;  // the name, size, type and date of a file side by side
    resize(std::max(width(), kWidth), height());
    if (request.folders) {
      setFileMode(QFileDialog::Directory);
      setOption(QFileDialog::ShowDirsOnly, true);
      if (!request.folder.empty()) setDirectory(ToQ(request.folder));
      return;
    }
    setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    setOption(QFileDialog::HideNameFilterDetails, true);
    QStringList filters;
    for (const ChooserFilter& filter : request.filters.filters) {
      QStringList patterns;
      for (const std::string& pattern : filter.patterns) patterns << ToQ(pattern);
      filters << ToQ(filter.name) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    setNameFilters(filters);
    filters_ = filters;
    if (!filters.isEmpty()) SelectFilter(request.filters.selected);
    if (QComboBox* box = TypeBox()) {
      // The default extension follows the type chosen.
      connect(box, &QComboBox::currentIndexChanged, this, [this](int index) { UseDefaultExtension(index); });
    }
    UseDefaultExtension(FilterIndex());
    if (!request.folder.empty()) setDirectory(ToQ(request.folder));
    if (!request.initial_name.empty()) selectFile(ToQ(request.initial_name));
  }

  const QString& ChosenFolder() const { return chosen_folder_; }
  int FilterIndex() const {
    const QComboBox* box = TypeBox();
    const int index = box != nullptr ? box->currentIndex() : static_cast<int>(filters_.indexOf(selectedNameFilter()));
    return index >= 0 && index < filters_.size() ? index : 0;
  }

  //! The folder typed into the name field (resolved against the folder shown), else the
  //! one selected.
  QString TypedFolder() const {
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = edit != nullptr ? edit->text().trimmed() : QString();
    if (!typed.isEmpty()) return QDir::cleanPath(directory().absoluteFilePath(typed));
    const QStringList files = selectedFiles();
    return files.isEmpty() ? directory().absolutePath() : files.first();
  }

  void showEvent(QShowEvent* event) override {
    QFileDialog::showEvent(event);
    FitDetailColumns();
  }

  void accept() override {
    // An alert of the checks is owned by this dialog.
    QWidget* previous = dialogs::qt::QtDialogRunner::SetCurrentDialogWindow(this);
    const bool accepted = Check();
    dialogs::qt::QtDialogRunner::SetCurrentDialogWindow(previous);
    if (accepted) QFileDialog::accept();
  }

 private:
  // The detail view's columns (name, size, type, date) wide enough for their texts, and the
  // dialog wide enough for the columns.
  void FitDetailColumns() {
    auto* tree = findChild<QTreeView*>(QStringLiteral("treeView"));
    if (tree == nullptr) return;
    // The folder is read after the show: the columns follow their texts as they come.
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }

  QComboBox* TypeBox() const { return findChild<QComboBox*>(QStringLiteral("fileTypeCombo")); }

  // Shows the filter at that place and lists the files it matches.
  void SelectFilter(int index) {
    if (index < 0 || index >= filters_.size()) index = 0;
    QComboBox* box = TypeBox();
    if (box == nullptr || index >= box->count()) {
      selectNameFilter(filters_.value(index));
      return;
    }
    box->setCurrentIndex(index);
    emit box->activated(index);  // the dialog applies a filter on this signal
  }

  void UseDefaultExtension(int index) {
    if (!request_.save) return;
    const auto& filters = request_.filters.filters;
    const std::string& extension = index >= 0 && index < static_cast<int>(filters.size())
                                       ? filters[static_cast<std::size_t>(index)].default_extension
                                       : request_.filters.default_extension;
    setDefaultSuffix(ToQ(extension));
  }

  bool Check() {
    const QStringList files = selectedFiles();
    const std::string path = files.isEmpty() ? std::string() : FromQ(files.first());
    if (request_.folders) {
      chosen_folder_ = TypedFolder();
      return CheckChosenFolder(FromQ(chosen_folder_));  // false: the dialog stays
    }
    if (request_.check_extension && !path.empty()) {
      const auto& filters = request_.filters.filters;
      const int index = FilterIndex();
      const int type = index < static_cast<int>(filters.size()) ? filters[static_cast<std::size_t>(index)].code : 1;
      return CheckChosenExtension(path, type, request_.save, warned_);
    }
    return true;
  }

  const ChooserRequest& request_;
  QStringList filters_;
  bool warned_ = false;
  QString chosen_folder_;
};

}  // namespace

bool QtChooserBackend::Choose(const ChooserRequest& request, ChooserAnswer& answer) {
  ChooserDialog dialog(request, dialogs::qt::QtDialogRunner::CurrentDialogWindow());
  if (dialog.exec() != QDialog::Accepted) return false;
  if (request.folders) {
    answer.path = FromQ(dialog.ChosenFolder());
    answer.filter = 0;
    return !answer.path.empty();
  }
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return false;
  answer.path = FromQ(files.first());
  answer.filter = request.folders ? 0 : dialog.FilterIndex();
  return true;
}

void InstallQtChoosers() {
  static QtChooserBackend backend;
  SetChooserBackend(&backend);
}

}  // namespace quob::framework::choosers::qt
