// The undo buffer: a reference list of steps under random sequences, the block layout,
// the 50-step window, replay order across blocks, freed steps, cut descriptions and
// refused blocks.
#include "framework/undo/undo_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "framework/undo/undo_document.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"

namespace quob::framework::undo {
namespace {

// A record as the tests write it: a type and the bytes of a text.
struct Rec {
  std::uint32_t type;
  std::string data;
  bool operator==(const Rec&) const = default;
};

// Logs every record the buffer hands back, with the call that received it.
class LoggingUndo : public EUndo {
 public:
  ~LoggingUndo() override { Clear(); }
  bool UndoRecord(std::uint32_t type, const void* data, std::uint32_t length) override {
    undone.push_back(Take(type, data, length));
    if (echo) AddRecord(type, data, length);  // an undo that edits through the normal path
    return true;
  }
  bool RedoRecord(std::uint32_t type, const void* data, std::uint32_t length) override {
    redone.push_back(Take(type, data, length));
    return true;
  }
  void FreeRecord(std::uint32_t type, const void* data, std::uint32_t length) override {
    freed.push_back(Take(type, data, length));
  }
  void StepsChanged() override { ++changes; }
  void Write(const std::string& description, const std::vector<Rec>& records) {
    BeginStep(description);
    for (const Rec& r : records) AddRecord(r.type, r.data.data(), static_cast<std::uint32_t>(r.data.size()));
    EndStep();
  }
  void ClearLogs() {
    undone.clear();
    redone.clear();
    freed.clear();
  }
  static Rec Take(std::uint32_t type, const void* data, std::uint32_t length) {
    return {type, std::string(static_cast<const char*>(data), length)};
  }
  std::vector<Rec> undone, redone, freed;
  int changes = 0;
  bool echo = false;
};

// Runs a call and answers the number of the error it raised (0: none).
template <typename F>
std::int64_t ErrorOf(F&& call) {
  runtime::LastErrorNumber = 0;
  try {
    call();
  } catch (int) {
    return runtime::LastErrorNumber;
  }
  return 0;
}

class UndoBuffer : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = runtime::SetErrorCallback([](const char*) { return 0; }); }
  void TearDown() override {
    runtime::SetAllocationFailureCountdown(0);
    runtime::SetErrorCallback(previous_);
    runtime::ResetErrorReporting();
  }
  runtime::ErrorCallback previous_ = nullptr;
};

// The reference: a list of steps and the index of the last one done.
struct Reference {
  std::vector<std::pair<std::string, std::vector<Rec>>> steps;
  int current = -1;
};

TEST_F(UndoBuffer, MatchesAReferenceListUnderRandomSequences) {
  std::mt19937 random(20261228);
  for (int run = 0; run < 20; ++run) {
    LoggingUndo buffer;
    Reference ref;
    for (int op = 0; op < 300; ++op) {
      const int kind = static_cast<int>(random() % 4);
      buffer.ClearLogs();
      std::vector<Rec> expected_freed;
      if (kind == 0 || kind == 3) {  // a new step, maybe without records
        const std::string text = "step " + std::to_string(op);
        std::vector<Rec> records;
        const int n = kind == 3 ? 0 : 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < n; ++i)
          records.push_back({static_cast<std::uint32_t>(random() % 9), std::string(random() % 3000, char('a' + i))});
        buffer.Write(text, records);
        // Opening a step discards the steps that could be redone, or the oldest when 50
        // are done, whether or not the step then keeps a record.
        if (ref.current == kMaxSteps - 1) {
          expected_freed = ref.steps.front().second;
          ref.steps.erase(ref.steps.begin());
        } else {
          for (std::size_t i = ref.current + 1; i < ref.steps.size(); ++i)
            for (const Rec& r : ref.steps[i].second) expected_freed.push_back(r);
          ref.steps.resize(ref.current + 1);
        }
        if (n > 0) ref.steps.push_back({text, records});
        ref.current = static_cast<int>(ref.steps.size()) - 1;
      } else if (kind == 1) {
        buffer.Undo();
        if (ref.current >= 0) {
          std::vector<Rec> reversed(ref.steps[ref.current].second.rbegin(), ref.steps[ref.current].second.rend());
          EXPECT_EQ(buffer.undone, reversed);
          --ref.current;
        } else {
          EXPECT_TRUE(buffer.undone.empty());
        }
      } else {
        buffer.Redo();
        if (ref.current + 1 < static_cast<int>(ref.steps.size())) {
          ++ref.current;
          EXPECT_EQ(buffer.redone, ref.steps[ref.current].second);
        } else {
          EXPECT_TRUE(buffer.redone.empty());
        }
      }
      ASSERT_EQ(buffer.freed, expected_freed) << "run " << run << " op " << op;
      ASSERT_EQ(buffer.CurrentIndex(), ref.current);
      ASSERT_EQ(buffer.StepCount(), static_cast<int>(ref.steps.size()));
      std::string text;
      EXPECT_EQ(buffer.UndoText(text), ref.current >= 0);
      EXPECT_EQ(text, ref.current >= 0 ? ref.steps[ref.current].first : "");
      EXPECT_EQ(buffer.RedoText(text), ref.current + 1 < static_cast<int>(ref.steps.size()));
    }
  }
}

TEST_F(UndoBuffer, TheFiftyFirstStepDropsTheOldest) {
  LoggingUndo buffer;
  for (int i = 0; i < 51; ++i) buffer.Write("Typing " + std::to_string(i), {{1, std::to_string(i)}});
  EXPECT_EQ(buffer.freed, (std::vector<Rec>{{1, "0"}}));
  int undos = 0;
  std::string text;
  while (buffer.CanUndo()) {
    buffer.UndoText(text);
    buffer.Undo();
    ++undos;
  }
  EXPECT_EQ(undos, 50);
  EXPECT_EQ(text, "Typing 1");
  EXPECT_EQ(buffer.undone.back(), (Rec{1, "1"}));
}

TEST_F(UndoBuffer, BlockLayoutAndReplayAcrossBlocks) {
  LoggingUndo buffer;
  // A 5000-byte record gets a block of its own of 5000 + 48 bytes.
  buffer.Write("Paste", {{7, "x"}, {8, std::string(5000, 'b')}});
  std::uint32_t sizes[4] = {};
  ASSERT_EQ(buffer.BlockSizes(0, sizes, 4), 2u);
  EXPECT_EQ(sizes[0], 2048u);
  EXPECT_EQ(sizes[1], 5048u);
  // Records of 1200 bytes: one fits each block, so six make a chain of several blocks.
  std::vector<Rec> records;
  for (int i = 0; i < 6; ++i) records.push_back({static_cast<std::uint32_t>(i), std::string(1200, char('0' + i))});
  buffer.Write("Replace", records);
  ASSERT_GE(buffer.BlockSizes(1, sizes, 4), 3u);
  buffer.Undo();
  EXPECT_EQ(buffer.undone, std::vector<Rec>(records.rbegin(), records.rend()));
  buffer.Redo();
  EXPECT_EQ(buffer.redone, records);
}

TEST_F(UndoBuffer, StepsThatTakeNoRecords) {
  LoggingUndo buffer;
  buffer.Write("Typing", {{1, "a"}});
  // An empty description opens no step: its records are dropped and EndStep answers false.
  buffer.BeginStep("");
  buffer.AddRecord(2, "b", 1);
  EXPECT_FALSE(buffer.EndStep());
  // A step without records is dropped.
  buffer.BeginStep("Nothing");
  EXPECT_FALSE(buffer.EndStep());
  EXPECT_EQ(buffer.StepCount(), 1);
  // A cancelled step is closed: later records do not reach the step before it.
  buffer.BeginStep("Cancelled");
  buffer.CancelStep();
  buffer.AddRecord(3, "c", 1);
  EXPECT_FALSE(buffer.StepOpen());
  std::string text;
  buffer.UndoText(text);
  EXPECT_EQ(text, "Typing");
  // Records written while a step is undone are ignored.
  buffer.echo = true;
  buffer.Undo();
  EXPECT_EQ(buffer.undone, (std::vector<Rec>{{1, "a"}}));
  EXPECT_FALSE(buffer.CanUndo());
  buffer.Redo();
  EXPECT_EQ(buffer.redone, (std::vector<Rec>{{1, "a"}}));
}

// Clearing the list while a step is open (a save during typing) closes that step; ending it
// then calls the derived class's cancel not at all (its end already ended what the cancel
// would end a second time).
class CountingCancel : public LoggingUndo {
 public:
  void CancelStep() override {
    ++cancels;
    EUndo::CancelStep();
  }
  int cancels = 0;
};

TEST_F(UndoBuffer, ClearingWithAStepOpenClosesIt) {
  CountingCancel buffer;
  buffer.BeginStep("Typing");
  buffer.Clear();
  EXPECT_FALSE(buffer.StepOpen());
  EXPECT_FALSE(buffer.EndStep());
  buffer.BeginStep("Nothing");
  EXPECT_FALSE(buffer.EndStep());  // dropped without the derived cancel
  EXPECT_EQ(buffer.cancels, 0);
  EXPECT_EQ(buffer.StepCount(), 0);
  buffer.Write("Paste", {{1, "x"}});
  EXPECT_EQ(buffer.StepCount(), 1);
  EXPECT_TRUE(buffer.CanUndo());
}

TEST_F(UndoBuffer, ALongDescriptionIsCutTo2000Characters) {
  LoggingUndo buffer;
  buffer.Write(std::string(5000, 'd'), {{1, std::string(100, 'r')}});
  std::string text;
  ASSERT_TRUE(buffer.UndoText(text));
  EXPECT_EQ(text, std::string(2000, 'd'));
  buffer.Undo();
  EXPECT_EQ(buffer.undone, (std::vector<Rec>{{1, std::string(100, 'r')}}));
}

TEST_F(UndoBuffer, ARefusedBlockIsAMemoryErrorAndChangesNothing) {
  LoggingUndo buffer;
  buffer.Write("Typing", {{1, "a"}});
  runtime::SetAllocationFailureCountdown(1);
  EXPECT_EQ(ErrorOf([&] { buffer.BeginStep("Refused"); }), 1504);
  EXPECT_FALSE(buffer.StepOpen());
  EXPECT_EQ(buffer.StepCount(), 1);
  // A record that needs a second block.
  buffer.BeginStep("Grow");
  buffer.AddRecord(2, "b", 1);
  const std::string big(3000, 'z');
  runtime::SetAllocationFailureCountdown(1);
  EXPECT_EQ(ErrorOf([&] { buffer.AddRecord(3, big.data(), 3000); }), 1504);
  runtime::SetAllocationFailureCountdown(0);
  EXPECT_TRUE(buffer.EndStep());
  buffer.Undo();
  EXPECT_EQ(buffer.undone, (std::vector<Rec>{{2, "b"}}));
}

TEST(UndoDocument, CommandsReachTheBufferAndMarkTheMenus) {
  EUndoDocument document;
  EDocument& as_document = document;
  document.BeginStep("Typing");
  document.AddRecord(1, "a", 1);
  document.EndStep();
  EXPECT_TRUE(document.menus_dirty);
  document.menus_dirty = false;
  as_document.Undo();
  EXPECT_FALSE(document.CanUndo());
  EXPECT_TRUE(document.menus_dirty);
  as_document.Redo();
  EXPECT_TRUE(document.CanUndo());
}

}  // namespace
}  // namespace quob::framework::undo
