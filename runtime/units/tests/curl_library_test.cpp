// The transfer library loads by its versioned name with every entry point; a library that
// is not there is refused with the loader's reason.
#include "runtime/units/curl_library.h"

#include <gtest/gtest.h>

#include "platform/shared_library.h"

namespace quob::runtime {
namespace {

TEST(CurlLibraryTest, LoadsWithEveryEntryPointOnce) {
  std::string reason;
  const CurlLibrary* curl = LoadCurlLibrary(&reason);
  ASSERT_NE(curl, nullptr) << reason;
  EXPECT_NE(curl->easy_setopt, nullptr);
  EXPECT_NE(curl->slist_free_all, nullptr);
  EXPECT_EQ(LoadCurlLibrary(nullptr), curl);
}

TEST(CurlLibraryTest, MissingLibraryGivesTheReason) {
  std::string reason;
  EXPECT_EQ(platform::OpenSharedLibrary("libquob-no-such-library.so.9", &reason), nullptr);
  EXPECT_NE(reason.find("libquob-no-such-library.so.9"), std::string::npos) << reason;
  EXPECT_EQ(platform::SharedLibrarySymbol(nullptr, "curl_easy_init"), nullptr);
}

}  // namespace
}  // namespace quob::runtime
