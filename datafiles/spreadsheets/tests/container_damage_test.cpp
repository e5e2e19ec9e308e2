// Damaged containers: compound documents whose header, allocation tables or chains lie, and
// zip members that claim more bytes than their archive can hold, each refused or read as far
// as it holds together, without reading outside the file; and a stream in mini-sectors read
// in its order.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datafiles/spreadsheets/compound_file.h"
#include "datafiles/spreadsheets/zip_builder.h"
#include "datafiles/spreadsheets/zip_package.h"

namespace quob::datafiles {
namespace {

std::vector<std::uint8_t> Fixture() {
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/tests/programs/spreadsheets/xlwt_biff8.xls", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string b = s.str();
  return {b.begin(), b.end()};
}

void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

//! The bytes of the workbook stream the container gives (empty when refused).
std::string Workbook(std::vector<std::uint8_t> bytes, bool* opened = nullptr) {
  const ByteImage file(std::move(bytes));
  CompoundFile container;
  const bool open = container.Open(file);
  if (opened != nullptr) *opened = open;
  if (!open) return "";
  for (auto e = container.NextDirectoryEntry(); e != nullptr; e = container.NextDirectoryEntry()) {
    if (std::strcmp(e->name, "Workbook") != 0) continue;
    std::string out(e->length, '\0');
    OLEIO device(container, *e);
    out.resize(device.Read(out.data(), 1, out.size()));
    EXPECT_EQ(device.Seek(0, 2), e->length % container.SectorSize() == 0 ? -1 : 0);
    return out;
  }
  return "";
}

TEST(ContainerDamageTest, CompoundDocuments) {
  const std::vector<std::uint8_t> intact = Fixture();
  ASSERT_GT(intact.size(), 512u);
  const std::string workbook = Workbook(intact);
  ASSERT_EQ(workbook.size(), 4096u);  // a stream of exactly 4096 bytes lies in full sectors
  EXPECT_EQ(static_cast<unsigned char>(workbook[0]), 0x09);  // the BOF record
  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    int width;
  };
  const Case refused[] = {
      {"sector shift 10", 0x1E, 10, 2},
      {"mini-sector shift 12", 0x20, 12, 2},
      {"more FAT sectors than the file", 0x2C, 0x7FFFFFFF, 4},
      {"more DIFAT sectors than the file", 0x48, 0x7FFFFFFF, 4},
      {"a FAT sector beyond the file", 0x4C, 0x00FFFFFF, 4},
      {"no directory", 0x30, 0xFFFFFFFE, 4},
  };
  for (const Case& c : refused) {
    std::vector<std::uint8_t> b = intact;
    if (c.width == 2) {
      b[c.at] = static_cast<std::uint8_t>(c.value);
      b[c.at + 1] = 0;
    } else {
      Put32(b, c.at, c.value);
    }
    bool opened = true;
    EXPECT_EQ(Workbook(b, &opened), "") << c.what;
    EXPECT_FALSE(opened) << c.what;
  }
  // A file cut short, and one whose first FAT entries all point back to sector 1 (chains
  // that loop): read as far as they hold, no further than the file.
  std::vector<std::uint8_t> cut(intact.begin(), intact.begin() + static_cast<std::ptrdiff_t>(intact.size() / 2));
  EXPECT_LT(Workbook(cut).size(), workbook.size());
  std::vector<std::uint8_t> loop = intact;
  const std::size_t fat = 512 + static_cast<std::size_t>(loop[0x4C] | (loop[0x4D] << 8)) * 512;
  for (std::size_t k = 0; k < 128; ++k) Put32(loop, fat + 4 * k, 1);
  EXPECT_LE(Workbook(loop).size(), workbook.size());
  EXPECT_EQ(Workbook(std::vector<std::uint8_t>(100, 0xD0)), "");  // shorter than a header
}

//! A directory entry: the name in UTF-16, its type, first sector and size.
void PutEntry(std::vector<std::uint8_t>& b, std::size_t at, const char* name, int type, std::uint32_t start,
              std::uint32_t size) {
  const std::size_t n = std::strlen(name);
  for (std::size_t i = 0; i < n; ++i) b[at + 2 * i] = static_cast<std::uint8_t>(name[i]);
  b[at + 0x40] = static_cast<std::uint8_t>(2 * (n + 1));
  b[at + 0x42] = static_cast<std::uint8_t>(type);
  Put32(b, at + 0x74, start);
  Put32(b, at + 0x78, size);
}

TEST(ContainerDamageTest, MiniStreamReadAcrossNonAdjacentMiniSectors) {
  // Sector 0 the FAT, 1 the directory, 2 the mini-FAT, 3 the mini-stream; the 200-byte
  // stream lies in the mini-sectors 0, 2, 1 and 3 in that order.
  std::vector<std::uint8_t> b(512 + 4 * 512, 0);
  const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::memcpy(b.data(), signature, 8);
  b[0x1E] = 9;
  b[0x20] = 6;
  Put32(b, 0x2C, 1);
  Put32(b, 0x30, 1);
  Put32(b, 0x3C, 2);
  Put32(b, 0x44, 0xFFFFFFFE);
  for (std::size_t i = 0; i < 109; ++i) Put32(b, 0x4C + 4 * i, i == 0 ? 0 : 0xFFFFFFFF);
  const std::uint32_t fat[4] = {0xFFFFFFFD, 0xFFFFFFFE, 0xFFFFFFFE, 0xFFFFFFFE};
  for (std::size_t i = 0; i < 128; ++i) Put32(b, 512 + 4 * i, i < 4 ? fat[i] : 0xFFFFFFFF);
  PutEntry(b, 1024, "Root Entry", 5, 3, 256);
  PutEntry(b, 1024 + 128, "Workbook", 2, 0, 200);
  const std::uint32_t mini_fat[4] = {2, 3, 1, 0xFFFFFFFE};
  for (std::size_t i = 0; i < 128; ++i) Put32(b, 1536 + 4 * i, i < 4 ? mini_fat[i] : 0xFFFFFFFF);
  const std::size_t order[4] = {0, 2, 1, 3};
  for (std::size_t i = 0; i < 200; ++i) b[2048 + order[i / 64] * 64 + i % 64] = static_cast<std::uint8_t>(i);
  const ByteImage file(b);
  CompoundFile container;
  ASSERT_TRUE(container.Open(file));
  std::unique_ptr<CompoundStream> stream;
  for (auto e = container.NextDirectoryEntry(); e != nullptr; e = container.NextDirectoryEntry()) {
    if (std::strcmp(e->name, "Workbook") == 0) stream = std::move(e);
  }
  ASSERT_NE(stream, nullptr);
  EXPECT_FALSE(stream->big);
  OLEIO device(container, *stream);
  ASSERT_EQ(device.Seek(30, 0), 0);
  std::uint8_t bytes[150];
  ASSERT_EQ(device.Read(bytes, 1, sizeof bytes), sizeof bytes);
  for (std::size_t i = 0; i < sizeof bytes; ++i) ASSERT_EQ(bytes[i], 30 + i) << i;
  EXPECT_EQ(device.Seek(0, 2), 0);  // 200 lies within the fourth mini-sector
  EXPECT_TRUE(device.AtEnd());
  EXPECT_EQ(device.Seek(0, 7), -1);
}

TEST(ContainerDamageTest, ZipMemberClaimingMoreThanTheArchiveHolds) {
  ZipBuilder zip;
  ASSERT_TRUE(zip.Add("xl/workbook.xml", std::string(1000, 'a')));
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(zip.Finish(bytes));
  std::string content;
  {
    ZipPackage package;
    ASSERT_TRUE(package.Open(bytes));
    EXPECT_TRUE(package.Read("xl/workbook.xml", true, content));
    EXPECT_EQ(content.size(), 1000u);
  }
  // The uncompressed size of the central directory entry (offset 24) said to be 4 GB.
  for (std::size_t i = 0; i + 4 <= bytes.size(); ++i) {
    if (bytes[i] == 0x50 && bytes[i + 1] == 0x4B && bytes[i + 2] == 0x01 && bytes[i + 3] == 0x02) Put32(bytes, i + 24, 0xFFFFFFF0u);
  }
  ZipPackage package;
  ASSERT_TRUE(package.Open(bytes));
  EXPECT_FALSE(package.Read("xl/workbook.xml", true, content));
  EXPECT_TRUE(content.empty());
}

}  // namespace
}  // namespace quob::datafiles
