// The file device: line ends, opening rules, search folders, the chooser and write failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "platform/testing/named_pipe.h"
#include "runtime/file_utils.h"
#include "runtime/units/file_device.h"
#include "runtime/units/unit.h"
#include "runtime/tests/unit_test_support.h"

namespace quob::runtime {
namespace {

using testing_support::ErrorNumberOf;
using testing_support::MessageNumberOf;
using FileDeviceTest = testing_support::UnitsTest;

std::string ReadChars(FILEDEVICE& device) {
  std::string text;
  for (int c = device.GetChar(true); c != -1; c = device.GetChar(false)) text += static_cast<char>(c);
  return text;
}

TEST_F(FileDeviceTest, LineEndsFoldToOneCode) {
  struct Case {
    const char* bytes;
    const char* chars;
  };
  constexpr Case kCases[] = {
      {"a\r\nb\r\n", "a\nb\n"}, {"a\nb\n", "a\nb\n"},   {"a\rb\r", "a\nb\n"},
      {"\r\n\r\n", "\n\n"},     {"a\n\nb", "a\n\nb"}, {"a\r\rb", "a\n\nb"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.bytes);
    folder_.Write("lines.txt", c.bytes);
    FILEDEVICE device;
    ASSERT_EQ(device.Open("T", folder_.File("lines.txt").c_str(), 0, kTextFileType), 2);
    EXPECT_EQ(ReadChars(device), c.chars);
  }
}

TEST_F(FileDeviceTest, TwoDevicesKeepTheirOwnLineEndState) {
  folder_.Write("cr.txt", "a\r");
  folder_.Write("lf.txt", "\nb");
  FILEDEVICE first, second;
  ASSERT_EQ(first.Open("A", folder_.File("cr.txt").c_str(), 0, 0), 2);
  ASSERT_EQ(second.Open("B", folder_.File("lf.txt").c_str(), 0, 0), 2);
  EXPECT_EQ(first.GetChar(true), 'a');
  EXPECT_EQ(first.GetChar(false), 10);
  EXPECT_EQ(second.GetChar(true), 10);  // not swallowed by the other file's CR
  EXPECT_EQ(second.GetChar(true), 'b');
}

TEST_F(FileDeviceTest, WriteOpenOfAnUnwritableFileFailsInsteadOfReading) {
  // A folder can never be opened for update, not even by a privileged user.
  FILEDEVICE device;
  int state = 0;
  EXPECT_EQ(MessageNumberOf([&] {
              state = device.Open("T", folder_.Path().c_str(), kModeWrite | kModeNoRetry, 0);
            }),
            1803);
  EXPECT_EQ(state, 0);
  EXPECT_EQ(device.GetTarget(), nullptr);
}

TEST_F(FileDeviceTest, CreateAndAppend) {
  std::string path = folder_.File("log.txt");
  {
    FILEDEVICE device;
    ASSERT_EQ(device.Open("T", path.c_str(), kModeWrite | kModeCreate, 0), 3);
    device.WriteText(kTextPiece, "one\n");
    device.WriteText(kTextEject, "ignored");
    device.WriteText(7, "ignored");
    device.Close();
  }
  FILEDEVICE device;
  ASSERT_EQ(device.Open("T", path.c_str(), kModeWrite | kModeAppend, 0), 2);
  device.WriteText(kTextPiece, "two\n");
  device.Close();
  EXPECT_EQ(folder_.Read("log.txt"), "one\n\ftwo\n");
}

TEST_F(FileDeviceTest, SourceIsFoundInASearchFolderUnderItsLastComponent) {
  testing_support::TempFolder first, second;
  second.Write("prog.src", "x\n");
  AddSearchFolder(first.Path().c_str());
  AddSearchFolder(second.Path().c_str());
  FILEDEVICE device;
  std::string wanted = folder_.File("nested/prog.src");
  EXPECT_EQ(device.Open("T", wanted.c_str(), kModeProgramSource | kModeNoRetry, 0), 2);
  EXPECT_EQ(std::string(device.GetName()), second.File("prog.src"));
}

int g_chooser_calls = 0;
int CancelWithMinusOne(const char*, char*, std::size_t, int, int) {
  ++g_chooser_calls;
  return -1;
}

TEST_F(FileDeviceTest, FailedOpensAskTheChooserUnlessTheyReturnAtOnce) {
  ChooseDataFile = CancelWithMinusOne;
  g_chooser_calls = 0;
  std::string missing = folder_.File("missing.txt");
  FILEDEVICE device;
  EXPECT_EQ(device.Open("T", missing.c_str(), kModeNoRetry, 0), 0);
  EXPECT_EQ(g_chooser_calls, 0);
  EXPECT_EQ(device.Open("T", missing.c_str(), 0, 0), -1);
  EXPECT_EQ(g_chooser_calls, 1);
  EXPECT_EQ(device.State(), 0);
  EXPECT_EQ(device.Open("T", "", 0, 0), -1);  // no name: the user is asked at once
  EXPECT_EQ(g_chooser_calls, 2);
}

TEST_F(FileDeviceTest, RelativeNamesJoinTheCurrentFolder) {
  static std::string current;
  current = folder_.Path();
  SetCurrentFolderQuery([] { return current.c_str(); });
  folder_.Write("here.txt", "h");
  FILEDEVICE device;
  EXPECT_EQ(device.Open("T", "here.txt", 0, 0), 2);
  EXPECT_EQ(std::string(device.GetName()), folder_.File("here.txt"));
  UnitFileSpec location;
  EXPECT_TRUE(device.GetFileSpec(&location));
  EXPECT_EQ(location.kind, kDeviceFile);
  EXPECT_EQ(std::string(location.folder), folder_.Path());
}

TEST_F(FileDeviceTest, FailedWritesAreErrors) {
  FILEDEVICE device;
  ASSERT_EQ(device.Open("T", "/dev/full", kModeWrite, 0), 2);
  EXPECT_EQ(ErrorNumberOf([&] { device.WriteText(kTextPiece, "lost?\n"); device.Close(); }), 1855);
  EXPECT_EQ(device.GetTarget(), nullptr);

  ASSERT_EQ(device.Open("T", "/dev/full", kModeWrite | kModeBinary, 0), 2);
  std::string big(1 << 16, 'x');
  EXPECT_EQ(ErrorNumberOf([&] { device.Write(big.data(), 1, big.size()); }), 1855);
  ErrorNumberOf([&] { device.Close(); });  // what is still buffered may fail again
  EXPECT_EQ(device.GetTarget(), nullptr);
}

// A replacing open writes beside the old file: closing puts the new file in its place, with
// the old file's permissions; a discarded or failed replacement leaves the old file as it
// was, and nothing stays beside it.
TEST_F(FileDeviceTest, ReplacementTakesThePlaceOfTheOldFileOnlyWhenWhole) {
  const std::string path = folder_.File("data.bin");
  const int mode = kModeWrite | kModeCreate | kModeBinary | kModeReplace;
  enum class End { kClose, kDiscard, kFailedWrite };
  struct Case {
    End end;
    const char* expected;
  };
  for (const Case& c : {Case{End::kClose, "new"}, Case{End::kDiscard, "old contents"},
                        Case{End::kFailedWrite, "old contents"}}) {
    SCOPED_TRACE(c.expected);
    folder_.Write("data.bin", "old contents");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    FILEDEVICE device;
    ASSERT_GT(device.Open("T", path.c_str(), mode, 0), 0);
    EXPECT_EQ(std::string(device.GetName()), path);
    device.Write("new", 1, 3);
    EXPECT_EQ(folder_.Read("data.bin"), "old contents");  // nothing touched while writing
    if (c.end == End::kDiscard) {
      device.DiscardReplacement();
    } else if (c.end == End::kFailedWrite) {
      // A write that fails marks the replacement; closing then drops it.
      std::fclose(static_cast<std::FILE*>(device.GetTarget()));
      device.SetTarget(std::fopen("/dev/full", "w"));
      EXPECT_EQ(ErrorNumberOf([&] { device.Write(std::string(1 << 16, 'x').data(), 1, 1 << 16); }), 1855);
    }
    ErrorNumberOf([&] { device.Close(); });
    EXPECT_EQ(folder_.Read("data.bin"), c.expected);
    const auto files = std::distance(std::filesystem::directory_iterator(folder_.Path()),
                                     std::filesystem::directory_iterator());
    EXPECT_EQ(files, 1);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
  }
}

TEST_F(FileDeviceTest, ALinkIsFollowedByTheReplacement) {
  folder_.Write("real.txt", "old");
  std::filesystem::create_symlink(folder_.File("real.txt"), folder_.File("link.txt"));
  FILEDEVICE device;
  ASSERT_GT(device.Open("T", folder_.File("link.txt").c_str(), kModeWrite | kModeCreate | kModeReplace, 0), 0);
  device.WriteText(kTextPiece, "new");
  device.Close();
  EXPECT_TRUE(std::filesystem::is_symlink(folder_.File("link.txt")));
  EXPECT_EQ(folder_.Read("real.txt"), "new");
}

TEST_F(FileDeviceTest, ADeviceFileIsWrittenAsItIsButNeverReplaced) {
  // Nothing to empty: a device opens for a created file, and the failed write is an error.
  FILEDEVICE device;
  ASSERT_EQ(device.Open("T", "/dev/full", kModeWrite | kModeCreate | kModeNoRetry, 0), 3);
  EXPECT_EQ(ErrorNumberOf([&] { device.WriteText(kTextPiece, "lost?\n"); device.Close(); }), 1855);
  EXPECT_NE(device.WriteError(), 0);
  // A replacement is written only for a file: a device is refused before anything is written.
  FILEDEVICE replaced;
  EXPECT_EQ(replaced.Open("T", "/dev/full", kModeWrite | kModeCreate | kModeNoRetry | kModeReplace, 0), 0);
  EXPECT_STREQ(OpenErrorText(), kNotRegularText);
}

TEST_F(FileDeviceTest, ModeChecks) {
  struct Case {
    int device_mode;
    int requested;
    int expected;
  };
  constexpr Case kCases[] = {
      {kModeWrite | kModeCreate, kModeWrite, 0},
      {kModeWrite | kModeCreate, 0, 0},                 // writing serves a plain read
      {kModeWrite | kModeCreate, kModeCreate, 1},       // but not a read that creates
      {0, kModeWrite, 1},
      {kModeWrite | kModeCreate, kModeWrite | kModeBinary, 1},
      {kModeWrite | kModeCreate | kModeExclusive, kModeWrite, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.requested);
    FILEDEVICE device;
    EXPECT_EQ(device.CheckMode(c.requested), 0);  // nothing open: always fits
    ASSERT_GT(device.Open("T", folder_.File("m.txt").c_str(), c.device_mode, 0), 0);
    EXPECT_EQ(device.CheckMode(c.requested), c.expected);
  }
}

TEST_F(FileDeviceTest, ByteStreamFace) {
  FILEDEVICE device;
  ASSERT_EQ(device.Open("T", folder_.File("b.bin").c_str(), kModeWrite | kModeCreate | kModeBinary, 0), 3);
  EXPECT_EQ(device.Write("abcdef", 1, 6), 6u);
  EXPECT_EQ(device.Size(), 6);
  EXPECT_EQ(device.Seek(2, 0), 0);
  char two[2];
  EXPECT_EQ(device.Read(two, 2, 1), 1u);
  EXPECT_EQ(std::string(two, 2), "cd");
  EXPECT_EQ(device.Tell(), 4);
  EXPECT_EQ(device.Seek(0, 7), -1);
  device.Rewind();
  EXPECT_EQ(device.Tell(), 0);
}

// A pipe cannot be set back: bytes a reader read ahead and gives back are the next bytes of
// every read, before the pipe's own, and stay when the pipe is rewound. Reading ahead, the
// pipe is read no further than a line end, and given-back bytes come without waiting for it.
TEST_F(FileDeviceTest, BytesGivenBackToAPipeAreReadFirst) {
  testing_support::NamedPipe pipe;
  ASSERT_TRUE(pipe.Made());
  pipe.Fill("cd\r\nef\ngh", 1);
  FILEDEVICE device;
  ASSERT_EQ(device.Open("T", pipe.Path().c_str(), 0, 0), 2);
  EXPECT_FALSE(device.Seekable());
  char bytes[16];
  ASSERT_EQ(device.ReadAhead(bytes, sizeof bytes), 3u);
  EXPECT_EQ(std::string(bytes, 3), "cd\r");
  device.GiveBack(bytes + 1, 2);
  device.GiveBack("ab", 2);  // before those given back earlier
  ASSERT_EQ(device.ReadAhead(bytes, 1), 1u);
  EXPECT_EQ(bytes[0], 'a');
  device.Rewind();
  EXPECT_EQ(device.Tell(), -1);
  EXPECT_EQ(device.GetChar(false), 'b');
  EXPECT_EQ(device.GetChar(false), 'd');
  EXPECT_EQ(device.GetChar(false), 10);  // the given-back CR and the pipe's LF: one line end
  EXPECT_EQ(device.GetChar(true), 'e');
  device.GiveBack("e", 1);
  EXPECT_EQ(device.Read(bytes, 1, sizeof bytes), 5u);
  EXPECT_EQ(std::string(bytes, 5), "ef\ngh");
  EXPECT_EQ(device.GetChar(false), -1);
}

TEST_F(FileDeviceTest, RemoveFile) {
  folder_.Write("gone.txt", "x");
  UNIT* unit = OpenUnitFile(table(), "GONE", folder_.File("gone.txt").c_str(), 0);
  unit->device->RemoveFile();
  EXPECT_FALSE(std::filesystem::exists(folder_.File("gone.txt")));
  EXPECT_EQ(ErrorNumberOf([&] { unit->device->RemoveFile(); }), 1836);
}

}  // namespace
}  // namespace quob::runtime
