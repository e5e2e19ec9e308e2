// The news feed against canned feeds on a local server: its text, runs and link table in
// closed form, and the clicks on headlines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/testing/local_http_server.h"
#include "runtime/settings/settings_table.h"
#include "runtime/tests/unit_test_support.h"
#include "runtime/units/web_page.h"
#include "services/news/news_feed.h"
#include "services/news/tixml_url_document.h"

namespace quob::services::news {
namespace {

// Binary mode keeps the carriage returns that the feed test depends on. A file that can't be
// opened gives an empty string, and the fetch then fails its assertion.
std::string Fixture(const char* name) {
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/services/news/tests/fixtures/" + name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The text every fixture gives: the item, the comment, the item without a headline and the
// one without an address; the second "news" is ignored.
const std::string kExpected =
    "Release 11.1\nMay 1 - New & better\n\n"
    "\n - \n\n"
    "\nMay 2 - No headline\n\n"
    "No address\n - \n\n";

// Both routes are checked against the same text, rows and runs, so the kind of line end in the
// feed must leave no trace in the model.
TEST(NewsFeed, CarriageReturnAndLineFeedFeedsGiveOneModelInClosedForm) {
  testing_support::LocalHttpServer server;
  server.Route("/cr.xml", {200, Fixture("feed_cr.xml"), ""});
  server.Route("/lf.xml", {200, Fixture("feed_lf.xml"), ""});
  for (const char* path : {"/cr.xml", "/lf.xml"}) {
    SCOPED_TRACE(path);
    NewsModel model;
    ASSERT_TRUE(FetchNewsFeed(server.Url(path), model));
    EXPECT_EQ(model.text, kExpected);
    ASSERT_EQ(model.links.size(), 4u);
    // The first headline has 12 characters, so its line feed is at 12. Its details fill 13 to 32
    // and two line feeds follow, which puts the second row at 35. That empty row adds 6
    // characters, giving 41; the third adds 22, giving 63; the last headline has 10 characters and
    // ends at 73.
    const std::int64_t ends[][2] = {{0, 12}, {35, 35}, {41, 41}, {63, 73}};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(model.links[i].start, ends[i][0]) << i;
      EXPECT_EQ(model.links[i].end, ends[i][1]) << i;
    }
    EXPECT_STREQ(model.links[0].address, "https://example.org/r");
    EXPECT_STREQ(model.links[3].address, "");
    // The four rows give a details run each, and two of them have a headline, which makes six.
    ASSERT_EQ(model.runs.size(), 6u);
    const NewsRun runs[] = {{0, 12, 102}, {13, 20, 101}, {36, 3, 101}, {42, 19, 101}, {63, 10, 102}, {74, 3, 101}};
    for (std::size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(model.runs[i].start, runs[i].start) << i;
      EXPECT_EQ(model.runs[i].length, runs[i].length) << i;
      EXPECT_EQ(model.runs[i].style, runs[i].style) << i;
      // Line feeds are added to the text outside the runs, so no styled run may contain one.
      EXPECT_EQ(model.text.substr(runs[i].start, runs[i].length).find('\n'), std::string::npos) << i;
    }
  }
}

TEST(NewsFeed, FailuresAnswerFalseQuietly) {
  testing_support::LocalHttpServer server;
  server.Route("/bad.xml", {200, "<news><item>", ""});
  server.Route("/none.xml", {200, "<other><news/></other>", ""});
  server.Route("/gone.xml", {404, "", ""});
  // The cases fail at different steps: unclosed tags stop the parser, a nested "news" is not
  // top-level, the 404 has no usable reply, and the empty address returns before a request.
  for (const std::string& url : {server.Url("/bad.xml"), server.Url("/none.xml"), server.Url("/gone.xml"), std::string()}) {
    SCOPED_TRACE(url);
    NewsModel model;
    EXPECT_FALSE(FetchNewsFeed(url, model));
    EXPECT_TRUE(model.text.empty());
  }
}

TEST(NewsFeed, SeveralMegabytesAreReadInChunksAndParsedOnce) {
  std::string feed = "<news>";
  // The line end after an item is whitespace between elements, which TinyXML drops, so it must not
  // show up as a row of its own.
  const std::string item = "<item><lead>L</lead><date>D</date><details>" + std::string(1000, 'x') + "</details></item>\r\n";
  for (int i = 0; i < 4000; ++i) feed += item;
  feed += "</news>";
  testing_support::LocalHttpServer server;
  server.Route("/big.xml", {200, feed, ""});
  NewsModel model;
  ASSERT_TRUE(FetchNewsFeed(server.Url("/big.xml"), model));
  EXPECT_EQ(model.links.size(), 4000u);
  // An item adds 1008 characters: the headline, its line feed, "D - ", the 1000 characters and two
  // line feeds. The last row starts after 3999 of them.
  EXPECT_EQ(model.links.back().start, 3999 * static_cast<std::int64_t>(1 + 1 + 4 + 1000 + 2));
}

TEST(NewsFeed, LineEndsSplitAcrossChunksFoldOnce) {
  std::string text;
  bool pending = false;
  // The CR is written as a line feed at once and remembered. The LF opening the next chunk is then
  // dropped, while the two CRs after "b" give two line feeds.
  AppendNormalised(text, "a\r", 2, pending);
  AppendNormalised(text, "\nb\r\rc\n", 6, pending);
  EXPECT_EQ(text, "a\nb\n\nc\n");
}

TEST(NewsFeed, FeedAddressComesFromTheMakersServer) {
  char saved[sizeof runtime::Settings().maker_server];
  // The settings are shared by the whole process, so the old value is put back at the end. The
  // loop uses EXPECT, which goes on after a mismatch and so still reaches the restore.
  std::memcpy(saved, runtime::Settings().maker_server, sizeof saved);
  const struct {
    const char* setting;
    const char* url;
  } cases[] = {{"", ""}, {"https://news.example.org/", "https://news.example.org/news/quobnews.xml"},
               {"http://127.0.0.1:8080", "http://127.0.0.1:8080/news/quobnews.xml"}, {"ftp://x", ""}};
  for (const auto& c : cases) {
    std::snprintf(runtime::Settings().maker_server, sizeof saved, "%s", c.setting);
    EXPECT_EQ(GetNewsFeedURL(), c.url) << c.setting;
  }
  std::memcpy(runtime::Settings().maker_server, saved, sizeof saved);
}

// A stand-in xdg-open records the address it was handed.
class NewsClick : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    saved_path_ = path != nullptr ? path : "";
    // The script writes its first argument without a line feed, so the file can be compared with
    // the address directly.
    folder_.Write("xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + folder_.File("args") + "\"\n");
    std::filesystem::permissions(folder_.File("xdg-open"), std::filesystem::perms::owner_all);
    // The temporary folder comes first in PATH so that its xdg-open is found before an installed
    // one.
    setenv("PATH", (folder_.Path() + ":/bin:/usr/bin").c_str(), 1);
  }
  void TearDown() override { setenv("PATH", saved_path_.c_str(), 1); }
  // Polls for up to two seconds, since the script runs in another process. The shell creates the
  // file before printf fills it, and the further 20 ms leave time for the write.
  std::string Opened() {
    for (int i = 0; i < 200 && !std::filesystem::exists(folder_.File("args")); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::filesystem::exists(folder_.File("args")) ? folder_.Read("args") : "";
  }
  static NewsLink Link(std::int64_t start, std::int64_t end, const char* address) {
    NewsLink link{start, end, {}};
    std::snprintf(link.address, sizeof link.address, "%s", address);
    return link;
  }
  testing_support::TempFolder folder_;
  std::string saved_path_;
};

TEST_F(NewsClick, TheFirstCoveringRowOpensThroughTheAllowList) {
  const std::vector<NewsLink> links = {Link(0, 12, "https://example.org/a"), Link(10, 20, "https://example.org/b"),
                                       Link(30, 40, "javascript:alert(1)")};
  EXPECT_EQ(FindNewsLink(links, 12), 0);  // the headline's end is included
  EXPECT_EQ(FindNewsLink(links, 11), 0);  // overlapping rows: the earlier
  EXPECT_EQ(FindNewsLink(links, 13), 1);
  EXPECT_EQ(FindNewsLink(links, 25), -1);
  EXPECT_TRUE(OpenNewsLinkAt(links, 12));
  EXPECT_EQ(Opened(), "https://example.org/a");
  // Without this the first click's record would still be there, and the last check could not tell
  // whether a later click had opened something.
  std::filesystem::remove(folder_.File("args"));
  // Position 35 lies in the row with the javascript address: the click counts as a hit, but the
  // address is refused with message 1857.
  EXPECT_EQ(testing_support::MessageNumberOf([&] { EXPECT_TRUE(OpenNewsLinkAt(links, 35)); }), 1857);
  EXPECT_FALSE(OpenNewsLinkAt(links, 25));
  // Gives a wrongly started script time to leave its file before the check that there is none.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(std::filesystem::exists(folder_.File("args")));
}

}  // namespace
}  // namespace quob::services::news
