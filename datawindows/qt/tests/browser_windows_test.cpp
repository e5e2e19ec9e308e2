// The FRED browsers as list windows against the fake service: the menu commands' lists
// open as views with their titles, Enter on a category opens its series window (a
// read-only series list whose values come through the service) and its subcategories,
// and a refused service opens nothing but the alerts.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "datawindows/fred_series_browser.h"
#include "datawindows/qt/browser_windows.h"
#include "datawindows/series_window_shower.h"
#include "runtime/application_hooks.h"
#include "runtime/missing_value.h"
#include "runtime/settings/settings_table.h"
#include "services/browsers/fred_category_browser.h"
#include "services/tests/fake_web_server.h"

namespace quob::datawindows::qt {
namespace {

// Part of the route targets below, so a test that sets another key asks for targets without a
// route.
const char* const kKey = "&api_key=k";

struct Shown {
  std::unique_ptr<ListLinesView> view;
  std::string title;
};
// Global because the callbacks that fill them capture nothing. The fixture clears both lists
// before each test.
std::vector<Shown> g_shown;
std::vector<std::string> g_alerts;

// Builds one entry of the server's JSON route table. Quotes and backslashes in the body get a
// backslash and a line break becomes the two characters \n, so name="x" is written as name=\"x\".
// The target is put in as it stands and must need no escaping.
std::string Route(const std::string& target, const std::string& body) {
  std::string escaped;
  for (char c : body) {
    if (c == '"' || c == '\\') escaped += '\\';
    if (c == '\n') escaped += "\\n";
    else escaped += c;
  }
  return "\"" + target + "\": {\"status\": 200, \"body\": \"" + escaped + "\"}";
}

class BrowserWindowsTest : public ::testing::Test {
 protected:
  BrowserWindowsTest() : server_("quob_fred_windows", false) {
    std::snprintf(runtime::Settings().fred_service, 512, "%s/", server_.Base().c_str());
    std::snprintf(runtime::Settings().fred, 256, "%s", "k");
    g_shown.clear();
    g_alerts.clear();
    InstallBrowserWindows([](std::unique_ptr<ListLinesView> view, const std::string& title) {
      g_shown.push_back({std::move(view), title});
    });
    // The old alert hook is kept before it is replaced, so the destructor can put it back for
    // later tests.
    previous_alert_ = runtime::GetApplicationHooks().alert_box;
    runtime::GetApplicationHooks().alert_box = [](const char* text) { g_alerts.push_back(text); };
    const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
    // Category 7 has both a subcategory and a series, so opening it yields two windows. The
    // observations leave out April and give "." for July, which covers both ways a value can be
    // missing.
    server_.Routes(
        "{" +
        Route(std::string("/fred/category/children?category_id=0") + kKey,
              head + "<categories>\n<category id=\"7\" name=\"Prices\" parent_id=\"0\"/>\n</categories>\n") + ",\n" +
        Route(std::string("/fred/category/children?category_id=7") + kKey,
              head + "<categories>\n<category id=\"8\" name=\"Consumer\" parent_id=\"7\"/>\n</categories>\n") + ",\n" +
        Route(std::string("/fred/category/series?category_id=7") + kKey,
              head + "<seriess>\n<series id=\"CPIQ\" title=\"Consumer prices\" observation_start=\"2000-01-01\" "
                     "observation_end=\"2000-10-01\" frequency_short=\"Q\"/>\n</seriess>\n") + ",\n" +
        Route(std::string("/fred/series/observations?series_id=CPIQ") + kKey,
              head + "<observations>\n<observation date=\"2000-01-01\" value=\"1.5\"/>\n"
                     "<observation date=\"2000-07-01\" value=\".\"/>\n"
                     "<observation date=\"2000-10-01\" value=\"4\"/>\n</observations>\n") + ",\n" +
        Route(std::string("/fred/sources?api_key=k"),
              head + "<sources>\n<source id=\"1\" name=\"Board\"/>\n</sources>\n") +
        "}");
  }
  // The views are destroyed here and not with the global list at exit, since widgets must not
  // outlive the application object.
  ~BrowserWindowsTest() override {
    runtime::GetApplicationHooks().alert_box = previous_alert_;
    InstallBrowserWindows(nullptr);
    g_shown.clear();
    runtime::ResetSettings();
  }
  static std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (const Shown& s : g_shown) titles.push_back(s.title);
    return titles;
  }
  static QString Cell(const ListLinesView& view, int row, int column) {
    return QString::fromStdString(view.Field(row, column));
  }

  services::testing::FakeWebServer server_;
  void (*previous_alert_)(const char*) = nullptr;
};

TEST_F(BrowserWindowsTest, EnterOnACategoryOpensItsSeriesWindowAndItsSubcategories) {
  ASSERT_TRUE(server_.Started());
  services::browsers::ShowFREDCategories();
  ASSERT_EQ(Titles(), std::vector<std::string>{"FRED - Main Categories"});
  // The reference stays good when opening the category adds windows: the vector may move its
  // entries, but each view stays where it was allocated.
  ListLinesView& top = *g_shown[0].view;
  ASSERT_EQ(top.Lines().Count(), 1);
  EXPECT_EQ(Cell(top, 0, 0), "Prices");
  EXPECT_FALSE(top.HasHeader());

  top.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
  top.setFocus();
  QTest::keyClick(&top, Qt::Key_Down);
  // Return opens only a focus line inside the list, so the focus is checked before the key is
  // sent.
  ASSERT_EQ(top.FocusLine(), 0);
  QTest::keyClick(&top, Qt::Key_Return);
  // An assertion that stops the test, because entries 1 and 2 are used below.
  ASSERT_EQ(Titles(), (std::vector<std::string>{"FRED - Main Categories", "FRED - Series from Prices",
                                                "FRED - Subcategories of Prices"}));
  EXPECT_EQ(Cell(*g_shown[2].view, 0, 0), "Consumer");

  // The series window: one line under the series list's header, read-only, its values
  // fetched when asked for (the third quarter's "." missing, the second not reported).
  ListLinesView& series = *g_shown[1].view;
  ASSERT_EQ(series.Lines().Count(), 1);
  EXPECT_TRUE(series.HasHeader());
  EXPECT_EQ(Cell(series, 0, 0), "CPIQ");
  // The count covers the quarters from January to October 2000, 4 in all, though only 3
  // observations are reported.
  EXPECT_EQ(Cell(series, 0, 1), "4");
  EXPECT_EQ(Cell(series, 0, 4), "Consumer prices");
  // A cast to a reference throws on a wrong type, so this also checks which kind of list and lines
  // the window was given.
  auto& list = dynamic_cast<FREDSeriesBrowser&>(dynamic_cast<DataDocumentLines&>(series.Lines()).Document());
  EXPECT_TRUE(list.IsReadOnly());
  EXPECT_EQ(list.Kind(), "category");
  EXPECT_EQ(list.Id(), "7");
  // The index counts quarters from the series' start: 0 is January with 1.5, 1 the unreported
  // April, 2 the "." of July and 3 October with 4.
  const double* values = list.LoadValues(list.KeyAt(0));
  EXPECT_EQ(values[0], 1.5);
  EXPECT_FALSE(runtime::IsValidValue(values[1]));
  EXPECT_FALSE(runtime::IsValidValue(values[2]));
  EXPECT_EQ(values[3], 4.0);
  // One request each for the main categories, the subcategories of 7, the series of 7 and the
  // observations of CPIQ.
  EXPECT_EQ(server_.Requests().size(), 4u);
}

TEST_F(BrowserWindowsTest, TheSourcesOpenAndARefusedServiceOpensNothing) {
  ASSERT_TRUE(server_.Started());
  services::browsers::ShowFREDSources();
  ASSERT_EQ(Titles(), std::vector<std::string>{"FRED - Data Sources"});
  EXPECT_EQ(Cell(*g_shown[0].view, 0, 0), "Board");

  // Emptied so that the check below sees only windows opened with the wrong key.
  g_shown.clear();
  std::snprintf(runtime::Settings().fred, 256, "%s", "wrong");
  services::browsers::ShowFREDCategories();
  services::browsers::ShowFREDSources();
  EXPECT_TRUE(g_shown.empty());
  // Each refused command gives two alerts, the browser's own coming second, at 1 and 3. The two
  // texts differ in their capitals and are compared exactly.
  ASSERT_EQ(g_alerts.size(), 4u);
  EXPECT_EQ(g_alerts[1], "Can't open FRED browser");
  EXPECT_EQ(g_alerts[3], "Can't Open FRED Browser");
}

// A database browser's series list, as the FAME and Haver browsers hand theirs over.
class OneSeriesList : public EDataDocument {
 public:
  // The list is loaded here and not in the base, because virtual calls reach this class's
  // LoadItems only once its own constructor runs.
  OneSeriesList() {
    SetReadOnly(true);
    ReloadList(true);
  }
  // A single line that states 3 observations but brings no values, enough to test what the view
  // shows.
  bool LoadItems() override {
    SeriesListItem item;
    item.SetName("GDP");
    item.SetComments("Gross domestic product", "");
    item.count = 3;
    AppendItem(item, 0, 1, nullptr);
    return true;
  }
};

TEST_F(BrowserWindowsTest, ADatabaseBrowsersSeriesListIsShownUnderTheSeriesListsHeader) {
  ShowSeriesWindow(std::make_unique<OneSeriesList>(), "FAME - Main Categories");
  ASSERT_EQ(Titles(), std::vector<std::string>{"FAME - Main Categories"});
  ListLinesView& view = *g_shown[0].view;
  EXPECT_TRUE(view.HasHeader());
  EXPECT_EQ(view.Lines().Header().substr(0, 4), "Name");
  ASSERT_EQ(view.Lines().Count(), 1);
  EXPECT_EQ(Cell(view, 0, 0), "GDP");
  EXPECT_EQ(Cell(view, 0, 4), "Gross domestic product");
  EXPECT_TRUE(dynamic_cast<DataDocumentLines&>(view.Lines()).Document().IsReadOnly());
  // Without the shower the list is dropped.
  InstallBrowserWindows(nullptr);
  // The count stays at 1: the first window is still held by the test, and the second was destroyed
  // without reaching the list.
  ShowSeriesWindow(std::make_unique<OneSeriesList>(), "dropped");
  EXPECT_EQ(g_shown.size(), 1u);
}

}  // namespace
}  // namespace quob::datawindows::qt
