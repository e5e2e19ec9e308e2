// Growable arrays under the three policies.
#include "runtime/memory/memory_handle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "runtime/errors/error_report.h"
#include "runtime/thread_manager.h"

namespace quob::runtime {
namespace {

// Deletes a handle of any policy.
struct HandleDeleter {
  void operator()(EMemoryHandle* h) const { delete h; }
};
using HandlePtr = std::unique_ptr<EMemoryHandle, HandleDeleter>;

// Each case runs once per memory kind, on an empty permanent list and emptied temporary levels.
class MemoryHandleTest : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    MemFreeTempAll();
    saved_ = DetachPermanentList();
  }
  void TearDown() override {
    // Ends any pending injected failure, so that it can't hit the clean-up or the next test.
    SetAllocationFailureCountdown(0);
    // Frees whatever permanent blocks the test left before the saved list returns.
    RestorePermanentList(saved_);
    MemFreeTempAll();
  }
  PermanentListSnapshot saved_;
};

// kind 0 is the current level, -1 permanent, -2 locked.
INSTANTIATE_TEST_SUITE_P(Kinds, MemoryHandleTest, testing::Values(0, kPermanentKind, kLockedKind));

TEST_P(MemoryHandleTest, CapacityGrowsByStepsThenDoubles) {
  HandlePtr h(NewMemoryHandle(8, GetParam()));
  EXPECT_EQ(h->MemoryKind(), GetParam());
  EXPECT_EQ(h->GrowthStep(), 100u);
  EXPECT_EQ(h->Capacity(), 0u);
  struct Step {
    std::size_t word;      // 1-based number of the word appended
    std::size_t capacity;  // capacity right after it
  };
  // Up to 500 the capacity rises by the step of 100. Beyond that it becomes twice the count
  // needed: word 501 gives 1002 and word 1003 gives 2006.
  const Step steps[] = {{1, 100},   {100, 100}, {101, 200}, {201, 300},  {301, 400},
                        {401, 500}, {500, 500}, {501, 1002}, {1003, 2006}};
  std::size_t appended = 0;
  for (const Step& step : steps) {
    while (appended < step.word) h->AppendWord(appended++ * 3);
    EXPECT_EQ(h->Capacity(), step.capacity) << step.word;
    EXPECT_EQ(h->Count(), step.word);
  }
  // Reading every word back shows that the values survived each move to a larger array.
  for (std::size_t i = 0; i < appended; ++i) ASSERT_EQ(*h->WordAt(i), i * 3);
}

TEST_P(MemoryHandleTest, GrowWithinCapacityKeepsTheArray) {
  HandlePtr h(NewWordHandle(50, GetParam()));
  EXPECT_EQ(h->Capacity(), 50u);
  EXPECT_EQ(h->GrowthStep(), 50u);
  EXPECT_EQ(h->Count(), 0u);
  void* data = h->Data();
  EXPECT_EQ(h->Grow(30), data);
  EXPECT_EQ(h->Count(), 30u);
  // Asking for less than the current count lowers nothing: the count stays 30.
  EXPECT_EQ(h->Grow(10), data);
  EXPECT_EQ(h->Count(), 30u);
}

TEST_P(MemoryHandleTest, AppendsAddCeilingOfElements) {
  HandlePtr h(NewMemoryHandle(8, GetParam()));
  const char text[] = "0123456789";
  h->AppendBytes(text, 10);
  // Ten bytes need two elements of 8.
  EXPECT_EQ(h->Count(), 2u);
  EXPECT_EQ(std::memcmp(h->Data(), text, 10), 0);
  h->AppendBytes(text, 0);
  EXPECT_EQ(h->Count(), 2u);
  h->AppendSpace(17);
  // 17 bytes round up to three elements, 2 + 3 = 5; the 9 bytes below then add two more.
  EXPECT_EQ(h->Count(), 5u);
  h->AppendBlock(9, text);
  EXPECT_EQ(h->Count(), 7u);
  EXPECT_EQ(std::memcmp(h->At(5), text, 9), 0);
  h->Extend(3);
  EXPECT_EQ(h->Count(), 10u);
  const double x = 2.5;
  // Each argument takes one element, whatever its type, which brings the count to 13.
  h->AppendV(std::uint64_t{7}, x, static_cast<const void*>(text));
  EXPECT_EQ(*h->WordAt(10), 7u);
  double back;
  std::memcpy(&back, h->WordAt(11), 8);
  EXPECT_EQ(back, 2.5);
  EXPECT_EQ(h->Exchange(10, 9), 7u);
  EXPECT_EQ(*h->WordAt(10), 9u);
  h->AppendHandle(*h);  // appending a handle to itself doubles it
  EXPECT_EQ(h->Count(), 26u);
  // Element 10 of the 13 appears again at 13 + 10 = 23, with the exchanged value.
  EXPECT_EQ(*h->WordAt(23), 9u);
}

TEST_P(MemoryHandleTest, ByteHandleReadsAsAStream) {
  HandlePtr h(NewMemoryHandle(1, GetParam()));
  h->Assign("AB\0C", 4);
  EXPECT_EQ(h->Count(), 4u);
  EXPECT_EQ(h->ReadChar(), 65);
  EXPECT_EQ(h->ReadChar(), 66);
  // The zero byte ends the stream although a fourth byte follows it.
  EXPECT_EQ(h->ReadChar(), -1);
  h->Assign("\xE9", 1);
  h->SetReadPosition(0);
  EXPECT_EQ(h->ReadChar(), 0xE9);  // bytes read unsigned
  EXPECT_EQ(h->ReadChar(), -1);
  h->AppendValue(0x4142);  // a byte handle takes the low byte
  EXPECT_EQ(*static_cast<unsigned char*>(h->At(1)), 0x42);
}

TEST_P(MemoryHandleTest, ShiftMovesWithinTheArray) {
  HandlePtr h(NewWordHandle(5, GetParam()));
  for (std::uint64_t v = 1; v <= 5; ++v) h->AppendWord(v);
  EXPECT_EQ(h->Capacity(), 5u);
  // Insert at 1 in a full array: the last element would land past the capacity.
  h->Shift(1, 1);
  // The old element 1 already has its copy at index 2, so overwriting it loses nothing.
  h->Exchange(1, 99);
  // The 5 is dropped because the array was full at five elements.
  const std::uint64_t inserted[] = {1, 99, 2, 3, 4};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(*h->WordAt(i), inserted[i]);
  h->Shift(2, -1);  // remove element 1
  // The shift leaves 1, 2, 3, 4 and a stale last element, which the new count cuts off.
  h->SetCount(4);
  const std::uint64_t removed[] = {1, 2, 3, 4};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(*h->WordAt(i), removed[i]);
}

TEST_P(MemoryHandleTest, CloneIsIndependent) {
  HandlePtr h(NewMemoryHandle(4, GetParam()));
  // 150 elements pass the first growth step, so the clone must take over a capacity that differs
  // from the count.
  for (std::uint32_t v = 0; v < 150; ++v) h->Append(&v);
  for (int kind : {kPermanentKind, kLockedKind, 0}) {
    HandlePtr copy(EMemoryHandle::Clone(h.get(), kind));
    EXPECT_EQ(copy->MemoryKind(), kind);
    EXPECT_EQ(copy->Count(), 150u);
    EXPECT_EQ(copy->Capacity(), h->Capacity());
    EXPECT_EQ(copy->ElementSize(), 4u);
    EXPECT_NE(copy->Data(), h->Data());
    // 150 elements of 4 bytes.
    EXPECT_EQ(std::memcmp(copy->Data(), h->Data(), 600), 0);
  }
}

TEST(MemoryHandleLevels, TemporaryHandleLivesOnItsOwnLevel) {
  MemFreeTempAll();
  PushTemp();
  PushTemp();
  ASSERT_EQ(CurrentTempLevel(), 2);
  HandlePtr h(NewMemoryHandle(8, 5));  // any level number means the current level
  // The handle records the level it was really made on, not the 5 passed in.
  EXPECT_EQ(h->MemoryKind(), 2);
  EXPECT_NE(dynamic_cast<ETempHandle*>(h.get()), nullptr);
  PushTemp();
  EMemoryManager* manager = EThreadManager::GetMemoryManager();
  const auto requests_at_2 = manager->Level(2).requests;
  h->AppendWord(1);  // grows at level 2, although level 3 is current
  EXPECT_EQ(manager->Level(2).requests, requests_at_2 + 1);
  EXPECT_EQ(manager->Level(3).requests, 0u);

  // A permanent clone outlives the level.
  HandlePtr perm(EMemoryHandle::Clone(h.get(), kPermanentKind));
  (void)h.release();  // its memory goes with the level
  // Empties level 2, where the handle lives, as well as level 3.
  FreeTempTo(1);
  EXPECT_EQ(perm->Count(), 1u);
  EXPECT_EQ(*perm->WordAt(0), 1u);
  MemFreeTempAll();
}

TEST(MemoryHandleLevels, DeletingPermanentHandleReleasesEverything) {
  // With the list detached, the block counts below cover this test's blocks only.
  const PermanentListSnapshot saved = DetachPermanentList();
  for (int kind : {kPermanentKind, kLockedKind}) {
    EMemoryHandle* h = NewMemoryHandle(8, kind);
    // 250 words outgrow the array more than once, so a count of two also shows that replaced
    // arrays were freed.
    for (int i = 0; i < 250; ++i) h->AppendWord(i);
    EXPECT_EQ(PermBlockCount(), 2u);  // the object and its array
    delete h;
    EXPECT_EQ(PermBlockCount(), 0u);
  }
  RestorePermanentList(saved);
}

TEST(MemoryHandleLevels, RefusedPermanentArrayKeepsTheHandle) {
  const PermanentListSnapshot saved = DetachPermanentList();
  HandlePtr h(NewMemoryHandle(8, kPermanentKind));
  for (int i = 0; i < 100; ++i) h->AppendWord(i);
  void* data = h->Data();
  // The next heap request is the larger array that word 101 needs.
  SetAllocationFailureCountdown(1);
  LastErrorNumber = 0;
  EXPECT_THROW(h->AppendWord(100), int);
  EXPECT_EQ(LastErrorNumber, kMemoryErrorNumber);
  EXPECT_EQ(h->Data(), data);
  EXPECT_EQ(h->Capacity(), 100u);
  EXPECT_EQ(h->Count(), 100u);
  EXPECT_EQ(*h->WordAt(99), 99u);
  h->AppendWord(100);  // works once the heap gives again
  EXPECT_EQ(h->Count(), 101u);
  // Deleted before the restore, which frees every block still in the list and would leave this
  // pointer dangling.
  h.reset();
  RestorePermanentList(saved);
}

// A keyed list whose elements are {key, value} pairs of words.
class KeyedList : public EPermHandle {
 public:
  // Two 8-byte words per element.
  KeyedList() : EPermHandle(16) {}
  bool Matches(const void* element, const void* key) const override {
    // Compares the key word only; the value behind it plays no part.
    return std::memcmp(element, key, 8) == 0;
  }
};

TEST(MemoryHandleLevels, FindUsesMatches) {
  KeyedList list;
  const std::uint64_t key = 7;
  EXPECT_EQ(list.Find(&key), nullptr);
  for (std::uint64_t k : {3, 7, 9, 7}) {
    const std::uint64_t entry[2] = {k, k * 10};
    list.Append(entry);
  }
  auto* found = static_cast<std::uint64_t*>(list.Find(&key));
  ASSERT_NE(found, nullptr);
  // Both entries with key 7 hold 70, so it is the address that proves the first match was
  // returned.
  EXPECT_EQ(found, list.At(1));
  EXPECT_EQ(found[1], 70u);
}

TEST(MemoryHandleLevels, LargeCopyStopsOnRequest) {
  MemFreeTempAll();
  // Five elements past one chunk, so the copy has a chunk boundary at which to notice the request.
  const std::size_t n = kCopyChunkElements + 5;
  HandlePtr source(NewMemoryHandle(1, 0));
  std::memset(source->Extend(n), 'x', n);
  HandlePtr target(NewMemoryHandle(1, 0));
  EThread* self = EThreadManager::CallingThread();
  self->RequestCancel();
  int thrown = -1;
  try {
    target->CopyFrom(*source);
  } catch (int number) {
    thrown = number;
  }
  EXPECT_EQ(thrown, 1);
  // Stopping uses up the request; otherwise the second copy below would stop too.
  EXPECT_FALSE(self->CancelSet());
  EXPECT_EQ(target->Capacity(), source->Capacity());  // the new array is in place
  // The last element of the first chunk was copied before the stop.
  EXPECT_EQ(static_cast<char*>(target->Data())[kCopyChunkElements - 1], 'x');
  target->CopyFrom(*source);  // without a stop request the copy completes
  EXPECT_EQ(target->Count(), n);
  EXPECT_EQ(static_cast<char*>(target->Data())[n - 1], 'x');
  MemFreeTempAll();
}

}  // namespace
}  // namespace quob::runtime
