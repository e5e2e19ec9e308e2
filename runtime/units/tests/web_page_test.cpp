// Web pages against a local HTTP server: requests, the three readers, failures and HTTPS.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <chrono>
#include <cstdarg>
#include <cstring>

#include "runtime/application_hooks.h"
#include "runtime/settings/settings_table.h"
#include "runtime/units/curl_library.h"
#include "runtime/units/web_page.h"
#include "platform/testing/local_http_server.h"
#include "runtime/tests/unit_test_support.h"

namespace quob::runtime {
namespace {

using testing_support::CannedReply;
using testing_support::LocalHttpServer;

// The tests fetch pages with WebPage from a local server, from short python3 servers where TLS or
// slowness is needed, and from a fake transport that can fail on demand. Alert text reaches the
// checks through this global, which the fixture clears before a test. Settings, hooks and the
// transport are shared by the process, so a test that changes one restores it before it ends.
std::string g_alert;

class WebPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_alert_ = GetApplicationHooks().alert_box;
    // The hook is a plain function pointer, so the lambda cannot capture and writes to a global
    // instead.
    GetApplicationHooks().alert_box = [](const char* text) { g_alert = text; };
    g_alert.clear();
    // The body has 7 + 7 + 4 = 18 bytes, the carriage return included. The first line ends in CR
    // LF, the second in LF and the last in nothing.
    server_.Route("/lines", {200, "first\r\nsecond\nlast", ""});
    server_.Route("/bytes", {200, std::string("\xff\r\nA", 4), ""});
    server_.Route("/empty", {200, "", ""});
    // The route is registered in the escaped form, since that is how the path arrives in the
    // request.
    server_.Route("/a%20b", {200, "blank\n", ""});
  }
  void TearDown() override { GetApplicationHooks().alert_box = previous_alert_; }
  LocalHttpServer server_;
  void (*previous_alert_)(const char*) = nullptr;
};

TEST_F(WebPageTest, LinesComeBackWithoutCarriageReturnsAndTheUnfinishedLastLineToo) {
  WebPage page;
  ASSERT_TRUE(page.Get(server_.Url("/lines").c_str(), false)) << g_alert;
  EXPECT_EQ(page.data_length, 18);
  char line[64];
  // The limit does not count the terminating null, so it is one less than the array.
  ASSERT_NE(page.ReadLine(line, 63), nullptr);
  EXPECT_STREQ(line, "first\n");
  EXPECT_EQ(page.character_count, 7);  // the dropped carriage return counts
  ASSERT_NE(page.ReadLine(line, 63), nullptr);
  EXPECT_STREQ(line, "second\n");
  ASSERT_NE(page.ReadLine(line, 63), nullptr);
  // The unfinished last line is returned without a newline added. The null that marks the end
  // comes with the call after it.
  EXPECT_STREQ(line, "last");
  EXPECT_EQ(page.ReadLine(line, 63), nullptr);
  EXPECT_EQ(page.read_position, 18);
}

TEST_F(WebPageTest, LongLinesComeInPieces) {
  WebPage page;
  ASSERT_TRUE(page.Get(server_.Url("/lines").c_str(), true));
  char piece[4];
  // Three characters and the null fill the four bytes of the array.
  ASSERT_NE(page.ReadLine(piece, 3), nullptr);
  EXPECT_STREQ(piece, "fir");
  ASSERT_NE(page.ReadLine(piece, 3), nullptr);
  // Four bytes of the line are left, "st" with CR and LF. The carriage return takes no room, so
  // the newline still fits within the limit of 3.
  EXPECT_STREQ(piece, "st\n");
}

TEST_F(WebPageTest, CharactersSkipCarriageReturnsAndKeepByte255) {
  WebPage page;
  ASSERT_TRUE(page.Get(server_.Url("/bytes").c_str(), true));
  // Byte 255 must come back as a positive number. Read as a signed char it would be -1 and look
  // like the end of the page.
  EXPECT_EQ(page.GetChar(), 255);
  EXPECT_EQ(page.GetChar(), 10);
  EXPECT_EQ(page.GetChar(), 'A');
  EXPECT_EQ(page.GetChar(), -1);
}

TEST_F(WebPageTest, EmptyReply) {
  WebPage page;
  // A reply without a body is still a successful fetch, and the readers report the end on their
  // first call.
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
  // Blocks are raw bytes with carriage returns kept, so 18 - 5 = 13 are left and the count
  // returned is smaller than the 32 asked for.
  EXPECT_EQ(page.ReadBlock(block, 32), 13);
  EXPECT_EQ(page.character_count, 18);
  EXPECT_EQ(page.ReadBlock(block, 32), 0);
}

TEST_F(WebPageTest, GetSendsBlanksEncodedAndPostSendsTheAddressUnchanged) {
  WebPage page;
  ASSERT_TRUE(page.Get(server_.Url("/a b").c_str(), true));
  // A search backwards from position 0 can match at the very start only, so this tests for a
  // prefix.
  EXPECT_EQ(server_.LastRequest().rfind("GET /a%20b HTTP/1.1", 0), 0u) << server_.LastRequest();
  // The header line and the body are separate arguments. The reply checked below equals the body,
  // which shows that '=' and '&' were sent as given.
  ASSERT_TRUE(page.Post(server_.Url("/echo").c_str(), "X-Test: yes", "series=GDP&n=2", true));
  std::string request = server_.LastRequest();
  EXPECT_EQ(request.rfind("POST /echo HTTP/1.1", 0), 0u) << request;
  EXPECT_NE(request.find("X-Test: yes"), std::string::npos);
  // The string is built from the pointer and data_length, so the check does not depend on a null
  // after the body.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(page.Data()), page.data_length), "series=GDP&n=2");
  // The same object can fetch again with a GET afterwards.
  ASSERT_TRUE(page.Get(server_.Url("/lines").c_str(), true));
  EXPECT_EQ(server_.LastRequest().rfind("GET /lines", 0), 0u);
}

TEST_F(WebPageTest, StatusOf400OrMoreFailsWithTheAlert) {
  WebPage page;
  // The last argument chooses silence: false shows the alert on failure, true leaves only the
  // return value to tell of it.
  EXPECT_FALSE(page.Get(server_.Url("/missing").c_str(), false));
  EXPECT_EQ(g_alert.rfind("Can't Open Page " + server_.Url("/missing") + "\n", 0), 0u) << g_alert;
  EXPECT_NE(g_alert.find("404"), std::string::npos) << g_alert;
  g_alert.clear();
  EXPECT_FALSE(page.Get(server_.Url("/missing").c_str(), true));
  EXPECT_TRUE(g_alert.empty());
}

TEST_F(WebPageTest, TheServiceKeyNeverReachesTheAlert) {
  // The same key stands in the settings and in the address, and the missing page forces an alert
  // that quotes the address.
  std::strcpy(Settings().fred, "Sekret42");
  WebPage page;
  EXPECT_FALSE(page.Get(server_.Url("/missing?series_id=GDP&api_key=Sekret42").c_str(), false));
  // The settings outlive the test, so the key is removed as soon as the request is done.
  Settings().fred[0] = '\0';
  // The rest of the address stays readable, and the value of api_key alone gives way to the mask.
  EXPECT_NE(g_alert.find("series_id=GDP&api_key=********"), std::string::npos) << g_alert;
  EXPECT_EQ(g_alert.find("Sekret42"), std::string::npos) << g_alert;
}

TEST_F(WebPageTest, RedirectionsAreFollowedButNotFromHttpsOnlyPages) {
  // The third field of a reply is the address to go on to. The length of 18 below shows that the
  // page at the target was the one kept.
  server_.Route("/moved", {302, "", server_.Url("/lines")});
  WebPage page;
  ASSERT_TRUE(page.Get(server_.Url("/moved").c_str(), true));
  EXPECT_EQ(page.data_length, 18);
  // The restriction holds for later requests of this object: a plain HTTP address like those
  // fetched above now fails.
  page.RestrictToHttps(true);
  EXPECT_FALSE(page.Get(server_.Url("/lines").c_str(), true));
}

TEST_F(WebPageTest, HttpsIsNeverDowngradedToPlainText) {
  // The local server speaks plain HTTP: an HTTPS request to it must fail.
  WebPage page;
  // The port is the plain server's own, so a connection can be made and it is the TLS handshake
  // that cannot succeed.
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
  // The option -nodes leaves the key file unencrypted, so that the script can load it without a
  // passphrase.
  std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout '" +
                     key + "' -out '" + cert + "' -subj /CN=127.0.0.1 -days 1 >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0);
  // Binding to port 0 lets the system pick a free port. The script listens before it prints the
  // number and flushes it at once, so the test can connect as soon as it has read the port.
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
  // The certificate goes before the key, the order in which the script hands its arguments to
  // load_cert_chain.
  std::string serve = "python3 '" + folder.File("serve.py") + "' '" + cert + "' '" + key + "'";
  std::FILE* server = popen(serve.c_str(), "r");
  ASSERT_NE(server, nullptr);
  int port = 0;
  // This read waits for the script to print its port, which also tells that the server is
  // listening.
  ASSERT_EQ(std::fscanf(server, "%d", &port), 1);
  WebPage page;
  std::string address = "https://127.0.0.1:" + std::to_string(port) + "/";
  EXPECT_FALSE(page.Get(address.c_str(), false));
  // The alert must speak of the certificate, or a failure for another reason, such as a refused
  // connection, would pass as well.
  EXPECT_NE(g_alert.find("certificate"), std::string::npos) << g_alert;
  // pclose waits for the script to end. The time limits in the script, 10 s to accept and 5 s on
  // the connection, keep that wait short.
  pclose(server);
}

// A stand-in transport: the first transfer fails to resolve the host, later ones succeed.
struct FakeTransport {
  // The state is static because the library table holds plain functions, which have no object to
  // keep it in.
  static inline int performs = 0;
  // The number of coming transfers that are to fail. Each failure takes one off, so 1 means that
  // the next fails and the one after succeeds.
  static inline int resolve_failures = 0;
  // The last IP version asked for, with -1 for none, a value that is not one of libcurl's choices.
  static inline long ip_resolve = -1;
  static CURLcode Perform(CURL*) {
    ++performs;
    if (resolve_failures > 0) {
      --resolve_failures;
      return CURLE_COULDNT_RESOLVE_HOST;
    }
    return CURLE_OK;
  }
  static CURLcode Setopt(CURL*, CURLoption option, ...) {
    // The variable argument is read for this option alone, whose value libcurl defines as a long.
    // Other options carry other types, and reading those as a long would be undefined.
    if (option == CURLOPT_IPRESOLVE) {
      va_list args;
      va_start(args, option);
      ip_resolve = va_arg(args, long);
      va_end(args);
    }
    return CURLE_OK;
  }
  static const CurlLibrary* Library() {
    // The address of this variable serves as a handle that is not null. The functions of the fake
    // do not look at what it points to.
    static int handle = 0;
    // The entries are matched by position, so their order must follow the members of CurlLibrary.
    // The function that appends to a list returns the list it was given, so nothing is allocated
    // and the freeing function can be empty.
    static const CurlLibrary api{
        [](long) { return CURLE_OK; },
        [] {},
        [] { return static_cast<CURL*>(static_cast<void*>(&handle)); },
        [](CURL*) {},
        &Perform,
        &Setopt,
        [](curl_slist* list, const char*) { return list; },
        [](curl_slist*) {},
    };
    return &api;
  }
};

TEST_F(WebPageTest, AFailedResolutionIsRetriedWithIPv4OnlyAndStaysSo) {
  // The fake is installed before the page exists, so the page works with it from the start.
  SetCurlLibraryForTesting(FakeTransport::Library());
  // The counters are static and keep their values between runs of the test, so they are set here.
  FakeTransport::performs = 0;
  FakeTransport::ip_resolve = -1;
  {
    WebPage page;
    FakeTransport::resolve_failures = 1;
    EXPECT_TRUE(page.Get("https://service.invalid/a", false)) << g_alert;
    // Two transfers for one call: the failed one and the repeat limited to IPv4.
    EXPECT_EQ(FakeTransport::performs, 2);
    EXPECT_EQ(FakeTransport::ip_resolve, static_cast<long>(CURL_IPRESOLVE_V4));
    // A later request of the same page keeps IPv4 only; a second failure is a failure.
    FakeTransport::resolve_failures = 2;
    // The first attempt and its repeat use up both failures. There is no third attempt, so the
    // count goes from 2 to 4.
    EXPECT_FALSE(page.Get("https://service.invalid/b", true));
    EXPECT_EQ(FakeTransport::performs, 4);
    EXPECT_EQ(FakeTransport::ip_resolve, static_cast<long>(CURL_IPRESOLVE_V4));
    // Posts are not retried.
    FakeTransport::resolve_failures = 1;
    EXPECT_FALSE(page.Post("https://service.invalid/c", nullptr, "a=1", true));
    // One transfer more and no repeat: 4 + 1 = 5.
    EXPECT_EQ(FakeTransport::performs, 5);
  }
  // The block above has ended, so the page is destroyed while the fake is still installed.
  SetCurlLibraryForTesting(nullptr);
}

// Runs a python3 script that prints its port, then serves; closed with the object.
class PythonServer {
 public:
  // The script must print its port before anything else. A script that does not start or prints no
  // number leaves the port at 0, which the tests check before they connect.
  PythonServer(const std::string& script, const std::string& arguments) {
    std::string command = "python3 '" + script + "' " + arguments;
    pipe_ = popen(command.c_str(), "r");
    if (pipe_ == nullptr || std::fscanf(pipe_, "%d", &port_) != 1) port_ = 0;
  }
  // Closing waits for the script to end, so scripts run this way need a time limit of their own.
  ~PythonServer() {
    if (pipe_ != nullptr) pclose(pipe_);
  }
  int Port() const { return port_; }

 private:
  std::FILE* pipe_ = nullptr;
  int port_ = 0;
};

TEST_F(WebPageTest, TheStopFlagEndsASlowTransferWithError1) {
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is missing";
  testing_support::TempFolder folder;
  // The reply promises 100000 bytes but sends 10 at a time with 0.2 s between them, 50 times,
  // which makes about 10 s.
  folder.Write("slow.py",
               "import socket, time\n"
               "s = socket.socket(); s.bind(('127.0.0.1', 0)); s.listen(1); s.settimeout(10)\n"
               "print(s.getsockname()[1], flush=True)\n"
               "try:\n"
               "    c, _ = s.accept(); c.recv(4096)\n"
               "    c.sendall(b'HTTP/1.1 200 OK\\r\\nContent-Length: 100000\\r\\n\\r\\n')\n"
               "    for i in range(50):\n"
               "        c.sendall(b'x' * 10); time.sleep(0.2)\n"
               "except Exception:\n"
               "    pass\n");
  PythonServer server(folder.File("slow.py"), "");
  ASSERT_NE(server.Port(), 0);
  auto previous_pump = GetApplicationHooks().pump_messages;
  // The variable is static so that the lambda below can use it without a capture. It is assigned
  // in a separate statement because a static initializer would run once only, and a repeated test
  // would start with an old time.
  static std::chrono::steady_clock::time_point stop_at;
  stop_at = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  // The hook is called while the transfer runs. After 300 ms it throws the number 1, which has to
  // pass through the transfer and out of Get.
  GetApplicationHooks().pump_messages = [](int) {
    if (std::chrono::steady_clock::now() > stop_at) throw 1;
  };
  WebPage page;
  const auto start = std::chrono::steady_clock::now();
  // The start value -1 tells a call that threw nothing from one that threw 1.
  int raised = -1;
  try {
    page.Get(("http://127.0.0.1:" + std::to_string(server.Port()) + "/slow").c_str(), false);
  } catch (int number) {
    raised = number;
  }
  // The exception was caught above, so the hook is restored on both ways out of the request.
  GetApplicationHooks().pump_messages = previous_pump;
  EXPECT_EQ(raised, 1);
  // The body would take ten seconds: the transfer was abandoned, not run out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// HTTPS against a server whose certificate a test authority signed (WEBCAFILE names it),
// and against one with a certificate the authority did not sign.
TEST_F(WebPageTest, CertificatesAreCheckedAgainstTheConfiguredAuthority) {
  if (std::system("command -v openssl >/dev/null 2>&1 && command -v python3 >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "openssl or python3 is missing";
  testing_support::TempFolder folder;
  const std::string d = folder.Path();
  // The good certificate is signed by the test authority. The bad one signs itself but carries the
  // same name and the same IP entry, so the signer is what sets the two apart. The commands are
  // joined with &&, so the first failure ends the chain and shows in the exit status.
  std::string make = "cd '" + d + "' && "
      "openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -subj /CN=TestCA -days 1 && "
      "openssl req -newkey rsa:2048 -nodes -keyout good.key -out good.csr -subj /CN=127.0.0.1 && "
      "printf 'subjectAltName=IP:127.0.0.1\\n' > ext.cnf && "
      "openssl x509 -req -in good.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out good.pem -days 1 -extfile ext.cnf && "
      "openssl req -x509 -newkey rsa:2048 -nodes -keyout bad.key -out bad.pem -subj /CN=127.0.0.1 -days 1 "
      "-addext subjectAltName=IP:127.0.0.1";
  ASSERT_EQ(std::system((make + " >/dev/null 2>&1").c_str()), 0);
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
  // The path is cut to the size of the settings field if need be and is always terminated. It is
  // set before either page is created.
  std::snprintf(Settings().web_ca_file, sizeof Settings().web_ca_file, "%s", folder.File("ca.pem").c_str());
  {
    PythonServer good(folder.File("serve.py"), "'" + folder.File("good.pem") + "' '" + folder.File("good.key") + "'");
    ASSERT_NE(good.Port(), 0);
    WebPage page;
    // The certificate also names the IP address of the host, which the check compares with the
    // address asked for.
    EXPECT_TRUE(page.Get(("https://127.0.0.1:" + std::to_string(good.Port()) + "/").c_str(), false)) << g_alert;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(page.Data()), page.data_length), "ok");
  }
  {
    PythonServer bad(folder.File("serve.py"), "'" + folder.File("bad.pem") + "' '" + folder.File("bad.key") + "'");
    ASSERT_NE(bad.Port(), 0);
    WebPage page;
    EXPECT_FALSE(page.Get(("https://127.0.0.1:" + std::to_string(bad.Port()) + "/").c_str(), false));
    // The authority is still configured here, and the failure has to be about the certificate
    // rather than the connection.
    EXPECT_NE(g_alert.find("certificate"), std::string::npos) << g_alert;
  }
  // The test authority is removed from the shared settings, as its file goes with the temporary
  // folder.
  Settings().web_ca_file[0] = '\0';
}

TEST_F(WebPageTest, ProgressOfTheCallingThread) {
  // A null argument stands for the calling thread, so both ways of asking must lead to the same
  // object.
  EThread* context = GetThreadProgress(nullptr);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context, EThreadManager::FindCallingThread());
}

}  // namespace
}  // namespace quob::runtime
