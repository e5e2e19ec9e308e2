// File and path utilities: program folders, finding and opening files, path pieces.
#include "runtime/file_utils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace quob::runtime {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A fresh folder per test; the program folders and the open-error text are put back
// afterwards.
class FileUtilsTest : public testing::Test {
 protected:
  // The current folder is copied into a string before it is replaced below, so TearDown has a
  // value to restore whatever a test sets.
  void SetUp() override {
    saved_program_folder_ = ProgramDirectory();
    std::random_device random;
    // Two random numbers and the test's name keep folders of parallel runs apart; with a fixed
    // name, the remove_all below could delete files another run is using.
    root_ = fs::temp_directory_path() /
            ("quob_file_utils_" + std::to_string(random()) + std::to_string(random()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    SetProgramDirectory("");
    ClearOpenErrorText();
  }
  void TearDown() override {
    // SetProgramDirectory expects the path of a program and keeps what comes before its name, so a
    // made-up name is appended: "/apps/tool/x64/program" gives back "/apps/tool/x64/".
    SetProgramDirectory((saved_program_folder_ + "program").c_str());
    ClearOpenErrorText();
    fs::remove_all(root_);
  }
  fs::path root_;
  std::string saved_program_folder_;
};

TEST_F(FileUtilsTest, ProgramAndSecondaryFolders) {
  struct Case {
    const char* program;
    const char* folder;
    const char* secondary;
  };
  // A secondary folder exists only when the last folder is exactly x64, and it is then the parent.
  // A name that merely starts with x64, or an x64 higher up in the path, gives none.
  const Case cases[] = {
      {"/apps/tool/x64/quob", "/apps/tool/x64/", "/apps/tool/"},
      {"/x64tools/quob", "/x64tools/", ""},
      {"/opt/x64/bin/quob", "/opt/x64/bin/", ""},
      {"quob", "", ""},
  };
  for (const Case& c : cases) {
    SetProgramDirectory(c.program);
    EXPECT_STREQ(ProgramDirectory(), c.folder) << c.program;
    EXPECT_STREQ(SecondaryDirectory(), c.secondary) << c.program;
  }
  char path[kPathBufferSize];
  // This is the name of the running test binary, not the "quob" set last in the loop, so renaming
  // the test target breaks this check.
  EXPECT_EQ(fs::path(CurrentProgramPath(path)).filename(), "quob_runtime_tests");
}

TEST_F(FileUtilsTest, FindFileLooksBesideTheProgramThenAlongPath) {
  fs::create_directories(root_ / "tool" / "x64");
  fs::create_directories(root_ / "bin");
  WriteAll(root_ / "tool" / "messages.txt", "m");
  WriteAll(root_ / "bin" / "onpath.txt", "p");
  // The same name in both folders, with different contents, settles the order: the program's own
  // folder is searched before its parent.
  WriteAll(root_ / "tool" / "x64" / "both.txt", "near");
  WriteAll(root_ / "tool" / "both.txt", "parent");
  // The program file itself is never created; only its path matters. Ending in x64 is what makes
  // tool/ the secondary folder.
  SetProgramDirectory((root_ / "tool" / "x64" / "quob").c_str());

  const char* saved = std::getenv("PATH");
  const std::string saved_path = saved ? saved : "";
  // Two empty entries stand before bin and an absent folder after it, so the search must get past
  // the empties to find onpath.txt and past the absent folder to give up on nowhere.txt.
  setenv("PATH", ("::" + (root_ / "bin").string() + ":/nonexistent").c_str(), 1);
  char buffer[kPathBufferSize];
  EXPECT_STREQ(FindFile("messages.txt", buffer), (root_ / "tool" / "messages.txt").c_str());
  EXPECT_STREQ(FindFile("both.txt", buffer), (root_ / "tool" / "x64" / "both.txt").c_str());
  EXPECT_STREQ(FindFile("onpath.txt", buffer), (root_ / "bin" / "onpath.txt").c_str());
  EXPECT_EQ(FindFile("nowhere.txt", buffer), nullptr);
  // The environment belongs to the whole process, so a changed PATH would reach later tests. The
  // checks above are EXPECTs, which do not leave the test, so this line is reached even when one
  // fails.
  setenv("PATH", saved_path.c_str(), 1);
}

TEST_F(FileUtilsTest, OpenModesReadWriteAppend) {
  const std::string path = (root_ / "data.bin").string();
  std::FILE* created = OpenFile(path.c_str(), kOpenCreate | kOpenBinary);
  ASSERT_NE(created, nullptr);
  std::fputs("first", created);
  std::fclose(created);

  std::FILE* appended = OpenFile(path.c_str(), kOpenAppend);
  ASSERT_NE(appended, nullptr);
  std::fputs("+more", appended);
  std::fclose(appended);
  EXPECT_EQ(ReadAll(path), "first+more");

  // Update mode keeps the old contents and starts at the first byte, so writing "F" replaces one
  // letter: "first+more" becomes "First+more".
  std::FILE* updated = OpenFile(path.c_str(), kOpenUpdate);
  ASSERT_NE(updated, nullptr);
  std::fputs("F", updated);
  std::fclose(updated);

  std::FILE* read = OpenFile(path.c_str(), 0);
  ASSERT_NE(read, nullptr);
  char text[32] = {};
  std::fgets(text, sizeof text, read);
  EXPECT_STREQ(text, "First+more");
  EXPECT_EQ(std::fputs("x", read), EOF);  // read-only
  std::fclose(read);

  // Opening with kOpenCreate empties an existing file at once; nothing is written here, yet the
  // file ends up with no contents.
  std::FILE* replaced = OpenFile(path.c_str(), kOpenCreate);
  ASSERT_NE(replaced, nullptr);
  std::fclose(replaced);
  EXPECT_EQ(ReadAll(path), "");
}

// Sharing: a stream that denies other writers and a stream that writes exclude each other,
// in this process or another; readers are never refused.
TEST_F(FileUtilsTest, SharingRules) {
  const std::string path = (root_ / "shared.txt").string();
  WriteAll(path, "keep me");
  std::FILE* writer = OpenFile(path.c_str(), kOpenUpdate | kOpenShareWrite);
  ASSERT_NE(writer, nullptr);
  // Without kOpenShareWrite this open would deny other writers, and one is already open, so it is
  // refused. The next open passes the flag and is let in.
  EXPECT_EQ(OpenFile(path.c_str(), kOpenUpdate), nullptr);
  EXPECT_STREQ(OpenErrorText(), "File is already in use by this or another process");
  std::FILE* second_writer = OpenFile(path.c_str(), kOpenUpdate | kOpenShareWrite);
  EXPECT_NE(second_writer, nullptr);
  std::FILE* reader = OpenFile(path.c_str(), 0);
  EXPECT_NE(reader, nullptr);
  std::fclose(second_writer);
  std::fclose(reader);
  std::fclose(writer);

  // This succeeds only because all earlier writers are closed. From here the stream denies every
  // other writer until it is closed.
  std::FILE* exclusive = OpenFile(path.c_str(), kOpenUpdate);
  ASSERT_NE(exclusive, nullptr);
  // The text from the refusal above is still stored; without clearing it, the next text check
  // could pass on the old message.
  ClearOpenErrorText();
  EXPECT_EQ(OpenFile(path.c_str(), kOpenCreate), nullptr);  // refused before truncating
  EXPECT_STREQ(OpenErrorText(), "File is already in use by this or another process");
  // The flag on the new open does not help: it says what that stream tolerates, while the stream
  // already open tolerates no second writer.
  EXPECT_EQ(OpenFile(path.c_str(), kOpenAppend | kOpenShareWrite), nullptr);
  std::FILE* reader2 = OpenFile(path.c_str(), kOpenBinary);
  EXPECT_NE(reader2, nullptr);
  std::fclose(reader2);
  std::fclose(exclusive);
  EXPECT_EQ(ReadAll(path), "keep me");

  std::FILE* again = OpenFile(path.c_str(), kOpenUpdate);  // the lock went with the stream
  EXPECT_NE(again, nullptr);
  std::fclose(again);
  // A device is opened by any number of programs at once (two runs writing to /dev/full).
  std::FILE* device = OpenFile("/dev/null", kOpenUpdate);
  ASSERT_NE(device, nullptr);
  // Neither device open passes kOpenShareWrite. On an ordinary file the second would be refused,
  // so this shows that the exclusion is not applied to devices.
  std::FILE* device_again = OpenFile("/dev/null", kOpenCreate);
  EXPECT_NE(device_again, nullptr);
  if (device_again != nullptr) std::fclose(device_again);
  std::fclose(device);
}

TEST_F(FileUtilsTest, OpenFailureTexts) {
  struct Case {
    std::string path;
    int flags;
    std::string text;
  };
  // A missing folder has its own text, whether reading or creating. Other failures show the
  // system's errno: 2 (ENOENT) for a missing file in an existing folder, 21 (EISDIR) for opening a
  // folder as a file.
  const Case cases[] = {
      {(root_ / "missing" / "x.txt").string(), 0, "Directory/Folder doesn't exist"},
      {(root_ / "missing" / "x.txt").string(), kOpenCreate, "Directory/Folder doesn't exist"},
      {(root_ / "absent.txt").string(), 0, "File can't be opened--error number 2"},
      {root_.string(), 0, "File can't be opened--error number 21"},
  };
  for (const Case& c : cases) {
    ClearOpenErrorText();
    EXPECT_EQ(OpenFile(c.path.c_str(), c.flags), nullptr) << c.path;
    EXPECT_EQ(OpenErrorText(), c.text) << c.path;
  }
  // A plain file used as a folder is reported like a missing folder, although the system gives a
  // different error for it.
  WriteAll(root_ / "file", "x");
  EXPECT_EQ(OpenFile((root_ / "file" / "below").c_str(), 0), nullptr);
  EXPECT_STREQ(OpenErrorText(), "Directory/Folder doesn't exist");
}

TEST_F(FileUtilsTest, JoinPath) {
  struct Case {
    const char* name;
    const char* folder;
    int mode;
    const char* expected;
  };
  // Mode 0 drops the folder part of the name and puts the given folder in its place; mode 1 keeps
  // an absolute name whole and joins a relative one with its subfolder. A '/' is added only when
  // the folder does not end in one.
  const Case cases[] = {
      {"data.txt", "/work", -1, "/work/data.txt"},
      {"/x/data.txt", "/work", 1, "/x/data.txt"},
      {"/x/data.txt", "/work/", 0, "/work/data.txt"},
      {"sub/data.txt", "/work", 1, "/work/sub/data.txt"},
      {"data.txt", nullptr, 0, "data.txt"},
      {"a.csv", "https://host/dir", 0, "https://host/dir/a.csv"},
      {"a\\b.txt", "/w", 0, "/w/a\\b.txt"},  // a backslash is an ordinary character
  };
  for (const Case& c : cases) {
    char buffer[kPathBufferSize];
    EXPECT_STREQ(JoinPath(c.name, c.folder, buffer, c.mode), c.expected) << c.name;
  }
  // Eight bytes hold seven characters and the closing null, so "/dir/longname.txt" is cut to
  // "/dir/lo" instead of overrunning the buffer.
  char small[8];
  EXPECT_STREQ(JoinPath("longname.txt", "/dir", small, 0, sizeof small), "/dir/lo");
}

TEST_F(FileUtilsTest, PathPieces) {
  struct Split {
    const char* path;
    const char* folder;
    const char* name;
  };
  // A slash in first position does not count as a folder, so "/b.txt" stays whole as the name. A
  // path ending in a slash leaves an empty name.
  const Split splits[] = {
      {"/a/b.txt", "/a/", "b.txt"},
      {"b.txt", "", "b.txt"},
      {"/b.txt", "", "/b.txt"},
      {"a/b/", "a/b/", ""},
  };
  for (const Split& s : splits) {
    char path[kPathBufferSize];
    char folder[kPathBufferSize];
    std::snprintf(path, sizeof path, "%s", s.path);
    // SplitPath shortens path to the bare name in place, which is why the constant text is first
    // copied into a writable buffer.
    SplitPath(path, folder);
    EXPECT_STREQ(folder, s.folder) << s.path;
    EXPECT_STREQ(path, s.name) << s.path;
  }
  char buffer[kPathBufferSize];
  // Only a dot after the last slash starts an extension; the one in "dir.old" must not be taken
  // for it.
  EXPECT_STREQ(GetExtension("/dir.old/file", buffer), "");
  EXPECT_STREQ(GetExtension("/a/b.tar.gz", buffer), "gz");
  EXPECT_STREQ(ChangeExtension("/a/b.txt", buffer, ".csv"), "/a/b.csv");
  EXPECT_STREQ(ChangeExtension("/a/b.txt", buffer, "csv"), "/a/b.csv");
  EXPECT_STREQ(ChangeExtension("/a/b.txt", buffer, nullptr), "/a/b");
  EXPECT_STREQ(ChangeExtension("/dir.old/prog", buffer, "out"), "/dir.old/prog.out");
  EXPECT_STREQ(FileTitle("/a/b.txt", buffer), "b");
  EXPECT_STREQ(FileTitle("/dir.old/file", buffer), "file");
  EXPECT_STREQ(OpenMemoryLog("/tmp", buffer), "/tmp/quobmem.deb");
  EXPECT_STREQ(OpenMemoryLog("", buffer), "quobmem.deb");
}

TEST_F(FileUtilsTest, CompactPath) {
  const char* path = "/alpha/beta/gamma/report.txt";  // 28 characters
  struct Case {
    int width;
    const char* expected;
  };
  // The name is 10 characters and "/.../report.txt" is 15. Keeping "/alpha" as well would need 21,
  // so width 20 drops it; width 12 leaves the name alone, and width 9 cuts the middle out of the
  // name.
  const Case cases[] = {
      {28, path}, {20, "/.../report.txt"}, {12, "report.txt"}, {9, "rep...txt"}, {3, "..."},
  };
  for (const Case& c : cases) {
    char buffer[kPathBufferSize];
    EXPECT_STREQ(CompactPath(c.width, path, buffer), c.expected) << c.width;
  }
  char buffer[kPathBufferSize];
  EXPECT_STREQ(CompactPath(20, "work/a/b/c/d/report.txt", buffer), "work/.../report.txt");
}

TEST_F(FileUtilsTest, DotsPerInch) {
  // With no device given, both directions fall back to 96.
  EXPECT_EQ(HorizontalDotsPerInch(), 96.0);
  EXPECT_EQ(VerticalDotsPerInch(nullptr), 96.0);
  // The sizes are in millimetres: 203.2 / 25.4 is 8 inches and 2400 / 8 is 300; 279.4 / 25.4 is 11
  // inches and 3300 / 11 is 300.
  DeviceResolution printer{2400, 3300, 203.2, 279.4};  // 300 dpi on letter paper
  EXPECT_DOUBLE_EQ(HorizontalDotsPerInch(&printer), 300.0);
  EXPECT_DOUBLE_EQ(VerticalDotsPerInch(&printer), 300.0);
}

}  // namespace
}  // namespace quob::runtime

namespace quob::runtime {
namespace {

// Under the confinement a name inside the folder is kept and every other name, however
// written, becomes the stand-in; an open through it lands in the folder.
TEST_F(FileUtilsTest, ConfinementReplacesNamesOutsideTheFolder) {
  const std::string folder = root_.string();
  const std::string stand_in = folder + "/outside";
  ConfineFilesTo(folder.c_str());
  struct Case {
    std::string path;
    std::string expected;
  };
  // The ".." parts are resolved to judge a name, but a name that passes comes back as it was
  // written. The folder with an "x" after it shares the prefix yet is another folder, so comparing
  // prefixes alone is not enough. The folder itself is not a name inside it.
  const Case cases[] = {
      {folder + "/data.csv", folder + "/data.csv"},
      {folder + "/sub/../data.csv", folder + "/sub/../data.csv"},
      {folder + "/../escape.csv", stand_in},
      {folder + "x/data.csv", stand_in},
      {folder, stand_in},
      {"/etc/passwd", stand_in},
      {"/", stand_in},
  };
  char buffer[kPathBufferSize];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(std::string(ConfinedPath(c.path.c_str(), buffer, sizeof buffer)), c.expected);
  }
  // The named folder does not exist, so this open could not succeed under its own name; a stream
  // here means that the replaced path was used.
  std::FILE* stream = OpenFile("/nonexistent-folder/x.txt", kOpenCreate);
  ASSERT_NE(stream, nullptr);
  std::fclose(stream);
  EXPECT_TRUE(fs::exists(stand_in));
  // The confinement outlasts the call that set it and would affect later tests. The next line
  // shows it lifted: the outside name comes back unchanged.
  ConfineFilesTo("");
  EXPECT_EQ(std::string(ConfinedPath("/etc/passwd", buffer, sizeof buffer)), "/etc/passwd");
}

}  // namespace
}  // namespace quob::runtime
