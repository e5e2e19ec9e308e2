// Lists and folder tabs in a Qt dialog offscreen, driven by QTest: Tab leaves the list
// without the list seeing the key, Enter presses OK when the list leaves it, a click
// selects and its release tells the dialog, a double-click accepts, the selected line is
// drawn in the highlight colour, a click on the other tab shows its page, and a group
// frame's edge and caption; and a list document in the document view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "framework/dialogs/dialog_metrics.h"
#include "framework/dialogs/dialog_runner.h"
#include "framework/dialogs/qt/dialog_font.h"
#include "framework/dialogs/qt/folder_tabs_widget.h"
#include "framework/dialogs/qt/qt_dialog_host.h"
#include "framework/dialogs/qt/qt_dialog_runner.h"
#include "framework/lists/qt/dialog_list_widget.h"
#include "framework/lists/line_document.h"
#include "framework/lists/qt/tests/list_dialog_fixture.h"
#include "framework/qt/document_view.h"
#include "framework/qt/qt_start.h"
#include "testing/qt/offscreen_application.h"

namespace quob::framework::lists::qt {
namespace {

using dialogs::qt::QtDialogHost;
using testing::Change;
using testing::ListDialog;

const auto* const g_environment = test_support::RegisterOffscreenApplication();

class QtListDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogs::qt::SetDialogFontAliasFile(QUOB_BIN_DIR "/quob-dialog-fonts.conf");
    dialogs::qt::InstallQtDialogs(nullptr);
    InstallListControls();
  }
  void TearDown() override {
    dialogs::SetDialogRunner(nullptr);
    dialogs::ResetDialogFontMetrics();
  }
  // Builds the host, runs the dialog's start and shows it.
  std::unique_ptr<QtDialogHost> Open(ListDialog& dialog, const dialogs::DialogTemplate& layout) {
    auto host = std::make_unique<QtDialogHost>(dialog, layout, nullptr);
    dialog.Initialize(host.get());
    host->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    QApplication::processEvents();
    return host;
  }
};

QWidget* Viewport(QtDialogHost& host, int item) {
  auto* widget = dynamic_cast<DialogListWidget*>(host.ItemWidget(item));
  return widget != nullptr ? widget->viewport() : nullptr;
}

QPoint LineCentre(const ListDialog& dialog, std::int64_t line) {
  const display::ZoneRect band = dialog.list.ItemRect(line);
  return {band.left + 40, (band.top + band.bottom) / 2};
}

TEST_F(QtListDialog, TabLeavesTheListAndEnterPressesOk) {
  ListDialog dialog(testing::PlainTemplate(), 4, 0, 3, false);
  auto host = Open(dialog, testing::PlainTemplate());
  QWidget* list = host->ItemWidget(3);
  ASSERT_NE(dynamic_cast<DialogListWidget*>(list), nullptr);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), host->ItemWidget(4));
  EXPECT_EQ(dialog.list.CurrentLine(), 0);
  EXPECT_TRUE(dialog.changes.empty());
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), host->ItemWidget(2));
  // Down is the list's: the line below is selected alone and the dialog is told.
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(dialog.list.CurrentLine(), 1);
  EXPECT_EQ(dialog.FirstSelected(3, 99), reinterpret_cast<std::uintptr_t>(dialog.lines.texts[1].c_str()));
  EXPECT_EQ(dialog.changes, (std::vector<Change>{{3, dialogs::kItemCommand, 0}}));
  // A list without the accept bit leaves Enter to the dialog's OK.
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_TRUE(host->Ended());
  EXPECT_EQ(dialog.Result(), 1);
}

TEST_F(QtListDialog, ClicksSelectAndADoubleClickAccepts) {
  ListDialog dialog(testing::PlainTemplate(), 4, 2, 3, false);
  auto host = Open(dialog, testing::PlainTemplate());
  QWidget* view = Viewport(*host, 3);
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(view, Qt::LeftButton, {}, LineCentre(dialog, 2));
  EXPECT_EQ(dialog.list.CurrentLine(), 2);
  EXPECT_TRUE(dialog.lines.items.IsSelected(2));
  EXPECT_EQ(dialog.changes.size(), 1u);  // the release, not the press
  EXPECT_FALSE(host->Ended());
  QTest::mouseDClick(view, Qt::LeftButton, {}, LineCentre(dialog, 2));
  EXPECT_TRUE(host->Ended());
  EXPECT_EQ(dialog.Result(), 1);
}

TEST_F(QtListDialog, TheSelectedLineIsDrawnInTheHighlight) {
  ListDialog dialog(testing::PlainTemplate(), 4, 33, 3, false);
  auto host = Open(dialog, testing::PlainTemplate());
  dialog.lines.items.SelectRange(1, 1, 1);
  dialog.RefreshList(3);
  QWidget* view = Viewport(*host, 3);
  ASSERT_NE(view, nullptr);
  const QImage image = view->grab().toImage();
  const auto rgb = [](framework::Colour c) { return qRgb(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); };
  const int right = image.width() - 3;  // past the texts
  EXPECT_EQ(image.pixel(right, LineCentre(dialog, 1).y()), rgb(dialog.list.display.Highlight()));
  EXPECT_EQ(image.pixel(right, LineCentre(dialog, 3).y()), rgb(dialog.list.display.WindowBackground()));
}

TEST_F(QtListDialog, TheOtherTabShowsItsPage) {
  ListDialog dialog(testing::TabbedTemplate(), 8, 33, 5, true);
  auto host = Open(dialog, testing::TabbedTemplate());
  auto* tabs = dynamic_cast<dialogs::qt::FolderTabsWidget*>(host->ItemWidget(3));
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(host->ItemWidget(5)->parentWidget(), tabs);
  EXPECT_TRUE(host->ItemWidget(5)->isVisible());
  EXPECT_FALSE(host->ItemWidget(7)->isVisible());
  ASSERT_EQ(dialog.changes, (std::vector<Change>{{3, 0, 0}}));
  const display::ZoneRect second = dialog.tabs.pages[1].tab;
  QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint((second.left + second.right) / 2, (second.top + second.bottom) / 2));
  EXPECT_EQ(dialog.CurrentFolderTab(3), 1);
  EXPECT_FALSE(host->ItemWidget(5)->isVisible());
  EXPECT_TRUE(host->ItemWidget(7)->isVisible());
  EXPECT_EQ(dialog.changes.back(), (Change{3, 0, 0}));
  // The plain check box was widened to its caption.
  EXPECT_EQ(host->ItemWidget(7)->width(), dialogs::DialogUnitsToPixelsX(16) + dialogs::DialogTextPixels("Autosave") + 4);
  // Page items moved one text line down inside the tab window.
  const QPoint expected = QPoint(dialogs::DialogUnitsToPixelsX(15), dialogs::DialogUnitsToPixelsY(30)) - tabs->pos() +
                          QPoint(0, tabs->TextHeight());
  EXPECT_EQ(host->ItemWidget(7)->pos(), expected);
}

TEST_F(QtListDialog, AGroupFrameShowsItsCaptionOverTheEdge) {
  ListDialog dialog(testing::TabbedTemplate(), 8, 33, 5, true);
  auto host = Open(dialog, testing::TabbedTemplate());
  auto* label = qobject_cast<QLabel*>(host->ItemWidget(4));
  ASSERT_NE(label, nullptr);
  const QImage image = label->grab().toImage();
  const QFontMetrics metrics(label->font());
  const int m = metrics.horizontalAdvance(QLatin1Char('M'));
  const int edge = metrics.height() / 2;
  const QRgb face = label->palette().color(QPalette::Button).rgb();
  // The edge's top line shows right of the caption and is hidden under it.
  const int caption_end = m + metrics.horizontalAdvance(QStringLiteral("Series"));
  EXPECT_NE(image.pixel(caption_end + 10, edge), face);
  int dark = 0;
  for (int x = m; x < caption_end; ++x)
    for (int y = 0; y < metrics.height(); ++y) dark += qGray(image.pixel(x, y)) < 100;
  EXPECT_GT(dark, 10);
  for (int x = 0; x < m - 2; ++x) EXPECT_EQ(image.pixel(x, 1), face) << x;  // above the edge
}

}  // namespace
}  // namespace quob::framework::lists::qt

namespace quob::framework::lists::qt {
namespace {

// A list document shown by the document view: the view's viewport is the list's, Page
// Down moves the focus a page, and the selected line is drawn in the highlight.
struct SeriesDocument : ELineDocument {
  SeriesDocument() : ELineDocument(0) {}
  std::int64_t LineCount() const override { return 100; }
  bool GetLine(std::int64_t line, char* text, bool& selected) override {
    if (line < 0 || line >= 100) return false;
    std::snprintf(text, kLineBufferSize, "SERIES%lld\t%lld", static_cast<long long>(line), static_cast<long long>(line * 4));
    selected = line == CurrentLine();
    return true;
  }
};

TEST(QtLineDocument, TheDocumentViewShowsTheList) {
  SeriesDocument doc;
  doc.tab_stops.AddTabStop('O', 10, 0);
  framework::qt::DocumentView view(doc, nullptr, &doc.vertical, nullptr, &doc.display);
  view.resize(300, 200);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QApplication::processEvents();
  ASSERT_GT(doc.line_height, 0);
  const std::int64_t page = doc.vertical.page;
  EXPECT_EQ(page, view.viewport()->height() / doc.line_height);
  QTest::keyClick(&view, Qt::Key_PageDown);
  EXPECT_EQ(doc.CurrentLine(), page);
  QApplication::processEvents();
  const QImage image = view.viewport()->grab().toImage();
  const display::ZoneRect band = doc.ItemRect(doc.CurrentLine());
  const framework::Colour c = doc.display.Highlight();
  EXPECT_EQ(image.pixel(image.width() - 3, (band.top + band.bottom) / 2), qRgb(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff));
}

}  // namespace
}  // namespace quob::framework::lists::qt
