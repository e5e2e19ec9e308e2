// The new file of a save: writes gathered into blocks land where they were made (patches
// inside and behind the block, reads between writes, writes bigger than a block), the old
// file is replaced only at Commit, and a write the system refuses fails the save, whether it
// is seen at a write or at Commit, with the old file left whole.
#include "datafiles/dedit/replacement_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/testing/file_size_limit.h"
#include "runtime/errors/error_report.h"

namespace quob::datafiles {
namespace {

namespace fs = std::filesystem;

int ErrorOf(const std::function<void()>& f) {
  runtime::LastErrorNumber = 0;
  try {
    f();
  } catch (int) {
    return static_cast<int>(runtime::LastErrorNumber);
  }
  return 0;
}

std::vector<unsigned char> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ReplacementFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("replacement_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  // The files of the folder other than the one named: a temporary left behind.
  int OthersThan(const char* name) const {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder_)) n += entry.path().filename() != name ? 1 : 0;
    return n;
  }
  fs::path folder_;
};

// Each step writes a run of bytes (a byte value) at an offset, or reads a run back; the file
// committed equals a plain model of the same writes.
TEST_F(ReplacementFileTest, GatheredWritesLandWhereTheyWereMade) {
  struct Step {
    std::int64_t at;
    std::size_t size;
    int value;  // -1: read the run back instead
  };
  constexpr std::size_t kBlock = 1 << 16;
  const Step steps[] = {
      {0, 256, 1},                 // the header
      {256, 3840, 2},              // runs one after another...
      {4096, kBlock - 4096, 3},    // ... up to the block's end
      {kBlock, 1000, 4},           // the next block
      {kBlock + 500, 4, 6},        // a patch inside the block
      {kBlock + 998, 10, 7},       // inside, running past its end
      {kBlock - 10, 4, 5},         // a patch behind the block (already handed on)
      {100, 300, -1},              // a read between writes sees both blocks
      {kBlock - 20, 40, -1},
      {kBlock + 1008, 3 * kBlock, 8},  // bigger than a block
      {10 * kBlock, 16, 9},        // past the end: a hole of zeros before it
      {4 * kBlock, 100, -1},
      {20, 8, 10},                 // back to the header at the end
  };
  const fs::path target = folder_ / "f.quo";
  Put(target, {42});
  ReplacementUnit unit;
  unit.device->OpenBeside(target.c_str(), "f.quo");
  std::vector<unsigned char> model;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.at) + " " + std::to_string(s.size));
    const std::size_t end = static_cast<std::size_t>(s.at) + s.size;
    if (model.size() < end && s.value >= 0) model.resize(end, 0);
    ASSERT_EQ(unit.device->Seek(s.at, 0), 0);
    std::vector<unsigned char> run(s.size, static_cast<unsigned char>(s.value));
    if (s.value >= 0) {
      ASSERT_EQ(unit.device->Write(run.data(), 1, run.size()), run.size());
      std::copy(run.begin(), run.end(), model.begin() + s.at);
    } else {
      ASSERT_EQ(unit.device->Read(run.data(), 1, run.size()), run.size());
      EXPECT_TRUE(std::equal(run.begin(), run.end(), model.begin() + s.at));
    }
    EXPECT_EQ(unit.device->Tell(), s.at + static_cast<std::int64_t>(s.size));
    EXPECT_EQ(unit.device->Size(), static_cast<std::int64_t>(model.size()));
  }
  EXPECT_EQ(Bytes(target), std::vector<unsigned char>{42});  // nothing replaced before Commit
  unit.device->Commit();
  EXPECT_EQ(Bytes(target), model);
  EXPECT_EQ(OthersThan("f.quo"), 0);
}

// A file-size limit refuses the writes past it, as a full disk does: small saves see it only
// at Commit (the bytes were still gathered), large ones at a later write; either way the save
// is error 1855, the old file stays as it was and no temporary file is left.
TEST_F(ReplacementFileTest, ARefusedWriteFailsTheSaveAndKeepsTheOldFile) {
  const fs::path target = folder_ / "f.quo";
  const std::vector<unsigned char> old(5000, 7);
  for (std::size_t total : {std::size_t{20000}, std::size_t{1} << 20}) {
    SCOPED_TRACE(total);
    Put(target, old);
    ReplacementUnit unit;
    unit.device->OpenBeside(target.c_str(), "f.quo");
    bool short_write = false;
    {
      testing_support::FileSizeLimit limit(10000);
      const std::vector<unsigned char> piece(3840, 1);
      for (std::size_t done = 0; done < total && !short_write; done += piece.size())
        short_write = unit.device->Write(piece.data(), 1, piece.size()) != piece.size();
      if (short_write) {
        EXPECT_EQ(unit.device->Write(piece.data(), 1, 1), 0u);  // every later write is refused too
      }
      EXPECT_EQ(ErrorOf([&] { unit.device->Commit(); }), 1855);
    }
    EXPECT_EQ(short_write, total > (std::size_t{1} << 16));
    EXPECT_EQ(Bytes(target), old);
    EXPECT_EQ(OthersThan("f.quo"), 0);
  }
}

// Written in place (no regular file to replace): a device that takes nothing fails at Commit.
TEST_F(ReplacementFileTest, ADeviceWrittenInPlaceThatRefusesFailsAtCommit) {
  ReplacementUnit unit;
  unit.device->OpenBeside("/dev/full", "/dev/full");
  const std::vector<unsigned char> piece(256, 1);
  EXPECT_EQ(unit.device->Write(piece.data(), 1, piece.size()), piece.size());
  EXPECT_EQ(ErrorOf([&] { unit.device->Commit(); }), 1855);
}

}  // namespace
}  // namespace quob::datafiles
