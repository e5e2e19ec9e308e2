// Opening a file chosen in a dialog: new, existing, replaced or declined.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "datafiles/base_copy.h"
#include "runtime/file_utils.h"

namespace quob::datafiles {
namespace {

// Opens files in a new temporary folder and checks the answer code of OpenChosenFile and the
// handle it leaves. The steps of the single test build on each other: the file created first is
// then read, updated, declined and replaced. g_answer stands in for the user's reply and is given
// through the question hook.
bool g_answer = false;
bool Answer(const char*, bool) { return g_answer; }

class ChosenFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("quob-chosen-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder_);
    WriterQuestionHook() = &Answer;
  }
  void TearDown() override {
    WriterQuestionHook() = nullptr;
    // The handle is closed before the folder is removed, since some platforms refuse to delete an
    // open file.
    if (file_ != nullptr) std::fclose(file_);
    std::filesystem::remove_all(folder_);
  }
  int Open(const char* name, int mode, bool confirm) {
    const std::string folder = folder_.string() + "/";
    return OpenChosenFile(file_, folder.c_str(), name, mode, confirm);
  }
  std::filesystem::path folder_;
  std::FILE* file_ = nullptr;
};

TEST_F(ChosenFile, AnswersByWhatExistsAndWhatIsAsked) {
  using runtime::kOpenCreate;
  using runtime::kOpenUpdate;
  EXPECT_EQ(Open("missing.txt", 0, false), -1);
  EXPECT_EQ(file_, nullptr);
  // g_answer is still false here, so code 3 shows that a file that does not exist yet is created
  // whatever the reply would be.
  EXPECT_EQ(Open("new.txt", kOpenCreate, true), 3);
  ASSERT_NE(file_, nullptr);
  std::fputs("kept", file_);
  // Closing the old handle also flushes "kept" to disk, which the check of the contents below
  // relies on.
  EXPECT_EQ(Open("new.txt", 0, false), 1);  // the open handle was closed first
  EXPECT_EQ(Open("new.txt", kOpenUpdate, false), 2);
  g_answer = false;
  EXPECT_EQ(Open("new.txt", kOpenCreate, true), -1);
  EXPECT_EQ(file_, nullptr);
  std::ifstream in(folder_ / "new.txt");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "kept");  // declining leaves the file as it was
  g_answer = true;
  EXPECT_EQ(Open("new.txt", kOpenCreate, true), 3);
  EXPECT_EQ(Open("no/such/folder.txt", kOpenCreate, false), 0);
}

}  // namespace
}  // namespace quob::datafiles
