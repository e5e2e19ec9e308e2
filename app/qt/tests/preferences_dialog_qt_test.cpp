// The preferences dialog on Qt, opened by its menu command over the desktop's views: the
// FRED key in a password field that shows it only while "Show" is held, the editor font
// from its chooser, the graph label types' fonts in their list, OK with Yes
// writing the settings file, Cancel leaving it alone; under an X server, a screenshot of
// each page for a person, "Data Sources" also for probe_preferences_screenshot.py.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/preferences/preferences_dialog.h"
#include "app/qt/desktop_views.h"
#include "app/tests/app_test_support.h"
#include "framework/dialogs/folder_tab_set.h"
#include "framework/dialogs/qt/folder_tabs_widget.h"
#include "framework/dialogs/qt/qt_dialog_host.h"
#include "framework/lists/graph_font_select_list.h"
#include "framework/metrics/qt/qt_font_metrics.h"
#include "framework/metrics/text_metrics.h"
#include "framework/qt/dialog_control_widget.h"
#include "framework/qt/frame_window.h"
#include "graphics/font_code.h"
#include "runtime/search_folders.h"
#include "runtime/settings/graph_parameter_table.h"
#include "runtime/settings/settings_table.h"
#include "runtime/text/formatter.h"

namespace quob::app::qt {
namespace {

using framework::dialogs::qt::QtDialogHost;
constexpr const char* kKey = "5ecret5ecret5ecret5ecret5ecret42";

// Runs the action on the modal dialog once it is shown.
void WhenShown(std::function<void(QtDialogHost&)> action) {
  QTimer::singleShot(0, [action] {
    auto* host = dynamic_cast<QtDialogHost*>(QApplication::activeModalWidget());
    ASSERT_NE(host, nullptr);
    action(*host);
  });
}

QPushButton* ButtonText(QtDialogHost& host, const char* text) {
  for (QPushButton* button : host.findChildren<QPushButton*>())
    if (button->text() == QString::fromLatin1(text) && button->isVisible()) return button;
  return nullptr;
}

// Clicks the tab of a page of the folder tabs (item 5).
void ClickTab(QtDialogHost& host, int page) {
  auto* tabs = dynamic_cast<framework::dialogs::qt::FolderTabsWidget*>(host.ItemWidget(kPreferenceTabsItem));
  ASSERT_NE(tabs, nullptr);
  const framework::display::ZoneRect& tab = tabs->Tabs()->pages[static_cast<std::size_t>(page)].tab;
  QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PreferencesQt : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(qApp, nullptr);
    settings = folder.File("quob.conf");
    { std::ofstream(settings) << "BATCH=out\n"; }
    application.StartUp(settings);
    runtime::FormatString(runtime::Settings().fred, sizeof runtime::Settings().fred, "%s", kKey);
    framework::InstallTextMetrics(&metrics);
  }
  void TearDown() override {
    framework::InstallTextMetrics(nullptr);
    runtime::ResetSettings();
  }
  app_testing::TempFolder folder;
  std::string settings;
  QUOBAppl application{QUOB_SOURCE_DIR "/framework/quob"};
  framework::qt::QtFontMetrics metrics;
};

TEST_F(PreferencesQt, TheKeyIsMaskedUnlessShowIsHeldAndOkWritesTheFile) {
  framework::qt::FrameWindow frame(application, application.ProgramFolder());
  const DesktopViews views(application, frame);
  bool checked = false;
  WhenShown([&](QtDialogHost& host) {
    EXPECT_EQ(host.windowTitle(), QStringLiteral("QUOB Preferences"));
    auto* key = qobject_cast<QLineEdit*>(host.ItemWidget(kFredKeyItem));
    ASSERT_NE(key, nullptr);
    EXPECT_FALSE(key->isVisible());  // the first page is "Interface"
    ClickTab(host, 4);
    ASSERT_TRUE(key->isVisible());
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    EXPECT_EQ(key->displayText().toStdString().find(kKey), std::string::npos);
    QPushButton* show = ButtonText(host, "Show");
    ASSERT_NE(show, nullptr);
    QTest::mousePress(show, Qt::LeftButton);
    EXPECT_EQ(key->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(key->displayText().toStdString(), kKey);
    QTest::mouseRelease(show, Qt::LeftButton);
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    // Held with the space bar, the same.
    show->setFocus();
    QTest::keyPress(show, Qt::Key_Space);
    EXPECT_EQ(key->echoMode(), QLineEdit::Normal);
    QTest::keyRelease(show, Qt::Key_Space);
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);

    // "Editor Font..." runs the program editor's font dialog over this one.
    ClickTab(host, 1);
    QTimer::singleShot(0, [] {
      auto* fonts = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(fonts, nullptr);
      fonts->setCurrentFont(QFont(QStringLiteral("DejaVu Sans Mono"), 12));
      fonts->accept();
    });
    QTest::mouseClick(ButtonText(host, "Editor Font..."), Qt::LeftButton);
    EXPECT_EQ(host.ItemText(15), "DejaVu Sans Mono,12");

    ClickTab(host, 2);
    auto* batch = qobject_cast<QLineEdit*>(host.ItemWidget(39));
    ASSERT_NE(batch, nullptr);
    batch->selectAll();
    QTest::keyClicks(batch, ".log");
    checked = true;
    WhenShown([](QtDialogHost& question) {
      QPushButton* yes = ButtonText(question, "Yes");
      ASSERT_NE(yes, nullptr);
      QTest::mouseClick(yes, Qt::LeftButton);
    });
    QTest::mouseClick(ButtonText(host, "OK"), Qt::LeftButton);
  });
  EXPECT_TRUE(application.DoCommand(kPreferencesCommand));
  EXPECT_TRUE(checked);
  EXPECT_STREQ(runtime::Settings().batch, "log");
  const std::string written = ReadFile(settings);
  EXPECT_NE(written.find("BATCH=log\n"), std::string::npos) << written;
  EXPECT_NE(written.find(std::string("FRED=") + kKey + "\n"), std::string::npos);
  EXPECT_NE(written.find("EDITFACE=DejaVu Sans Mono\n"), std::string::npos) << written;
  EXPECT_NE(written.find("EDITSIZE=12\n"), std::string::npos);

  // Cancel after a change: the program and the file stay as they were.
  WhenShown([](QtDialogHost& host) {
    ClickTab(host, 2);
    auto* batch = qobject_cast<QLineEdit*>(host.ItemWidget(39));
    batch->selectAll();
    QTest::keyClicks(batch, "txt");
    QTest::mouseClick(ButtonText(host, "Cancel"), Qt::LeftButton);
  });
  EXPECT_TRUE(application.DoCommand(kPreferencesCommand));
  EXPECT_STREQ(runtime::Settings().batch, "log");
  EXPECT_EQ(ReadFile(settings), written);
}

// "Change" opens "Procedure Search Directories" over the preferences with the folders in
// its list; a row moved down and OK put the new order into the field.
TEST_F(PreferencesQt, ChangeShowsTheFoldersInTheirListDialog) {
  runtime::AddSearchFolder("/procs/one");
  runtime::AddSearchFolder("/procs/two");
  framework::qt::FrameWindow frame(application, application.ProgramFolder());
  const DesktopViews views(application, frame);
  std::string field;
  WhenShown([&](QtDialogHost& host) {
    ClickTab(host, 2);
    WhenShown([](QtDialogHost& folders) {
      EXPECT_EQ(folders.windowTitle(), QStringLiteral("Procedure Search Directories"));
      ASSERT_NE(folders.ItemWidget(4), nullptr);
      EXPECT_TRUE(folders.ItemWidget(4)->isVisible());
      // A click on the first row selects it; Move Down puts it below the second.
      auto* list = dynamic_cast<QAbstractScrollArea*>(folders.ItemWidget(4));
      ASSERT_NE(list, nullptr);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(30, 5));
      QTest::mouseClick(ButtonText(folders, "Move Down"), Qt::LeftButton);
      QTest::mouseClick(ButtonText(folders, "OK"), Qt::LeftButton);
    });
    QTest::mouseClick(ButtonText(host, "Change"), Qt::LeftButton);
    field = host.ItemText(30);
    QTest::mouseClick(ButtonText(host, "Cancel"), Qt::LeftButton);
  });
  application.DoCommand(kPreferencesCommand);
  EXPECT_EQ(field, "/procs/two\n/procs/one\n");
  runtime::ClearSearchFolders();
}

// "Graphics" shows the nine label types in their list, every row in view; a double click
// on a row opens the font dialog over the preferences, and OK makes the chosen font the
// current font of that label type.
TEST_F(PreferencesQt, TheLabelFontsListShowsNineRowsAndADoubleClickChangesOne) {
  runtime::ResetGraphParameters();
  framework::qt::FrameWindow frame(application, application.ProgramFolder());
  const DesktopViews views(application, frame);
  std::string axis_values;
  WhenShown([&](QtDialogHost& host) {
    ClickTab(host, 3);
    auto* widget = dynamic_cast<framework::qt::DialogControlWidget*>(host.ItemWidget(41));
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isVisible());
    auto* list = dynamic_cast<framework::lists::GraphFontSelectList*>(widget->Router().Control());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->LineCount(), 9);
    ASSERT_GT(list->line_height, 0);
    EXPECT_GE(list->view.Height(), 9 * list->line_height);  // all nine rows in view
    QPushButton* change = ButtonText(host, "Change");
    ASSERT_NE(change, nullptr);
    EXPECT_TRUE(change->isEnabled());
    const QPoint axis(30, list->view.top + 5 * list->line_height + list->line_height / 2);  // "Axis Values"
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, axis);
    QTimer::singleShot(0, [] {
      auto* fonts = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(fonts, nullptr);
      QFont plain(QStringLiteral("DejaVu Sans Mono"), 16);
      plain.setStyleName(QStringLiteral("Book"));
      fonts->setCurrentFont(plain);
      fonts->accept();
    });
    QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, axis);
    char text[framework::lists::kLineBufferSize];
    bool selected = false;
    list->GetLine(5, text, selected);
    axis_values = text;
    EXPECT_TRUE(selected);
    // The click after the double click only selects: no font dialog (one would be cancelled).
    static int opened = 0;
    QTimer::singleShot(0, [] {
      if (auto* fonts = qobject_cast<QFontDialog*>(QApplication::activeModalWidget())) {
        ++opened;
        fonts->reject();
      }
    });
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, QPoint(30, list->view.top + list->line_height / 2));
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(list->Items().IsSelected(0));
    WhenShown([](QtDialogHost& question) {
      QPushButton* no = ButtonText(question, "No");
      ASSERT_NE(no, nullptr);
      QTest::mouseClick(no, Qt::LeftButton);
    });
    QTest::mouseClick(ButtonText(host, "OK"), Qt::LeftButton);
  });
  EXPECT_TRUE(application.DoCommand(kPreferencesCommand));
  EXPECT_EQ(axis_values, "Axis Values\tDejaVu Sans Mono,16");
  EXPECT_EQ(graphics::SettingsFont(graphics::kAxisFont),
            graphics::MakeFontCode(16, false, false, graphics::GetFontIndex("DejaVu Sans Mono")));
  EXPECT_EQ(graphics::SettingsFont(graphics::kHeaderFont), runtime::kGraphParameterStart[0]);
  runtime::ResetGraphParameters();
}

TEST_F(PreferencesQt, ScreenshotOfTheDataSourcesPage) {
  const char* out = std::getenv("QUOB_SCREENSHOT_DIR");
  if (out == nullptr) GTEST_SKIP() << "run by testing/run_screenshot_test.sh under xvfb-run";
  const std::string dir = out;
  runtime::FormatString(runtime::Settings().haver, sizeof runtime::Settings().haver, "%s", "/data/haver/USECON");
  framework::qt::FrameWindow frame(application, application.ProgramFolder());
  const DesktopViews views(application, frame);
  WhenShown([&](QtDialogHost& host) {
    for (int page = 0; page < 4; ++page) {  // the other pages, for a person to look at
      ClickTab(host, page);
      QTest::qWait(50);
      host.grab().save(QString::fromStdString(dir + "/preferences_page_" + std::to_string(page + 1) + ".png"));
    }
    ClickTab(host, 4);
    QTest::qWait(200);
    host.grab().save(QString::fromStdString(dir + "/preferences_data_sources.png"));
    auto box = [&host](QWidget* w) {
      const QPoint at = w->mapTo(&host, QPoint(0, 0));
      return "[" + std::to_string(at.x()) + ", " + std::to_string(at.y()) + ", " + std::to_string(w->width()) + ", " +
             std::to_string(w->height()) + "]";
    };
    std::ofstream meta(dir + "/preferences_data_sources.json");
    meta << "{\"size\": [" << host.width() << ", " << host.height() << "], \"key\": " << box(host.ItemWidget(kFredKeyItem))
         << ", \"show\": " << box(host.ItemWidget(kShowFredKeyItem)) << ", \"haver\": " << box(host.ItemWidget(48))
         << ", \"tabs\": " << box(host.ItemWidget(kPreferenceTabsItem)) << "}\n";
    QTest::mouseClick(ButtonText(host, "Cancel"), Qt::LeftButton);
  });
  application.DoCommand(kPreferencesCommand);
}

}  // namespace
}  // namespace quob::app::qt
