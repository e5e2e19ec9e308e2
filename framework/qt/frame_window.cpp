// The frame window's construction and its event handlers; every command goes to the
// application's routing, which never lets an error reach Qt.
#include "framework/qt/frame_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QVBoxLayout>

#include "framework/menu_resource.h"
#include "framework/qt/dark_title_bar.h"
#include "framework/qt/frame_keys.h"
#include "framework/qt/mdi_window_menu.h"
#include "framework/qt/qt_text.h"

namespace quob::framework::qt {

namespace {
constexpr int kRecentFilesItem = 10003;
constexpr int kRecentFoldersItem = 10014;
}  // namespace

FrameWindow::FrameWindow(EApplication& application, const std::string& program_folder, const FrameTables* tables)
    : application_(application), mdi_(new QMdiArea), tools_(new QToolBar), status_(new StatusBand) {
  setWindowTitle(QString::fromLatin1(kFrameTitle));
  const QIcon icon(QString::fromStdString(program_folder + "resources/icons/stdapplic.svg"));
  setWindowIcon(icon);
  QApplication::setWindowIcon(icon);  // the document windows' title bars show it too
  mdi_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  // Windows moved past the edges of the area are reached by its scroll bars.
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  tools_->setMovable(false);
  tools_->setFloatable(false);
  tools_->setIconSize(QSize(32, 32));
  tools_->setAutoFillBackground(true);
  tools_->setMinimumHeight(kBandHeight);
  tools_->setMaximumHeight(kBandHeight);
  tools_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The client area under the menu bar is three bands: tool bar, MDI area, status bar.
  auto* centre = new QWidget;
  auto* layout = new QVBoxLayout(centre);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tools_);
  layout->addWidget(mdi_, 1);
  layout->addWidget(status_);
  setCentralWidget(centre);
  if (tables != nullptr) {
    BuildMenus(tables->menu);
    BuildShortcuts(tables->keys);
  } else {
    BuildMenus(program_folder);
    BuildShortcuts(ParseAcceleratorTable(ReadResource(program_folder, "appl_acc_table.txt")));
  }
  new FrameKeys(this, shortcuts_);
  for (QAction* top : menuBar()->actions())
    if (top->menu() != nullptr && top->text().remove(QLatin1Char('&')) == QLatin1String("Window"))
      new MdiWindowMenu(top->menu(), mdi_);
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
    for (EDocument* d : application_.Documents())
      if (w && w->property("quob_document").value<void*>() == d) application_.ActivateDocument(d);
  });
  application_.SetRecentMenuView(this);
}

FrameWindow::~FrameWindow() {
  // The MDI area outlives this part of the window while the base class destroys it, and its
  // last activation signals must not reach the handlers of a frame that is gone.
  disconnect(mdi_, nullptr, this, nullptr);
  application_.SetRecentMenuView(nullptr);
}

QAction* FrameWindow::AddCommand(QMenu* menu, int command, const QString& text) {
  QAction* action = menu->addAction(text);
  connect(action, &QAction::triggered, this, [this, command] { application_.HandleCommand(command); });
  actions_[command] = action;
  return action;
}

void FrameWindow::BuildMenus(const std::string& program_folder) {
  for (const MenuPopup& popup : ParseMenuResource(ReadResource(program_folder, "application_menu.txt"))) {
    QMenu* menu = menuBar()->addMenu(ToQString(popup.text));
    connect(menu, &QMenu::aboutToShow, this, [this] { application_.UpdateMenus(); });
    for (const MenuItem& item : popup.items) {
      if (item.command == 0) {
        menu->addSeparator();
      } else if (item.command == kRecentFilesItem || item.command == kRecentFoldersItem) {
        QMenu* sub = menu->addMenu(ToQString(item.text));
        (item.command == kRecentFilesItem ? recent_files_ : recent_folders_) = sub;
      } else {
        // The key is shown only: the frame's shortcuts send the commands.
        const QString key = item.key.empty() ? QString() : QStringLiteral("\t") + ToQString(item.key);
        AddCommand(menu, item.command, ToQString(item.text) + key);
      }
    }
  }
}

void FrameWindow::BuildMenus(const std::vector<FrameMenuRow>& rows) {
  std::vector<QMenu*> open;  // the popups not yet closed, innermost last
  for (const FrameMenuRow& row : rows) {
    QMenu* menu = open.empty() ? nullptr : open.back();
    if (row.kind == FrameMenuRow::kEnd) {
      if (!open.empty()) open.pop_back();
    } else if (row.kind == FrameMenuRow::kPopup) {
      QMenu* sub = menu != nullptr ? menu->addMenu(ToQString(row.text)) : menuBar()->addMenu(ToQString(row.text));
      if (menu == nullptr) connect(sub, &QMenu::aboutToShow, this, [this] { application_.UpdateMenus(); });
      open.push_back(sub);
    } else if (menu == nullptr) {
      continue;  // an item outside every popup has no place
    } else if (row.kind == FrameMenuRow::kSeparator) {
      menu->addSeparator();
    } else if (row.command == kRecentFilesItem || row.command == kRecentFoldersItem) {
      QMenu* sub = menu->addMenu(ToQString(row.text));
      (row.command == kRecentFilesItem ? recent_files_ : recent_folders_) = sub;
    } else {
      const QString key = row.key.empty() ? QString() : QStringLiteral("\t") + ToQString(row.key);
      AddCommand(menu, row.command, ToQString(row.text) + key);
    }
  }
}

void FrameWindow::BuildShortcuts(const std::vector<Accelerator>& keys) {
  for (const Accelerator& a : keys) {
    auto* shortcut = new QShortcut(QKeySequence(QString::fromStdString(a.key)), this);
    shortcut->setContext(Qt::WindowShortcut);
    const int command = a.command;
    connect(shortcut, &QShortcut::activated, this, [this, command] { application_.HandleCommand(command); });
    shortcuts_.push_back(shortcut);
  }
}

QAction* FrameWindow::ActionOf(int command) const {
  auto it = actions_.find(command);
  return it == actions_.end() ? nullptr : it->second;
}

// Items are changed in place or added; the lists never shrink.
void FrameWindow::Rebuild(QMenu* menu, int first_command, const std::vector<std::string>& paths) {
  if (!menu) return;
  const QList<QAction*> items = menu->actions();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const QString text = ToQString(EMRUManager::MenuItemText(i, paths[i]));
    if (static_cast<qsizetype>(i) < items.size())
      items[static_cast<qsizetype>(i)]->setText(text);
    else
      AddCommand(menu, first_command + static_cast<int>(i), text);
  }
}

void FrameWindow::ShowRecentFiles(const EMRUManager& lists) {
  std::vector<std::string> paths;
  RecentFile entry;
  for (std::size_t i = 0; lists.GetFile(i, entry); ++i) paths.push_back(entry.path);
  Rebuild(recent_files_, kFirstRecentFileCommand, paths);
}

void FrameWindow::ShowRecentFolders(const EMRUManager& lists) {
  std::vector<std::string> paths;
  std::string folder;
  for (std::size_t i = 0; lists.GetFolder(i, folder); ++i) paths.push_back(folder);
  Rebuild(recent_folders_, kFirstRecentFolderCommand, paths);
}

void FrameWindow::ShowAtStart() {
  if (application_.StartsMinimised())
    showMinimized();
  else
    showMaximized();
}

bool FrameWindow::AnswerEndSession() { return application_.QueryEndSession(); }

void FrameWindow::closeEvent(QCloseEvent* event) {
  if (application_.QueryClose())
    event->accept();
  else
    event->ignore();
}

void FrameWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
    SetDarkTitleBar(this);
    for (QMdiSubWindow* w : mdi_->subWindowList())
      if (w->widget()) w->widget()->update();
  }
}

void FrameWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  SetDarkTitleBar(this);  // the window exists on the display from its first show
}

}  // namespace quob::framework::qt
