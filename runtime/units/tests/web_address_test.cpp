// Service addresses: the escaping of pasted parts, the HTTPS rule and the key mask.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/settings/settings_table.h"
#include "runtime/tests/unit_test_support.h"
#include "runtime/units/web_address.h"

namespace quob::runtime {
namespace {

using testing_support::ErrorNumberOf;

// These tests check text functions that need no server: escaping of address parts, the choice of
// allowed endpoints and the masking of keys. The first two are driven by tables of input and
// expected result. The masking test also writes the service key into the shared settings and must
// empty it again.
TEST(WebAddress, EscapingKeepsOnlyUnreservedCharacters) {
  // Bytes outside the kept set become a percent sign and two upper-case hex digits, so a newline
  // (10) gives %0A. The at sign depends on the part: it is escaped in a query value and kept in a
  // path segment.
  const struct {
    const char* text;
    UrlPart part;
    const char* escaped;
  } cases[] = {
      {"GDP&x y", UrlPart::kQueryValue, "GDP%26x%20y"},
      {"a-b.c_d~e09Z", UrlPart::kQueryValue, "a-b.c_d~e09Z"},
      {"DSD_X@DF_Y", UrlPart::kQueryValue, "DSD_X%40DF_Y"},
      {"DSD_X@DF_Y", UrlPart::kPathSegment, "DSD_X@DF_Y"},
      {"../a/b?c=d#", UrlPart::kPathSegment, "..%2Fa%2Fb%3Fc%3Dd%23"},
      {"\xff\n%", UrlPart::kQueryValue, "%FF%0A%25"},
      {"", UrlPart::kQueryValue, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EscapeUrlPart(c.text, c.part), c.escaped);
  }
}

TEST(WebAddress, EndpointsAreHttpsOrLoopbackHttp) {
  // Plain HTTP is allowed by the host as a whole. A name that merely begins with the loopback
  // digits, or has them as the user part before an at sign, is another host.
  const struct {
    const char* address;
    bool allowed;
  } cases[] = {
      {"https://api.example.org", true},       {"HTTPS://api.example.org/x", true},
      {"http://127.0.0.1:8080", true},         {"http://127.3.2.1/fred", true},
      {"http://localhost:99/", true},          {"http://[::1]:8000", true},
      {"http://example.org", false},           {"http://127.0.0.1.example.org/", false},
      {"http://127.0.0.1@example.org/", false}, {"http://1270.0.0.1/", false},
      {"ftp://127.0.0.1/", false},             {"https://", false},
      {"api.example.org", false},              {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(IsAllowedEndpoint(c.address), c.allowed);
  }
}

TEST(WebAddress, ServiceEndpointRefusesBeforeAnyRequest) {
  // The trailing slash is dropped from the returned endpoint.
  EXPECT_EQ(ServiceEndpoint("http://127.0.0.1:5000/", "FREDSERVICE"), "http://127.0.0.1:5000");
  // A refused address and an empty one raise different errors, 4840 and 4841.
  EXPECT_EQ(ErrorNumberOf([] { ServiceEndpoint("http://fred.example.org", "FREDSERVICE"); }), 4840);
  EXPECT_EQ(ErrorNumberOf([] { ServiceEndpoint("", "MAKERSERVER"); }), 4841);
}

TEST(WebAddress, TheKeyIsMasked) {
  // The key contains an ampersand so that its plain and its escaped form differ, and both must be
  // masked.
  std::strcpy(Settings().fred, "k3y&v");
  // The value of api_key is masked up to the next ampersand even though it is not the key in the
  // settings. The mask has eight asterisks for this six-character value and for the five-character
  // key below.
  EXPECT_EQ(MaskSecrets("https://h/fred/series?series_id=GDP&api_key=abc123&file_type=xml"),
            "https://h/fred/series?series_id=GDP&api_key=********&file_type=xml");
  EXPECT_EQ(MaskSecrets("said k3y&v and k3y%26v"), "said ******** and ********");
  Settings().fred[0] = '\0';
  EXPECT_EQ(MaskSecrets("no key here"), "no key here");
}

}  // namespace
}  // namespace quob::runtime
