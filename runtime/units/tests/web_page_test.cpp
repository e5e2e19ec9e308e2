// Web pages against a local HTTP server: requests, the three readers, failures and HTTPS.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/application_hooks.h"
#include "runtime/units/web_page.h"
#include "platform/testing/local_http_server.h"
#include "runtime/tests/unit_test_support.h"

namespace quob::runtime {
namespace {

using testing_support::CannedReply;
using testing_support::LocalHttpServer;

std::string g_alert;

class WebPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_alert_ = GetApplicationHooks().alert_box;
    GetApplicationHooks().alert_box = [](const char* text) { g_alert = text; };
    g_alert.clear();
    server_.Route("/lines", {200, "first\r\nsecond\nlast", ""});
    server_.Route("/bytes", {200, std::string("\xff\r\nA", 4), ""});
    server_.Route("/empty", {200, "", ""});
    server_.Route("/a%20b", {200, "blank\n", ""});
  }
  void TearDown() override { GetApplicationHooks().alert_box = previous_alert_; }
  LocalHttpServer server_;
  void (*previous_alert_)(const char*) = nullptr;
};

TEST_F(WebPageTest, LinesComeBackWithoutCarriageReturnsAndTheUnfinishedLastLineIsDropped) {
  WebPage page;
  ASSERT_TRUE(page.Get(server_.Url("/lines").c_str(), false)) << g_alert;
  EXPECT_EQ(page.data_length, 18);
  char line[64];
  ASSERT_NE(page.ReadLine(line, 63), nullptr);
  EXPECT_STREQ(line, "first\n");
  EXPECT_EQ(page.character_count, 7);  // the dropped carriage return counts
  ASSERT_NE(page.ReadLine(line, 63), nullptr);
  EXPECT_STREQ(line, "second\n");
  EXPECT_EQ(page.ReadLine(line, 63), nullptr);
  EXPECT_EQ(page.read_position, 18);
}

TEST_F(WebPageTest, LongLinesComeInPieces) {
  WebPage page;
  ASSERT_TRUE(page.Get(server_.Url("/lines").c_str(), true));
  char piece[4];
  ASSERT_NE(page.ReadLine(piece, 3), nullptr);
  EXPECT_STREQ(piece, "fir");
  ASSERT_NE(page.ReadLine(piece, 3), nullptr);
  EXPECT_STREQ(piece, "st\n");
}

TEST_F(WebPageTest, CharactersSkipCarriageReturnsAndKeepByte255) {
  WebPage page;
  ASSERT_TRUE(page.Get(server_.Url("/bytes").c_str(), true));
  EXPECT_EQ(page.GetChar(), 255);
  EXPECT_EQ(page.GetChar(), 10);
  EXPECT_EQ(page.GetChar(), 'A');
  EXPECT_EQ(page.GetChar(), -1);
}

TEST_F(WebPageTest, EmptyReply) {
  WebPage page;
  ASSERT_TRUE(page.Get(server_.Url("/empty").c_str(), true));
  char line[8];
  char block[8];
  EXPECT_EQ(page.ReadLine(line, 7), nullptr);
  EXPECT_EQ(page.GetChar(), -1);
  EXPECT_EQ(page.ReadBlock(block, 8), 0);
}

TEST_F(WebPageTest, BlocksMoveTheReadPosition) {
  WebPage page;
  ASSERT_TRUE(page.Get(server_.Url("/lines").c_str(), true));
  char block[32] = {};
  EXPECT_EQ(page.ReadBlock(block, 5), 5);
  EXPECT_EQ(std::string(block, 5), "first");
  EXPECT_EQ(page.ReadBlock(block, 32), 13);
  EXPECT_EQ(page.character_count, 18);
  EXPECT_EQ(page.ReadBlock(block, 32), 0);
}

TEST_F(WebPageTest, GetSendsBlanksEncodedAndPostSendsTheAddressUnchanged) {
  WebPage page;
  ASSERT_TRUE(page.Get(server_.Url("/a b").c_str(), true));
  EXPECT_EQ(server_.LastRequest().rfind("GET /a%20b HTTP/1.1", 0), 0u) << server_.LastRequest();
  ASSERT_TRUE(page.Post(server_.Url("/echo").c_str(), "X-Test: yes", "series=GDP&n=2", true));
  std::string request = server_.LastRequest();
  EXPECT_EQ(request.rfind("POST /echo HTTP/1.1", 0), 0u) << request;
  EXPECT_NE(request.find("X-Test: yes"), std::string::npos);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(page.Data()), page.data_length), "series=GDP&n=2");
  // The same object can fetch again with a GET afterwards.
  ASSERT_TRUE(page.Get(server_.Url("/lines").c_str(), true));
  EXPECT_EQ(server_.LastRequest().rfind("GET /lines", 0), 0u);
}

TEST_F(WebPageTest, StatusOf400OrMoreFailsWithTheAlert) {
  WebPage page;
  EXPECT_FALSE(page.Get(server_.Url("/missing").c_str(), false));
  EXPECT_EQ(g_alert.rfind("Can't Open Page " + server_.Url("/missing") + "\n", 0), 0u) << g_alert;
  EXPECT_NE(g_alert.find("404"), std::string::npos) << g_alert;
  g_alert.clear();
  EXPECT_FALSE(page.Get(server_.Url("/missing").c_str(), true));
  EXPECT_TRUE(g_alert.empty());
}

TEST_F(WebPageTest, RedirectionsAreFollowedButNotFromHttpsOnlyPages) {
  server_.Route("/moved", {302, "", server_.Url("/lines")});
  WebPage page;
  ASSERT_TRUE(page.Get(server_.Url("/moved").c_str(), true));
  EXPECT_EQ(page.data_length, 18);
  page.RestrictToHttps(true);
  EXPECT_FALSE(page.Get(server_.Url("/lines").c_str(), true));
}

TEST_F(WebPageTest, HttpsIsNeverDowngradedToPlainText) {
  // The local server speaks plain HTTP: an HTTPS request to it must fail.
  WebPage page;
  std::string address = "https://127.0.0.1:" + std::to_string(server_.Port()) + "/lines";
  EXPECT_FALSE(page.Get(address.c_str(), false));
  EXPECT_FALSE(g_alert.empty());
}

// A TLS server with a self-signed certificate (made with the openssl tool, served by
// python3 for one connection, bounded in time): the peer check must refuse it.
TEST_F(WebPageTest, SelfSignedCertificateIsRefused) {
  if (std::system("command -v openssl >/dev/null 2>&1 && command -v python3 >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "openssl or python3 is missing";
  testing_support::TempFolder folder;
  std::string key = folder.File("key.pem");
  std::string cert = folder.File("cert.pem");
  std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout '" +
                     key + "' -out '" + cert + "' -subj /CN=127.0.0.1 -days 1 >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0);
  folder.Write("serve.py",
               "import socket, ssl, sys\n"
               "ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)\n"
               "ctx.load_cert_chain(sys.argv[1], sys.argv[2])\n"
               "s = socket.socket(); s.bind(('127.0.0.1', 0)); s.listen(1); s.settimeout(10)\n"
               "print(s.getsockname()[1], flush=True)\n"
               "try:\n"
               "    c, _ = s.accept(); c.settimeout(5)\n"
               "    t = ctx.wrap_socket(c, server_side=True); t.recv(4096)\n"
               "    t.sendall(b'HTTP/1.1 200 OK\\r\\nContent-Length: 2\\r\\n\\r\\nok')\n"
               "except Exception:\n"
               "    pass\n");
  std::string serve = "python3 '" + folder.File("serve.py") + "' '" + cert + "' '" + key + "'";
  std::FILE* server = popen(serve.c_str(), "r");
  ASSERT_NE(server, nullptr);
  int port = 0;
  ASSERT_EQ(std::fscanf(server, "%d", &port), 1);
  WebPage page;
  std::string address = "https://127.0.0.1:" + std::to_string(port) + "/";
  EXPECT_FALSE(page.Get(address.c_str(), false));
  EXPECT_NE(g_alert.find("certificate"), std::string::npos) << g_alert;
  pclose(server);
}

TEST_F(WebPageTest, ProgressOfTheCallingThread) {
  EThread* context = GetThreadProgress(nullptr);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context, EThreadManager::FindCallingThread());
}

}  // namespace
}  // namespace quob::runtime
