// URL units against a local HTTP server, the HTTPS rule for program text, and the browser.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/application_hooks.h"
#include "runtime/file_utils.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_source.h"
#include "runtime/units/url_device.h"
#include "runtime/units/web_page.h"
#include "platform/testing/local_http_server.h"
#include "runtime/tests/unit_test_support.h"

namespace quob::runtime {
namespace {

using testing_support::ErrorNumberOf;
using testing_support::MessageNumberOf;

// The URL tests serve one small page from a local HTTP server and read it twice over: through a
// unit and its source, and directly through the device. The browser tests put a script in front on
// PATH and read back the arguments it recorded. The alert hook is shared by the whole process, so
// the fixture saves it, silences it for the test and puts it back in TearDown.
class UrlDeviceTest : public testing_support::UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    previous_alert_ = GetApplicationHooks().alert_box;
    GetApplicationHooks().alert_box = [](const char*) {};
    // The page is 13 bytes long: 3 + 2 + 3 + 2 + 3, with two CR LF pairs and no line end after the
    // last line. The sizes and positions in the tests below depend on this.
    server_.Route("/data.txt", {200, "x y\r\n1 2\r\n3 4", ""});
  }
  void TearDown() override {
    GetApplicationHooks().alert_box = previous_alert_;
    UnitsTest::TearDown();
  }
  testing_support::LocalHttpServer server_;
  void (*previous_alert_)(const char*) = nullptr;
};

TEST(UrlNames, IsURL) {
  struct Case {
    const char* name;
    bool url;
  };
  // The scheme is matched without regard to case, and both slashes must follow the colon.
  constexpr Case kCases[] = {
      {"https://example.org/a", true}, {"FiLe:///tmp/a", true}, {"ftp://h/x", true},
      {"sftp://h/x", true},            {"example.org/a", false}, {"http:/example.org", false},
      {"", false},
  };
  for (const Case& c : kCases) EXPECT_EQ(IsURL(c.name), c.url) << c.name;
}

TEST_F(UrlDeviceTest, UnitOnAnAddressReadsThePage) {
  OpenUnitFile(table(), "WEB", server_.Url("/data.txt").c_str(), 0);
  UNIT* unit = OpenUnit(table(), "WEB", 0, kTextFileType);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->device->Kind(), kDeviceURL);
  // The size counts the raw bytes, carriage returns included, although the source drops them when
  // reading.
  EXPECT_EQ(unit->device->Size(), 13);
  UnitSource source(unit);
  std::string text;
  for (int c = source.ReadChar(); c != -1; c = source.ReadChar()) text += static_cast<char>(c);
  // Two carriage returns go and a newline is added after the unfinished last line: 13 - 2 + 1 = 12
  // characters.
  EXPECT_EQ(text, "x y\n1 2\n3 4\n");
  EXPECT_EQ(unit->line, 3);
  unit->Close();
  EXPECT_EQ(unit->device->State(), 0);
}

TEST_F(UrlDeviceTest, ByteStreamFaceOverThePage) {
  URLDEVICE device;
  // Open gives 2 for a fetched page and 0 for a failed download.
  ASSERT_EQ(device.Open("T", server_.Url("/data.txt").c_str(), kModeBinary, 0), 2);
  char got[4] = {};
  EXPECT_EQ(device.Read(got, 1, 3), 3u);
  EXPECT_EQ(std::string(got, 3), "x y");
  EXPECT_EQ(device.Tell(), 3);
  EXPECT_EQ(device.Read(got, 20, 1), 0u);  // more than remains: nothing moves
  // Bytes asked beyond the end: the ones left still come, as from a file.
  char rest[64] = {};
  // With an item size of 1 the 10 bytes left (13 - 3) count as 10 items. Above, a single item of
  // 20 bytes did not fit, so it counted as none.
  EXPECT_EQ(device.Read(rest, 1, sizeof rest), 10u);
  EXPECT_EQ(std::string(rest, 10), "\r\n1 2\r\n3 4");
  EXPECT_EQ(device.Seek(3, 0), 0);
  // Origin 1 is relative to the current position: 3 - 1 = 2, the index of 'y'.
  EXPECT_EQ(device.Seek(-1, 1), 0);
  EXPECT_EQ(device.GetChar(false), 'y');
  EXPECT_EQ(device.Seek(5, 2), 0);  // the size; the offset is not added
  EXPECT_EQ(device.Tell(), 13);
  // Position 13, just after the last byte, can be reached, but 14 cannot, and a refused seek
  // leaves the position where it was.
  EXPECT_EQ(device.Seek(14, 0), -1);
  EXPECT_EQ(device.Tell(), 13);
  // Origins are 0, 1 and 2, so 9 is refused even with offset 0.
  EXPECT_EQ(device.Seek(0, 9), -1);
  EXPECT_EQ(device.Write("z", 1, 1), 0u);
  device.Rewind();
  EXPECT_EQ(device.GetChar(true), 'x');
}

TEST_F(UrlDeviceTest, FailedDownloadLeavesTheDeviceClosed) {
  URLDEVICE device;
  // The server has no route for this path. After the failed download the device holds no target
  // and reads as at its end.
  EXPECT_EQ(device.Open("T", server_.Url("/nothing-here").c_str(), 0, 0), 0);
  EXPECT_EQ(device.GetTarget(), nullptr);
  EXPECT_EQ(device.GetChar(true), -1);
}

TEST_F(UrlDeviceTest, ProgramTextOnlyOverHttps) {
  for (const std::string& address :
       {server_.Url("/data.txt"), std::string("ftp://127.0.0.1/prog.src"), std::string("file:///etc/hostname")}) {
    SCOPED_TRACE(address);
    URLDEVICE device;
    // The mode decides here: the first address is refused for program text even though the server
    // is local and the page exists. The error is raised out of Open, and the device stays in state
    // 0.
    EXPECT_EQ(ErrorNumberOf([&] { device.Open("SOURCE", address.c_str(), kModeProgramSource, 0); }), 1856);
    EXPECT_EQ(device.State(), 0);
  }
  // Data units may still use plain HTTP.
  URLDEVICE data;
  EXPECT_EQ(data.Open("DATA", server_.Url("/data.txt").c_str(), kModeSearchFolders, 0), 2);
}

// The browser is started without a shell: a stand-in opener records what it was given.
class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    // The value is copied because a later setenv may invalidate the pointer that getenv returned.
    saved_path_ = path != nullptr ? path : "";
    std::string script = folder_.File("xdg-open");
    // The script writes the argument count, a bar and the first argument. An address split at its
    // blank would show a count above 1.
    folder_.Write("xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" + folder_.File("args") + "\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }
  void TearDown() override { setenv("PATH", saved_path_.c_str(), 1); }
  std::string WaitForArgs() {
    // The opener runs as a process of its own, so the file is polled for up to 200 x 10 ms = 2 s.
    // The shell creates the file before printf fills it, hence the short extra wait.
    for (int i = 0; i < 200 && !std::filesystem::exists(folder_.File("args")); ++i) usleep(10000);
    usleep(20000);
    return folder_.Read("args");
  }
  testing_support::TempFolder folder_;
  std::string saved_path_;
};

TEST_F(BrowserTest, AddressArrivesAsOneArgument) {
  setenv("PATH", (folder_.Path() + ":/bin:/usr/bin").c_str(), 1);
  // A shell would split this at the blank and the semicolon and run the part in parentheses. The
  // address must arrive unchanged.
  const char* address = "https://example.org/a b;$(touch /tmp/never)&x=1";
  EXPECT_TRUE(OpenInBrowser(address));
  EXPECT_EQ(WaitForArgs(), std::string("1|") + address);
}

TEST_F(BrowserTest, MissingOpenerAndUnsafeAddressesAreReported) {
  // This PATH names a folder that does not exist, so a good address fails for want of an opener.
  setenv("PATH", folder_.File("nowhere").c_str(), 1);
  EXPECT_EQ(MessageNumberOf([] { EXPECT_FALSE(OpenInBrowser("https://example.org/")); }), 1857);
  setenv("PATH", (folder_.Path() + ":/bin:/usr/bin").c_str(), 1);
  // The opener can be found again here, so the address itself is the cause: one looks like an
  // option, one holds a quote and one is empty.
  for (const char* address : {"--help", "a\"b", ""}) {
    SCOPED_TRACE(address);
    EXPECT_EQ(MessageNumberOf([&] { EXPECT_FALSE(OpenInBrowser(address)); }), 1857);
  }
  EXPECT_FALSE(std::filesystem::exists(folder_.File("args")));
}

// Only web addresses and pages of the program's help folder reach the opener.
TEST_F(BrowserTest, OnlyWebAddressesAndHelpPagesAreOpened) {
  setenv("PATH", (folder_.Path() + ":/bin:/usr/bin").c_str(), 1);
  const std::string saved_folder = ProgramDirectory();
  // The setter takes the path of a program, and the folder before the last part becomes the
  // program folder. Pages under help in the test folder therefore count as help pages.
  SetProgramDirectory((folder_.Path() + "/quob").c_str());
  folder_.Write("help/index.html", "<p>help</p>");
  const std::string help = "file://" + folder_.File("help/index.html");
  // The path with ".." begins in the help folder but leads to a file outside it, so a comparison
  // of the leading text alone would let it through.
  const struct {
    std::string address;
    bool opened;
  } cases[] = {
      {"https://example.org/x?a=1", true},
      {"HTTP://example.org/", true},
      {help, true},
      {"javascript:x", false},
      {"/usr/bin/xterm", false},
      {"file:///etc/passwd", false},
      {"file://" + folder_.File("help/../xdg-open"), false},
      {"-x", false},
      {"https://", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    // A file left by the case before would end the wait at once and give the old address.
    std::filesystem::remove(folder_.File("args"));
    if (c.opened) {
      EXPECT_TRUE(OpenInBrowser(c.address.c_str()));
      EXPECT_EQ(WaitForArgs(), "1|" + c.address);
    } else {
      EXPECT_EQ(MessageNumberOf([&] { EXPECT_FALSE(OpenInBrowser(c.address.c_str())); }), 1857);
      // An opener started by mistake would need a moment to write its file, so its absence is
      // checked after a pause.
      usleep(50000);
      EXPECT_FALSE(std::filesystem::exists(folder_.File("args")));
    }
  }
  // A program name is added again because the setter expects one after the folder. The temporary
  // string lives until the call has returned.
  SetProgramDirectory(saved_folder.empty() ? "" : (saved_folder + "quob").c_str());
}

}  // namespace
}  // namespace quob::runtime
