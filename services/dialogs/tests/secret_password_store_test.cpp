// The Secret Service store where no service answers: nothing stored outside the process,
// the password kept in memory for the program's run only, and an empty one forgotten.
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

}  // namespace
}  // namespace quob::services::dialogs
