// Series whose entries lie in shared storage they do not own: addressing into the block,
// freeing and growing without touching it, and the blocks' release at reset.
#include <gtest/gtest.h>

#include "language/language_hooks.h"
#include "language/language_reset.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "runtime/missing_value.h"

namespace quob::language {
namespace {

class OutsideStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLanguageHooks();
    ResetLanguageState();
  }
  void TearDown() override {
    ResetLanguageState();
    ResetLanguageHooks();
  }
};

TEST_F(OutsideStorageTest, EntriesLieInTheBlockAndSurviveFreeAndGrowth) {
  auto* block = static_cast<double*>(NewSharedStorage(6 * sizeof(double)));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(SharedStorageCount(), 1u);
  SERIES* a = SERIES::Create(-1);
  SERIES* b = SERIES::Create(-1);
  a->UseOutsideStorage(block, 4, 6);  // a start of 4 stays 4: the block is laid out as given
  b->UseOutsideStorage(block + 3, 4, 6);
  EXPECT_TRUE(a->HasOutsideStorage());
  EXPECT_EQ(a->StorageFirst(), 4);
  EXPECT_FALSE(runtime::IsValidValue(block[0]));  // missing-filled
  *static_cast<double*>(SERIES::BeginWrite(b, {4, 6})) = 1.5;
  EXPECT_EQ(block[3], 1.5);
  block[5] = 7.0;
  EXPECT_EQ(b->Value(6), 7.0);
  EXPECT_EQ(SERIES::EntryAddress(a, 7), nullptr);

  // Writing past the block copies into storage of the series' own; the block keeps its values.
  *static_cast<double*>(SERIES::EntryAddress(b, 5)) = 2.5;
  SERIES::BeginWrite(b, {4, 12});
  EXPECT_FALSE(b->HasOutsideStorage());
  EXPECT_EQ(b->Value(4), 1.5);
  EXPECT_EQ(b->Value(5), 2.5);
  *static_cast<double*>(SERIES::EntryAddress(b, 5)) = 9.0;
  EXPECT_EQ(block[4], 2.5);

  // Freeing a series leaves the block alone (the sanitizer build sees any free of it).
  a->FreeData(false);
  EXPECT_FALSE(a->HasStorage());
  EXPECT_EQ(block[5], 7.0);
  DeleteObject(a);
  DeleteObject(b);
  EXPECT_EQ(SharedStorageCount(), 1u);
  ResetLanguageState();
  EXPECT_EQ(SharedStorageCount(), 0u);
  EXPECT_EQ(NewSharedStorage(0), nullptr);
  EXPECT_EQ(SharedStorageCount(), 0u);
}

}  // namespace
}  // namespace quob::language
