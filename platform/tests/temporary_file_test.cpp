// Temporary files and folders: new names under $TMPDIR from the prefix, owner-only rights,
// and a failure (not a name) where the temporary folder takes nothing.
#include "platform/temporary_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace quob::platform {
namespace {

namespace fs = std::filesystem;

// $TMPDIR set to a fresh folder for one test, and the old value back afterwards.
class TemporaryFolderEnv : public ::testing::Test {
 protected:
  // The order matters: temp_directory_path itself reads TMPDIR, so root_ must be built before the
  // variable is changed. The process id keeps test processes that run at once apart.
  TemporaryFolderEnv() {
    const char* old = std::getenv("TMPDIR");
    had_old_ = old != nullptr;
    // Copied, because a later setenv may invalidate the pointer from getenv.
    if (had_old_) old_ = old;
    root_ = fs::temp_directory_path() / ("quob_temporary_" + std::to_string(::getpid()));
    fs::create_directories(root_);
    ::setenv("TMPDIR", root_.c_str(), 1);
  }
  ~TemporaryFolderEnv() override {
    if (had_old_) ::setenv("TMPDIR", old_.c_str(), 1);
    else ::unsetenv("TMPDIR");
    // The overload with an error code does not throw, which would end the program in a destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  fs::path root_;

 private:
  bool had_old_ = false;
  std::string old_;
};

TEST_F(TemporaryFolderEnv, FoldersAreNewAndTheOwnersAlone) {
  std::string first, second;
  ASSERT_TRUE(CreateTemporaryFolder("scroll bench/", first));
  ASSERT_TRUE(CreateTemporaryFolder("scroll bench/", second));
  EXPECT_NE(first, second);
  for (const std::string& path : {first, second}) {
    EXPECT_EQ(fs::path(path).parent_path(), root_);
    // The prefix has 13 characters; its space and its slash both become underscores, so the slash
    // opens no subfolder.
    EXPECT_EQ(fs::path(path).filename().string().substr(0, 13), "scroll_bench_");
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_TRUE(fs::is_empty(path));
    // The mask leaves the nine read, write and execute bits, so a set-group-ID bit taken over from
    // the parent folder does not matter.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_all);
  }
}

TEST_F(TemporaryFolderEnv, FilesAreNewOpenAndTheOwnersAlone) {
  std::string path;
  std::FILE* file = CreateTemporaryFile("paste", path);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(fs::path(path).parent_path(), root_);
  // Without the flush the four bytes could still sit in the stream's buffer, and the size below
  // would be 0.
  EXPECT_TRUE(std::fputs("kept", file) >= 0 && std::fflush(file) == 0);
  EXPECT_EQ(fs::file_size(path), 4u);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  std::fclose(file);
}

TEST_F(TemporaryFolderEnv, AMissingTemporaryFolderMakesNothing) {
  ::setenv("TMPDIR", (root_ / "missing").c_str(), 1);
  // A known value shows that a failed call leaves the caller's path as it was.
  std::string path = "unchanged";
  EXPECT_FALSE(CreateTemporaryFolder("bench", path));
  EXPECT_EQ(CreateTemporaryFile("paste", path), nullptr);
  EXPECT_EQ(path, "unchanged");
  EXPECT_FALSE(fs::exists(root_ / "missing"));
}

}  // namespace
}  // namespace quob::platform
