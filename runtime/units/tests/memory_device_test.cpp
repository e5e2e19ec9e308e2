// The memory device and memory units: text, characters and the byte stream over a buffer.
#include <gtest/gtest.h>

#include <string>

#include "runtime/units/memory_device.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/tests/unit_test_support.h"

namespace quob::runtime {
namespace {

using testing_support::MessageNumberOf;

// Checks text, block and character access to memory units whose buffers live at a temporary memory
// level. The tests build a local unit and work through its device pointer, which leads back to the
// unit itself. The fixture pushes a level before the test and pops back to it afterwards, so a
// unit must be gone before its level is; being local to the test body, it is.
class MemoryDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { level_ = PushTemp(); }
  void TearDown() override { PopTempTo(level_); }
  static std::string Bytes(MEMORYUNIT& unit) {
    EMemoryHandle* buffer = unit.Buffer();
    return std::string(static_cast<const char*>(buffer->Data()), buffer->Count());
  }
  int level_ = 0;
};

TEST_F(MemoryDeviceTest, WritesAndTextAppend) {
  MEMORYUNIT unit("CLIP");
  EXPECT_EQ(unit.device, static_cast<UNITDEVICE*>(&unit));
  EXPECT_FALSE(unit.owns_device);
  EXPECT_GE(unit.Buffer()->Capacity(), kMemoryUnitStep);
  EXPECT_EQ(unit.device->Write("head", 1, 4), 4u);
  // Three items of two bytes: the result counts items, while the size grows by 6, from 4 to 10.
  EXPECT_EQ(unit.device->Write("012345", 2, 3), 3u);
  EXPECT_EQ(unit.device->Size(), 10);
  EXPECT_TRUE(unit.device->WriteText(kTextPiece, "a\nb"));
  EXPECT_EQ(Bytes(unit), std::string("head012345a\r\nb"));
}

TEST_F(MemoryDeviceTest, PatchingBeforeTheEndKeepsWhatFollows) {
  MEMORYUNIT unit("PATCH");
  unit.device->Write("0123456789", 1, 10);
  ASSERT_EQ(unit.device->Seek(2, 0), 0);
  unit.device->Write("abc", 1, 3);
  EXPECT_EQ(unit.device->Tell(), 5);
  EXPECT_EQ(Bytes(unit), "01abc56789");
  ASSERT_EQ(unit.device->Seek(8, 0), 0);
  // From position 8, X and Y replace the last two bytes and Z is appended, making 11.
  unit.device->Write("XYZ", 1, 3);  // runs past the end: the data grow
  EXPECT_EQ(Bytes(unit), "01abc567XYZ");
}

TEST_F(MemoryDeviceTest, ReadsAndSeeks) {
  MEMORYUNIT unit("READ");
  unit.device->Write("abcdef", 1, 6);
  unit.device->Rewind();
  char got[8] = {};
  // Two items of 4 bytes need 8 and only 6 are there; not even the one whole item is delivered.
  EXPECT_EQ(unit.device->Read(got, 4, 2), 0u);  // more than remains: nothing moves
  EXPECT_EQ(unit.device->Tell(), 0);
  EXPECT_EQ(unit.device->Read(got, 2, 2), 2u);
  EXPECT_EQ(std::string(got, 4), "abcd");
  EXPECT_EQ(unit.device->Seek(-1, 1), 0);
  EXPECT_EQ(unit.device->Tell(), 3);
  EXPECT_EQ(unit.device->Seek(100, 2), 0);  // whence 2: the data size, offset not added
  EXPECT_EQ(unit.device->Tell(), 6);
  EXPECT_EQ(unit.device->Seek(9, 0), -1);    // beyond the data: the cursor stays there
  EXPECT_EQ(unit.device->Tell(), 9);
  EXPECT_EQ(unit.device->Read(got, 1, 1), 0u);
  EXPECT_EQ(unit.device->GetChar(true), -1);
}

TEST_F(MemoryDeviceTest, CharactersFoldLineEndsAndStopAtZero) {
  MEMORYUNIT unit("CHARS");
  // The run 13, 13, 10, 10 gives three line ends: the lone 13, the pair 13 10, and the lone 10.
  // The 0 ends reading, so the c is not delivered.
  const char bytes[] = {'a', 13, 10, 'b', 13, 13, 10, 10, 0, 'c'};
  unit.device->Write(bytes, 1, sizeof bytes);
  unit.device->Rewind();
  std::string got;
  for (int c = unit.device->GetChar(true); c != -1; c = unit.device->GetChar(false)) got += char(c);
  EXPECT_EQ(got, "a\nb\n\n\n");
}

TEST_F(MemoryDeviceTest, IsAlwaysOpenAndCannotBeClosed) {
  MEMORYUNIT unit("OPEN");
  EXPECT_EQ(unit.device->Kind(), kDeviceMemory);
  EXPECT_EQ(unit.device->State(), 2);
  EXPECT_FALSE(unit.device->Closable());
  EXPECT_EQ(MessageNumberOf([&] { unit.Close(); }), 1805);
}

}  // namespace
}  // namespace quob::runtime
