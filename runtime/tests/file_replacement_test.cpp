// The one write-beside-and-rename: what it replaces, what it refuses, what a failure keeps.
#include "runtime/file_replacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testing/file_size_limit.h"
#include "platform/testing/named_pipe.h"
#include "runtime/tests/unit_test_support.h"

namespace quob::runtime {
namespace {

namespace fs = std::filesystem;

// Checks that a file is replaced either completely or not at all. The tests work in a temporary
// folder and count its entries at the end, so a temporary file left beside the target shows up as
// one too many. A successful replacement is tried through the single call, refusals and failures
// through the object that is opened, written and committed in that order.
std::size_t EntriesIn(const std::string& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
  return n;
}

TEST(FileReplacement, ReplacesThroughALinkKeepingTheModeAndLeavesNothingBeside) {
  testing_support::TempFolder folder;
  folder.Write("old.txt", "earlier");
  fs::permissions(folder.File("old.txt"), fs::perms(0640));
  // The target is relative to the link's own folder, so following the link leads to old.txt beside
  // it.
  fs::create_symlink("old.txt", folder.File("link.txt"));
  char failure[256] = "";
  ASSERT_TRUE(ReplaceFileContents(folder.File("link.txt").c_str(), "new", 3, failure, sizeof failure)) << failure;
  EXPECT_TRUE(fs::is_symlink(folder.File("link.txt")));
  EXPECT_EQ(folder.Read("old.txt"), "new");
  EXPECT_EQ(fs::status(folder.File("old.txt")).permissions(), fs::perms(0640));
  // Two entries are the link and its target.
  EXPECT_EQ(EntriesIn(folder.Path()), 2u);
}

TEST(FileReplacement, RefusesWhatIsNoFileItMayReplaceBeforeWriting) {
  testing_support::TempFolder folder;
  fs::create_directory(folder.File("folder"));
  testing_support::NamedPipe pipe;
  ASSERT_TRUE(pipe.Made());
  folder.Write("locked", "earlier");
  fs::permissions(folder.File("locked"), fs::perms(0444));
  struct Case {
    std::string path;
    const char* text;
  };
  const Case cases[] = {{folder.File("folder"), kNotRegularText},
                        {pipe.Path(), kNotRegularText},
                        {"/dev/full", kNotRegularText},
                        {folder.File("locked"), kReadOnlyText},  // the superuser too
                        {folder.File("no/such/file"), kNoFolderText}};
  for (const Case& c : cases) {
    FileReplacement file;
    EXPECT_FALSE(file.Open(c.path.c_str())) << c.path;
    EXPECT_STREQ(file.FailureText(), c.text) << c.path;
  }
  EXPECT_EQ(folder.Read("locked"), "earlier");
  EXPECT_TRUE(fs::is_fifo(pipe.Path()));
  // The two entries are "folder" and "locked": the refused path no/such/file must not have created
  // any folders.
  EXPECT_EQ(EntriesIn(folder.Path()), 2u);
}

TEST(FileReplacement, AFailedWriteOrADroppedFileKeepsTheEarlierFileWhole) {
  testing_support::TempFolder folder;
  const std::string earlier(1000, 'e');
  folder.Write("old.bin", earlier);
  {
    FileReplacement file;
    ASSERT_TRUE(file.Open(folder.File("old.bin").c_str()));
    const std::string big(20000, 'n');
    {
      // The limit of 8192 bytes is below the 20000 written, so the new contents cannot be stored
      // whole. The inner block lifts the limit again before the remaining checks.
      testing_support::FileSizeLimit limit(8192);
      file.Write(big.data(), big.size());
      // The result of Write is not looked at: a failed write has to be reported here at the
      // latest.
      EXPECT_FALSE(file.Commit());
    }
    EXPECT_STRNE(file.FailureText(), "");
  }
  EXPECT_EQ(folder.Read("old.bin"), earlier);
  {
    FileReplacement dropped;  // never committed: dropped at its end
    ASSERT_TRUE(dropped.Open(folder.File("old.bin").c_str()));
    dropped.Write("x", 1);
  }
  // Leaving the block without Commit discards the written "x" and, as the count below shows, its
  // temporary file too.
  EXPECT_EQ(folder.Read("old.bin"), earlier);
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

}  // namespace
}  // namespace quob::runtime
