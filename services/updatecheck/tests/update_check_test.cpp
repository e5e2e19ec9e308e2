// The update check: appcasts and versions, and the checker driven by an application's
// answers against the fake server, whose log shows the one appcast request.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/application.h"
#include "framework/update_manager.h"
#include "runtime/application_hooks.h"
#include "services/tests/fake_web_server.h"
#include "services/updatecheck/appcast.h"
#include "services/updatecheck/appcast_checker.h"

namespace quob::services::updatecheck {
namespace {

std::string Appcast(const std::vector<std::string>& versions) {
  std::string text = "<?xml version=\"1.0\"?>\n<rss version=\"2.0\" xmlns:r=\"urn:releases\">\n<channel>\n<title>x</title>\n";
  for (const std::string& v : versions)
    text += "<item><title>Version " + v + "</title><link>https://example.org/notes/" + v +
            "</link><enclosure url=\"https://example.org/setup\" r:version=\"" + v + "\"/></item>\n";
  return text + "</channel>\n</rss>\n";
}

TEST(Appcast, NewestVersionAndComparison) {
  const struct {
    const char* a;
    const char* b;
    int sign;
  } versions[] = {{"11.20", "11.10", 1}, {"11.10", "11.10", 0}, {"11.1", "11.1.0", 0}, {"11.9", "11.10", -1},
                  {"12", "11.99", 1},    {"v11.20", "11.10", 1}, {"", "11.10", -1}};
  for (const auto& v : versions) {
    const int c = CompareVersions(v.a, v.b);
    EXPECT_EQ((c > 0) - (c < 0), v.sign) << v.a << " " << v.b;
  }
  AppcastRelease newest;
  ASSERT_TRUE(NewestRelease(Appcast({"11.00", "11.20", "11.10"}), newest));
  EXPECT_EQ(newest.version, "11.20");
  EXPECT_EQ(newest.notes, "https://example.org/notes/11.20");
  ASSERT_TRUE(NewestRelease("<rss><channel><item><version>12.0</version></item></channel></rss>", newest));
  EXPECT_EQ(newest.version, "12.0");
  EXPECT_FALSE(NewestRelease("<html/>", newest));
  EXPECT_FALSE(NewestRelease("not xml <", newest));
}

std::mutex g_mutex;
std::vector<std::string> g_alerts;

// An application that checks: enabled, its own note, an appcast on the fake server.
class CheckingManager : public framework::EUpdateManager {
 public:
  bool UpdateChecksEnabled() const override { return enabled; }
  bool UserInstallsUpdates() const override { return user_installs; }
  const char* AppcastURL() const override { return url.empty() ? nullptr : url.c_str(); }
  bool enabled = true;
  bool user_installs = false;
  std::string url;
};

class UpdateCheckTest : public ::testing::Test {
 protected:
  UpdateCheckTest() : server_("quob_update_check", false) {
    g_alerts.clear();
    previous_ = runtime::GetApplicationHooks().alert_box;
    runtime::GetApplicationHooks().alert_box = [](const char* text) {
      std::lock_guard<std::mutex> lock(g_mutex);
      g_alerts.push_back(text);
    };
  }
  ~UpdateCheckTest() override {
    framework::SetUpdateChecker(nullptr);
    runtime::GetApplicationHooks().alert_box = previous_;
  }
  // Polls the request log until it holds n lines (or 20 s pass).
  std::size_t WaitForRequests(std::size_t n) {
    for (int i = 0; i < 400 && server_.Requests().size() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The note is posted to this (the user-interface) thread; it is shown at a dispatch.
    for (int i = 0; i < 20 && Alerts().empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      framework::EApplication::Current()->Windows().DispatchPending();
    }
    return server_.Requests().size();
  }
  std::vector<std::string> Alerts() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_alerts;
  }
  testing::FakeWebServer server_;
  void (*previous_)(const char*) = nullptr;
};

TEST_F(UpdateCheckTest, ANewerVersionRaisesTheNoteAndTheFourteenDayInterval) {
  ASSERT_TRUE(server_.Started());
  server_.WriteFile("new.xml", Appcast({"11.10", "11.20"}));
  server_.Routes(R"({"/appcast.xml": {"file": "new.xml"}})");
  AppcastChecker checker;
  framework::SetUpdateChecker(&checker);
  CheckingManager manager;
  manager.url = server_.Base() + "/appcast.xml";
  ASSERT_TRUE(manager.Start());
  EXPECT_EQ(manager.started, 1);
  EXPECT_TRUE(checker.Running());
  EXPECT_EQ(WaitForRequests(1), 1u);
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0],
            "Newer Version is Available.\nContact your IT Staff to Handle This.\nDon't Select <<Get Update>> in the Next "
            "Dialog");
  EXPECT_EQ(checker.Interval(), 1209600);
}

TEST_F(UpdateCheckTest, TheSameVersionRaisesNothingAndTheMainAnswersAskNothing) {
  ASSERT_TRUE(server_.Started());
  server_.WriteFile("same.xml", Appcast({"11.00", "11.10"}));
  server_.Routes(R"({"/appcast.xml": {"file": "same.xml"}})");
  {
    AppcastChecker checker;
    framework::SetUpdateChecker(&checker);
    CheckingManager manager;
    manager.url = server_.Base() + "/appcast.xml";
    ASSERT_TRUE(manager.Start());
    EXPECT_EQ(WaitForRequests(1), 1u);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(checker.Interval(), kFirstCheckInterval);
  }
  {
    // The main program's answers: (false, false, none).
    AppcastChecker checker;
    framework::SetUpdateChecker(&checker);
    framework::EUpdateManager manager;
    EXPECT_FALSE(manager.Start());
    EXPECT_TRUE(manager.CheckForUpdates());
    EXPECT_FALSE(checker.Running());
    CheckingManager disabled;
    disabled.enabled = false;
    disabled.url = server_.Base() + "/appcast.xml";
    EXPECT_FALSE(disabled.Start());
    EXPECT_FALSE(checker.Running());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(server_.Requests().size(), 1u);  // nothing more was asked
  }
}

TEST_F(UpdateCheckTest, WhenTheUserInstallsUpdatesTheCheckersOwnNoteTellsTheVersion) {
  ASSERT_TRUE(server_.Started());
  std::string appcast = Appcast({"11.30"});
  // Release notes off HTTPS are not opened.
  appcast.replace(appcast.find("https://example.org/notes"), 8, "http://");
  server_.WriteFile("new.xml", appcast);
  server_.Routes(R"({"/appcast.xml": {"file": "new.xml"}})");
  AppcastChecker checker;
  framework::SetUpdateChecker(&checker);
  CheckingManager manager;
  manager.user_installs = true;
  manager.url = server_.Base() + "/appcast.xml";
  ASSERT_TRUE(manager.Start());
  EXPECT_EQ(WaitForRequests(1), 1u);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Version 11.30 is available."});
  EXPECT_EQ(checker.Interval(), kFirstCheckInterval);
}

}  // namespace
}  // namespace quob::services::updatecheck
