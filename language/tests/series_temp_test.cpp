// The temporary series: it lives in the level that was current when it was made, its
// storage comes from that level, and a fresh one has no defined entries.
#include <gtest/gtest.h>

#include "language/language_reset.h"
#include "language/series.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::language {
namespace {

class SeriesTempTest : public ::testing::Test {
 protected:
  void SetUp() override {
    level_ = runtime::CurrentTempLevel();
    ResetLanguageState();
  }
  void TearDown() override { runtime::PopTempTo(level_); }
  int level_ = 0;
};

TEST_F(SeriesTempTest, FreshSeriesHasNoDefinedEntries) {
  SERIES* s = SERIES::Create(0);
  EXPECT_FALSE(s->IsPermanent());
  EXPECT_FALSE(s->HasStorage());
  EXPECT_EQ(s->DefinedFirst(), 0);
  EXPECT_EQ(s->DefinedLast(), 0);
  std::int64_t a = 0, b = 0;
  s->DefinedRange(&a, &b);
  EXPECT_EQ(a, kSeriesNone);
  EXPECT_EQ(b, kSeriesNone);
  EXPECT_FALSE(runtime::IsValidValue(s->Value(1)));
}

// A series made inside a procedure's level belongs to it; its storage is carved from that
// level, and popping the level takes both without a free call of the series' own (the
// sanitizer builds would report a leak or a double free otherwise).
TEST_F(SeriesTempTest, SeriesGoesWithItsLevel) {
  runtime::PushTemp();
  const int level = runtime::CurrentTempLevel();
  SERIES* s = SERIES::Create(0);
  EXPECT_EQ(s->MemoryKind(), level);
  s->SetElementType(2);
  SERIES::BeginWrite(s, {1, 50});
  EXPECT_TRUE(s->HasStorage());
  EXPECT_FALSE(runtime::IsValidValue(s->Value(50)));  // written entries start missing
  runtime::MemPopTemp();
  EXPECT_EQ(runtime::CurrentTempLevel(), level - 1);
}

}  // namespace
}  // namespace quob::language
