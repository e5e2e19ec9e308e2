// Widgets of the item kinds, placed at their mapped rectangles, wired to the dialog.
#include "framework/dialogs/qt/qt_dialog_host.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/dialogs/dialog_metrics.h"
#include "framework/dialogs/edialog.h"
#include "framework/dialogs/qt/dialog_control_factory.h"
#include "framework/dialogs/qt/dialog_control_view.h"
#include "framework/dialogs/qt/dialog_font.h"
#include "framework/dialogs/qt/dialog_text.h"
#include "framework/dialogs/qt/folder_tabs_widget.h"
#include "framework/dialogs/qt/group_frame_painter.h"
#include "framework/dialogs/qt/dialog_title_bar.h"

namespace quob::framework::dialogs::qt {
namespace {

QRect Mapped(const DialogRect& r) {
  return QRect(DialogUnitsToPixelsX(r.left), DialogUnitsToPixelsY(r.top), DialogUnitsToPixelsX(r.right) - DialogUnitsToPixelsX(r.left),
               DialogUnitsToPixelsY(r.bottom) - DialogUnitsToPixelsY(r.top));
}

// The height a description gives a drop-down list or combo box holds its dropped list: the
// closed box takes one line of it (at most 14 units, the height descriptions give a closed
// box), and the rest sets how many rows the dropped list shows.
constexpr int kClosedComboUnits = 14;

void PlaceCombo(QComboBox& combo, const QRect& described) {
  combo.setGeometry(described.x(), described.y(), described.width(),
                    std::min(described.height(), DialogUnitsToPixelsY(kClosedComboUnits)));
  const int rows = (described.height() - combo.height()) / std::max(1, combo.fontMetrics().height());
  if (rows > 0) combo.setMaxVisibleItems(rows);
}

// The up-down control: two arrow buttons, up above down.
class UpDown : public QWidget {
 public:
  explicit UpDown(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
      b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      column->addWidget(b);
    }
  }
  QToolButton* up;
  QToolButton* down;
};

}  // namespace

QtDialogHost::QtDialogHost(EDialog& dialog, const DialogTemplate& layout, QWidget* parent)
    : QDialog(parent), dialog_(dialog) {
  UseDialogTitleBar(*this);
  setWindowTitle(ToQ(layout.title));
  setFont(DialogFont(layout.point_size));
  setFixedSize(DialogUnitsToPixelsX(layout.width), DialogUnitsToPixelsY(layout.height));
  QWidget* previous = nullptr;
  for (const DialogItemTemplate& item : layout.items) {
    QWidget* widget = MakeWidget(item, previous);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) PlaceCombo(*combo, Mapped(item.rect));
    else widget->setGeometry(Mapped(item.rect));
    widget->setObjectName(QStringLiteral("item%1").arg(item.id));
    controls_[item.id] = widget;
    previous = widget;
  }
}

QtDialogHost::~QtDialogHost() {
  if (!ended_) dialog_.Detach();
}

QWidget* QtDialogHost::MakeWidget(const DialogItemTemplate& item, QWidget* previous) {
  const int id = item.id;
  const QString text = ToQ(item.text);
  if (QWidget* own = MakeDialogControl(item.window_class, dialog_, id, this)) return own;
  switch (item.kind) {
    case kPushButton: {
      auto* button = new QPushButton(text, this);
      button->setAutoDefault(false);
      if (item.style & kStyleDefault) button->setDefault(true);
      connect(button, &QPushButton::clicked, this, [this, id] { dialog_.Command(id, kClicked); });
      if (item.style & kStyleHeld) {
        // Qt also lets go of a button the mouse leaves while held.
        connect(button, &QPushButton::pressed, this, [this, id] { dialog_.Command(id, kButtonPushed); });
        connect(button, &QPushButton::released, this, [this, id] { dialog_.Command(id, kButtonReleased); });
      }
      return button;
    }
    case kCheckBox: {
      auto* box = new QCheckBox(text, this);
      connect(box, &QCheckBox::clicked, this, [this, id] { dialog_.Command(id, kClicked); });
      return box;
    }
    case kRadioButton: {
      auto* radio = new QRadioButton(text, this);
      radio->setAutoExclusive(false);  // the dialog sets its groups itself
      connect(radio, &QRadioButton::clicked, this, [this, id] { dialog_.Command(id, kClicked); });
      return radio;
    }
    case kEditBox: {
      if (item.style & kStyleMultiLine) {
        // Enter starts a new line; the dialog's default button is left to the other items.
        auto* lines = new QPlainTextEdit(text, this);
        lines->setTabChangesFocus(true);
        connect(lines, &QPlainTextEdit::textChanged, this, [this, id] { dialog_.Command(id, kTextChanged); });
        return lines;
      }
      auto* edit = new QLineEdit(text, this);
      edit->setReadOnly((item.style & kStyleReadOnly) != 0);
      if (item.style & kStyleMasked) edit->setEchoMode(QLineEdit::Password);
      connect(edit, &QLineEdit::textEdited, this, [this, id] { dialog_.Command(id, kTextChanged); });
      return edit;
    }
    case kComboEdit:
    case kDropDownList: {
      auto* combo = new QComboBox(this);
      combo->setEditable(item.kind == kComboEdit);
      connect(combo, &QComboBox::activated, this, [this, id] { dialog_.Command(id, kSelectionChanged); });
      return combo;
    }
    case kListItem:
    case kListItem2:
      return new QListWidget(this);
    case kTableItem:
      return new QTableWidget(this);
    case kUpDown: {
      auto* arrows = new UpDown(this);
      connect(arrows->up, &QToolButton::clicked, this, [this, id] { dialog_.UpDownStep(id, +1); });
      connect(arrows->down, &QToolButton::clicked, this, [this, id] { dialog_.UpDownStep(id, -1); });
      (void)previous;
      return arrows;
    }
    case kProgressBar: {
      auto* bar = new QProgressBar(this);
      bar->setTextVisible(false);
      bar->setRange(0, 32767);
      bar->setValue(0);
      return bar;
    }
    default: {
      if (item.style & kStyleIcon) {
        // The program's icon, drawn at the item's size.
        auto* icon = new QLabel(this);
        const QRect r = Mapped(item.rect);
        icon->setPixmap(QApplication::windowIcon().pixmap(std::min(r.width(), r.height())));
        icon->setAlignment(Qt::AlignCenter);
        icon->setAccessibleName(text);
        return icon;
      }
      auto* label = new QLabel(text, this);
      if (item.style & kStyleCentred) label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
      if (item.style & kStyleRight) label->setAlignment(Qt::AlignRight | Qt::AlignTop);
      return label;
    }
  }
}

QWidget* QtDialogHost::ControlWidget(int id) const {
  auto found = controls_.find(id);
  return found != controls_.end() ? found->second : nullptr;
}

QWidget* QtDialogHost::ItemWidget(int item) const { return ControlWidget(dialog_.ItemToId(item)); }

std::string QtDialogHost::ItemText(int item) const {
  QWidget* w = ItemWidget(item);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return FromQ(edit->text());
  if (auto* lines = qobject_cast<QPlainTextEdit*>(w)) return FromQ(lines->toPlainText());
  if (auto* combo = qobject_cast<QComboBox*>(w)) return FromQ(combo->currentText());
  if (auto* label = qobject_cast<QLabel*>(w)) return FromQ(label->text());
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return FromQ(button->text());
  return {};
}

void QtDialogHost::SetItemText(int item, const std::string& text) {
  QWidget* w = ItemWidget(item);
  const QString q = ToQ(text);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(q);
  else if (auto* lines = qobject_cast<QPlainTextEdit*>(w)) lines->setPlainText(q);
  else if (auto* combo = qobject_cast<QComboBox*>(w)) combo->setEditText(q);
  else if (auto* label = qobject_cast<QLabel*>(w)) label->setText(q);
  else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(q);
}

void QtDialogHost::SelectItemText(int item, int start, int end) {
  if (auto* edit = qobject_cast<QLineEdit*>(ItemWidget(item))) {
    const int length = static_cast<int>(edit->text().size());
    const int last = end < 0 ? length : std::min(end, length);
    edit->setSelection(std::min(start, length), last - std::min(start, length));
  }
}

void QtDialogHost::FocusItem(int item) {
  if (QWidget* w = ItemWidget(item)) w->setFocus(Qt::OtherFocusReason);
}

void QtDialogHost::ShowItem(int item, bool show) {
  if (QWidget* w = ItemWidget(item)) w->setVisible(show);
}

void QtDialogHost::EnableItem(int item, bool enable) {
  if (QWidget* w = ItemWidget(item)) w->setEnabled(enable);
}

int QtDialogHost::Check(int item) const {
  auto* button = qobject_cast<QAbstractButton*>(ItemWidget(item));
  return button != nullptr && button->isChecked() ? 1 : 0;
}

void QtDialogHost::SetCheck(int item, int state) {
  if (auto* button = qobject_cast<QAbstractButton*>(ItemWidget(item))) button->setChecked(state != 0);
}

void QtDialogHost::ResetCombo(int item) {
  if (auto* combo = qobject_cast<QComboBox*>(ItemWidget(item))) combo->clear();
}

void QtDialogHost::AddComboLine(int item, const std::string& line) {
  if (auto* combo = qobject_cast<QComboBox*>(ItemWidget(item))) combo->addItem(ToQ(line));
}

int QtDialogHost::ComboCount(int item) const {
  auto* combo = qobject_cast<QComboBox*>(ItemWidget(item));
  return combo != nullptr ? combo->count() : 0;
}

int QtDialogHost::ComboSelection(int item) const {
  auto* combo = qobject_cast<QComboBox*>(ItemWidget(item));
  return combo != nullptr ? combo->currentIndex() : -1;
}

void QtDialogHost::SetComboSelection(int item, int index) {
  if (auto* combo = qobject_cast<QComboBox*>(ItemWidget(item))) combo->setCurrentIndex(index);
}

void QtDialogHost::SetDefaultButton(int item) {
  for (auto& [id, widget] : controls_)
    if (auto* button = qobject_cast<QPushButton*>(widget)) button->setDefault(widget == ItemWidget(item));
}

void QtDialogHost::SetClientSize(int width, int height) {
  setFixedSize(DialogUnitsToPixelsX(width), DialogUnitsToPixelsY(height));
  // A modal dialog keeps its place among the windows; a modeless one stays on top.
  if (modeless_ && !(windowFlags() & Qt::WindowStaysOnTopHint)) {
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (shown) show();
  }
}

void QtDialogHost::SetItemRange(int item, int low, int high) {
  if (auto* bar = qobject_cast<QProgressBar*>(ItemWidget(item))) bar->setRange(low, high);
}

void QtDialogHost::SetItemValue(int item, int value) {
  if (auto* bar = qobject_cast<QProgressBar*>(ItemWidget(item))) bar->setValue(value);
}

void QtDialogHost::ApplyColours(int item) {
  QWidget* w = ItemWidget(item);
  DialogColour text, background;
  if (w == nullptr || !dialog_.StaticColours(item, text, background)) return;
  QPalette palette = w->palette();
  palette.setColor(QPalette::WindowText, QColor(text.red, text.green, text.blue));
  palette.setColor(QPalette::Window, QColor(background.red, background.green, background.blue));
  w->setPalette(palette);
  w->setAutoFillBackground(true);
  w->update();
}

void QtDialogHost::RepaintItem(int item) { ApplyColours(item); }

void QtDialogHost::AttachControl(int item, DialogItemControl* control) {
  if (auto* view = dynamic_cast<DialogControlView*>(ItemWidget(item))) view->AttachControl(control);
}

void QtDialogHost::RefreshControl(int item) {
  if (auto* view = dynamic_cast<DialogControlView*>(ItemWidget(item))) view->RefreshControl();
}

void QtDialogHost::AttachFolderTabs(int item, FolderTabSet& tabs) {
  auto* folder = dynamic_cast<FolderTabsWidget*>(ItemWidget(item));
  if (folder == nullptr) return;
  // The page items become the tab window's children at their old places relative to its
  // corner, one text line further down, and wait hidden for their page.
  const int line = folder->TextHeight();
  for (const FolderPage& page : tabs.pages) {
    if (page.hidden) continue;
    for (int i = page.last; i >= page.first; --i) {
      QWidget* w = ItemWidget(i);
      if (w == nullptr || w == folder) continue;
      const QPoint at = w->pos() - folder->pos() + QPoint(0, line);
      w->setParent(folder);
      w->move(at);
      w->lower();  // taken from the last, so the items keep the dialog's order of drawing
      w->hide();
    }
  }
  folder->SetTabs(&tabs);
}

void QtDialogHost::MakeGroupFrame(int item) {
  auto* label = qobject_cast<QLabel*>(ItemWidget(item));
  if (label == nullptr) return;
  if (group_frames_ == nullptr) group_frames_ = new GroupFramePainter(this);
  label->installEventFilter(group_frames_);
  label->update();
}

bool QtDialogHost::IsPlainButton(int item) const {
  QWidget* w = ItemWidget(item);
  return qobject_cast<QCheckBox*>(w) != nullptr || qobject_cast<QRadioButton*>(w) != nullptr;
}

void QtDialogHost::SetItemPixelWidth(int item, int width) {
  if (QWidget* w = ItemWidget(item)) w->resize(width, w->height());
}

void QtDialogHost::SetItemMasked(int item, bool masked) {
  if (auto* edit = qobject_cast<QLineEdit*>(ItemWidget(item)))
    edit->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

void QtDialogHost::Close() {
  ended_ = true;
  if (modeless_) {
    hide();
    deleteLater();
  } else {
    done(QDialog::Accepted);  // the result is the dialog's result flag
  }
}

void QtDialogHost::reject() {
  if (!ended_) dialog_.CloseRequested();
}

void QtDialogHost::closeEvent(QCloseEvent* event) {
  if (!ended_) dialog_.CloseRequested();
  event->accept();
}

void QtDialogHost::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    dialog_.ShowHelp();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    // Enter presses the button that has the focus, else the default button, if any.
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused->isEnabled()) {
      focused->click();
      return;
    }
    for (auto& [id, widget] : controls_)
      if (auto* button = qobject_cast<QPushButton*>(widget); button && button->isDefault() && button->isEnabled()) {
        button->click();
        return;
      }
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace quob::framework::dialogs::qt
