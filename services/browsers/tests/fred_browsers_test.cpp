// The FRED browsers against canned replies of the fake service, whose request log tells
// what was asked: the lists, the windows an opened line shows and their order, the series
// rows and their calendars, the values of a copied series, and the failures' alerts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/settings/settings_table.h"
#include "services/browser_windows.h"
#include "services/browsers/fred_category_browser.h"
#include "services/tests/fake_web_server.h"

namespace quob::services::browsers {
namespace {

// Runs the browsers against a fake web server and compares what they show, load and report with
// canned replies. The fixture points the settings and the window and alert hooks at global records
// before a test, and its destructor undoes this. Opening a line appends to these records, so the
// order of windows can be checked as well as their contents. The key contains a space and an
// ampersand, so the expected targets hold its escaped form.
const char* const kKey = "&api_key=k%20%26y";

// The windows in the order they were shown: "list:<title>" or "series:<title>".
std::vector<std::string> g_shown;
// Owns the shown windows. A reference to a window, such as top in the first test, stays valid when
// the vector grows, since only the pointers move.
std::vector<std::unique_ptr<framework::documents::EListDocument>> g_lists;
std::vector<std::vector<FREDSeriesRow>> g_series;
std::vector<std::string> g_alerts;

class FREDBrowsersTest : public ::testing::Test {
 protected:
  FREDBrowsersTest() : server_("quob_fred_browsers", false) {
    // The setting ends in a slash and the paths begin with one, while the expected targets have a
    // single slash, so the join is tested too.
    std::snprintf(runtime::Settings().fred_service, 512, "%s/", server_.Base().c_str());
    std::snprintf(runtime::Settings().fred, 256, "%s", "k &y");
    // The records are globals and outlive the fixture, so what an earlier test left must go first.
    g_shown.clear();
    g_lists.clear();
    g_series.clear();
    g_alerts.clear();
    SetBrowserShower([](std::unique_ptr<framework::documents::EListDocument> w) {
      g_shown.push_back("list:" + w->Title());
      g_lists.push_back(std::move(w));
    });
    // The hook is a plain function pointer, so the lambda can't capture the fixture; this is why
    // the records are globals.
    GetFREDBrowserHooks().show_series = [](const std::string&, const std::string&, std::vector<FREDSeriesRow> rows,
                                           const std::string& title) {
      g_shown.push_back("series:" + title);
      g_series.push_back(std::move(rows));
    };
    // Kept for the destructor, which puts this hook back; the two window hooks are set to empty
    // ones instead.
    previous_alert_ = runtime::GetApplicationHooks().alert_box;
    runtime::GetApplicationHooks().alert_box = [](const char* text) { g_alerts.push_back(text); };
    server_.Routes(Routes());
  }
  ~FREDBrowsersTest() override {
    runtime::GetApplicationHooks().alert_box = previous_alert_;
    SetBrowserShower(nullptr);
    GetFREDBrowserHooks() = FREDBrowserHooks{};
    // Destroys the windows while server_ still exists, since members go only after this body has
    // run.
    g_lists.clear();
    runtime::ResetSettings();
  }

  // Writes one JSON member that maps a target to its status and body. Only quotes, backslashes and
  // line feeds are escaped, so a body must not hold other control characters, such as tabs.
  static std::string Route(const std::string& target, const std::string& body, int status = 200) {
    std::string escaped;
    for (char c : body) {
      if (c == '"' || c == '\\') escaped += '\\';
      // A quote or backslash has already had its backslash added and is now copied itself; a line
      // feed is replaced by the two characters of its escape.
      if (c == '\n') escaped += "\\n";
      else escaped += c;
    }
    return "\"" + target + "\": {\"status\": " + std::to_string(status) + ", \"body\": \"" + escaped + "\"}";
  }
  // The replies carry the edge cases the tests rely on: upper-case tags and attributes, parent_id
  // ahead of id, entities, empty lists, a frequency without a calendar, and observations outside
  // the series' dates. Each target holds the escaped key, so a request with another key finds no
  // route.
  static std::string Routes() {
    const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
    return "{" +
           Route(std::string("/fred/category/children?category_id=0") + kKey,
                 head + "<categories>\n<category id=\"32991\" name=\"Money &amp; Banking\" parent_id=\"0\"/>\n"
                        "<category parent_id=\"0\" id=\"10\" name=\"Empty&nbsp;One\"/>\n</categories>\n") + ",\n" +
           Route(std::string("/fred/category/children?category_id=32991") + kKey,
                 head + "<categories>\n<CATEGORY ID=\"22\" NAME=\"Rates\" PARENT_ID=\"32991\"/>\n</categories>\n") + ",\n" +
           Route(std::string("/fred/category/series?category_id=32991") + kKey,
                 head + "<seriess>\n"
                        "<series id=\"GDPQ\" title=\"Product &lt;real&gt;\" observation_start=\"2000-01-01\" "
                        "observation_end=\"2001-10-01\" frequency_short=\"Q\"/>\n"
                        "<series id=\"SEMI\" title=\"Half\" observation_start=\"2010-01-01\" "
                        "observation_end=\"2012-07-01\" frequency_short=\"SA\"/>\n"
                        "<series id=\"ODD\" title=\"Odd\" observation_start=\"2010-01-01\" "
                        "observation_end=\"2012-07-01\" frequency_short=\"X\"/>\n</seriess>\n") + ",\n" +
           Route(std::string("/fred/category/children?category_id=10") + kKey, head + "<categories>\n</categories>\n") + ",\n" +
           Route(std::string("/fred/category/series?category_id=10") + kKey, head + "<seriess>\n</seriess>\n") + ",\n" +
           Route(std::string("/fred/sources?api_key=k%20%26y"),
                 head + "<sources>\n<source id=\"1\" name=\"Board &quot;G&quot;\"/>\n</sources>\n") + ",\n" +
           Route(std::string("/fred/source/releases?source_id=1") + kKey,
                 head + "<releases>\n<release id=\"13\" name=\"G.17\"/>\n</releases>\n") + ",\n" +
           Route(std::string("/fred/release/series?release_id=13") + kKey, head + "<seriess>\n</seriess>\n") + ",\n" +
           Route(std::string("/fred/series/observations?series_id=GDPQ") + kKey,
                 head + "<observations>\n<observation date=\"1999-10-01\" value=\"1.0\"/>\n"
                        "<observation date=\"2000-01-01\" value=\"10.5\"/>\n"
                        "<observation date=\"2000-04-01\" value=\".\"/>\n"
                        "<observation date=\"2001-10-01\" value=\"-2e3\"/>\n"
                        "<observation date=\"2002-01-01\" value=\"9\"/>\n</observations>\n") +
           "}";
  }
  std::vector<std::string> Targets() const {
    std::vector<std::string> targets;
    for (const std::string& line : server_.Requests()) {
      // The searched text is 11 characters long with its quotes, so the target starts at at + 11
      // and runs to the next quote.
      const std::size_t at = line.find("\"target\": \"");
      targets.push_back(line.substr(at + 11, line.find('"', at + 11) - at - 11));
    }
    return targets;
  }

  testing::FakeWebServer server_;
  void (*previous_alert_)(const char*) = nullptr;
};

std::vector<std::string> Lines(const FREDCategoryBrowser& browser) {
  std::vector<std::string> lines;
  std::string text;
  // Starts as true so that the first line fails the check unless GetLine itself writes false.
  bool selected = true;
  for (std::int64_t i = 0; browser.GetLine(i, text, selected); ++i) {
    EXPECT_FALSE(selected);
    lines.push_back(text);
  }
  return lines;
}

TEST_F(FREDBrowsersTest, TopCategoriesThenACategoryWithSeriesAndChildren) {
  ASSERT_TRUE(server_.Started());
  ShowFREDCategories();
  ASSERT_EQ(g_shown, std::vector<std::string>{"list:FRED - Main Categories"});
  auto& top = dynamic_cast<FREDCategoryBrowser&>(*g_lists[0]);
  EXPECT_EQ(Lines(top), (std::vector<std::string>{"Money & Banking", "Empty One"}));
  EXPECT_EQ(top.Entries()[1].id, "10");  // " id=" is not found inside parent_id
  EXPECT_EQ(top.Entries()[0].parent_id, "0");
  // Showing the list takes one request; the series and subcategories are not fetched until a line
  // is opened.
  EXPECT_EQ(Targets(), std::vector<std::string>{std::string("/fred/category/children?category_id=0") + kKey});
  // The list loaded since the last paint: the end of a modeless dialog resets its lines once.
  EXPECT_FALSE(top.TakeLinesReset());
  top.Notify(1027, 0);
  EXPECT_TRUE(top.TakeLinesReset());
  top.Notify(1027, 0);
  EXPECT_FALSE(top.TakeLinesReset());

  // Cleared so that the 4842 checked below can only come from opening this line.
  runtime::LastErrorNumber = 0;
  ASSERT_TRUE(top.OpenItem(0));
  EXPECT_EQ(g_shown, (std::vector<std::string>{"list:FRED - Main Categories", "series:FRED - Series from Money & Banking",
                                               "list:FRED - Subcategories of Money & Banking"}));
  EXPECT_EQ(Lines(dynamic_cast<FREDCategoryBrowser&>(*g_lists[1])), std::vector<std::string>{"Rates"});
  EXPECT_EQ(runtime::LastErrorNumber, 4842);  // the series of an unknown frequency
  ASSERT_EQ(g_series.size(), 1u);
  // Refers into g_series, so it holds only while no further series window is recorded. The empty
  // category opened below adds none.
  const std::vector<FREDSeriesRow>& rows = g_series[0];
  // The reply has three series; ODD, with frequency X, is left out.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "GDPQ");
  EXPECT_EQ(rows[0].title, "Product <real>");
  EXPECT_EQ(rows[0].calendar.frequency, 4);
  // Four quarters of 2000 and four of 2001, both ends included.
  EXPECT_EQ(rows[0].count, 8);
  EXPECT_EQ(rows[1].name, "SEMI");
  EXPECT_EQ(rows[1].calendar.calendar_class, runtime::kPerYear);
  EXPECT_EQ(rows[1].calendar.frequency, 2);
  // Two half-years in each of 2010, 2011 and 2012; the end date 2012-07-01 starts the last one.
  EXPECT_EQ(rows[1].count, 6);

  // A category with neither series nor children opens nothing.
  ASSERT_TRUE(top.OpenItem(1));
  EXPECT_EQ(g_shown.size(), 3u);
  EXPECT_TRUE(g_alerts.empty());

  // Copying a listed series fetches its observations once.
  const std::size_t before = Targets().size();
  std::vector<double> values(static_cast<std::size_t>(rows[0].count));
  ASSERT_TRUE(FetchFREDValues(rows[0], values.data(), rows[0].count));
  EXPECT_EQ(Targets().size(), before + 1);
  EXPECT_EQ(Targets().back(), std::string("/fred/series/observations?series_id=GDPQ") + kKey);
  // The reply begins with 1999-10-01, which lies before the series and is dropped, so the first
  // slot gets the value of 2000-01-01.
  EXPECT_EQ(values[0], 10.5);
  // The quarter from 2000-04-01 was sent as ".", which is no number.
  EXPECT_FALSE(runtime::IsValidValue(values[1]));
  // Slots 2 to 6 are the quarters from 2000-07-01 to 2001-07-01, for which the reply has no
  // observation.
  for (int i = 2; i < 7; ++i) EXPECT_FALSE(runtime::IsValidValue(values[i])) << i;
  // The value "-2e3" is read with its exponent. The observation of 2002-01-01 would belong one
  // slot further and is dropped.
  EXPECT_EQ(values[7], -2000.0);
}

TEST_F(FREDBrowsersTest, SourcesReleasesAndAReleaseWithoutSeries) {
  ASSERT_TRUE(server_.Started());
  ShowFREDSources();
  ASSERT_EQ(g_shown, std::vector<std::string>{"list:FRED - Data Sources"});
  auto& sources = dynamic_cast<FREDCategoryBrowser&>(*g_lists[0]);
  EXPECT_EQ(Lines(sources), std::vector<std::string>{"Board \"G\""});
  ASSERT_TRUE(sources.OpenItem(0));
  ASSERT_EQ(g_shown.size(), 2u);
  EXPECT_EQ(g_shown[1], "list:FRED - Releases from Board \"G\"");
  auto& releases = dynamic_cast<FREDCategoryBrowser&>(*g_lists[1]);
  ASSERT_TRUE(releases.OpenItem(0));
  EXPECT_EQ(g_shown.back(), "series:FRED - Series from G.17");
  // Unlike a category, a release without series still gets its window, with no rows in it.
  EXPECT_TRUE(g_series.back().empty());
  // One request for each list or series window, in the order of opening.
  EXPECT_EQ(Targets(), (std::vector<std::string>{"/fred/sources?api_key=k%20%26y",
                                                 std::string("/fred/source/releases?source_id=1") + kKey,
                                                 std::string("/fred/release/series?release_id=13") + kKey}));
  EXPECT_FALSE(sources.OpenItem(5));
}

TEST_F(FREDBrowsersTest, RefusedRequestsShowThePageAlertThenTheBrowsers) {
  ASSERT_TRUE(server_.Started());
  // Replaces the key set by the fixture, so neither list's address matches a route any more.
  std::snprintf(runtime::Settings().fred, 256, "%s", "wrong");
  ShowFREDCategories();
  ShowFREDSources();
  EXPECT_TRUE(g_shown.empty());
  // Each browser gives two alerts, first the page's and then its own, so the browsers' texts are
  // at 1 and 3.
  ASSERT_EQ(g_alerts.size(), 4u);
  EXPECT_EQ(g_alerts[0].rfind("Can't Open Page ", 0), 0u);
  EXPECT_EQ(g_alerts[0].find("wrong"), std::string::npos);  // the key is masked
  EXPECT_EQ(g_alerts[1], "Can't open FRED browser");
  EXPECT_EQ(g_alerts[3], "Can't Open FRED Browser");
}

}  // namespace
}  // namespace quob::services::browsers
