// The Secret Service store where no service answers (no session bus; a bus without the
// service): nothing stored outside the process, the password kept in memory for the
// program's run only, and an empty one forgotten.
#include <gtest/gtest.h>

#include <cstdlib>

#include "services/dialogs/secret_password_store.h"

namespace quob::services::dialogs {
namespace {

TEST(SecretPasswordStore, WithoutASessionBusThePasswordStaysInMemoryForTheRun) {
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quob-test-bus", 1);
  unsetenv("DISPLAY");
  SecretServicePasswordStore store;
  EXPECT_EQ(store.Load(), std::nullopt);
  EXPECT_FALSE(store.UsesService());
  store.Save("s3cret");
  EXPECT_EQ(store.Load(), std::optional<std::string>("s3cret"));
  SecretServicePasswordStore next_run;  // a new store finds nothing kept
  EXPECT_EQ(next_run.Load(), std::nullopt);
  store.Save("");
  EXPECT_EQ(store.Load(), std::nullopt);
}

// Run by the test secret_store_private_bus on a session bus of its own that starts no
// services: the lookup is refused, nothing is stored there, the password stays in memory.
TEST(SecretPasswordStore, OnABusWithoutTheServiceNothingIsStored) {
  if (std::getenv("QUOB_TEST_PRIVATE_BUS") == nullptr) GTEST_SKIP() << "needs the private bus of its ctest";
  SecretServicePasswordStore store;
  store.Save("s3cret");
  EXPECT_FALSE(store.UsesService());
  EXPECT_EQ(store.Load(), std::optional<std::string>("s3cret"));
  SecretServicePasswordStore next_run;
  EXPECT_EQ(next_run.Load(), std::nullopt);
}

}  // namespace
}  // namespace quob::services::dialogs
