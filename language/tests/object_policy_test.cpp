// Value objects on the runtime's memory policies: one EObject root, the address
// of a variant is its value's address, arrays live in the object's own memory,
// and the working calendar's panel scheme.
#include <gtest/gtest.h>

#include "language/hash.h"
#include "language/language_reset.h"
#include "language/list.h"
#include "language/matrix.h"
#include "language/parmset.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/type_table.h"
#include "language/variable_factory.h"
#include "language/working_calendar.h"
#include "runtime/memory/memory_manager.h"

namespace quob::language {
namespace {

class ObjectPolicyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    level_ = runtime::CurrentTempLevel();
    ResetLanguageState();
  }
  void TearDown() override { runtime::PopTempTo(level_); }
  int level_ = 0;
};

// Each value class made for each owner: the kind it records, its single EObject
// part, and the value sitting at the start of the object.
TEST_F(ObjectPolicyTest, VariantsRecordTheirPolicyAndShareOneRoot) {
  struct Case {
    const char* what;
    LanguageObject* (*make)(int owner);
  };
  const Case cases[] = {
      {"SERIES", [](int o) -> LanguageObject* { return SERIES::Create(o); }},
      {"MATRIX", [](int o) -> LanguageObject* { return MATRIX::Create(o); }},
      {"LIST", [](int o) -> LanguageObject* { return LIST::Create(o); }},
      {"PARMSET", [](int o) -> LanguageObject* { return PARMSET::Create(o); }},
  };
  runtime::PushTemp();
  const int level = runtime::CurrentTempLevel();
  for (const Case& c : cases) {
    for (int owner : {runtime::kPermanentKind, 0, 7}) {
      LanguageObject* object = c.make(owner);
      const int expected = owner == runtime::kPermanentKind ? owner : level;  // any other code: current level
      EXPECT_EQ(object->MemoryKind(), expected) << c.what << " owner " << owner;
      EXPECT_EQ(object->IsPermanent(), owner == runtime::kPermanentKind) << c.what;
      runtime::EObject* root = object;
      EXPECT_EQ(dynamic_cast<LanguageObject*>(root), object) << c.what;
      EXPECT_EQ(dynamic_cast<void*>(object), static_cast<void*>(object)) << c.what << ": value not first";
      DeleteObject(object);
    }
  }
}

// A permanent series' storage is a permanent block of its own, released with
// the series; deleting the object releases its block too.
TEST_F(ObjectPolicyTest, PermanentObjectsReleaseStorageAndBlock) {
  const std::size_t before = runtime::PermBlockCount();
  SERIES* s = SERIES::Create(runtime::kPermanentKind);
  SERIES::BeginWrite(s, {1, 50});
  EXPECT_EQ(runtime::PermBlockCount(), before + 2);  // object and storage
  DeleteObject(s);
  EXPECT_EQ(runtime::PermBlockCount(), before);
  EXPECT_TRUE(runtime::PermListConsistent());

  MATRIX* m = MATRIX::Create(runtime::kPermanentKind);
  m->SetType(kShapeRectangular, kTypeReal);
  MATRIX::Dimension(m, 3, 4);
  DeleteObject(m);
  EXPECT_EQ(runtime::PermBlockCount(), before);
}

// A temporary list made on one level keeps growing on that level while deeper
// levels come and go, so its elements survive their release.
TEST_F(ObjectPolicyTest, TemporaryArraysStayOnTheObjectsLevel) {
  runtime::PushTemp();
  const int level = runtime::CurrentTempLevel();
  LIST* list = LIST::Create(0);  // REAL elements; its array is made on first use, deeper down
  HASH* hash = static_cast<HASH*>(CreateVariable(GetTypeTable().Intern(kCatHash, kTypeReal, 0), 0));
  runtime::PushTemp();
  for (int k = 1; k <= 250; ++k) *static_cast<double*>(list->Element(k)) = k;  // grows past two steps
  *static_cast<double*>(hash->Element("a")) = 1.5;
  runtime::MemPopTemp();
  ASSERT_EQ(runtime::CurrentTempLevel(), level);
  runtime::PushTemp();
  for (int k = 0; k < 400; ++k) *static_cast<double*>(runtime::MemAllocTemp8(1)) = -1.0;  // reuse freed pages
  EXPECT_EQ(list->Count(), 250);
  for (int k = 1; k <= 250; ++k) ASSERT_EQ(*static_cast<double*>(list->Element(k)), k) << k;
  EXPECT_EQ(*static_cast<double*>(hash->Element("A")), 1.5);
  EXPECT_EQ(hash->Count(), 1);
  runtime::MemPopTemp();
}

// Removing from a list moves the later elements down through the handle.
TEST_F(ObjectPolicyTest, ListRemovalKeepsOrder) {
  LIST* list = LIST::CreateOfType(kTypeInteger);
  for (std::int64_t v : {4, 8, 15, 16, 23, 42}) {
    ValueRecord r{};
    r.type = kTypeInteger;
    r.integer = v;
    list->AppendValue(r);
  }
  for (std::int64_t v : {42, 4, 16}) list->Remove(&v);
  ASSERT_EQ(list->Count(), 3);
  const std::int64_t expected[] = {8, 15, 23};
  for (int k = 0; k < 3; ++k) EXPECT_EQ(*static_cast<std::int64_t*>(list->Element(k + 1)), expected[k]);
  list->AppendList(list);  // a list appended to itself doubles once
  EXPECT_EQ(list->Count(), 6);
  EXPECT_EQ(*static_cast<std::int64_t*>(list->Element(6)), 23);
}

// Panel periods come from the working calendar; the reset puts it back.
TEST_F(ObjectPolicyTest, PanelPeriodsFollowTheWorkingCalendar) {
  struct Case {
    std::int16_t kind;
    std::int32_t length;
    std::int64_t periods;
  };
  const Case cases[] = {{runtime::kNoPanel, 4, 0}, {runtime::kPanel, 4, 4}, {runtime::kIntraday, 4, 0}, {runtime::kPanel, 0, 1}};
  for (const Case& c : cases) {
    WorkingCalendar().panel_kind = c.kind;
    WorkingCalendar().panel_record_length = c.length;
    EXPECT_EQ(PanelPeriods(), c.periods) << c.kind << "/" << c.length;
  }
  WorkingCalendar().panel_kind = runtime::kPanel;
  WorkingCalendar().panel_record_length = 4;
  EXPECT_TRUE(SamePanelIndividual(5, 8));
  EXPECT_FALSE(SamePanelIndividual(5, 4));
  EXPECT_FALSE(SamePanelIndividual(4, 5));
  EXPECT_TRUE(SamePanelIndividual(-2, -1));  // entries before 1 still group by R
  ResetLanguageState();
  EXPECT_EQ(PanelPeriods(), 0);
  EXPECT_TRUE(SamePanelIndividual(4, 5));
}

}  // namespace
}  // namespace quob::language
